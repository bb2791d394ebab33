/*
 * Declares the main menu's choices and the sheet that offers them; the MenuItem sent with chosen
 * is also the index of its button.
 */
#pragma once
// The main menu, side sheet TabSheet1: sixteen buttons, top to bottom.
#include <QPushButton>
#include <array>

#include "ui/kit/page_frame.h"

namespace zk::ui {

enum class MenuItem {
    Info,
    Unterdruck,
    MotronicLesen,
    MotronicLoeschen,
    AbsLesen,
    AbsLoeschen,
    Drosselklappenpoti,
    Voltmeter,
    Oszilloskop,
    Schliesswinkel,
    Temperatur,
    Bremsfluessigkeit,
    Setup,
    Fahrzeuge,
    Update,
    Beende,
};
// Must match the number of MenuItem values, which index buttons_ from 0 to 15.
inline constexpr int kMenuItemCount = 16;

class MainMenuSheet : public SideSheet {
    Q_OBJECT
  public:
    explicit MainMenuSheet(QWidget* parent = nullptr);
    QPushButton* button(MenuItem item) const { return buttons_[static_cast<int>(item)]; }

  signals:
    void chosen(zk::ui::MenuItem item);

  private:
    std::array<QPushButton*, kMenuItemCount> buttons_{};
};

}  // namespace zk::ui
