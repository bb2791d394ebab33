#include "history/journal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

namespace zk::history {
namespace {

Entry entryAt(int minute, EntryKind kind = EntryKind::Before, int rpm = 1200) {
    Entry e;
    e.time = wallClock(QDateTime(QDate(2026, 3, 17), QTime(14, minute, 9)));
    e.kind = kind;
    e.values = QJsonObject{{"rpm", rpm}, {"channels", QJsonArray{}}};
    return e;
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

TEST(Journal, entriesComeBackAsKeptOneReadableLineEach) {
    QTemporaryDir dir;
    for (int m : {1, 2, 3})
        ASSERT_TRUE(appendEntry(
            dir.path(), entryAt(m, m == 3 ? EntryKind::After : EntryKind::Before, 1000 + m)));
    const QByteArray bytes = fileBytes(journalPath(dir.path()));
    EXPECT_EQ(bytes.count("\r\n"), 3);
    EXPECT_TRUE(
        bytes.startsWith(R"({"version":1,"time":"2026-03-17T14:01:09","kind":"before","values":{)"))
        << bytes.toStdString();
    const JournalContents c = readJournal(dir.path());
    ASSERT_EQ(c.entries.size(), 3u);
    EXPECT_EQ(c.skippedLines, 0);
    EXPECT_EQ(c.entries[2].kind, EntryKind::After);
    EXPECT_EQ(c.entries[2].time, entryAt(3).time);
    EXPECT_EQ(c.entries[2].values.value("rpm").toInt(), 1003);
    EXPECT_EQ(c.entries[0].version, kJournalVersion);
}

TEST(Journal, damagedLinesAreSkippedAndTheRestIsRead) {
    const QByteArray good = formatLine(entryAt(5));
    struct Case {
        const char* what;
        QByteArray bytes;
        int entries;
        int skipped;
    };
    const Case cases[] = {
        {"torn last line", good + good.left(20), 1, 1},
        {"unknown kind",
         good + R"({"version":1,"time":"2026-03-17T14:00:00","kind":"coffee","values":{}})"
                "\n",
         1, 1},
        {"no version",
         R"({"time":"2026-03-17T14:00:00","kind":"before","values":{}})"
         "\n" +
             good,
         1, 1},
        {"bad time",
         R"({"version":1,"time":"yesterday","kind":"before","values":{}})"
         "\n" +
             good,
         1, 1},
        {"values not an object",
         R"({"version":1,"time":"2026-03-17T14:00:00","kind":"after","values":[1]})"
         "\n",
         0, 1},
        {"a later version is read",
         R"({"version":7,"time":"2026-03-17T14:00:00","kind":"after","values":{},"x":1})"
         "\n",
         1, 0},
        {"binary junk and blank lines", QByteArray("\x00\xff{{\n\n\r\n", 7) + good, 1, 1},
        {"lone LF and CR LF mixed", good + good.chopped(2) + "\n", 2, 0},
        {"a JSON array line", "[1,2]\n" + good, 1, 1},
        {"a stray byte in the year",
         QByteArray(R"({"version":1,"time":")") + '\x12' +
             R"(026-03-17T14:00:00","kind":"before","values":{}})"
             "\n",
         0, 1},
    };
    for (const Case& c : cases) {
        const JournalContents got = parseJournal(c.bytes);
        EXPECT_EQ(int(got.entries.size()), c.entries) << c.what;
        EXPECT_EQ(got.skippedLines, c.skipped) << c.what;
    }
}

TEST(Journal, anEntryAfterATornLineStandsOnItsOwnLine) {
    QTemporaryDir dir;
    ASSERT_TRUE(appendEntry(dir.path(), entryAt(1)));
    QFile f(journalPath(dir.path()));
    ASSERT_TRUE(f.open(QIODevice::Append));
    f.write(R"({"version":1,"time":"2026-03-17T14:0)");  // a write cut by a crash
    f.close();
    ASSERT_TRUE(appendEntry(dir.path(), entryAt(2, EntryKind::After)));
    const JournalContents c = readJournal(dir.path());
    ASSERT_EQ(c.entries.size(), 2u);
    EXPECT_EQ(c.entries[1].kind, EntryKind::After);
    EXPECT_EQ(c.skippedLines, 1);
}

TEST(Journal, aLongJournalIsReadFromItsEndOnly) {
    QTemporaryDir dir;
    QByteArray bytes;
    for (int m = 0; m < 60; ++m) bytes += formatLine(entryAt(m));
    writeBytes(journalPath(dir.path()), bytes);
    const qint64 limit = bytes.size() / 3 + 7;  // cuts inside a line
    const JournalContents c = readJournal(dir.path(), limit);
    EXPECT_TRUE(c.readFromEnd);
    EXPECT_EQ(c.skippedLines, 0) << "the cut line is dropped, not counted as damage";
    ASSERT_FALSE(c.entries.empty());
    EXPECT_EQ(c.entries.back().time.time().minute(), 59);
    EXPECT_EQ(int(c.entries.size()), 20);
}

TEST(Journal, aVanishedFolderIsToldAndNotMadeAgain) {
    QTemporaryDir dir;
    const QString gone = QDir(dir.path()).filePath("7");
    const AppendResult r = appendEntry(gone, entryAt(1));
    EXPECT_EQ(r.error, AppendError::FolderMissing);
    EXPECT_FALSE(QFileInfo::exists(gone));
    EXPECT_TRUE(readJournal(gone).entries.empty());
    EXPECT_FALSE(readJournal(gone).unreadable) << "no journal is an empty history";
}

TEST(Journal, aFullDiskIsToldNotIgnored) {
    if (!QFileInfo::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
    QTemporaryDir dir;
    // The journal is a link to a device that is always full.
    ASSERT_TRUE(QFile::link("/dev/full", journalPath(dir.path())));
    const AppendResult r = appendEntry(dir.path(), entryAt(1));
    EXPECT_EQ(r.error, AppendError::NotWritten);
    EXPECT_FALSE(r.detail.isEmpty());
}

TEST(Journal, aJournalThatCannotBeOpenedIsToldNotThrown) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(kJournalFileName));  // a folder where the file should be
    EXPECT_EQ(appendEntry(dir.path(), entryAt(1)).error, AppendError::NotOpened);
    EXPECT_TRUE(readJournal(dir.path()).unreadable);
}

}  // namespace
}  // namespace zk::history
