/*
 * Shows the vacuum curves of four channels and their average, with peak bars, difference bars and
 * two gauges in panels around them. New samples overwrite the values of existing graphs without
 * drawing; replotCurves then draws them in one queued step. The chart and the panels have no
 * layout manager between them, so each resize computes their rectangles anew and applyLayout sets
 * them. While the page is hidden, drawing is skipped and showEvent makes up for it.
 */
#include "ui/vacuum/curves_page.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "ui/kit/axis_format.h"
#include "ui/kit/chart_style.h"
#include "ui/kit/hidden_texts.h"
#include "ui/kit/plain_text.h"

namespace zk::ui::vacuum {

namespace {
struct CurveStyle {
    const char* name;
    const char* title;
    QColor color;
};
// The position is the channel index, with the average last at 4; setAverage, hideAverage and
// clearCurves rely on this order.
const std::array<CurveStyle, 5> kCurves{{{"Series1", "Kanal1", QColor(0xFF, 0x00, 0x00)},
                                         {"Series2", "Kanal2", QColor(0x00, 0xFF, 0x00)},
                                         {"Series3", "Kanal3", QColor(0x80, 0xFF, 0xFF)},
                                         {"Series4", "Kanal4", QColor(0xFF, 0x80, 0x00)},
                                         {"Series6", "\u00D8", QColor(0xFF, 0xFF, 0x80)}}};

QLabel* captionLine(const QString& name, const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    setPlainText(label, text);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet("QLabel { color: #D4D0C8; background: transparent; font-weight: bold; }");
    return label;
}

QFrame* darkPanel(const QString& name, QWidget* parent) {
    auto* panel = new QFrame(parent);
    panel->setObjectName(name);
    panel->setFrameShape(QFrame::StyledPanel);
    // The selector names this one object. A plain QFrame rule would also reach the labels inside
    // the panel, since QLabel is a QFrame, and give each of them the border.
    panel->setStyleSheet(
        QString("QFrame#%1 { background: #202024; border: 1px solid #505058; }").arg(name));
    return panel;
}
}  // namespace

CurvesPage::CurvesPage(QWidget* parent) : PageFrame(zk::Page::anzeigeunterdruck, parent) {
    body()->setAutoFillBackground(true);
    QPalette pal = body()->palette();
    pal.setColor(QPalette::Window, QColor(0x18, 0x18, 0x1C));
    body()->setPalette(pal);
    buildChart1();
    panel3_ = buildPanel3();
    panel22_ = buildPanel22();
    panel4_ = buildPanel4();
    addHiddenText(body(), "Label51", QStringLiteral("Intake Fault"));
    addHiddenText(body(), "Label64", QStringLiteral("RPM"));
    addHiddenText(body(), "Label42",
                  QStringLiteral("Bitte zuerst eine Ansaugklappe fixieren (Taste 1 bis 4)."));
    // This has to come last: it looks the labels up by name and writes into the gauges, so both
    // the hidden texts and Panel22 must exist.
    applyHiddenTexts();
}

void CurvesPage::buildChart1() {
    chart1_ = makeDarkChart("Chart1", body());
    // The 24 pixels at the top leave room for the title and the tool row, which applyLayout puts
    // at y = 1 with a height of 22.
    chart1_->axisRect()->setMinimumMargins(QMargins(0, 24, 16, 0));
    auto samples = QSharedPointer<NumberTicker>::create(NumberTicker::Style::Plain, 20);
    samples->setTickCount(12);
    chart1_->xAxis->setTicker(samples);
    chart1_->xAxis->setRange(0, 240);
    chart1_->yAxis->setTicker(
        QSharedPointer<NumberTicker>::create(NumberTicker::Style::Vacuum, 100));
    chart1_->yAxis->setRange(-99, 1000);
    // The time scale: "1".."12" every 20 samples (10 ms), "ms" at the bottom left.
    QCPAxis* time = chart1_->axisRect()->addAxis(QCPAxis::atBottom);
    auto ticks = QSharedPointer<QCPAxisTickerText>::create();
    for (int k = 1; k <= 12; ++k) ticks->addTick(20 * k, QString::number(k));
    time->setTicker(ticks);
    // The two bottom axes are independent, and the graphs follow xAxis. This range must equal the
    // one set there, or the time labels would no longer stand at their samples.
    time->setRange(0, 240);
    time->setBasePen(Qt::NoPen);
    time->setTickPen(Qt::NoPen);
    time->setSubTickPen(Qt::NoPen);
    time->setTickLabelColor(QColor(0xFF, 0xFF, 0x80));
    time->setOffset(0);
    time->setPadding(0);
    auto* ms = new QCPItemText(chart1_);
    // A viewport ratio ties the text to the widget, not to the data: (0, 1) is the bottom left
    // corner whatever the axis ranges are. That corner lies outside the axis rectangle, so
    // clipping is switched off below.
    ms->position->setType(QCPItemPosition::ptViewportRatio);
    ms->position->setCoords(0, 1);
    ms->setPositionAlignment(Qt::AlignLeft | Qt::AlignBottom);
    ms->setPadding(QMargins(4, 2, 4, 2));
    ms->setColor(QColor(0xFF, 0xFF, 0x80));
    ms->setText("ms");
    ms->setClipToAxisRect(false);
    auto* mbar = new QCPItemText(chart1_);
    mbar->position->setType(QCPItemPosition::ptViewportRatio);
    mbar->position->setCoords(0, 0);
    mbar->setPositionAlignment(Qt::AlignLeft | Qt::AlignTop);
    mbar->setPadding(QMargins(4, 4, 4, 2));
    mbar->setColor(kAxisText);
    mbar->setText("mBar");
    mbar->setObjectName("Chart1_vacuumUnit");
    mbar->setClipToAxisRect(false);

    // This fixes the number of points for good: each graph gets the keys 0 to kSamples - 1, and
    // later updates replace values only.
    QVector<double> keys(zk::vacuum::kSamples), zeros(zk::vacuum::kSamples, 0.0);
    for (int i = 0; i < zk::vacuum::kSamples; ++i) keys[i] = i;
    // The curves change with every block, axes and grid almost never: the curves get a buffered
    // layer of their own, so a block redraws only that layer.
    chart1_->addLayer("curves", chart1_->layer("main"), QCustomPlot::limAbove);
    curves_layer_ = chart1_->layer("curves");
    curves_layer_->setMode(QCPLayer::lmBuffered);
    for (size_t k = 0; k < kCurves.size(); ++k) {
        QCPGraph* graph = chart1_->addGraph();
        // Adding a layer does not make it the current one, so each graph is moved by hand. A graph
        // left on another layer would be missed when replotCurves redraws the curve layer alone.
        graph->setLayer(curves_layer_);
        graph->setName(kCurves[k].name);  // the legend is hidden; the title is kept aside
        graph->setObjectName(kCurves[k].name);
        graph->setProperty("title", QString::fromUtf8(kCurves[k].title));
        graph->setPen(QPen(kCurves[k].color, 1));
        // The last argument promises that the keys are already ascending, which spares QCustomPlot
        // a sort.
        graph->setData(keys, zeros, true);
        // With adaptive sampling, QCustomPlot may merge points that lie closer together than a
        // pixel; switched off, it draws the samples as they are.
        graph->setAdaptiveSampling(false);
        series_[k] = graph;
    }
    // The average stays out of sight until setAverage supplies real values.
    series_[4]->setVisible(false);

    label71_ =
        captionLine("Label71", QStringLiteral("Unterdruckverlauf der Ansaugkanäle"), chart1_);
    chart1_tools_ = new QWidget(chart1_);
    auto* tools = new QHBoxLayout(chart1_tools_);
    tools->setContentsMargins(0, 0, 0, 0);
    tools->setSpacing(4);
    average_box_ = new QCheckBox(QStringLiteral("\u00D8"), chart1_tools_);
    average_box_->setObjectName("CheckBox1");
    average_box_->setStyleSheet("QCheckBox { color: #FFFF80; font-weight: bold; }");
    spin_ = new QSpinBox(chart1_tools_);
    spin_->setObjectName("SpinEdit1");
    spin_->setRange(1, 3);
    spin_->setValue(1);
    spin_->setAccessibleName(QStringLiteral("Linienbreite"));
    spin_->setToolTip(QStringLiteral("Linienbreite"));
    tools->addWidget(average_box_);
    tools->addWidget(spin_);
}

QFrame* CurvesPage::buildPanel3() {
    QFrame* panel = darkPanel("Panel3", body());
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(captionLine("Label70", QStringLiteral("Spitzenwerte"), panel));
    chart2_ = makeChannelBarChart("Chart2", QStringLiteral("Kanal"), -100, 1024, 200, panel);
    // The bars are created inside chart2_ and owned by it, so the chart must exist before this
    // line.
    peak_ = std::make_unique<ChannelBars>(chart2_, "LineSeries1", 0.7, false);
    layout->addWidget(chart2_, 1);
    return panel;
}

QFrame* CurvesPage::buildPanel22() {
    QFrame* panel = darkPanel("Panel22", body());
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(3, 3, 3, 3);
    layout->setSpacing(3);
    gauge9_ = new NumericGauge("NumericGauge9", panel);
    gauge9_->setValueText("0");
    layout->addWidget(gauge9_, 1);
    auto* chart24 = new QFrame(panel);
    chart24->setObjectName("Chart24");
    auto* inner = new QVBoxLayout(chart24);
    inner->setContentsMargins(0, 0, 0, 0);
    gauge_fault_ = new LinearGauge("LinearGauge1", chart24);
    gauge_fault_->setRange(0, 10);
    gauge_fault_->setDecimals(0);  // value format "0"; the hand shows the tenths
    // The two bands meet at 5 and together cover the whole range 0 to 10, so a changed range needs
    // changed bands.
    gauge_fault_->addBand(0, 5, QColor(0x1E, 0xC8, 0x1E));
    gauge_fault_->addBand(5, 10, QColor(0x64, 0x64, 0x64));
    gauge_fault_->setHandColor(QColor(0xFF, 0x00, 0x00));
    inner->addWidget(gauge_fault_);
    layout->addWidget(chart24, 1);
    return panel;
}

QFrame* CurvesPage::buildPanel4() {
    QFrame* panel = darkPanel("Panel4", body());
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(0);
    layout->addWidget(
        captionLine("Label67", QStringLiteral("Differenz zur fixierten Klappe"), panel));
    chart3_ = makeChannelBarChart("Chart3", QStringLiteral("Kanal"), -31, 30, 10, panel);
    relative_ = std::make_unique<ChannelBars>(chart3_, "BarSeries1", 0.95, false);
    layout->addWidget(chart3_, 1);
    auto* fixedRow = new QHBoxLayout;
    fixedRow->setContentsMargins(4, 0, 4, 0);
    fixedRow->setSpacing(6);
    auto* fixedText = new QLabel(QStringLiteral("Fixierte Ansaugklappe"), panel);
    fixedText->setObjectName("Label69_caption");
    fixedText->setStyleSheet("QLabel { color: #D4D0C8; }");
    label69_ = new QLabel(QStringLiteral("0"), panel);
    label69_->setObjectName("Label69");
    label69_->setStyleSheet("QLabel { color: #FFFF00; font-weight: bold; font-size: 14px; }");
    fixedRow->addWidget(fixedText);
    fixedRow->addWidget(label69_);
    fixedRow->addStretch(1);
    layout->addLayout(fixedRow);
    return panel;
}

// Index 4, the average, is accepted here, while setCurve and setCurveVisible stop at 3. Any other
// index gives nullptr.
QCPGraph* CurvesPage::series(int channel) const {
    return channel >= 0 && channel < int(series_.size()) ? series_[size_t(channel)] : nullptr;
}

namespace {
// Stops at the shorter of the two: if the row has fewer values than the graph has points, the
// remaining points keep their old values. The keys are untouched, so the data stays sorted.
void fillInPlace(QCPGraph* graph, const zk::vacuum::ChannelRow& values) {
    auto data = graph->data();
    auto it = data->begin();
    for (size_t i = 0; i < values.size() && it != data->end(); ++i, ++it) it->value = values[i];
}
}  // namespace

// Changes the data only; the new curve appears with the next replot.
void CurvesPage::setCurve(int channel, const zk::vacuum::ChannelRow& samples) {
    if (channel < 0 || channel > 3) return;
    fillInPlace(series_[size_t(channel)], samples);
}

void CurvesPage::setCurveVisible(int channel, bool visible) {
    if (channel >= 0 && channel <= 3) series_[size_t(channel)]->setVisible(visible);
}

// Makes the curve visible as well, undoing an earlier hideAverage; like setCurve it leaves the
// drawing to the caller.
void CurvesPage::setAverage(const zk::vacuum::ChannelRow& average) {
    fillInPlace(series_[4], average);
    series_[4]->setVisible(true);
}

void CurvesPage::hideAverage() {
    series_[4]->setVisible(false);
}

// Applies to the average too. The width is held to the spin box's range, so 0 becomes 1 and 5
// becomes 3, and changing a copy of the old pen keeps the curve's colour.
void CurvesPage::setLineWidth(int width) {
    for (QCPGraph* graph : series_) {
        QPen pen = graph->pen();
        pen.setWidth(std::clamp(width, 1, 3));
        graph->setPen(pen);
    }
    replotCurves();
}

// Zeroes the four channels but not the average, which hideAverage takes away.
void CurvesPage::clearCurves() {
    const zk::vacuum::ChannelRow zeros{};
    for (int k = 0; k < 4; ++k) fillInPlace(series_[size_t(k)], zeros);
}

void CurvesPage::replotPeakBars() {
    replotIfVisible(chart2_);
}

void CurvesPage::replotRelativeBars() {
    replotIfVisible(chart3_);
}

// Several blocks arrive in one poll: their curves are drawn once, after the poll.
void CurvesPage::replotCurves() {
    // The first call raises the flag and queues one redraw; further calls return here until it has
    // run, so three blocks in one poll cost one replot. A request for a hidden chart is dropped,
    // not remembered, because showEvent redraws anyway.
    if (curves_replot_pending_ || !chart1_->isVisible() || chart1_->width() <= 1 ||
        chart1_->height() <= 1)
        return;
    curves_replot_pending_ = true;
    // The page is the context of the queued call, so Qt discards the call if the page is destroyed
    // first and the captured pointer is not used afterwards.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Lowered before drawing, so a request made from then on queues a redraw of its own.
            curves_replot_pending_ = false;
            curves_layer_->replot();  // a full replot when the buffers are not set up yet
        },
        Qt::QueuedConnection);
}

