/*
 * Builds the black QCustomPlot charts and switches a chart to its print look and back.
 * makeDarkChart sets the common look, and makeChannelBarChart starts from it and then replaces
 * tick labels, ranges and fonts. printChart changes the live chart itself, so it depends on
 * runPrintPreview returning only after the preview has closed.
 */
#include "ui/kit/chart_style.h"

#include <QPainter>

#include "ui/kit/chart_print.h"

namespace zk::ui {

namespace {
void styleAxis(QCPAxis* axis) {
    const QPen grey(QColor(0x80, 0x80, 0x80));
    axis->setBasePen(grey);
    axis->setTickPen(grey);
    axis->setSubTickPen(grey);
    axis->setTickLabelColor(kAxisText);
    axis->setLabelColor(kAxisText);
    axis->grid()->setPen(QPen(QColor(0x40, 0x40, 0x40), 1, Qt::DotLine));
    axis->grid()->setZeroLinePen(QPen(QColor(0x70, 0x70, 0x70), 1));
}

// More than one layout row is taken to mean that a title may sit at row 0, column 0; the cast
// gives null for another kind of element. A chart fresh from makeDarkChart has only the axis
// rect's row, so the answer is null.
QCPTextElement* titleElement(QCustomPlot* chart) {
    if (chart->plotLayout()->rowCount() > 1)
        return qobject_cast<QCPTextElement*>(chart->plotLayout()->element(0, 0));
    return nullptr;
}
}  // namespace

QCustomPlot* makeDarkChart(const QString& objectName, QWidget* parent) {
    auto* chart = new QCustomPlot(parent);
    chart->setObjectName(objectName);
    chart->setBackground(QColor(0x20, 0x20, 0x24));
    chart->axisRect()->setBackground(kBackWall);
    chart->setAntialiasedElements(QCP::aePlottables);
    chart->setNotAntialiasedElements(QCP::aeGrid | QCP::aeAxes);
    for (QCPAxis* axis : chart->axisRect()->axes()) styleAxis(axis);
    chart->legend->setVisible(false);
    chart->setNoAntialiasingOnDrag(true);
    chart->setPlottingHint(QCP::phCacheLabels, true);
    return chart;
}

void setBackWall(QCustomPlot* chart, const QColor& color) {
    chart->axisRect()->setBackground(color);
}

QCPItemText* addCornerText(QCustomPlot* chart, const QString& text, Qt::Alignment corner) {
    auto* item = new QCPItemText(chart);
    item->setClipToAxisRect(false);
    // Ratio coordinates run from 0 to 1 across the axis rect, so the text keeps its corner when
    // the axis ranges or the chart size change.
    item->position->setType(QCPItemPosition::ptAxisRectRatio);
    // Top left gives (0, 0) and bottom right gives (1, 1); the same flags then align the text at
    // that point, so it extends inwards.
    const double x = corner & Qt::AlignRight ? 1.0 : 0.0;
    const double y = corner & Qt::AlignBottom ? 1.0 : 0.0;
    item->position->setCoords(x, y);
    item->setPositionAlignment(corner);
    item->setPadding(QMargins(4, 2, 4, 2));
    item->setColor(kAxisText);
    item->setText(text);
    return item;
}

void replotIfVisible(QCustomPlot* chart) {
    // A chart not laid out yet replots by itself when it gets its size.
    if (chart->isVisible() && chart->width() > 1 && chart->height() > 1)
        chart->replot(QCustomPlot::rpQueuedReplot);
}

void printChart(QCustomPlot* chart, const QString& title, bool keepEmptyTitle, QWidget* parent) {
    setBackWall(chart, Qt::white);
    QCPTextElement* element = titleElement(chart);
    if (!element) {
        // The new empty row 0 moves the axis rect down to row 1 and frees the cell that addElement
        // needs.
        chart->plotLayout()->insertRow(0);
        element =
            new QCPTextElement(chart, QString(), QFont(chart->font().family(), 11, QFont::Bold));
        chart->plotLayout()->addElement(0, 0, element);
    }
    element->setText(title);
    element->setTextColor(Qt::black);
    // Replots at once, not queued, so the layout already includes the title row when the preview
    // first paints.
    chart->replot();

    runPrintPreview(parent, [chart](QPrinter* printer) { paintChartOnPage(chart, printer); });

    setBackWall(chart, kBackWall);
    // With keepEmptyTitle the element stays in row 0, where titleElement finds it again for the
    // next print.
    element->setText(QString());
    if (!keepEmptyTitle) {
        chart->plotLayout()->remove(element);
        // Removing the element leaves an empty row; simplify drops it. Otherwise the next
        // titleElement would see two rows, find no title, and one more row would be inserted.
        chart->plotLayout()->simplify();
    }
    chart->replot();
}

}  // namespace zk::ui

#include "ui/kit/axis_format.h"

namespace zk::ui {

QCustomPlot* makeChannelBarChart(const QString& objectName, const QString& xText, double yMin,
                                 double yMax, double yStep, QWidget* parent) {
    QCustomPlot* chart = makeDarkChart(objectName, parent);
    auto ticker = QSharedPointer<QCPAxisTickerText>::create();
    for (int k = 1; k <= 4; ++k) ticker->addTick(k, QString::number(k));
    chart->xAxis->setTicker(ticker);
    // Channels sit at 1 to 4, so 0.6 units stay free outside the first and last one for the width
    // of their bars.
    chart->xAxis->setRange(0.4, 4.6);
    chart->xAxis->setLabel(xText);
    chart->xAxis->grid()->setVisible(false);
    chart->yAxis->setTicker(
        QSharedPointer<NumberTicker>::create(NumberTicker::Style::Vacuum, yStep));
    chart->yAxis->setRange(yMin, yMax);
    addCornerText(chart, QStringLiteral("mBar"), Qt::AlignTop | Qt::AlignLeft)
        ->setObjectName(objectName + "_vacuumUnit");
    QFont small = chart->font();
    small.setPixelSize(10);
    chart->xAxis->setTickLabelFont(small);
    chart->xAxis->setLabelFont(small);
    chart->yAxis->setTickLabelFont(small);
    chart->xAxis->setLabelPadding(1);
    return chart;
}

}  // namespace zk::ui
