#pragma once
// The oscilloscope on screen: shows the scope controller's results on the page Oszi (Chart5 with
// FastLineSeries2, the level slider JvTrackBar1, Label6, the hidden JvTrackBar5 and Label96) and
// its side sheet TabSheet7 (Label59, Label9, Label94, CheckBox9, RadioButton1/2, ColSel2,
// SpinEdit4, "Ausdruck").
#include <QObject>
#include <QString>

#include "modes/scope.h"
#include "ui/kit/window_services.h"

class QCPAxisTickerText;

namespace zk::ui {

class OsziPage;
class ScopeSheet;

class ScopeMode : public QObject, public zk::modes::ScopeView {
    Q_OBJECT
  public:
    ScopeMode(WindowServices& services, OsziPage& page, ScopeSheet& sheet);

    zk::modes::ScopeController& controller() { return controller_; }
    // ColSel2Change: the curve takes the selector's colour.
    void applyColour();
    void applyWidth();  // SpinEdit4
    // Both, as the oscilloscope is chosen in the main menu.
    void applyCurveStyle();
    void print();  // "Ausdruck": print preview of Chart5

    // ScopeView
    void setTimebaseCaption(std::string_view caption) override;
    void setTimebaseKnown(bool known) override;
    void setCurve(const std::vector<zk::modes::SweepPoint>& points) override;
    void setRangeCaption(std::string_view caption) override;
    void setVoltsMaximum(double volts) override;
    void setPeak(const QString& text) override;
    int levelMaximum() const override;
    void setLevelMaximum(int maximum) override;
    void setLevelPosition(int position) override;
    void setTriggerAuto(bool on) override;
    void setSlopeRising(bool rising) override;
    void showManualTrigger(bool shown) override;
    int tuningMaximum() const override;
    void setTuningMaximum(int maximum) override;
    void setTuningPosition(int position) override;
    void setStb(std::string_view value) override;

  private:
    WindowServices& services_;
    OsziPage& page_;
    ScopeSheet& sheet_;
    zk::modes::ScopeController controller_;
    QSharedPointer<QCPAxisTickerText> timeTicker_;
    QString unitCaption_;  // Label6 while the timebase is known
    bool timebaseUnknown_ = false;
};

}  // namespace zk::ui
