/*
 * Shows vacuum over engine speed for four channels, as loose points with a smoothed line through
 * them. The constructor builds the chart and all its graphs once; draw() then replaces the data,
 * titles, visibility and axis ranges from one SyncLogDrawing. The tolerance lines are filled at
 * construction and neither draw() nor clearPoints() touches them. Redrawing goes through
 * replotIfVisible(), so data set while the page is hidden reaches the screen through showEvent().
 */
#include "ui/vacuum/sync_log_page.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include "ui/kit/axis_format.h"
#include "ui/kit/chart_style.h"
#include "ui/kit/hidden_texts.h"
#include "vacuum/curve_smoothing.h"

using zk::vacuum::CurvePoint;

namespace zk::ui::vacuum {

namespace {
// Indexed by channel and shared by its points and its curve, so that the two can be matched by
// colour.
const std::array<QColor, 4> kLogColors{QColor(0xFF, 0x00, 0x00), QColor(0x00, 0xFF, 0x00),
                                       QColor(0x00, 0x80, 0xFF), QColor(0xFF, 0x80, 0x00)};
// Used for the log curves and the tolerance lines alike; a higher value means more samples to
// draw.
constexpr int kSmoothSteps = 6;

// The log points as a ready-made picture: blitting is much cheaper than a path per point.
QPixmap discPixmap(const QColor& color) {
    QPixmap pixmap(7, 7);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    // The circle is 6 wide inside 7 pixels, which leaves half a pixel on each side for the
    // antialiased edge.
    p.drawEllipse(QRectF(0.5, 0.5, 6, 6));
    return pixmap;
}

// Replaces the whole content of the graph. The points must already be in rising X order; an empty
// list is what draw() passes for an inactive channel.
void setSmoothed(QCPGraph* graph, const std::vector<CurvePoint>& points) {
    const std::vector<CurvePoint> curve = zk::vacuum::smoothCurve(points, kSmoothSteps);
    QVector<QCPGraphData> data(qsizetype(curve.size()));
    for (size_t i = 0; i < curve.size(); ++i)
        data[qsizetype(i)] = {curve[i].first, curve[i].second};
    // The flag tells QCustomPlot that the data is sorted, so it does not sort again; unsorted keys
    // would break its range lookups.
    graph->data()->set(data, true);
}
}  // namespace

SyncLogPage::SyncLogPage(QWidget* parent) : PageFrame(zk::Page::synchronlog, parent) {
    body()->setAutoFillBackground(true);
    QPalette pal = body()->palette();
    pal.setColor(QPalette::Window, QColor(0x18, 0x18, 0x1C));
    body()->setPalette(pal);
    auto* layout = new QVBoxLayout(body());
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);

    auto* chart11 = new QFrame(body());
    chart11->setObjectName("Chart11");
    auto* top = new QHBoxLayout(chart11);
    top->setContentsMargins(0, 0, 0, 0);
    speed_ = new NumericGauge("FastLineSeries10", chart11);
    speed_->setValueText("0");
    spin_ = new QSpinBox(chart11);
    spin_->setObjectName("SpinEdit2");
    spin_->setRange(1, 3);
    spin_->setValue(1);
    spin_->setToolTip(QStringLiteral("Linienbreite"));
    spin_->setAccessibleName(QStringLiteral("Linienbreite"));
    top->addWidget(spin_, 0, Qt::AlignLeft | Qt::AlignBottom);
    top->addStretch(1);
    top->addWidget(speed_, 2);
    top->addStretch(1);
    // Balances the width of the spin box on the left, so that the speed display stays in the
    // middle.
    top->addSpacing(spin_->sizeHint().width());
    layout->addWidget(chart11, 2);

    buildChart10();
    layout->addWidget(chart10_, 8);
    // These labels must exist before applyHiddenTexts() runs, which finds them by object name and
    // copies their text to the speed display.
    addHiddenText(body(), "Label98", QStringLiteral("Drehzahl"));
    addHiddenText(body(), "Label99", QStringLiteral("U/min"));
    applyHiddenTexts();
}

