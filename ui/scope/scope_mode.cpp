/*
 * Stands between the scope controller and the widgets. The controller gets this object as its view
 * and a function that sends commands; the setters here put its values into captions, curve and
 * sliders. In the other direction the trigger checkbox goes to the controller, while colour, width
 * and print act on the chart directly. State from the controller must not return as a user action,
 * so the checkbox and slope setters block signals.
 */
#include "ui/scope/scope_mode.h"

#include <qcustomplot.h>

#include <QCheckBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include "ui/kit/chart_style.h"
#include "ui/kit/colour_box.h"
#include "ui/kit/message_texts.h"
#include "ui/kit/page_frame.h"
#include "ui/kit/plain_text.h"
#include "ui/scope/oszi_page.h"
#include "ui/scope/scope_sheet.h"
#include "ui/translation/formed_text.h"

namespace zk::ui {
namespace {

// Reads the bytes as Latin-1, one character each, and passes the length because a string_view need
// not end in a zero.
QString text(std::string_view s) {
    return QString::fromLatin1(s.data(), static_cast<qsizetype>(s.size()));
}

}  // namespace

ScopeMode::ScopeMode(WindowServices& services, OsziPage& page, ScopeSheet& sheet)
    : QObject(nullptr),
      services_(services),
      page_(page),
      sheet_(sheet),
      controller_(*this, [&services](std::string_view c) { services.sendCommand(std::string(c)); }),
      timeTicker_(QSharedPointer<QCPAxisTickerText>::create()),
      unitCaption_(page.timebaseCaption()->text()) {
    // The axis shares this ticker, so setCurve() changes the labels through timeTicker_ without
    // setting it again.
    page_.chart()->xAxis->setTicker(timeTicker_);
    // The state, not the release: a screen reader's toggle releases nothing.
    connect(sheet_.triggerAuto(), &QCheckBox::toggled, this,
            [this](bool on) { controller_.setTrigger(on); });
    connect(sheet_.curveColour(), &ColourBox::colourChanged, this, [this] { applyColour(); });
    connect(sheet_.curveWidth(), &QSpinBox::valueChanged, this, [this] { applyWidth(); });
    connect(&sheet_, &ScopeSheet::printRequested, this, [this] { print(); });
}

// Changes a copy of the present pen so that the width stays as it is; applyWidth() keeps the
// colour in the same way.
void ScopeMode::applyColour() {
    QCPGraph* curve = page_.chart()->graph(0);
    QPen pen = curve->pen();
    pen.setColor(sheet_.curveColour()->colour());
    curve->setPen(pen);
    replotIfVisible(page_.chart());
}

void ScopeMode::applyWidth() {
    QCPGraph* curve = page_.chart()->graph(0);
    QPen pen = curve->pen();
    pen.setWidth(sheet_.curveWidth()->value());
    curve->setPen(pen);
    replotIfVisible(page_.chart());
}

// Sets colour and width together. Unlike the two above it accepts a chart without a curve, and it
// queues the redraw, so several calls in one pass of the event loop give one replot.
void ScopeMode::applyCurveStyle() {
    QCustomPlot* chart = page_.chart();
    if (chart->graphCount() == 0) return;
    chart->graph(0)->setPen(QPen(sheet_.curveColour()->colour(), sheet_.curveWidth()->value()));
    chart->replot(QCustomPlot::rpQueuedReplot);
}

void ScopeMode::print() {
    printChart(page_.chart(), services_.vehicleTitle(), false, page_.window());
}

void ScopeMode::setTimebaseCaption(std::string_view caption) {
    sheet_.timebaseValue()->setText(text(caption));
}

// An unknown timebase shows "Timebase" in the language in force, formed anew when it changes.
void ScopeMode::setTimebaseKnown(bool known) {
    QLabel* unit = page_.timebaseCaption();
    if (known) {
        // Forming has to end before the unit returns, or the next language change would write the
        // unknown text over it.
        if (timebaseUnknown_) stopForming(unit);
        timebaseUnknown_ = false;
        unit->setText(unitCaption_);
        return;
    }
    // Saved only on the change from known to unknown. With "ms" shown, the first call keeps "ms";
    // without the test a second call would save the message text as the unit.
    if (!timebaseUnknown_) unitCaption_ = unit->text();
    timebaseUnknown_ = true;
    formAnew(unit, [unit] { unit->setText(messageText(unit, "msgTimebaseUnknown")); });
}

// A point's index is its horizontal position, so three points lie at 0, 1 and 2, and a label sits
// at the index of its point. An empty list clears curve and labels.
void ScopeMode::setCurve(const std::vector<zk::modes::SweepPoint>& points) {
    QVector<QCPGraphData> data(static_cast<qsizetype>(points.size()));
    QMap<double, QString> labels;
    for (std::size_t j = 0; j < points.size(); ++j) {
        data[static_cast<qsizetype>(j)] = QCPGraphData(double(j), points[j].volts);
        if (!points[j].label.empty())
            labels.insert(double(j), QString::fromStdString(points[j].label));
    }
    // true tells QCustomPlot that the keys are already sorted, which the rising index ensures.
    page_.chart()->graph(0)->data()->set(data, true);
    if (labels != timeTicker_->ticks()) timeTicker_->setTicks(labels);
    replotIfVisible(page_.chart());
}

void ScopeMode::setRangeCaption(std::string_view caption) {
    sheet_.rangeValue()->setText(text(caption));
}

// Does not redraw; the new range shows with the next replot.
void ScopeMode::setVoltsMaximum(double volts) {
    page_.chart()->yAxis->setRange(0, volts);
}

void ScopeMode::setPeak(const QString& peak) {
    sheet_.peakValue()->setText(peak);
}

int ScopeMode::levelMaximum() const {
    return page_.triggerLevel()->maximum();
}
void ScopeMode::setLevelMaximum(int maximum) {
    page_.triggerLevel()->setMaximum(maximum);
}
// QSlider clamps to its range, so a larger maximum has to be set before a position that needs it.
void ScopeMode::setLevelPosition(int position) {
    page_.triggerLevel()->setValue(position);
}

void ScopeMode::setTriggerAuto(bool on) {
    const QSignalBlocker quiet(sheet_.triggerAuto());  // the tester's state, not a user's wish
    sheet_.triggerAuto()->setChecked(on);
}

// Both are blocked, because checking one of an exclusive pair also toggles the other.
void ScopeMode::setSlopeRising(bool rising) {
    const QSignalBlocker quietPlus(sheet_.slopePlus());
    const QSignalBlocker quietMinus(sheet_.slopeMinus());
    (rising ? sheet_.slopePlus() : sheet_.slopeMinus())->setChecked(true);
}

void ScopeMode::showManualTrigger(bool shown) {
    page_.triggerLevel()->setVisible(shown);
    page_.triggerCaption()->setVisible(shown);
    sheet_.slopePlus()->setVisible(shown);
    sheet_.slopeMinus()->setVisible(shown);
}

int ScopeMode::tuningMaximum() const {
    return page_.hiddenTuning()->maximum();
}
// Counts although the slider stays hidden: its release handler passes the maximum to
// timing3Command().
void ScopeMode::setTuningMaximum(int maximum) {
    page_.hiddenTuning()->setMaximum(maximum);
}
void ScopeMode::setTuningPosition(int position) {
    page_.hiddenTuning()->setValue(position);
}

void ScopeMode::setStb(std::string_view value) {
    setPlainText(page_.stbValue(), value);
}

}  // namespace zk::ui
