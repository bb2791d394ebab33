/*
 * Splits the given page sizes into chart, panel and gauge rectangles with integer arithmetic
 * alone. Negative sizes count as zero, so no rectangle gets a negative width or height.
 */
#include "ui/vacuum/vacuum_layout.h"

#include <algorithm>

namespace zk::ui::vacuum {

namespace {
constexpr int kBelowChart = 28;  // the title bar plus a 4 px gap

// The title bar comes off before the 3/5 split: a page 624 high has a body of 600 and a chart of
// 360.
int chart1HeightFor(int pageHeight) {
    const int body = std::max(0, pageHeight - kTitleBarHeight);
    return body * 3 / 5;
}
}  // namespace

int panel22WidthFor(int pageWidth) {
    return std::clamp(pageWidth / 4, 150, 260);
}

VacuumLayout vacuumLayout(QSize curvesPage, QSize differentialBody, int panel22Width) {
    VacuumLayout out;
    const int pageW = std::max(0, curvesPage.width());
    const int pageH = std::max(0, curvesPage.height());
    const int panel22W = std::clamp(panel22Width, 0, pageW);
    const int chartH = chart1HeightFor(pageH);
    out.chart1 = QRect(0, 0, pageW, chartH);

    const int w = pageW - panel22W;
    const int half = w / 2;
    const int panelsH = std::max(0, pageH - chartH - kBelowChart);
    const int top = chartH + (kBelowChart - kTitleBarHeight);
    // With a page 801 wide and Panel22 at 200, half is 300: the panels start at 0, 300 and 500,
    // and the rounding leaves one pixel free at the right edge.
    out.panel3 = QRect(0, top, half, panelsH);
    out.panel22 = QRect(half, top, panel22W, panelsH);
    out.panel4 = QRect(half + panel22W, top, half, panelsH);

    const int gw = std::max(0, differentialBody.width()) / 2;
    const int gh = std::max(0, differentialBody.height()) / 2;
    out.gauges = {QRect(0, 0, gw, gh), QRect(gw, 0, gw, gh), QRect(0, gh, gw, gh),
                  QRect(gw, gh, gw, gh)};
    return out;
}

}  // namespace zk::ui::vacuum
