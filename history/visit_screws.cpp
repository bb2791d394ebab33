/*
 * Lines up a visit's two states screw by screw. screwRowsOf picks one layout and makes an empty
 * row per screw; fillRows then writes each state's column by index. Rows and screw lists must
 * therefore keep the layout's order.
 */
#include "history/visit_screws.h"

#include "guide/screw_difference.h"

namespace zk::history {
namespace {

// The state's screws under the layout: as kept when it was kept with this layout.
std::vector<KeptScrew> screwsUnder(const zk::guide::ScrewLayout& layout, const KeptState& state) {
    if (layoutOf(state.screws).screws == layout.screws) return state.screws;
    return keptScrewsOf(layout, state);
}

// Fills one pair of columns, chosen by after; a missing state leaves it empty.
void fillRows(const std::optional<Dated<KeptState>>& state, const zk::guide::ScrewLayout& layout,
              std::vector<ScrewRow>& rows, bool after) {
    if (!state) return;
    const std::vector<KeptScrew> screws = screwsUnder(layout, state->value);
    for (std::size_t i = 0; i < rows.size() && i < screws.size(); ++i) {
        const std::optional<double> mbar = screws[i].mbar;
        std::optional<bool> within;
        // Judged by the state's own tolerance, so equal differences may differ in verdict before
        // and after; without a difference there is no verdict.
        if (mbar) within = zk::guide::withinTolerance(*mbar, state->value.toleranceMbar);
        (after ? rows[i].after : rows[i].before) = mbar;
        (after ? rows[i].withinAfter : rows[i].withinBefore) = within;
    }
}

}  // namespace

std::vector<ScrewRow> screwRowsOf(const Visit& visit) {
    zk::guide::ScrewLayout layout;
    if (visit.after) layout = layoutOf(visit.after->value.screws);
    if (layout.screws.empty() && visit.before) layout = layoutOf(visit.before->value.screws);
    std::vector<ScrewRow> rows;
    for (const zk::guide::Screw& screw : layout.screws) rows.push_back({screw, {}, {}, {}, {}});
    fillRows(visit.before, layout, rows, false);
    fillRows(visit.after, layout, rows, true);
    return rows;
}

}  // namespace zk::history
