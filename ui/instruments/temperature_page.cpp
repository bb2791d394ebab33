/*
 * Lays out the thermometer page and gives it its state before the first measurement. After that
 * TemperatureView writes to the gauge and chart through the accessors.
 */
#include "ui/instruments/temperature_page.h"

#include <qcustomplot.h>

#include <QVBoxLayout>

#include "ui/kit/message_texts.h"
#include "ui/kit/page_kit.h"
#include "ui/translation/formed_text.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui {

TemperaturePage::TemperaturePage(QWidget* parent) : PageFrame(zk::Page::Temperatur, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);
    gauge_ = new NumericGauge("NumericGauge7", body());
    gauge_->setUnit("Celsius");
    gauge_->setTitle("Temperatur");
    // Stands until the first setValueText from the view.
    gauge_->setValueText("---");
    // Until the tester sends its own status: "Kein Sensor" in the language in force.
    formAnew(gauge_, [this] { gauge_->setText(3, messageText(this, "msgNoSensor")); });
    v->addWidget(gauge_, 2);

    chart_ = makeTraceChart("Chart4", "FastLineSeries1", 500, QColor(0, 255, 255), body());
    chart_->yAxis->setRange(-58, 128);
    chart_->yAxis->setNumberFormat("f");
    chart_->yAxis->setNumberPrecision(0);
    // A text ticker draws just the ticks added to it: nine labels, from -40 to 120 in steps of 20,
    // whatever the axis range.
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (int t = -40; t <= 120; t += 20) ticker->addTick(t, QString("%1 °C").arg(t));
    chart_->yAxis->setTicker(ticker);
    // TemperatureView::plotHistory puts its 240 values at x = 0 to 239, so the whole history fits
    // in view, while the curve's points beyond 260 lie outside.
    chart_->xAxis->setRange(0, 260);
    chart_->xAxis->setLabel("sek");
    v->addWidget(chart_, 3);
}

}  // namespace zk::ui
