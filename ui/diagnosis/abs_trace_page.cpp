/*
 * Builds its widgets once, stacked in a single column whose layout makes the page body their
 * parent, so they live and die with it.
 */
#include "ui/diagnosis/abs_trace_page.h"

#include <qcustomplot.h>

#include <QVBoxLayout>

#include "ui/kit/page_kit.h"

namespace zk::ui {

AbsTracePage::AbsTracePage(QWidget* parent) : PageFrame(zk::Page::abslesen2, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(6, 6, 6, 6);
    list_ = makeMemo("Memo9", QString(), true, body());
    makeSelectable(list_);
    // Spare height goes two parts to the list and three to the chart.
    v->addWidget(list_, 2);
    caption_ = makeHeading("Label72", "Signalverlauf ABS", body());
    caption_->setAlignment(Qt::AlignCenter);
    v->addWidget(caption_);
    chart_ = makeSignalTraceChart("Chart8", "FastLineSeries5", body());
    v->addWidget(chart_, 3);
}

}  // namespace zk::ui
