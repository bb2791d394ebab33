/*
 * Builds the chart above the list and puts a title into the chart's own plot layout, so that the
 * title is drawn as part of the plot.
 */
#include "ui/diagnosis/motronic_trace_page.h"

#include <qcustomplot.h>

#include <QVBoxLayout>

#include "ui/kit/page_kit.h"

namespace zk::ui {

MotronicTracePage::MotronicTracePage(QWidget* parent)
    : PageFrame(zk::Page::motroniclesen2, parent) {
    auto* v = new QVBoxLayout(body());
    v->setContentsMargins(6, 6, 6, 6);
    chart_ = makeSignalTraceChart("Chart6", "FastLineSeries3", body());
    // Cell (0, 0) holds the axis rect at first; the new row pushes it down, since addElement()
    // refuses an occupied cell.
    chart_->plotLayout()->insertRow(0);
    auto* title =
        new QCPTextElement(chart_, "Signalverlauf Motronic", QFont("Sans", 10, QFont::Bold));
    title->setObjectName("Chart6_title");
    chart_->plotLayout()->addElement(0, 0, title);
    v->addWidget(chart_, 3);
    list_ = makeMemo("Memo7", QString(), false, body());
    makeSelectable(list_);
    v->addWidget(list_, 2);
}

void MotronicTracePage::clearTrace() {
    resetTrace(chart_, 800);
    list_->clear();
}

}  // namespace zk::ui
