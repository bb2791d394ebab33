// The screws a kept state carries: their way through the journal and back, old journals without
// them, damaged fields read quietly as nothing, and the screws of a visit as the report lists them.
#include <gtest/gtest.h>

#include <QJsonDocument>

#include "history/journal_entry.h"
#include "history/kept_values.h"
#include "history/visit.h"
#include "history/visit_screws.h"

namespace zk::history {
namespace {

using zk::guide::linkedFourLayout;
using zk::guide::ScrewLayout;
using zk::guide::twoCylinderLayout;

// Far from the deviations used here, so it cannot be mistaken for a measured one.
constexpr int kOff = 9999;  // a channel switched off

// A state with the channels' damped deviations (kOff: off), tolerance 5.
KeptState stateWith(std::array<int, 4> deviations, int tolerance = 5) {
    KeptState s;
    s.rpm = 1260;
    s.toleranceMbar = tolerance;
    // An off channel is skipped and keeps its default, inactive state; otherwise the marker would
    // be stored as a deviation of 9999.
    for (std::size_t j = 0; j < 4; ++j)
        if (deviations[j] != kOff) s.channels[j] = {true, 200 + deviations[j], deviations[j]};
    return s;
}

// The state through one journal line and back.
std::optional<KeptState> throughTheJournal(const KeptState& s) {
    // Formats and parses the line in memory, without a file. A line that cannot be parsed gives an
    // empty result, as does a state that cannot be read from it.
    Entry e;
    e.time = QDateTime(QDate(2026, 3, 17), QTime(9, 30), Qt::UTC);
    e.kind = EntryKind::After;
    e.values = toJson(s);
    const auto back = parseLine(formatLine(e));
    if (!back) return std::nullopt;
    return keptStateFrom(back->values);
}

// Keeps the order of the screws and an empty place for an unmeasured one, so results can be
// compared with a plain list.
std::vector<std::optional<double>> differencesOf(const std::vector<KeptScrew>& screws) {
    std::vector<std::optional<double>> d;
    for (const KeptScrew& s : screws) d.push_back(s.mbar);
    return d;
}

TEST(KeptScrews, eachScrewsDifferenceComesFromTheKeptDeviations) {
    struct Case {
        const char* what;
        ScrewLayout layout;
        std::array<int, 4> deviations;
        std::vector<std::optional<double>> differences;
    };
    const Case cases[] = {
        {"one against one", twoCylinderLayout(), {4, -3, kOff, kOff}, {7.0}},
        {"the pairs against each other: means of two",
         linkedFourLayout(),
         {3, -2, 0, -4},
         {5.0, 4.0, 2.5}},
        {"bypass screws, each against the reference body",
         zk::guide::bypassLayout(4, 4),
         {1, 0, 0, 0},
         {1.0, 0.0, 0.0}},
        {"a screw naming a channel that is off is not measured",
         linkedFourLayout(),
         {3, -2, kOff, -4},
         {5.0, std::nullopt, std::nullopt}},
    };
    // Besides the numbers, the layout must be recoverable from the kept screws, including those
    // without a difference.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto screws = keptScrewsOf(c.layout, stateWith(c.deviations));
        EXPECT_EQ(layoutOf(screws).screws, c.layout.screws);
        EXPECT_EQ(differencesOf(screws), c.differences);
    }
    // Means of three do not come out even, so these two show the rounding to two decimals: 1/3 is
    // kept as 0.33 and -2/3 as -0.67. The comparison is exact and would fail on an unrounded
    // value.
    ScrewLayout thirds;
    thirds.screws = {{"T", {1, 2, 3}, {4}}};
    EXPECT_EQ(keptScrewsOf(thirds, stateWith({1, 0, 0, 0}))[0].mbar, 0.33);
    EXPECT_EQ(keptScrewsOf(thirds, stateWith({-1, -1, 0, 0}))[0].mbar, -0.67);
}

// Channel 3 is off, so A has a difference while B and C have none; the round trip thus covers both
// kinds of screw.
TEST(KeptScrews, aGuidedStateComesBackFromTheJournalAsKept) {
    KeptState s = stateWith({3, -2, kOff, -4});
    s.guided = true;
    // The screws are worked out from the channels already in s, so the deviations have to be
    // filled in first.
    s.screws = keptScrewsOf(linkedFourLayout(), s);
    const auto back = throughTheJournal(s);
    ASSERT_TRUE(back);
    EXPECT_TRUE(back->guided);
    EXPECT_FALSE(back->automatic);
    EXPECT_EQ(back->screws, s.screws);
    EXPECT_EQ(back->channels[3].deviation, -4);
    // The sides stand as the layout file writes them.
    const QByteArray json = QJsonDocument(toJson(s)).toJson(QJsonDocument::Compact);
    // QJsonObject writes its keys sorted, so a "difference" would stand between "cylinders" and
    // "name". The match therefore also shows that an unmeasured screw is written without that key.
    EXPECT_TRUE(json.contains(R"({"against":[3,4],"cylinders":[1,2],"name":"C"})"))
        << json.toStdString();
}

// The line has neither "screws" nor "guided". Both must fall back to empty and false without
// costing the state its other values.
TEST(KeptScrews, aStateOfAnOlderJournalLoadsWithoutScrews) {
    const QByteArray line =
        R"({"version":1,"time":"2025-09-02T16:00:00","kind":"after","values":{"rpm":1200,)"
        R"("reference":0,"tolerance":5,"automatic":true,"channels":[{"channel":1,"active":true,)"
        R"("peak":253,"deviation":3},{"channel":2,"active":true,"peak":247,"deviation":-3}]}})";
    const auto entry = parseLine(line);
    ASSERT_TRUE(entry);
    const auto s = keptStateFrom(entry->values);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->screws.empty());
    EXPECT_FALSE(s->guided);
    EXPECT_TRUE(s->automatic);
    EXPECT_EQ(s->channels[1].deviation, -3);
    // Writing the loaded state again must not introduce the key, so a state without screws keeps
    // its old form.
    EXPECT_FALSE(toJson(*s).contains("screws")) << "nothing is added to a state without screws";
}

