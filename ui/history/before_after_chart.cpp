/*
 * Draws up to three kept states of four channels as a bar chart, in two steps. layoutChart() turns
 * the states into rectangles and heights for a given area, and paintChart() calls it and then
 * draws from the result. Nothing is kept between calls, so the same input and area give the same
 * geometry to whoever asks. The scale comes from the data: the largest active deviation or the
 * tolerance sets the range that yOf() maps to the plot.
 */
#include "ui/history/before_after_chart.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <functional>

#include "ui/kit/chart_style.h"

namespace zk::ui::history {
namespace {

using zk::history::KeptState;

constexpr double kMinimumRange = 10;  // mbar either way

// The state after the work decides, then the one before; the previous visit's tolerance is not
// used, even when it is the only state there.
int tolerance(const ChartInput& in) {
    if (in.after) return in.after->toleranceMbar;
    if (in.before) return in.before->toleranceMbar;
    return zk::vacuum::kToleranceWithoutSpeed;
}

double rangeOf(const ChartInput& in) {
    // Starts at 8 or more, which the quarter added below makes at least 10, so yOf() never divides
    // by zero.
    double largest = std::max<double>(tolerance(in), kMinimumRange / 1.25);
    for (const auto* s : {&in.before, &in.after, &in.previous})
        if (*s)
            for (const auto& c : (*s)->channels)
                if (c.active) largest = std::max(largest, std::abs(double(c.deviation)));
    // A quarter more, up to a whole five, so the numbers above the bars fit.
    return std::ceil(largest * 1.25 / 5) * 5;
}

bool activeIn(const std::optional<KeptState>& s, std::size_t j) {
    return s && s->channels[j].active;
}

// Puts the corners in order, since a positive deviation has its y above the zero line and a
// negative one below; the height is never negative.
QRectF barBetween(double left, double width, double y0, double y1) {
    return QRectF(QPointF(left, std::min(y0, y1)), QPointF(left + width, std::max(y0, y1)));
}

QColor afterColour(std::size_t j, bool paper) {
    // A factor above 100 darkens, so on paper the first and last channels change little and the
    // middle two a good deal.
    const QColor c = zk::ui::kBarColors[j];
    return paper ? c.darker(j == 0 || j == 3 ? 110 : 160) : c;
}

}  // namespace

double ChartGeometry::yOf(double mbar) const {
    // y grows downwards, hence the minus. With a range of 25, a plot 200 high and zeroY at 100,
    // +10 mbar lies at 100 - 10 / 25 * 100 = 60. Values beyond the range are not clamped.
    return zeroY - mbar / rangeMbar * (plot.height() / 2);
}

QString signedMbar(int mbar) {
    return mbar > 0 ? QStringLiteral("+%1").arg(mbar) : QString::number(mbar);
}

ChartGeometry layoutChart(const QRectF& area, const ChartInput& in) {
    ChartGeometry g;
    // The strip for the legend and the one for the channel names share this height. An area 320
    // high gives 25.6 to each and leaves 268.8 for the plot.
    const double legend = std::max(18.0, area.height() * 0.08);
    const double axis = std::clamp(area.width() * 0.07, 30.0, 60.0);
    const double names = legend;
    g.plot = QRectF(area.left() + axis, area.top() + legend, area.width() - axis - 4,
                    area.height() - legend - names);
    g.zeroY = g.plot.center().y();
    // yOf() reads plot, zeroY and rangeMbar, so all three must be set before the band and the bars
    // are worked out.
    g.rangeMbar = rangeOf(in);
    g.toleranceMbar = tolerance(in);
    const double tol = g.toleranceMbar;
    g.toleranceBand =
        QRectF(QPointF(g.plot.left(), g.yOf(tol)), QPointF(g.plot.right(), g.yOf(-tol)));
    const double slot = g.plot.width() / 4;
    // Two bars of 0.3 meet at the middle of the slot and leave 0.2 of it free on either side.
    const double bar = slot * 0.3;
    for (std::size_t j = 0; j < 4; ++j) {
        ChannelBars& c = g.channels[j];
        c.slot = QRectF(g.plot.left() + slot * double(j), g.plot.top(), slot, g.plot.height());
        // One active state is enough, so a channel known only from the previous visit still gets
        // its marker.
        c.shown = activeIn(in.before, j) || activeIn(in.after, j) || activeIn(in.previous, j);
        const double left = c.slot.center().x() - bar;
        if (activeIn(in.before, j))
            c.before = barBetween(left, bar, g.zeroY, g.yOf(in.before->channels[j].deviation));
        if (activeIn(in.after, j))
            c.after = barBetween(left + bar, bar, g.zeroY, g.yOf(in.after->channels[j].deviation));
        if (activeIn(in.previous, j)) {
            c.previousY = g.yOf(in.previous->channels[j].deviation);
            c.previousLeft = left + bar;
            // The marker runs 0.3 of a bar past the after bar, which is 0.09 of the slot and so
            // stays inside the free margin.
            c.previousRight = left + bar * 2.3;
        }
    }
    return g;
}

// Goes by which states are present, not by their active channels. The order here is the order
// drawn.
std::vector<LegendItem> legendOf(const ChartInput& in) {
    std::vector<LegendItem> items;
    if (in.before) items.push_back(LegendItem::Before);
    if (in.after) items.push_back(LegendItem::After);
    if (in.previous) items.push_back(LegendItem::Previous);
    return items;
}

void paintChart(QPainter& p, const QRectF& area, const ChartInput& in, const ChartTexts& texts,
                bool paper) {
    const ChartGeometry g = layoutChart(area, in);
    const QColor ink = paper ? Qt::black : QColor(0xD4, 0xD0, 0xC8);
    const QColor grey = paper ? QColor(0x9A, 0x9A, 0x9A) : QColor(0x80, 0x80, 0x80);
    const QColor marker = paper ? QColor(0x20, 0x20, 0xC0) : QColor(0xFF, 0xFF, 0x00);
    // Pen, font and render hint are changed below; the restore() at the end gives the caller's
    // painter back as it was.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(area, paper ? Qt::white : zk::ui::kBackWall);
    QFont font = p.font();
    // On paper the chart is a few centimetres high at the printer's resolution; on screen the
    // numbers stop growing at 24 pixels.
    font.setPixelSize(
        int(paper ? g.plot.height() / 20 : std::clamp(g.plot.height() / 24, 9.0, 24.0)));
    p.setFont(font);
    const QFontMetricsF fm(font);

    // Tolerance band and the reference line.
    p.fillRect(g.toleranceBand, QColor(0x1E, 0xC8, 0x1E, paper ? 60 : 90));
    // Width 0 is Qt's cosmetic pen, one device pixel wide at any scale.
    p.setPen(QPen(ink, 0));
    p.drawLine(QPointF(g.plot.left(), g.zeroY), QPointF(g.plot.right(), g.zeroY));
    p.drawLine(g.plot.topLeft(), g.plot.bottomLeft());
    // Axis numbers: the range and the tolerance either way.
    const int tol = g.toleranceMbar;
    for (double v : {g.rangeMbar, double(tol), 0.0, -double(tol), -g.rangeMbar}) {
        const QRectF box(area.left(), g.yOf(v) - fm.height() / 2, g.plot.left() - area.left() - 4,
                         fm.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignVCenter, signedMbar(int(std::lround(v))));
    }
    // The unit in full at the top left; the legend starts after it.
    const double unitWidth = fm.horizontalAdvance(texts.mbar) + 2;
    p.drawText(QRectF(area.left(), area.top(), unitWidth, g.plot.top() - area.top()),
               Qt::AlignLeft | Qt::AlignVCenter, texts.mbar);

    for (std::size_t j = 0; j < 4; ++j) {
        const ChannelBars& c = g.channels[j];
        const QRectF name(c.slot.left(), g.plot.bottom(), c.slot.width(),
                          area.bottom() - g.plot.bottom());
        p.setPen(ink);
        p.drawText(name, Qt::AlignCenter, texts.channel.arg(j + 1));
        // The name is drawn before this, so an inactive channel keeps its label under an empty
        // column.
        if (!c.shown) continue;
        // Drawn ahead of the bars: an after bar that reaches past the marker paints over it, and
        // the end jutting out to the right still shows the height.
        if (c.previousY) {
            p.setPen(QPen(marker, std::max(1.0, g.plot.height() / 150), Qt::DashLine));
            p.drawLine(QPointF(c.previousLeft, *c.previousY),
                       QPointF(c.previousRight, *c.previousY));
        }
        // The numbers go over the marker on a patch of background, so it never runs through them.
        const QColor back = paper ? QColor(Qt::white) : zk::ui::kBackWall;
        auto drawBar = [&](const std::optional<QRectF>& r, const QColor& fill, int value) {
            if (!r) return;
            p.fillRect(*r, fill);
            // Zero counts as upward: its bar has no height and the number stands just above the
            // line.
            const bool up = value >= 0;
            const QString number = signedMbar(value);
            const double w = fm.horizontalAdvance(number) + 4;
            const QRectF label(r->center().x() - w / 2, up ? r->top() - fm.height() : r->bottom(),
                               w, fm.height());
            p.fillRect(label, back);
            p.setPen(ink);
            p.drawText(label, Qt::AlignCenter, number);
        };
        // A bar exists only where layoutChart() found its state present and active, so reading the
        // state here needs no further check.
        if (c.before) drawBar(c.before, grey, in.before->channels[j].deviation);
        if (c.after) drawBar(c.after, afterColour(j, paper), in.after->channels[j].deviation);
    }

    // Legend along the top.
    const double box = fm.height() * 0.7;
    // Starts right of the plot's edge or of the unit, whichever reaches further, so a long unit
    // text pushes the legend along.
    double x = std::max(g.plot.left() + 8, area.left() + unitWidth + 12);
    const double y = area.top() + (g.plot.top() - area.top()) / 2;
    // Draws one entry and moves x on for the next: swatch, a gap of 4, the text, then 12 more,
    // hence the 16. The pen is set after the swatch because the one for the previous visit leaves
    // a dashed pen behind.
    auto legendItem = [&](const QString& text, const std::function<void(QRectF)>& swatch) {
        const QRectF s(x, y - box / 2, box, box);
        swatch(s);
        p.setPen(ink);
        p.drawText(QPointF(x + box + 4, y + fm.ascent() / 2 - 1), text);
        x += box + 16 + fm.horizontalAdvance(text);
    };
    for (LegendItem item : legendOf(in)) {
        switch (item) {
            case LegendItem::Before:
                legendItem(texts.before, [&](QRectF s) { p.fillRect(s, grey); });
                break;
            case LegendItem::After:
                legendItem(texts.after, [&](QRectF s) {
                    // Four strips, each a quarter of the swatch, since the after bars have a
                    // colour per channel.
                    for (int k = 0; k < 4; ++k)
                        p.fillRect(QRectF(s.left() + s.width() / 4 * k, s.top(), s.width() / 4,
                                          s.height()),
                                   afterColour(std::size_t(k), paper));
                });
                break;
            case LegendItem::Previous:
                legendItem(texts.previous, [&](QRectF s) {
                    p.setPen(QPen(marker, 2, Qt::DashLine));
                    p.drawLine(QPointF(s.left(), s.center().y()),
                               QPointF(s.right(), s.center().y()));
                });
                break;
        }
    }
    p.restore();
}

}  // namespace zk::ui::history
