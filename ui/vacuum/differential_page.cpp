/*
 * Builds a dark page with five gauges above a bar chart, sharing the height 3 to 7. The channel
 * titles and the speed unit live in hidden labels, from which applyHiddenTexts copies them into
 * the gauges, once at construction and again on request. Bars change through ChannelBars and
 * appear with the next replot.
 */
#include "ui/vacuum/differential_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/chart_style.h"
#include "ui/kit/hidden_texts.h"

namespace zk::ui::vacuum {

namespace {
// In channel order: index 3 is Label108, so the names cannot be computed from the channel.
const std::array<const char*, 4> kNameLabels{"Label32", "Label33", "Label34", "Label108"};
}

DifferentialPage::DifferentialPage(QWidget* parent) : PageFrame(zk::Page::differenzdruck, parent) {
    body()->setAutoFillBackground(true);
    QPalette pal = body()->palette();
    pal.setColor(QPalette::Window, QColor(0x18, 0x18, 0x1C));
    body()->setPalette(pal);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    auto* row = new QHBoxLayout;
    row->setSpacing(3);
    gauge8_ = new NumericGauge("NumericGauge8", body());
    gauge8_->setValueText("0");
    gauge8_->setValueColor(QColor(0xFF, 0xFF, 0x80));
    row->addWidget(gauge8_, 1);
    for (int k = 0; k < 4; ++k) {
        // Names count from 1, indices from 0: k = 0 makes NumericGauge1 in gauges_[0].
        auto* gauge = new NumericGauge(QStringLiteral("NumericGauge%1").arg(k + 1), body());
        gauge->setValueText("0");
        gauge->setUnit("mBar");
        gauge->setValueColor(kBarColors[size_t(k)]);
        gauges_[size_t(k)] = gauge;
        row->addWidget(gauge, 1);
    }
    layout->addLayout(row, 3);
    chart9_ = makeChannelBarChart("Chart9", QStringLiteral("Channel"), -31, 30, 10, body());
    bars_ = std::make_unique<ChannelBars>(chart9_, "BarSeries2", 0.95, true);
    layout->addWidget(chart9_, 7);
    addFeatureSlot(FeatureSlot::Guide, layout);  // the guide's panel, below the bars

    addHiddenText(body(), "Label8", QStringLiteral("U/min"));
    addHiddenText(body(), "Label32", QStringLiteral("Kanal 1"));
    addHiddenText(body(), "Label33", QStringLiteral("Kanal 2"));
    addHiddenText(body(), "Label34", QStringLiteral("Kanal 3"));
    addHiddenText(body(), "Label108", QStringLiteral("Kanal 4"));
    gauge8_->setTitle(QStringLiteral("Drehzahl"));
    // Must follow the creation of labels and gauges: labels not yet there would be skipped and the
    // titles left unset.
    applyHiddenTexts();
}

// Null for a channel outside 0..3.
NumericGauge* DifferentialPage::channelGauge(int channel) const {
    return channel >= 0 && channel < 4 ? gauges_[size_t(channel)] : nullptr;
}

void DifferentialPage::replotBars() {
    replotIfVisible(chart9_);
}

void DifferentialPage::applyHiddenTexts() {
    // If the label is not found, the gauge keeps its present unit; the titles below are treated
    // alike.
    if (auto* l8 = findChild<QLabel*>("Label8")) gauge8_->setUnit(l8->text());
    for (int k = 0; k < 4; ++k)
        if (auto* name = findChild<QLabel*>(kNameLabels[size_t(k)]))
            gauges_[size_t(k)]->setTitle(name->text());
}

// Charts are not replotted while hidden; bring them up to date when the page appears.
void DifferentialPage::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    replotIfVisible(chart9_);
}

}  // namespace zk::ui::vacuum
