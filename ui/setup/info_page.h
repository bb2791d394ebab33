#pragma once
// The start page `info`: product title band, a picture of the tester, the four personalisation
// lines Label11/Label13/Label23/Label26 over the picture and, at the lower left, the program's
// name and version, which opens the configured web address (makerLink).
#include <array>

#include "ui/kit/page_frame.h"

namespace zk::ui {

class Illustration;

class InfoPage : public PageFrame {
    Q_OBJECT
  public:
    explicit InfoPage(QWidget* parent = nullptr);

    // Personalisation line 1..4 (Label11, Label13, Label23, Label26).
    QLabel* personalisationLine(int line) const;
    // Hidden prompt texts of the fault-memory pages: Label76 ignition, Label77 Motronic read,
    // Label78 Motronic clear, Label79 ABS clear.
    QLabel* promptLabel(int number) const;
    QLabel* makerLink() const { return maker_; }

  signals:
    void makerLinkClicked();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildBand();
    void buildPicture();
    void setMakerColour(const char* colour);

    std::array<QLabel*, 4> lines_{};
    std::array<QLabel*, 4> prompts_{};
    QLabel* maker_ = nullptr;
};

}  // namespace zk::ui
