#include "ui/instruments/throttle_trace_page.h"

#include <qcustomplot.h>

#include <QGridLayout>
#include <QVBoxLayout>

#include "ui/kit/page_kit.h"

namespace zk::ui {

ThrottleTracePage::ThrottleTracePage(QWidget* parent)
    : PageFrame(zk::Page::drosselklappenpoti2, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(6, 6, 6, 6);
    bar_ = new QWidget(body());
    bar_->setObjectName("Shape3");
    bar_->setAutoFillBackground(true);
    bar_->setFixedHeight(40);
    // Both captions share one grid cell; the status logic shows one of them at a time.
    auto* cell = new QGridLayout(bar_);
    cell->setContentsMargins(4, 2, 4, 2);
    // Our wording of the two states; a language file may replace them. Until the first
    // sample the bar is red with the caption that belongs to red.
    label29_ = makeHeading("Label29", "Potispannung im Messbereich (unter 4,1 V)", bar_);
    label66_ = makeHeading("Label66", "Potispannung zu hoch: Poti und Leitung prüfen", bar_);
    for (QLabel* l : {label29_, label66_}) {
        l->setAlignment(Qt::AlignCenter);
        cell->addWidget(l, 0, 0);
    }
    label29_->hide();
    setStatusColour(QColor(255, 0, 0));
    v->addWidget(bar_);

    chart_ = makeTraceChart("Chart7", "Series15", 800, QColor(0, 255, 0), body());
    chart_->xAxis->setRange(0, 800);
    chart_->xAxis->setBasePen(Qt::NoPen);
    chart_->xAxis->setTickLabels(false);
    chart_->xAxis->setLabel("t");
    chart_->yAxis->setRange(0, 14.1);
    chart_->yAxis->setLabel("V");
    v->addWidget(chart_, 1);
}

void ThrottleTracePage::setStatusColour(QColor colour) {
    QPalette pal = bar_->palette();
    pal.setColor(QPalette::Window, colour);
    bar_->setPalette(pal);
}

}  // namespace zk::ui
