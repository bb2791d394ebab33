/*
 * Translates the calls of the instrument modes into changes on gauges, charts and captions, and
 * passes readings on to the shared InstrumentReadings. Each view looks its page up in
 * InstrumentPages at the time of the call and leaves the widgets alone when the pointer is null.
 * The voltage, temperature and dwell readings are published even then, whereas the brake verdict
 * needs its page because its wording comes from there. The throttle view publishes nothing. For
 * the brake, setGauge has to come before setVerdict, which publishes the stored gauge value.
 */
#include "ui/instruments/instrument_views.h"

#include <qcustomplot.h>

#include <QLabel>

#include "ui/instruments/brake_page.h"
#include "ui/instruments/dwell_page.h"
#include "ui/instruments/temperature_page.h"
#include "ui/instruments/throttle_trace_page.h"
#include "ui/instruments/voltage_page.h"
#include "ui/kit/colour_box.h"
#include "ui/kit/diagnosis_sheet.h"
#include "ui/kit/message_texts.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/page_kit.h"
#include "ui/kit/plain_text.h"
#include "ui/translation/formed_text.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui {

namespace {

// Points 0..n-1 of the chart's first graph take values (x = index), the rest stays; redraw.
template <std::size_t N>
void plotPoints(QCustomPlot* chart, const std::array<double, N>& values, int totalPoints) {
    if (!chart || chart->graphCount() == 0) return;
    // Points beyond the given values are drawn at 0: with 240 values and 500 points, indexes 240
    // to 499 get y = 0. Values beyond totalPoints are dropped.
    QVector<double> x(totalPoints), y(totalPoints, 0.0);
    for (int i = 0; i < totalPoints; ++i) x[i] = i;
    for (std::size_t i = 0; i < N && int(i) < totalPoints; ++i) y[int(i)] = values[i];
    // The last argument promises keys in ascending order, which x = index fulfils, so the plot
    // need not sort them.
    chart->graph(0)->setData(x, y, true);
    // A queued replot waits for the event loop, so several updates in a row cost one redraw.
    chart->replot(QCustomPlot::rpQueuedReplot);
}

// The number of a shown text without the unit the mode appends ("13,35 V" -> "13,35").
std::string withoutSuffix(const QString& text, const char* suffix) {
    // Converted first so that the length counts characters and not UTF-8 bytes: " °C" removes 3
    // characters although it takes 4 bytes. A text without the suffix, such as "---", is only
    // trimmed.
    const QString s = QString::fromUtf8(suffix);
    return (text.endsWith(s) ? text.chopped(s.size()) : text).trimmed().toStdString();
}

// Leaves the verdict field at its default; only setVerdict fills it in afterwards.
zk::modes::InstrumentReading reading(zk::modes::Instrument instrument, std::string value,
                                     const char* unit) {
    zk::modes::InstrumentReading r;
    r.instrument = instrument;
    r.value = std::move(value);
    r.unit = unit;
    return r;
}

}  // namespace

// These buttons sit on a sheet shared with other pages, so the change outlasts this one.
// ThrottleTraceView::prepareStart shows help again but keeps the other two hidden.
void VoltageView::hideSheetButtons() {
    if (DiagnosisSheet* s = pages_.diagnosisSheet)
        for (QPushButton* b : {s->help(), s->print(), s->absTechnique()}) b->hide();
}

void VoltageView::setNeedle(double volts) {
    if (VoltagePage* p = pages_.voltage) p->meter()->setValue(volts);
}
void VoltageView::setDigits(const QString& valueText) {
    if (VoltagePage* p = pages_.voltage) p->digits()->setValueText(valueText);
    readings_.publish(
        reading(zk::modes::Instrument::Voltmeter, withoutSuffix(valueText, " V"), "V"));
}

void TemperatureView::setValueText(const QString& text) {
    if (TemperaturePage* p = pages_.temperature) p->gauge()->setValueText(text);
    readings_.publish(
        reading(zk::modes::Instrument::Thermometer, withoutSuffix(text, " \u00b0C"), "\u00b0C"));
}
void TemperatureView::setStatusText(std::string_view testerText) {
    if (TemperaturePage* p = pages_.temperature) {
        // Ends the forming that TemperaturePage set up for this gauge; otherwise the next change
        // of language would put msgNoSensor back over the tester's text in the same row 3.
        stopForming(p->gauge());  // the tester's words follow no language
        p->gauge()->setText(3, fromCp1252(testerText));
    }
}
void TemperatureView::plotHistory(const std::array<double, 240>& degrees) {
    // The 500 matches the point count TemperaturePage gives its chart.
    if (TemperaturePage* p = pages_.temperature) plotPoints(p->chart(), degrees, 500);
}

// Display only: unlike the angle and the percentage, this value is not published as a reading.
void DwellGauges::setDegreesPerCylinder(const QString& text) {
    if (DwellPage* p = pages_.dwell) p->degreesPerCylinder()->setValueText(text);
}
void DwellGauges::setDwellAngle(const QString& text) {
    if (DwellPage* p = pages_.dwell) p->dwellAngle()->setValueText(text);
    readings_.publish(
        reading(zk::modes::Instrument::DwellAngle, withoutSuffix(text, " '"), "\u00b0"));
}
void DwellGauges::setDwellPercent(const QString& text) {
    if (DwellPage* p = pages_.dwell) p->dwellPercent()->setValueText(text);
    readings_.publish(reading(zk::modes::Instrument::DwellPercent, withoutSuffix(text, " %"), "%"));
}

