/*
 * Creates ready-configured buttons, labels, memos and charts, each parented to the given widget,
 * which then owns it. The specialised builders start from the general ones: a heading is a label
 * with a larger bold font, and the signal chart is a trace chart with fixed axes. Callers receive
 * the widget and may go on changing it.
 */
#include "ui/kit/page_kit.h"

#include <qcustomplot.h>

#include <QTextOption>

#include "ui/kit/hidden_texts.h"
#include "ui/kit/plain_text.h"

namespace zk::ui {

QPushButton* makeButton(const QString& name, const QString& caption, QWidget* parent) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setMinimumHeight(26);
    return b;
}

QLabel* makeLabel(const QString& name, const QString& text, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    // Captions of ours and texts from the tester or a language file alike: never markup.
    setPlainText(l, text);
    return l;
}

QLabel* makeHiddenLabel(const QString& name, const QString& text, QWidget* parent) {
    return addHiddenText(parent, name, text);  // one kind of hidden text label
}

// Going through makeLabel keeps the heading in plain-text format too; only the font differs, bold
// and 1.2 times the size, so 10 pt becomes 12 pt.
QLabel* makeHeading(const QString& name, const QString& text, QWidget* parent) {
    auto* l = makeLabel(name, text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.2);
    l->setFont(f);
    return l;
}

QPlainTextEdit* makeMemo(const QString& name, const QString& text, bool centred, QWidget* parent) {
    auto* m = new QPlainTextEdit(parent);
    m->setObjectName(name);
    m->setReadOnly(true);
    // Read-only and no text interaction: the field shows no text cursor.
    m->setTextInteractionFlags(Qt::NoTextInteraction);
    m->setFocusPolicy(Qt::NoFocus);
    if (centred) {
        // The alignment belongs to the document's default option, not to a paragraph, so it also
        // holds for text set later.
        QTextOption option = m->document()->defaultTextOption();
        option.setAlignment(Qt::AlignHCenter);
        m->document()->setDefaultTextOption(option);
    }
    m->setPlainText(text);
    return m;
}

// Undoes both restrictions of makeMemo. Without the focus policy, the keyboard could neither
// select nor copy.
void makeSelectable(QPlainTextEdit* memo) {
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setFocusPolicy(Qt::StrongFocus);
    memo->setCursorWidth(0);  // still no text cursor: nothing here can be typed
}

// Needs a chart that already has a graph, since it writes to graph 0.
void resetTrace(QCustomPlot* chart, int points) {
    QVector<double> x(points), y(points, 0.0);
    for (int i = 0; i < points; ++i) x[i] = i;
    // The last argument says the keys are sorted, which x = 0, 1, 2, ... guarantees, so the plot
    // skips sorting.
    chart->graph(0)->setData(x, y, true);
    // Queued, so several calls in one pass of the event loop lead to a single redraw.
    chart->replot(QCustomPlot::rpQueuedReplot);
}

QCustomPlot* makeTraceChart(const QString& name, const QString& seriesName, int points,
                            QColor lineColour, QWidget* parent) {
    auto* chart = new QCustomPlot(parent);
    chart->setObjectName(name);
    chart->legend->setVisible(false);
    chart->axisRect()->setBackground(Qt::black);
    for (QCPAxis* axis : {chart->xAxis, chart->yAxis}) {
        // A pen of width 0 is cosmetic: one pixel wide at any scale.
        axis->grid()->setPen(QPen(QColor(0, 90, 0), 0, Qt::DotLine));
        axis->setTickLabelFont(QFont(chart->font().family(), 8));
    }
    QCPGraph* graph = chart->addGraph();
    graph->setName(seriesName);
    graph->setPen(QPen(lineColour, 1));
    graph->setAntialiased(false);
    chart->setMinimumSize(120, 90);
    // Only possible after addGraph, because the points go into graph 0.
    resetTrace(chart, points);
    return chart;
}

QCustomPlot* makeSignalTraceChart(const QString& name, const QString& seriesName, QWidget* parent) {
    auto* chart = makeTraceChart(name, seriesName, 800, QColor(0, 255, 0), parent);
    // The 800 points lie at x = 0..799, so the range ends one step past the last sample.
    chart->xAxis->setRange(0, 800);
    auto ticker = QSharedPointer<QCPAxisTickerFixed>::create();
    ticker->setTickStep(24);
    // Tick steps can only be whole multiples of 24; the count of 16 is a target for choosing among
    // them, not a limit.
    ticker->setScaleStrategy(QCPAxisTickerFixed::ssMultiples);
    ticker->setTickCount(16);
    chart->xAxis->setTicker(ticker);
    chart->yAxis->setRange(0, 35);
    return chart;
}

}  // namespace zk::ui
