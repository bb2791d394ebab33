// The before/after chart's bars from a fixture: heights follow the deviations on one scale,
// before left in grey and after right, the previous visit as a marker, inactive channels empty.
#include <QtTest>

#include "tests/support/qtest_main.h"
#include "ui/history/before_after_page.h"

using namespace zk::history;
using namespace zk::ui::history;

namespace {

// A channel given as nullopt keeps its default entry, so it counts as not measured, which is
// different from a measured deviation of 0. A given deviation d is stored with the peak 200 + d:
// 10 becomes peak 210, -10 becomes 190. The speed is 1200 in each state; the tolerance can be set
// per state.
KeptState stateOf(std::array<std::optional<int>, 4> deviations, int tolerance = 5) {
    KeptState s;
    s.rpm = 1200;
    s.toleranceMbar = tolerance;
    for (std::size_t j = 0; j < 4; ++j)
        if (deviations[j]) s.channels[j] = {true, 200 + *deviations[j], *deviations[j]};
    return s;
}

}  // namespace

class BeforeAfterViewTest : public QObject {
    Q_OBJECT

  private slots:
    // Channel 1 has a value in all three states, channel 2 has no previous one, channel 3 has none
    // at all and channel 4 has just a before. One view thus covers the combinations a slot can
    // show.
    void barsFollowTheKeptDeviations() {
        BeforeAfterView view;
        view.resize(600, 400);
        ChartInput in;
        in.before = stateOf({10, -10, std::nullopt, 4});
        // 7 differs from the default 5 of the before and previous states, so a tolerance of 7 in
        // the geometry can come from this state alone.
        in.after = stateOf({2, -1, std::nullopt, std::nullopt}, 7);
        in.previous = stateOf({5, std::nullopt, std::nullopt, std::nullopt});
        view.show(in, ChartTexts{});
        const ChartGeometry g = view.geometry();
        QCOMPARE(g.toleranceMbar, 7);  // the after state's speed decides
        // The band has to be centred on the zero line, with its top edge at +7 on the same scale
        // as the bars.
        QVERIFY(qAbs(g.toleranceBand.center().y() - g.zeroY) < 0.01);
        QVERIFY(qAbs(g.toleranceBand.top() - g.yOf(7)) < 0.01);
        QVERIFY(g.rangeMbar >= 10);

        const auto& c1 = g.channels[0];
        QVERIFY(c1.shown && c1.before && c1.after && c1.previousY);
        // Screen y grows downwards, so a positive bar stands with its bottom on the zero line and
        // a negative one hangs from it by its top.
        QVERIFY(qAbs(c1.before->bottom() - g.zeroY) < 0.01);  // above the reference line
        // Both bars share one scale: before is 10 and after is 2, so the heights must be in the
        // ratio 5 to 1.
        QVERIFY(qAbs(c1.before->height() - 5 * c1.after->height()) < 0.01);
        QVERIFY(c1.before->right() <= c1.after->left() + 0.01);  // before left of after
        QVERIFY(qAbs(*c1.previousY - g.yOf(5)) < 0.01);

        const auto& c2 = g.channels[1];
        QVERIFY(qAbs(c2.before->top() - g.zeroY) < 0.01);  // below: negative deviation
        QVERIFY(qAbs(c2.before->height() - c1.before->height()) < 0.01);
        QVERIFY(!c2.previousY);

        QVERIFY(!g.channels[2].shown && !g.channels[2].before && !g.channels[2].after);
        QVERIFY(g.channels[3].shown && g.channels[3].before && !g.channels[3].after);
        // Missing bars are skipped; one that exists must lie fully within its own channel's slot.
        for (const auto& c : g.channels)
            for (const auto& bar : {c.before, c.after})
                if (bar) QVERIFY(c.slot.contains(*bar));

        // The spoken text drops channel 3 entirely and leaves out the states a channel does not
        // have, as with the after of channel 4.
        QCOMPARE(view.accessibleDescription(),
                 QString("Kanal 1: Vorher +10 Nachher +2 Letzter Besuch +5; Kanal 2: Vorher -10 "
                         "Nachher -1; Kanal 4: Vorher +4"));
    }