// Puts the shared diagnosis sheet into its starting state. The curve style is still applied,
// because the selectors keep their values while hidden; showCurveStyleControls brings them into
// view later.
void ThrottleTraceView::prepareStart() {
    if (DiagnosisSheet* s = pages_.diagnosisSheet) {
        s->print()->hide();
        s->absTechnique()->hide();
        s->help()->show();
    }
    setColourSelectorVisible(false);
    applyCurveStyle();
    setWidthSelectorVisible(false);
}

void ThrottleTraceView::showCurveStyleControls() {
    setColourSelectorVisible(true);
    setWidthSelectorVisible(true);
}

// The caption in front of a selector goes and comes with it.
void ThrottleTraceView::setColourSelectorVisible(bool on) {
    if (DiagnosisSheet* s = pages_.diagnosisSheet) {
        s->curveColour()->setVisible(on);
        if (auto* l = s->findChild<QLabel*>("Panel9_colour")) l->setVisible(on);
    }
}
void ThrottleTraceView::setWidthSelectorVisible(bool on) {
    if (DiagnosisSheet* s = pages_.diagnosisSheet) {
        s->curveWidth()->setVisible(on);
        if (auto* l = s->findChild<QLabel*>("Panel9_width")) l->setVisible(on);
    }
}

// Copies the selectors' current colour and width to the curve and stores nothing itself. It runs
// at the start of the check and again whenever a selector changes, so it must cope with a missing
// sheet or page.
void ThrottleTraceView::applyCurveStyle() {
    DiagnosisSheet* s = pages_.diagnosisSheet;
    ThrottleTracePage* p = pages_.throttleTrace;
    if (!s || !p || p->chart()->graphCount() == 0) return;
    QCPGraph* series15 = p->chart()->graph(0);
    // Starts from the existing pen so that its other properties, such as the line style, survive.
    QPen pen = series15->pen();
    pen.setColor(s->curveColour()->colour());
    pen.setWidth(s->curveWidth()->value());
    series15->setPen(pen);
    p->chart()->replot(QCustomPlot::rpQueuedReplot);
}

void ThrottleTraceView::clearMotronicTrace() {
    // Calling an empty std::function would throw, so a window that supplies no callback is skipped
    // here.
    if (pages_.clearMotronicTrace) pages_.clearMotronicTrace();
}

// Low means the voltage is within the measuring range and gives green with Label29. Any other
// status gives red with Label66, the "zu hoch" wording, although its accessor is called okCaption.
void ThrottleTraceView::setStatus(zk::modes::ThrottleStatus status) {
    ThrottleTracePage* p = pages_.throttleTrace;
    if (!p) return;
    const bool low = status == zk::modes::ThrottleStatus::Low;
    p->lowCaption()->setVisible(low);
    p->okCaption()->setVisible(!low);
    p->setStatusColour(low ? QColor(0, 255, 0) : QColor(255, 0, 0));
    // Puts the colour into words, so that the state does not reach the user by colour alone.
    p->statusBar()->setAccessibleDescription(
        messageText(p, low ? "msgColourGreen" : "msgColourRed"));
}

void ThrottleTraceView::plotTrace(const std::array<double, zk::modes::SignalTrace::kLength>& v) {
    if (ThrottleTracePage* p = pages_.throttleTrace) plotPoints(p->chart(), v, 800);
}

void BrakeVerdictView::setGauge(double value) {
    if (BrakePage* p = pages_.brake) p->gauge()->setValue(value);
    // Kept even without a page, because setVerdict takes the number to publish from here and not
    // from the gauge.
    gauge_ = value;
}

void BrakeVerdictView::setVerdict(zk::modes::BrakeVerdict verdict) {
    BrakePage* p = pages_.brake;
    if (!p) return;
    using zk::modes::BrakeVerdict;
    // The number selects which of the page's verdict texts is copied into the caption; a verdict
    // that is neither Good nor Watch falls to 75.
    const int label = verdict == BrakeVerdict::Good ? 73 : verdict == BrakeVerdict::Watch ? 74 : 75;
    const QColor background = verdict == BrakeVerdict::Good    ? QColor(170, 255, 174)
                              : verdict == BrakeVerdict::Watch ? QColor(255, 128, 64)
                                                               : QColor(255, 217, 218);
    QLabel* caption = p->verdict();
    // The closure captures the label number by value, so a later change of language forms the same
    // verdict again. This must precede the publishing below, which reads the wording back from the
    // caption.
    formAnew(caption,
             [p, caption, label] { setPlainText(caption, p->verdictText(label)->text()); });
    QPalette pal = caption->palette();
    pal.setColor(QPalette::Window, background);
    pal.setColor(QPalette::WindowText, Qt::black);
    caption->setPalette(pal);
    // QString::number writes a decimal point whatever the language, so 3.5 is published as "3.5",
    // while the voltmeter's text keeps its comma as in "13,35". The unit stays empty.
    auto r = reading(zk::modes::Instrument::BrakeFluid, QString::number(gauge_).toStdString(), "");
    r.verdict = caption->text().toStdString();
    readings_.publish(std::move(r));
}

}  // namespace zk::ui
