/*
 * Stacks a note on the minimum engine speed above three gauges that share one title and differ in
 * unit. The page computes no angle; its user fetches the gauges and sets their values.
 */
#include "ui/instruments/dwell_page.h"

#include <QVBoxLayout>

#include "ui/kit/page_kit.h"
#include "ui/widgets/numeric_gauge.h"

namespace zk::ui {

namespace {
// Shows "---" instead of a number until a first value is set, so an unmeasured gauge is not taken
// for a reading of 0.
NumericGauge* dwellGauge(const char* name, const char* unit, QWidget* parent) {
    auto* g = new NumericGauge(name, parent);
    g->setUnit(QString::fromUtf8(unit));
    g->setTitle("Schliesswinkel");
    g->setValueText("---");
    return g;
}
}  // namespace

DwellPage::DwellPage(QWidget* parent) : PageFrame(zk::Page::schliesswinkel, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(8, 6, 8, 8);
    v->setSpacing(6);
    auto* note = makeHeading("minRpmNote", "Minimale Drehzahl = 800 U/min!", body());
    note->setAlignment(Qt::AlignCenter);
    note->setAutoFillBackground(true);
    note->setStyleSheet("QLabel { background: #ffffc0; color: #800000; padding: 3px; }");
    v->addWidget(note);
    perCylinder_ = dwellGauge("Series12", "Grad max", body());
    angle_ = dwellGauge("NumericGauge5", "Grad", body());
    percent_ = dwellGauge("NumericGauge6", "%", body());
    // The list order is the order on the page, and equal stretch gives the three gauges equal
    // shares of the spare height.
    for (NumericGauge* g : {perCylinder_, angle_, percent_}) v->addWidget(g, 1);
    // The gauges' title and units; a language file may replace them.
    makeHiddenLabel("Label16", "Schliesswinkel", body());
    makeHiddenLabel("Label18", "Grad max", body());
    makeHiddenLabel("Label19", "Grad", body());
    makeHiddenLabel("Label20", "%", body());
}

}  // namespace zk::ui
