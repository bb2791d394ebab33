/*
 * Ties the instrument modes to their views and connects the side-sheet controls to both. A mode
 * reports to its view, which fills the page and publishes to the one readings store; in the other
 * direction, sheet signals set the cylinder count, restyle the throttle curve or open the print
 * preview. Pages and sheets are optional, and a missing one simply leaves its connection out.
 */
#include "ui/instruments/instruments.h"

#include <QEvent>
#include <QSpinBox>

#include "ui/instruments/brake_page.h"
#include "ui/instruments/dwell_sheet.h"
#include "ui/instruments/temperature_page.h"
#include "ui/instruments/temperature_sheet.h"
#include "ui/kit/chart_style.h"
#include "ui/kit/colour_box.h"
#include "ui/kit/diagnosis_sheet.h"
#include "ui/kit/window_services.h"
#include "ui/widgets/linear_gauge.h"

namespace zk::ui {

// The views keep references to the members pages_ and readings_, and the modes are built on the
// views. Members are constructed in the order of their declaration, so the header must keep pages
// and readings first, then views, then modes.
Instruments::Instruments(InstrumentPages pages, WindowServices& services,
                         zk::modes::SignalTrace& trace, QWidget* window)
    : QObject(window),
      pages_(std::move(pages)),
      services_(services),
      window_(window),
      voltage_view_(pages_, readings_),
      temperature_view_(pages_, readings_),
      dwell_view_(pages_, readings_),
      throttle_view_(pages_),
      brake_view_(pages_, readings_),
      voltmeter_(voltage_view_),
      thermometer_(temperature_view_, services.state().temperatureHold),
      dwell_(dwell_view_),
      throttle_(throttle_view_, trace),
      brake_(brake_view_) {
    connectSheets();
    if (BrakePage* brake = pages_.brake) {
        brake->gauge()->setMaximumMarker(true);
        // The page itself knows nothing of the marker reset; the filter lets eventFilter see its
        // Show events.
        brake->installEventFilter(this);
    }
}

Instruments::~Instruments() = default;

void Instruments::connectSheets() {
    if (DwellSheet* s = pages_.dwellSheet)
        connect(s, &DwellSheet::cylinderCountChosen, this,
                [this](int n) { dwell_.setCylinderCount(n); });
    if (DiagnosisSheet* s = pages_.diagnosisSheet) {
        connect(s->curveColour(), &ColourBox::colourChanged, this,
                [this] { throttle_view_.applyCurveStyle(); });
        connect(s->curveWidth(), &QSpinBox::valueChanged, this,
                [this] { throttle_view_.applyCurveStyle(); });
    }
    // "Ausdruck": the chart with the vehicle as its title line (the oscilloscope's own mode
    // previews Chart5).
    if (TemperatureSheet* s = pages_.temperatureSheet)
        connect(s, &TemperatureSheet::printRequested, this, [this] {
            // Looked up at the click, so without a temperature page the button does nothing.
            if (TemperaturePage* p = pages_.temperature)
                printChart(p->chart(), services_.vehicleTitle(), false, window_);
        });
}

// The brake gauge's maximum marker counts from each time its page comes into view.
bool Instruments::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Show)
        if (BrakePage* brake = pages_.brake; brake && watched == brake)
            brake->gauge()->resetMaximum();
    // The event is passed on and not consumed, so the page still handles its own Show.
    return QObject::eventFilter(watched, event);
}

}  // namespace zk::ui
