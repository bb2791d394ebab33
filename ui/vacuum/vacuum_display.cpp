/*
 * Passes display values on to the widgets of the vacuum pages and sheets. It holds no measured
 * values itself: the setters forward their arguments, and the two queries read the current page
 * and the check box at the time of the call. Curve and bar setters also ask for the matching
 * replot, since storing new data alone does not redraw a chart.
 */
#include "ui/vacuum/vacuum_display.h"

#include "ui/vacuum/curves_page.h"
#include "ui/vacuum/curves_sheet.h"
#include "ui/vacuum/differential_page.h"
#include "ui/vacuum/round_gauges_page.h"
#include "ui/vacuum/sync_log_page.h"
#include "ui/vacuum/sync_log_sheet.h"

namespace zk::ui::vacuum {

using zk::vacuum::VacuumPage;

namespace {
QString text(const std::string& s) {
    return QString::fromStdString(s);
}
bool validChannel(int channel) {
    return channel >= 0 && channel < 4;
}
}  // namespace

// The four vacuum pages map one to one; any other page of the window becomes Other.
VacuumPage vacuumPageOf(zk::Page page) {
    switch (page) {
        case zk::Page::anzeigeunterdruck:
            return VacuumPage::Curves;
        case zk::Page::differenzdruck:
            return VacuumPage::Differential;
        case zk::Page::differenzdruck2:
            return VacuumPage::RoundGauges;
        case zk::Page::synchronlog:
            return VacuumPage::SyncLog;
        default:
            return VacuumPage::Other;
    }
}

VacuumDisplay::VacuumDisplay(WindowServices& services, const VacuumWidgets& widgets)
    : services_(services), w_(widgets) {}

VacuumPage VacuumDisplay::shownPage() const {
    return vacuumPageOf(services_.currentPage());
}

// The three speed displays take separate strings, so each can have its own formatting; all are set
// whichever page is shown.
void VacuumDisplay::showSpeed(const std::string& gauge9, const std::string& gauge8,
                              const std::string& logGauge) {
    w_.curves->speedGauge()->setValueText(text(gauge9));
    w_.differential->speedGauge()->setValueText(text(gauge8));
    w_.log->speedGauge()->setValueText(text(logGauge));
}

void VacuumDisplay::showIntakeFault(double value) {
    w_.curves->intakeFaultGauge()->setValue(value);
}

// Replots after one channel, so updating four channels asks for four replots.
void VacuumDisplay::setCurve(int channel, const zk::vacuum::ChannelRow& samples) {
    w_.curves->setCurve(channel, samples);
    w_.curves->replotCurves();
}

void VacuumDisplay::setPeakBar(int channel, double value) {
    w_.curves->peakBars().setValue(channel, value);
    w_.curves->replotPeakBars();
}

void VacuumDisplay::setAverageCurve(const zk::vacuum::ChannelRow& average) {
    w_.curves->setAverage(average);
    w_.curves->replotCurves();
}

void VacuumDisplay::hideAverageCurve() {
    w_.curves->hideAverage();
    w_.curves->replotCurves();
}

void VacuumDisplay::setChannelActive(int channel, bool on) {
    // The lamp pointer below is used without a test, so a channel outside 0..3 has to end here.
    if (!validChannel(channel)) return;
    w_.curvesSheet->channelLed(channel)->setOn(on);
    // Lamp and curve change in the same call, so they cannot disagree about the channel.
    w_.curves->setCurveVisible(channel, on);
    w_.curves->replotCurves();
}

bool VacuumDisplay::averageRequested() const {
    return w_.curves->checkBox1()->isChecked();
}

void VacuumDisplay::setFixedLabel(const std::string& s) {
    w_.curves->fixedLabel()->setText(text(s));
}

void VacuumDisplay::setRelativeBar(int channel, double value) {
    w_.curves->relativeBars().setValue(channel, value);
    w_.curves->replotRelativeBars();
}

void VacuumDisplay::setErrorBar(int channel, double value, double error) {
    // Value and error are both stored before the one replot, so a bar is not drawn with the error
    // of an earlier reading.
    w_.differential->errorBars().setValue(channel, value);
    w_.differential->errorBars().setError(channel, error);
    w_.differential->replotBars();
}

void VacuumDisplay::setChannelNumber(int channel, const std::string& s) {
    // A missing gauge is skipped without a message.
    if (NumericGauge* gauge = w_.differential->channelGauge(channel)) gauge->setValueText(text(s));
}

void VacuumDisplay::setRoundGauge(int channel, double value) {
    // RoundGaugesPage::gauge() gives null outside 0..3, so channel 4, for example, is ignored.
    if (CircularGauge* gauge = w_.gauges->gauge(channel)) gauge->setValue(value);
}

void VacuumDisplay::showFixedRing(int n) {
    w_.curvesSheet->showRing(n);
}

void VacuumDisplay::setSyncStatus(bool ready) {
    w_.logSheet->setReady(ready);
}

void VacuumDisplay::setSyncHold(bool on) {
    // The same lamp that VacuumActions::showHoldLamp() sets, so both must follow the same hold
    // state.
    w_.logSheet->holdLed()->setOn(on);
}

void VacuumDisplay::drawSyncLog(const zk::vacuum::SyncLogDrawing& drawing) {
    w_.log->draw(drawing);
}

void VacuumDisplay::clearSyncLogPoints() {
    // Removes the points but not the smoothed channel curves, which drawSyncLog() replaces.
    w_.log->clearPoints();
}

}  // namespace zk::ui::vacuum