// Needs chart10_ to be set. With points the connecting line is switched off and discs are drawn;
// otherwise the graph keeps the default line style without markers.
QCPGraph* SyncLogPage::addGraph(const QString& name, const QColor& color, bool points,
                                bool inLegend) {
    QCPGraph* graph = chart10_->addGraph();
    graph->setObjectName(name);
    graph->setName(name);
    graph->setPen(QPen(color, 1));
    if (points) {
        graph->setLineStyle(QCPGraph::lsNone);
        graph->setScatterStyle(QCPScatterStyle(discPixmap(color)));
    }
    // QCustomPlot enters a new graph in the legend by itself, so the unwanted ones are taken out
    // again.
    if (!inLegend) graph->removeFromLegend();
    return graph;
}

void SyncLogPage::buildChart10() {
    chart10_ = makeDarkChart("Chart10", body());
    chart10_->xAxis->setTicker(
        QSharedPointer<NumberTicker>::create(NumberTicker::Style::Plain, 500));
    chart10_->xAxis->setRange(500, 5500);
    chart10_->yAxis->setTicker(
        QSharedPointer<NumberTicker>::create(NumberTicker::Style::Vacuum, 5));
    chart10_->yAxis->setRange(-30, 30);
    addCornerText(chart10_, QStringLiteral("mBar"), Qt::AlignTop | Qt::AlignLeft)
        ->setObjectName("Chart10_vacuumUnit");
    addCornerText(chart10_, QStringLiteral("U/min"), Qt::AlignBottom | Qt::AlignRight)
        ->setObjectName("Chart10_speedUnit");
    chart10_->legend->setVisible(true);
    chart10_->legend->setBrush(QColor(0x20, 0x20, 0x24, 200));
    chart10_->legend->setBorderPen(QPen(QColor(0x80, 0x80, 0x80)));
    chart10_->legend->setTextColor(QColor(0xC0, 0xC0, 0xC0));
    // Inset 0 is the legend, which QCustomPlot places in the axis rectangle when the plot is
    // created.
    chart10_->axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);

    for (int k = 0; k < 4; ++k)
        points_[size_t(k)] = addGraph(QStringLiteral("FastLineSeries%1").arg(6 + k),
                                      kLogColors[size_t(k)], true, false);
    // Created after the point series, so the curves are painted over the discs of the same layer.
    for (int k = 0; k < 4; ++k) {
        smooth_[size_t(k)] =
            addGraph(QStringLiteral("Series%1").arg(7 + k), kLogColors[size_t(k)], false, true);
        // Replaces only the legend text; the object name stays Series7 to Series10. draw()
        // overwrites CH1 and so on once a curve brings a title.
        smooth_[size_t(k)]->setName(QStringLiteral("CH%1").arg(k + 1));
    }
    series14_ = addGraph("Series14", QColor(0x80, 0x80, 0x80), true, false);
    series5_ = addGraph("Series5", QColor(0x80, 0x80, 0x80), false, false);
    // addGraph() gives a pen of width 1, so the wider one has to be set afterwards.
    series5_->setPen(QPen(QColor(0x80, 0x80, 0x80), 2));
    series5_->setVisible(false);
    buildTolerance();
}

// The limits open with speed: ±5 mBar at 1500 U/min, ±7 at 2500 and ±13 at 3500. The hidden
// Series16 and Series17 hold these corner points, while the visible lines are smoothed from the
// same lists.
void SyncLogPage::buildTolerance() {
    const std::vector<CurvePoint> upper{{1500, 5}, {2500, 7}, {3500, 13}};
    const std::vector<CurvePoint> lower{{1500, -5}, {2500, -7}, {3500, -13}};
    QCPGraph* s16 = addGraph("Series16", Qt::white, true, false);
    QCPGraph* s17 = addGraph("Series17", Qt::white, true, false);
    for (const auto& [x, y] : upper) s16->addData(x, y);
    for (const auto& [x, y] : lower) s17->addData(x, y);
    s16->setVisible(false);
    s17->setVisible(false);
    QCPGraph* s18 = addGraph("Series18", Qt::white, false, false);
    QCPGraph* s19 = addGraph("Series19", Qt::white, false, false);
    setSmoothed(s18, upper);
    setSmoothed(s19, lower);
}

