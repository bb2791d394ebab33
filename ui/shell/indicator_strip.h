#pragma once
// The indicator strip Panel14 above the side panel: the "Unit", "TX" and "RX" lamps and the
// language selector JvImageComboBox1 ("deutsch" with the German flag, "english" with the British).
#include <QComboBox>
#include <QFrame>

#include "ui/widgets/lamp.h"

namespace zk::ui {

class IndicatorStrip : public QFrame {
    Q_OBJECT
  public:
    explicit IndicatorStrip(QWidget* parent = nullptr);

    Lamp* unitLamp() const { return unit_; }
    Lamp* txLamp() const { return tx_; }
    Lamp* rxLamp() const { return rx_; }
    QComboBox* languageSelector() const { return language_; }

    // Moves the selector without emitting a change (the tester chose the language).
    void setLanguageSilently(int item);

  signals:
    // The user picked a language: item 0 = German, 1 = English.
    void languageChosen(int item);

  private:
    Lamp* unit_;
    Lamp* tx_;
    Lamp* rx_;
    QComboBox* language_;
};

}  // namespace zk::ui