// The gauges are handed the text as it is now, not a tie to the label, so this must run again
// whenever the hidden labels change. A label that is not found leaves its gauge as it was.
void CurvesPage::applyHiddenTexts() {
    if (auto* l64 = findChild<QLabel*>("Label64")) gauge9_->setUnit(l64->text());
    if (auto* l51 = findChild<QLabel*>("Label51")) gauge_fault_->setAxisTitle(l51->text());
}

void CurvesPage::applyLayout(const VacuumLayout& layout) {
    chart1_->setGeometry(layout.chart1);
    panel3_->setGeometry(layout.panel3);
    panel22_->setGeometry(layout.panel22);
    panel4_->setGeometry(layout.panel4);
    // Tool row and title share the strip above the plot. With a chart 800 wide and tools 110 wide,
    // the tools span x = 684 to 794 and the title 60 to 620. On a narrow chart the title's width
    // would turn negative, so it stops at 0.
    const int w = layout.chart1.width();
    const QSize tools = chart1_tools_->sizeHint();
    chart1_tools_->setGeometry(w - tools.width() - 6, 1, tools.width(), 22);
    label71_->setGeometry(60, 1, std::max(0, w - tools.width() - 130), 22);
}

void CurvesPage::resizeEvent(QResizeEvent* event) {
    PageFrame::resizeEvent(event);
    applyLayout(vacuumLayout(size(), size(), panel22WidthFor(width())));
}

// Charts are not replotted while hidden; bring them up to date when the page appears.
void CurvesPage::showEvent(QShowEvent* event) {
    PageFrame::showEvent(event);
    replotIfVisible(chart1_);
    replotIfVisible(chart2_);
    replotIfVisible(chart3_);
}

}  // namespace zk::ui::vacuum