// Two levels of damage are told apart. A fault in a name or a side drops the whole list, since the
// remaining screws would show an incomplete layout; a bad difference leaves the screw in place and
// merely unmeasured.
TEST(KeptScrews, damagedScrewFieldsAreLeftOutQuietlyAndTheStateStillLoads) {
    const QByteArray good = R"({"name":"A","cylinders":[1],"against":[2],"difference":-1.5})";
    struct Case {
        const char* what;
        QByteArray screws;  // the value of "screws"
        std::vector<std::optional<double>> kept;
        // Raw JSON text like the field above, so a case can put a value of the wrong type in its
        // place.
        QByteArray guided = "true";
    };
    const Case cases[] = {
        {"sound", "[" + good + "]", {-1.5}},
        {"not a list", R"({"name":"A"})", {}},
        {"a list of numbers", "[1,2]", {}},
        {"a name that is a number", R"([{"name":7,"cylinders":[1],"against":[2]}])", {}},
        {"a cylinder beyond four", R"([{"name":"A","cylinders":[5],"against":[2]}])", {}},
        {"half a cylinder", R"([{"name":"A","cylinders":[1.5],"against":[2]}])", {}},
        {"a side that is a word", R"([{"name":"A","cylinders":"1","against":[2]}])", {}},
        {"a side missing", R"([{"name":"A","cylinders":[1]}])", {}},
        {"an empty side", R"([{"name":"A","cylinders":[],"against":[2]}])", {}},
        {"a cylinder on both sides", R"([{"name":"A","cylinders":[1,2],"against":[2]}])", {}},
        {"a name used twice", "[" + good + "," + good + "]", {}},
        {"an empty name", R"([{"name":"","cylinders":[1],"against":[2]}])", {}},
        {"one damaged screw hides the whole layout",
         "[" + good + R"(,{"name":"B","cylinders":[9],"against":[4]}])",
         {}},
        {"nine screws",
         R"([{"name":"1","cylinders":[1],"against":[2]},{"name":"2","cylinders":[1],"against":[2]},)"
         R"({"name":"3","cylinders":[1],"against":[2]},{"name":"4","cylinders":[1],"against":[2]},)"
         R"({"name":"5","cylinders":[1],"against":[2]},{"name":"6","cylinders":[1],"against":[2]},)"
         R"({"name":"7","cylinders":[1],"against":[2]},{"name":"8","cylinders":[1],"against":[2]},)"
         R"({"name":"9","cylinders":[1],"against":[2]}])",
         {}},
        {"a difference that is a word: that screw unmeasured",
         R"([{"name":"A","cylinders":[1],"against":[2],"difference":"-1.5"}])",
         {std::nullopt}},
        {"a difference beyond any vacuum: unmeasured",
         R"([{"name":"A","cylinders":[1],"against":[2],"difference":1e300}])",
         {std::nullopt}},
        {"a flag that is a word reads as not set", "[" + good + "]", {-1.5}, R"("yes")"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Built by joining text and not through toJson(), which could not produce these damaged
        // fields. The result must still be valid JSON, or parseLine would reject the line before
        // the screws are looked at.
        const QByteArray line =
            R"({"version":1,"time":"2026-03-17T09:30:00","kind":"after","values":{"rpm":1200,)"
            R"("guided":)" +
            c.guided +
            R"(,"channels":[{"channel":1,"active":true,"peak":210,"deviation":4}],)"
            R"("screws":)" +
            c.screws + "}}";
        const auto entry = parseLine(line);
        ASSERT_TRUE(entry) << line.toStdString();
        const auto s = keptStateFrom(entry->values);
        ASSERT_TRUE(s);
        // The channel next to the damaged field shows that the rest of the state was still read.
        EXPECT_EQ(s->channels[0].deviation, 4);
        // Just the JSON literal true sets the flag; the word "yes" in quotes reads as false.
        EXPECT_EQ(s->guided, c.guided == "true");
        EXPECT_EQ(differencesOf(s->screws), c.kept);
    }
}

// A visit of one "before" and one "after" state, kept at 9:00 and 9:40.
Visit visitOf(const std::optional<KeptState>& before, const std::optional<KeptState>& after) {
    // A missing state adds no entry, so the visit lacks that side. The states pass through
    // toJson(), which means their screws reach the visit as they would from a journal.
    std::vector<Entry> entries;
    const QDate day(2026, 3, 17);
    if (before)
        entries.push_back({kJournalVersion, QDateTime(day, QTime(9, 0), Qt::UTC), EntryKind::Before,
                           toJson(*before)});
    if (after)
        entries.push_back({kJournalVersion, QDateTime(day, QTime(9, 40), Qt::UTC), EntryKind::After,
                           toJson(*after)});
    return latestVisit(entries);
}

// Works on its own copy, so the state handed in stays without screws and can be used again in
// other cases.
KeptState withScrews(KeptState s, const ScrewLayout& layout) {
    s.screws = keptScrewsOf(layout, s);
    return s;
}

// Checks which layout a visit is measured with: the after's if it has one, otherwise the before's,
// otherwise none. Differences are then worked out from each state's deviations, even if that state
// was kept with another layout or with none.
TEST(VisitScrews, eachScrewOfTheVisitsLayoutWithItsDifferenceBeforeAndAfter) {
    using Within = std::optional<bool>;
    // Empty where there is no difference to judge, which is not the same as false.
    struct Row {
        const char* name;
        std::optional<double> before, after;
        Within withinBefore, withinAfter;
    };
    // Before gives A = 12 - (-4) = 16, B = 3 - (-9) = 12 and C = 4 - (-3) = 7; after gives 2, 2
    // and 0 - 1 = -1. The tolerances differ, 5 and 7, so C's 7 shows that the before is judged by
    // its own: it is outside 5.
    const auto before = stateWith({12, -4, 3, -9});
    const auto after = stateWith({1, -1, 2, 0}, 7);
    ScrewLayout other;
    other.screws = {{"X", {3}, {4}}};
    struct Case {
        const char* what;
        std::optional<KeptState> before, after;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"a before kept without the layout is measured with the after's",
         before,
         withScrews(after, linkedFourLayout()),
         {{"A", 16, 2, false, true}, {"B", 12, 2, false, true}, {"C", 7, -1, false, true}}},
        {"a before kept with another layout is measured with the after's",
         withScrews(before, other),
         withScrews(after, twoCylinderLayout()),
         {{"A", 16, 2, false, true}}},
        {"without an after, the before's layout",
         withScrews(before, other),
         std::nullopt,
         {{"X", 12, std::nullopt, false, Within()}}},
        {"an after without a layout is measured with the before's",
         withScrews(before, other),
         after,
         {{"X", 12, 2, false, true}}},
        {"a channel off in the before: that difference is not there",
         stateWith({12, kOff, 3, -9}),
         withScrews(after, twoCylinderLayout()),
         {{"A", std::nullopt, 2, Within(), true}}},
        {"no layout known: no screws", before, after, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto rows = screwRowsOf(visitOf(c.before, c.after));
        // Stops here on a mismatch, because the loop indexes both lists with the same i.
        ASSERT_EQ(rows.size(), c.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(c.rows[i].name);
            EXPECT_EQ(rows[i].screw.name, c.rows[i].name);
            EXPECT_EQ(rows[i].before, c.rows[i].before);
            EXPECT_EQ(rows[i].after, c.rows[i].after);
            EXPECT_EQ(rows[i].withinBefore, c.rows[i].withinBefore);
            EXPECT_EQ(rows[i].withinAfter, c.rows[i].withinAfter);
        }
    }
}

// The before is kept without screws, yet in the visit it has the after's screw A, with the
// difference from its own deviations: 12 - (-4) = 16.
TEST(VisitScrews, theVisitsBeforeCarriesTheScrewsOfItsAfter) {
    const Visit visit = visitOf(stateWith({12, -4, 3, -9}),
                                withScrews(stateWith({1, -1, 2, 0}), twoCylinderLayout()));
    ASSERT_TRUE(visit.before);
    ASSERT_EQ(visit.before->value.screws.size(), 1u);
    EXPECT_EQ(visit.before->value.screws[0].screw.name, "A");
    EXPECT_EQ(visit.before->value.screws[0].mbar, 16.0);
}

}  // namespace
}  // namespace zk::history
