/*
 * Lays out the voltmeter page, with one quarter of the stretch for the digits and three for the
 * needle. VoltageView drives the two separately, through setDigits and setNeedle.
 */
#include "ui/instruments/voltage_page.h"

#include <QVBoxLayout>

#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui {

VoltagePage::VoltagePage(QWidget* parent) : PageFrame(zk::Page::Voltage, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(8, 8, 8, 8);
    v->setSpacing(8);
    digits_ = new NumericGauge("Series11", body());
    digits_->setUnit("Volt");
    digits_->setTitle("Voltmeter");
    // Shown until the first voltage text arrives.
    digits_->setValueText("---");
    v->addWidget(digits_, 1);
    meter_ = new NeedleMeter("Meter1", body());
    meter_->setRange(0, 25);
    meter_->setSweep(120);
    meter_->setLabelDecimals(1);
    meter_->setUnit("V");
    meter_->setTitle("Spannung");  // what a screen reader announces for the needle
    v->addWidget(meter_, 3);
}

}  // namespace zk::ui
