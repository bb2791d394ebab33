#pragma once
// setup: the tester's personalisation lines (CheckBox10, Edit2..Edit5, "Daten übertragen"
// JvXPButton14), brightness and contrast sliders (JvTrackBar2, JvTrackBar3) and the display
// style buttons with their indicators (JvLED7 "Punkte", JvLED6 "Linie", JvLED8 "normal",
// JvLED9 "invers"). The style buttons only send; the lamps follow the tester's report.
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <array>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class Lamp;

class SetupPage : public PageFrame {
    Q_OBJECT
  public:
    SetupPage(WindowServices& services, QWidget* parent = nullptr);

    QCheckBox* personalise() const { return personalise_; }
    QLineEdit* line(int n) const { return n >= 1 && n <= 4 ? lines_[n - 1] : nullptr; }
    QPushButton* transmit() const { return transmit_; }
    QSlider* brightness() const { return brightness_; }
    QSlider* contrast() const { return contrast_; }
    // JvLED6 Linie, JvLED7 Punkte, JvLED8 normal, JvLED9 invers.
    Lamp* styleLamp(int number) const;

  private:
    QWidget* buildPersonalisation(WindowServices& services);
    QWidget* buildDisplay();
    QWidget* buildStyle(WindowServices& services);
    void showLineEditors(bool shown);

    QCheckBox* personalise_ = nullptr;
    QLabel* hint_ = nullptr;
    std::array<QLineEdit*, 4> lines_{};
    QPushButton* transmit_ = nullptr;
    QSlider* brightness_ = nullptr;
    QSlider* contrast_ = nullptr;
    std::array<Lamp*, 4> lamps_{};  // JvLED6..JvLED9
};

}  // namespace zk::ui
