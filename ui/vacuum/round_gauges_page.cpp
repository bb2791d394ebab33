/*
 * Builds four dark gauge panels once and then updates them in place. The constructor fills three
 * parallel arrays, so index k is the same channel in charts_, captions_ and gauges_. The panels
 * are children of body() without a layout of its own; their geometry comes from applyLayout(),
 * called on a resize here and from VacuumActions::formResize().
 */
#include "ui/vacuum/round_gauges_page.h"

#include <QVBoxLayout>

namespace zk::ui::vacuum {

RoundGaugesPage::RoundGaugesPage(QWidget* parent) : PageFrame(zk::Page::differenzdruck2, parent) {
    // A child widget does not paint its palette background unless it is told to fill it.
    body()->setAutoFillBackground(true);
    QPalette pal = body()->palette();
    pal.setColor(QPalette::Window, QColor(0x18, 0x18, 0x1C));
    body()->setPalette(pal);
    for (int k = 0; k < 4; ++k) {
        auto* chart = new QFrame(body());
        chart->setObjectName(QStringLiteral("Chart%1").arg(25 + k));
        auto* layout = new QVBoxLayout(chart);
        layout->setContentsMargins(4, 2, 4, 4);
        layout->setSpacing(0);
        auto* caption = new QLabel(QStringLiteral("Kanal %1").arg(k + 1), chart);
        caption->setObjectName(QStringLiteral("Label%1").arg(112 + k));
        caption->setTextFormat(Qt::PlainText);  // copied from a language file's text
        caption->setAlignment(Qt::AlignCenter);
        caption->setStyleSheet("QLabel { color: #D4D0C8; font-weight: bold; font-size: 14px; }");
        auto* gauge = new CircularGauge(QStringLiteral("CircularGauge%1").arg(k + 1), chart);
        gauge->setRange(-30, 30);
        gauge->setSweep(150, 300);
        gauge->addBand(-7, 7, QColor(0x1E, 0xC8, 0x1E));
        if (k == 2) gauge->addBand(7, 30, QColor(0x64, 0x64, 0x64));
        gauge->setUnit("mBar");
        gauge->setTitle(caption->text());
        // The caption label above already shows the name, so the gauge keeps its title but hides
        // it.
        gauge->setTitleVisible(false);
        layout->addWidget(caption);
        layout->addWidget(gauge, 1);
        charts_[size_t(k)] = chart;
        captions_[size_t(k)] = caption;
        gauges_[size_t(k)] = gauge;
    }
}

// Gives null outside 0..3, so a caller must test the result, as VacuumDisplay::setRoundGauge()
// does.
CircularGauge* RoundGaugesPage::gauge(int channel) const {
    return channel >= 0 && channel < 4 ? gauges_[size_t(channel)] : nullptr;
}

QFrame* RoundGaugesPage::gaugeChart(int channel) const {
    return channel >= 0 && channel < 4 ? charts_[size_t(channel)] : nullptr;
}

void RoundGaugesPage::setCaptions(const std::array<QString, 4>& names) {
    for (size_t k = 0; k < 4; ++k) {
        captions_[k]->setText(names[k]);
        gauges_[k]->setTitle(names[k]);
    }
}

void RoundGaugesPage::applyLayout(const VacuumLayout& layout) {
    for (size_t k = 0; k < 4; ++k) charts_[k]->setGeometry(layout.gauges[k]);
}

void RoundGaugesPage::resizeEvent(QResizeEvent* event) {
    PageFrame::resizeEvent(event);
    // The second size is the page less its title bar; the panel width can be 0 because
    // applyLayout() reads only the gauge rectangles.
    applyLayout(vacuumLayout(size(), size() - QSize(0, kTitleBarHeight), 0));
}

}  // namespace zk::ui::vacuum
