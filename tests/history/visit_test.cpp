/*
 * Builds small journals in memory and checks which entries latestVisit() gathers into the most
 * recent job, then checks the picture choice and file name used for a report. Compact journal
 * lines are expanded into full entries in the order given, and a state is recognised afterwards by
 * its first channel's deviation alone. That order carries meaning: several cases have clocks that
 * run backwards, and position in the journal has to win over the time stamp. The rule passed to
 * latestVisit() decides whether work done ahead of the before belongs to the visit.
 */
#include "history/visit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "history/report_files.h"

namespace zk::history {
namespace {

// The deviation doubles as the mark by which a test finds the state again. The second channel gets
// its negative, and the peaks are fixed numbers that do not follow it.
Entry stateEntry(QDate day, QTime time, EntryKind kind, int deviation1) {
    KeptState s;
    s.rpm = 1200;
    s.channels[0] = {true, 250, deviation1};
    s.channels[1] = {true, 240, -deviation1};
    return {kJournalVersion, QDateTime(day, time), kind, toJson(s)};
}

Entry faultsEntry(QDate day, QTime time, const QString& code,
                  FaultList list = FaultList::MotronicRead) {
    return {kJournalVersion, QDateTime(day, time), EntryKind::Faults,
            toJson(KeptFaults{list, {code}})};
}

// One line of a journal in file order: the day, the hour, what was kept. A state carries its
// first channel's deviation, a fault list its code.
struct Kept {
    // The defaults let a state line leave out the code; a fault line has to give a deviation,
    // usually 0, to reach it.
    QDate day;
    int hour;
    char what;  // 'b' before, 'a' after, 'f' fault list, 'r' reading, 'x' a state without values
    int deviation = 0;
    const char* code = "";
};

// Entries are appended in the order of the lines and are never sorted by time, because the clock
// cases depend on that.
std::vector<Entry> journalOf(const std::vector<Kept>& lines) {
    std::vector<Entry> entries;
    for (const Kept& k : lines) {
        const QTime t(k.hour, 0);
        switch (k.what) {
            case 'b':
                entries.push_back(stateEntry(k.day, t, EntryKind::Before, k.deviation));
                break;
            case 'a':
                entries.push_back(stateEntry(k.day, t, EntryKind::After, k.deviation));
                break;
            case 'f':
                entries.push_back(faultsEntry(k.day, t, k.code));
                break;
            case 'r':
                entries.push_back({kJournalVersion, QDateTime(k.day, t), EntryKind::Reading,
                                   toJson(KeptReading{"voltmeter", "13,8", "V", {}})});
                break;
            // Meant for 'x', but any letter not handled above also ends up as a before with empty
            // values.
            default:
                entries.push_back({kJournalVersion, QDateTime(k.day, t), EntryKind::Before, {}});
        }
    }
    return entries;
}

// No case uses -99 as a real deviation, so an absent state cannot be confused with a present one.
int deviationOf(const std::optional<Dated<KeptState>>& s) {
    return s ? s->value.channels[0].deviation : -99;  // -99: none
}

// Runs each journal through latestVisit() and compares the chosen states, the fault codes and both
// days. A result is an after; the visit's work is what was kept since the result of the job before
// it.
TEST(Visit, isOneJobWhateverDaysItSpansInTheJournalsOrder) {
    const QDate mar2(2026, 3, 2), sun(2026, 3, 15), mon(2026, 3, 16), tue(2026, 3, 17);
    const QDate feb1(2026, 2, 1), lastYear(2025, 3, 17);
    struct Case {
        const char* what;
        std::vector<Kept> journal;
        VisitStart rule;
        // previous is the last result of the earlier job, not an earlier after of the same one:
        // with before 12, then afters 5 and 1, after is 1 and previous stays -99.
        int before, after, previous;  // first channel's deviation, -99 for none
        QStringList faults;
        QDate firstDay;
    };
    // The day of the first entry is as telling as the values. When the before is from 1 February
    // and the after from 17 March, 44 days lie between, so the before drops out and the visit
    // starts with Monday's fault list. The last two cases share one journal: C1095 was read at 11
    // and the before kept at 12, so starting at the before leaves the code out, while starting
    // after the previous result takes it in.
    const Case cases[] = {
        {"a bike kept overnight: before on Monday, after on Tuesday",
         {{mon, 17, 'f', 0, "P0301"}, {mon, 17, 'b', 12}, {tue, 9, 'a', 1}},
         VisitStart::AfterPreviousResult,
         12,
         1,
         -99,
         {"P0301"},
         mon},
        {"an earlier job's result is the previous visit",
         {{mar2, 10, 'b', 9},
          {mar2, 11, 'a', 3},
          {mon, 17, 'f', 0, "P0301"},
          {mon, 17, 'b', 12},
          {tue, 9, 'a', 1}},
         VisitStart::AfterPreviousResult,
         12,
         1,
         3,
         {"P0301"},
         mon},
        {"a half-done result of the same job is not a previous visit",
         {{mon, 17, 'b', 12}, {mon, 18, 'a', 5}, {tue, 9, 'a', 1}},
         VisitStart::AfterPreviousResult,
         12,
         1,
         -99,
         {},
         mon},
        {"the before kept again counts with its latest",
         {{mon, 17, 'b', 12}, {mon, 18, 'b', 11}, {tue, 9, 'a', 1}},
         VisitStart::AfterPreviousResult,
         11,
         1,
         -99,
         {},
         mon},
        {"a clock set back a year hides no later work",
         {{mon, 17, 'b', 12}, {lastYear, 9, 'a', 1}, {lastYear, 10, 'f', 0, "P0171"}},
         VisitStart::AfterPreviousResult,
         12,
         1,
         -99,
         {"P0171"},
         mon},
        {"a clock set forward for a while: the journal's order decides",
         {{mar2, 10, 'a', 3}, {tue, 9, 'b', 12}, {mon, 9, 'a', 1}},
         VisitStart::AfterPreviousResult,
         12,
         1,
         3,
         {},
         tue},
        {"without a before, from after the previous visit's result",
         {{mar2, 10, 'a', 3}, {sun, 9, 'f', 0, "P0301"}, {tue, 9, 'a', 1}},
         VisitStart::AfterPreviousResult,
         -99,
         1,
         3,
         {"P0301"},
         sun},
        {"without a before, a result kept twice in a row is one result",
         {{mar2, 10, 'a', 3}, {sun, 9, 'f', 0, "P0301"}, {tue, 9, 'a', 2}, {tue, 10, 'a', 1}},
         VisitStart::AfterPreviousResult,
         -99,
         1,
         3,
         {"P0301"},
         sun},
        {"a before older than two weeks is not part of it",
         {{feb1, 9, 'b', 12}, {mon, 9, 'f', 0, "P0301"}, {tue, 9, 'a', 1}},
         VisitStart::AfterPreviousResult,
         -99,
         1,
         -99,
         {"P0301"},
         mon},
        {"a before without values does not start a visit",
         {{mon, 9, 'b', 12}, {tue, 9, 'x'}, {tue, 10, 'a', 1}},
         VisitStart::AfterPreviousResult,
         12,
         1,
         -99,
         {},
         mon},
        {"after a clear that followed the last result, a new job in a vehicle's folder",
         {{mon, 9, 'b', 12}, {mon, 10, 'a', 1}, {mon, 11, 'f', 0, "P0301"}, {tue, 9, 'b', 7}},
         VisitStart::AfterPreviousResult,
         7,
         -99,
         1,
         {"P0301"},
         mon},
        {"in \"other\" each bike's visit starts at its before",
         {{mon, 9, 'f', 0, "P0301"},
          {mon, 9, 'b', 12},
          {mon, 10, 'a', 1},
          {mon, 11, 'f', 0, "C1095"},
          {mon, 12, 'b', 8},
          {mon, 13, 'a', 2}},
         VisitStart::AtBefore,
         8,
         2,
         1,
         {},
         mon},
        {"the same journal in a vehicle's folder takes the codes read before the before",
         {{mon, 9, 'f', 0, "P0301"},
          {mon, 9, 'b', 12},
          {mon, 10, 'a', 1},
          {mon, 11, 'f', 0, "C1095"},
          {mon, 12, 'b', 8},
          {mon, 13, 'a', 2}},
         VisitStart::AfterPreviousResult,
         8,
         2,
         1,
         {"C1095"},
         mon},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<Entry> entries = journalOf(c.journal);
        // The rule is given explicitly, since the same entries lead to different visits under the
        // two rules.
        const Visit v = latestVisit(entries, c.rule);
        EXPECT_EQ(deviationOf(v.before), c.before);
        EXPECT_EQ(deviationOf(v.after), c.after);
        EXPECT_EQ(deviationOf(v.previous), c.previous);
        // Lines of all lists go into one flat list, so a list too many and a wrong order both
        // show.
        QStringList codes;
        for (const auto& f : v.faults) codes << f.value.lines;
        EXPECT_EQ(codes, c.faults);
        EXPECT_EQ(v.firstDay, c.firstDay);
        // The visit's day is that of the last entry in the journal, not the latest date. With the
        // clock set back a year it lies before firstDay.
        EXPECT_EQ(v.day, entries.back().time.date());
    }
}

// No rule is passed here, and the list and reading kept ahead of the before still count. The two
// fault lists remain separate and in order, with the reading in a list of its own.
TEST(Visit, keepsReadingsAndFaultListsInTheOrderKept) {
    const QDate mon(2026, 3, 16);
    const Visit v = latestVisit(journalOf({{mon, 9, 'f', 0, "P0301"},
                                           {mon, 9, 'r'},
                                           {mon, 10, 'b', 12},
                                           {mon, 11, 'f', 0, "P0171"}}));
    ASSERT_EQ(v.faults.size(), 2u);
    EXPECT_EQ(v.faults[1].value.lines, QStringList{"P0171"});
    ASSERT_EQ(v.readings.size(), 1u);
    EXPECT_EQ(v.readings[0].value.value, "13,8");
}

// With no last entry to take a date from, the day stays invalid, and none of the three states is
// filled.
TEST(Visit, anEmptyJournalHasNoDay) {
    const Visit v = latestVisit({});
    EXPECT_FALSE(v.day.isValid());
    EXPECT_FALSE(v.before || v.after || v.previous);
}

// Of the seven files, the one from the 16th and the .avi are not candidates. Five pictures of the
// 17th remain and the earliest, 09-01, gives way; the other four come back oldest first.
TEST(ReportFiles, theDaysLatestFourPicturesAndTheReportsName) {
    QTemporaryDir dir;
    // Opening a file for writing does not create its directory, so this has to exist before the
    // loop.
    QDir(dir.path()).mkpath("Picture");
    for (const char* name : {"2026-03-16-18-00.jpg", "2026-03-17-09-01.jpg", "2026-03-17-09-02.jpg",
                             "2026-03-17-09-03.jpg", "2026-03-17-09-04.jpg", "2026-03-17-09-05.jpg",
                             "2026-03-17-09-06.avi"}) {
        // The files stay empty: the choice is made without looking at picture data.
        QFile f(QDir(dir.path()).filePath(QString("Picture/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList got;
    for (const QString& p : picturesOfDay(dir.path(), QDate(2026, 3, 17)))
        got << QFileInfo(p).fileName();
    EXPECT_EQ(got, (QStringList{"2026-03-17-09-02.jpg", "2026-03-17-09-03.jpg",
                                "2026-03-17-09-04.jpg", "2026-03-17-09-05.jpg"}));
    // A folder that does not exist gives an empty list and no error.
    EXPECT_TRUE(picturesOfDay(QDir(dir.path()).filePath("none"), QDate(2026, 3, 17)).isEmpty());
    // Seconds are cut off, not rounded: 9:07:59 still becomes 09-07.
    EXPECT_EQ(reportPath("/v/3", QDateTime(QDate(2026, 3, 17), QTime(9, 7, 59))),
              "/v/3/Report/2026-03-17-09-07.pdf");
}

}  // namespace
}  // namespace zk::history
