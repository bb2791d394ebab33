#include "history/visit.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "history/report_files.h"

namespace zk::history {
namespace {

Entry stateEntry(QDate day, QTime time, EntryKind kind, int deviation1) {
    KeptState s;
    s.rpm = 1200;
    s.channels[0] = {true, 250, deviation1};
    s.channels[1] = {true, 240, -deviation1};
    return {kJournalVersion, QDateTime(day, time), kind, toJson(s)};
}

TEST(Visit, isTheDayOfTheLatestEntryWithTheEarlierDaysAfterAsMarker) {
    const QDate monday(2026, 3, 16), tuesday(2026, 3, 17);
    const std::vector<Entry> entries = {
        stateEntry(monday, QTime(10, 0), EntryKind::After, 4),
        stateEntry(monday, QTime(11, 0), EntryKind::After, 2),  // monday's result
        stateEntry(tuesday, QTime(9, 0), EntryKind::Before, 12),
        stateEntry(tuesday, QTime(9, 5), EntryKind::Before, 11),
        {kJournalVersion, QDateTime(tuesday, QTime(9, 7)), EntryKind::Faults,
         toJson(KeptFaults{FaultList::MotronicRead, {"P0301"}})},
        stateEntry(tuesday, QTime(9, 20), EntryKind::After, 1),
        // an entry out of time order (a clock set back) still counts by its time
        stateEntry(tuesday, QTime(9, 1), EntryKind::After, 6),
        {kJournalVersion, QDateTime(tuesday, QTime(9, 30)), EntryKind::Reading,
         toJson(KeptReading{"voltmeter", "13,8", "V", {}})},
        // damaged values are left out
        {kJournalVersion, QDateTime(tuesday, QTime(9, 31)), EntryKind::Before, QJsonObject{}},
    };
    const Visit v = latestVisit(entries);
    EXPECT_EQ(v.day, tuesday);
    ASSERT_TRUE(v.before && v.after && v.previous);
    EXPECT_EQ(v.before->value.channels[0].deviation, 11);
    EXPECT_EQ(v.after->value.channels[0].deviation, 1);
    EXPECT_EQ(v.previous->value.channels[0].deviation, 2);
    ASSERT_EQ(v.faults.size(), 1u);
    EXPECT_EQ(v.faults[0].value.lines, QStringList{"P0301"});
    ASSERT_EQ(v.readings.size(), 1u);
    EXPECT_EQ(v.readings[0].value.value, "13,8");
}

TEST(Visit, anEmptyJournalHasNoDay) {
    const Visit v = latestVisit({});
    EXPECT_FALSE(v.day.isValid());
    EXPECT_FALSE(v.before || v.after || v.previous);
}

TEST(ReportFiles, theDaysLatestFourPicturesAndTheReportsName) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("Picture");
    for (const char* name : {"2026-03-16-18-00.jpg", "2026-03-17-09-01.jpg", "2026-03-17-09-02.jpg",
                             "2026-03-17-09-03.jpg", "2026-03-17-09-04.jpg", "2026-03-17-09-05.jpg",
                             "2026-03-17-09-06.avi"}) {
        QFile f(QDir(dir.path()).filePath(QString("Picture/") + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    QStringList got;
    for (const QString& p : picturesOfDay(dir.path(), QDate(2026, 3, 17)))
        got << QFileInfo(p).fileName();
    EXPECT_EQ(got, (QStringList{"2026-03-17-09-02.jpg", "2026-03-17-09-03.jpg",
                                "2026-03-17-09-04.jpg", "2026-03-17-09-05.jpg"}));
    EXPECT_TRUE(picturesOfDay(QDir(dir.path()).filePath("none"), QDate(2026, 3, 17)).isEmpty());
    EXPECT_EQ(reportPath("/v/3", QDateTime(QDate(2026, 3, 17), QTime(9, 7, 59))),
              "/v/3/Report/2026-03-17-09-07.pdf");
}

}  // namespace
}  // namespace zk::history
