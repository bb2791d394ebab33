#pragma once
// Where the panels of the vacuum pages go (FormResize). Pure: sizes in, rectangles out.
#include <QRect>
#include <QSize>
#include <array>

namespace zk::ui::vacuum {

struct VacuumLayout {
    // Curves page, in the coordinates of its body (below the 24 px title bar).
    QRect chart1, panel3, panel22, panel4;
    // Round gauge page: Chart25 top left, Chart26 top right, Chart27 and Chart28 below.
    std::array<QRect, 4> gauges;
};

inline constexpr int kTitleBarHeight = 24;

// curvesPage: the whole curves page (title bar included); differentialBody: the body of the
// differential page, whose size the round gauge page shares. W = page width - Panel22 width;
// Panel3 and Panel4 get W / 2 each, rounded down; the three panels are page height - Chart1
// height - 28 high.
VacuumLayout vacuumLayout(QSize curvesPage, QSize differentialBody, int panel22Width);

// Panel22's width for a page width: a quarter, 150 to 260 pixels.
int panel22WidthFor(int pageWidth);

}  // namespace zk::ui::vacuum
