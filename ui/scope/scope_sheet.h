#pragma once
// TabSheet7, the oscilloscope's side sheet: "Hauptmenu", "Ausdruck", the hold indicator JvLED4
// with "Anzeige festhalten", the range (Label9) and peak (Label94) readouts, the timebase
// (Label59 and the buttons "5" to "80"), the trigger settings (CheckBox9, RadioButton1/2) and
// the curve style (ColSel2, SpinEdit4).
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include "ui/kit/page_frame.h"
#include "ui/kit/window_services.h"

namespace zk::ui {

class ColourBox;
class Lamp;

class ScopeSheet : public SideSheet {
    Q_OBJECT
  public:
    ScopeSheet(WindowServices& services, QWidget* parent = nullptr);
    Lamp* holdLamp() const { return holdLamp_; }
    QLabel* rangeValue() const { return range_; }
    QLabel* peakValue() const { return peak_; }
    QLabel* timebaseValue() const { return timebase_; }
    QCheckBox* triggerAuto() const { return auto_; }
    QRadioButton* slopePlus() const { return plus_; }
    QRadioButton* slopeMinus() const { return minus_; }
    ColourBox* curveColour() const { return colour_; }
    QSpinBox* curveWidth() const { return width_; }

  signals:
    void printRequested();  // "Ausdruck": print preview of Chart5

  private:
    void addReadouts(QVBoxLayout* column);
    void addTimebase(QVBoxLayout* column, WindowServices& services);
    void addTrigger(QVBoxLayout* column, WindowServices& services);
    void addCurveStyle(QVBoxLayout* column);

    Lamp* holdLamp_ = nullptr;
    QLabel* range_ = nullptr;
    QLabel* peak_ = nullptr;
    QLabel* timebase_ = nullptr;
    QCheckBox* auto_ = nullptr;
    QRadioButton* plus_ = nullptr;
    QRadioButton* minus_ = nullptr;
    ColourBox* colour_ = nullptr;
    QSpinBox* width_ = nullptr;
};

}  // namespace zk::ui
