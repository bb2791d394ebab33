#pragma once
// The before/after chart: per channel two bars of the deviation from the reference (before in
// grey, after in the channel's colour) with their numbers, the tolerance band around zero, and
// the previous visit's "after" as a thin marker across the after bar, under the numbers. The unit
// stands left of the legend, which names only what is drawn. The page and the report draw it
// with the same code, on screen black, on paper white, always as vector graphics.
#include <QPainter>
#include <QRectF>
#include <QString>
#include <array>
#include <optional>
#include <vector>

#include "history/kept_values.h"

namespace zk::ui::history {

struct ChartInput {
    std::optional<zk::history::KeptState> before, after, previous;
};

struct ChartTexts {
    QString before = QStringLiteral("Vorher");
    QString after = QStringLiteral("Nachher");
    QString previous = QStringLiteral("Letzter Besuch");
    QString channel = QStringLiteral("Kanal %1");
    QString mbar = QStringLiteral("mbar");
};

struct ChannelBars {
    bool shown = false;            // active in one of the states
    std::optional<QRectF> before;  // none when not kept or inactive then
    std::optional<QRectF> after;
    std::optional<double> previousY;             // the marker's height
    double previousLeft = 0, previousRight = 0;  // the marker's ends: across the after bar only
    QRectF slot;                                 // the channel's column
};

struct ChartGeometry {
    QRectF plot;           // where bars go
    double zeroY = 0;      // the reference line
    double rangeMbar = 0;  // the plot shows -range..+range
    int toleranceMbar = 0;
    QRectF toleranceBand;
    std::array<ChannelBars, 4> channels;

    double yOf(double mbar) const;
};

ChartGeometry layoutChart(const QRectF& area, const ChartInput& input);

enum class LegendItem { Before, After, Previous };
// What the legend names: only what the chart holds.
std::vector<LegendItem> legendOf(const ChartInput& input);

// `paper`: white background, darker colours that print well.
void paintChart(QPainter& painter, const QRectF& area, const ChartInput& input,
                const ChartTexts& texts, bool paper);

// "+3", "-12", "0".
QString signedMbar(int mbar);

}  // namespace zk::ui::history