// Gives null for a channel outside 0..3.
QCPGraph* SyncLogPage::pointSeries(int channel) const {
    return channel >= 0 && channel < 4 ? points_[size_t(channel)] : nullptr;
}

QCPGraph* SyncLogPage::smoothSeries(int channel) const {
    return channel >= 0 && channel < 4 ? smooth_[size_t(channel)] : nullptr;
}

// Takes the complete state of the log, not an increment: point and curve data of all four channels
// are replaced on each call.
void SyncLogPage::draw(const zk::vacuum::SyncLogDrawing& drawing) {
    series5_->setVisible(false);
    for (size_t k = 0; k < 4; ++k) {
        const zk::vacuum::SyncLogCurve& curve = drawing.curves[k];
        std::vector<CurvePoint> points;
        points.reserve(curve.points.size());
        QVector<double> keys, values;
        for (const auto& [rpm, mbar] : curve.points) {
            points.emplace_back(rpm, mbar);
            keys.push_back(rpm);
            values.push_back(mbar);
        }
        // Log points can arrive in any speed order, but setSmoothed() declares its data sorted.
        // Pairs sort by speed, then by pressure. The point series gets the unsorted lists, because
        // setData() sorts them itself by default.
        std::sort(points.begin(), points.end());
        points_[k]->setData(keys, values);
        // An empty title keeps the name shown so far.
        if (!curve.title.empty()) smooth_[k]->setName(QString::fromStdString(curve.title));
        smooth_[k]->setVisible(curve.active);
        // All curves leave the legend first, because adding appends at the end: with channels 1
        // and 3 listed, a newly active channel 2 would otherwise come last.
        smooth_[k]->removeFromLegend();
        // An inactive channel loses its curve data, while its point series above is still filled.
        setSmoothed(smooth_[k], curve.active ? points : std::vector<CurvePoint>{});
    }
    // The legend lists the active curves in channel order, also after the fixed channel moved.
    for (size_t k = 0; k < 4; ++k)
        if (drawing.curves[k].active) smooth_[k]->addToLegend();
    // A range without extent is ignored and the axis keeps its last one, at first 500 to 5500 and
    // -30 to 30.
    if (drawing.xMax > drawing.xMin) chart10_->xAxis->setRange(drawing.xMin, drawing.xMax);
    if (drawing.yMax > drawing.yMin) chart10_->yAxis->setRange(drawing.yMin, drawing.yMax);
    replotIfVisible(chart10_);
}

// Leaves the smoothed curves of the channels standing; they change with the next draw().
void SyncLogPage::clearPoints() {
    for (QCPGraph* graph : points_) graph->data()->clear();
    series14_->data()->clear();
    series5_->data()->clear();
    replotIfVisible(chart10_);
}

void SyncLogPage::setLineWidth(int width) {
    for (QCPGraph* graph : smooth_) {
        // Works on a copy of the present pen, so that the channel colour survives the change of
        // width.
        QPen pen = graph->pen();
        // Holds the limits of the spin box for other callers too: 0 becomes 1 and 5 becomes 3.
        pen.setWidth(std::clamp(width, 1, 3));
        graph->setPen(pen);
    }
    replotIfVisible(chart10_);
}

// Has to be called again after the label texts change, since the speed display holds copies. A
// label that is not found leaves its part of the display unchanged.
void SyncLogPage::applyHiddenTexts() {
    if (auto* l98 = findChild<QLabel*>("Label98")) speed_->setTitle(l98->text());
    if (auto* l99 = findChild<QLabel*>("Label99")) speed_->setUnit(l99->text());
}

// Charts are not replotted while hidden; bring them up to date when the page appears.
void SyncLogPage::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    replotIfVisible(chart10_);
}

}  // namespace zk::ui::vacuum