    void aLargeDeviationWidensTheScaleSoEveryBarFits() {
        ChartInput in;
        in.before = stateOf({-48, 30, std::nullopt, std::nullopt});
        // The layout is computed from a rectangle and the input alone, so this case needs no
        // widget.
        const ChartGeometry g = layoutChart(QRectF(0, 0, 500, 300), in);
        QVERIFY(g.rangeMbar >= 48);
        for (const auto& c : g.channels)
            if (c.before) QVERIFY(g.plot.contains(*c.before));
    }

    // The legend names only what is drawn; the previous visit's marker lies across the after bar,
    // away from the before bar and its number.
    void theLegendNamesWhatIsDrawnAndTheMarkerStaysByTheAfterBar() {
        struct Case {
            bool before, after, previous;
            std::vector<LegendItem> legend;
        };
        const Case cases[] = {
            {true, true, true, {LegendItem::Before, LegendItem::After, LegendItem::Previous}},
            {false, true, false, {LegendItem::After}},
            {true, false, false, {LegendItem::Before}},
            {false, true, true, {LegendItem::After, LegendItem::Previous}},
        };
        for (const Case& c : cases) {
            ChartInput in;
            if (c.before) in.before = stateOf({10, -3, std::nullopt, std::nullopt});
            if (c.after) in.after = stateOf({2, -1, std::nullopt, std::nullopt});
            if (c.previous) in.previous = stateOf({2, -1, std::nullopt, std::nullopt});
            // The comparison includes the order: before, after, previous, with the missing ones
            // left out.
            QVERIFY(legendOf(in) == c.legend);
        }
        ChartInput in;
        in.before = stateOf({10, -3, std::nullopt, std::nullopt});
        in.after = stateOf({2, -1, std::nullopt, std::nullopt});
        in.previous = stateOf({2, -1, std::nullopt, std::nullopt});
        const ChartGeometry g = layoutChart(QRectF(0, 0, 600, 400), in);
        for (int j : {0, 1}) {
            const auto& c = g.channels[std::size_t(j)];
            // The marker may start in the gap between the bars but not over the before bar. It
            // must reach past the after bar on the right and stay narrower than twice that bar.
            QVERIFY(c.previousLeft >= c.before->right() - 0.01);
            QVERIFY(c.previousLeft <= c.after->left() + 0.01 && c.previousRight > c.after->right());
            QVERIFY(c.previousRight - c.previousLeft < c.after->width() * 2);
        }
    }

    void pageSummaryTellsSpeedAndTolerance() {
        BeforeAfterPage page;
        Visit v;
        // The visit has no day yet. The text function hands back the key it is given, so the
        // result is the key itself and does not depend on a language.
        QCOMPARE(visitSummary(v, [](const char* n) { return QString(n); }), QString("histNoVisit"));
        v.day = QDate(2026, 3, 17);
        // 9 and -9 lie outside the default tolerance of 5, hence "nicht eingehalten" in the
        // summary below.
        v.before = Dated<KeptState>{QDateTime(v.day, QTime(9, 0)),
                                    stateOf({9, -9, std::nullopt, std::nullopt})};
        page.showVisit(v);
        QCOMPARE(page.summary()->text(),
                 QString("17.03.2026   Vorher: 1200 U/min, Toleranz ±5 mbar: nicht eingehalten   "
                         "Nachher: nicht gemerkt"));
        QVERIFY(page.view()->input().before && !page.view()->input().after);
        // With a first day before the visit's day the summary begins with the range of both dates
        // instead of one date.
        v.firstDay = QDate(2026, 3, 16);  // kept overnight
        page.showVisit(v);
        QVERIFY2(page.summary()->text().startsWith("16.03.2026 – 17.03.2026   Vorher: 1200"),
                 qPrintable(page.summary()->text()));
    }
};

ZK_QTEST_MAIN(BeforeAfterViewTest)
#include "before_after_view_test.moc"
