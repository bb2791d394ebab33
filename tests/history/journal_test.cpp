/*
 * Exercises the journal through real files in temporary folders: entries are appended, the file is
 * damaged, blocked or swapped by hand, and the reading is judged by its entries and its count of
 * skipped lines. A helper builds entries on a fixed date, so that the minute or the rpm value
 * tells them apart. Tests that limit the file size, write in parallel or might block use forked
 * children, which report by exit code because a failed expectation there would not reach the
 * parent.
 */
#include "history/journal.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <set>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace zk::history {
namespace {

// Runs `body` in a child process that is killed after `seconds`; its exit code, or -1 when it did
// not exit by itself (a hang or a crash).
int inChild(const std::function<int()>& body, unsigned seconds = 20) {
    // The child leaves by _exit, so it never returns into the test, where it would delete the
    // parent's temporary folder. When the alarm goes off, its signal ends the child, WIFEXITED is
    // false and the result is -1.
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(seconds);
        ::_exit(body());
    }
    int status = 0;
    if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Date, hour and seconds are fixed, so minute 5 gives 14:05:09. The minute must stay within 0 to
// 59 or the time is invalid.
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

// WriteOnly empties an existing file first, and the bytes are flushed when f closes at the end.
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
    // The keys must stand in this order in the file. A QJsonObject written as it is would sort
    // them and put kind first.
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
    // A blank line counts neither as an entry nor as skipped. A later version with an unknown key
    // is still an entry. chopped(2) removes the CR LF so that a lone LF can take its place. The
    // stray byte replaces the first digit of 2026 and is added as a separate character because a
    // raw string has no escapes.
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
    // The torn text has no line end, so the append has to end that line before its own entry.
    // Otherwise both would form one unreadable line and the new entry would be lost too.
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
    // The 60 lines are equally long, so a third is 20 lines, and the 7 bytes more are the tail of
    // the line before. Reading starts inside that line, drops it and keeps minutes 40 to 59.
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
    QTemporaryDir dir;
    ASSERT_TRUE(appendEntry(dir.path(), entryAt(1)));
    const qint64 size = QFileInfo(journalPath(dir.path())).size();
    // Not one more byte fits, as on a full disk.
    const int code = inChild([&] {
        // By default the signal for passing the size limit would end the child. Ignored, it lets
        // the write fail with an error that appendEntry can report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{rlim_t(size), rlim_t(size)};
        // The limit holds for the whole process, so it is set in the child to spare later tests.
        // Exit code 3 tells a failed setup from a wrong result, which gives 1.
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        const AppendResult r = appendEntry(dir.path(), entryAt(2));
        return r.error == AppendError::NotWritten && !r.detail.isEmpty() ? 0 : 1;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(readJournal(dir.path()).entries.size(), 1u);
}

TEST(Journal, aJournalThatCannotBeOpenedIsToldNotThrown) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(kJournalFileName));  // a folder where the file should be
    EXPECT_EQ(appendEntry(dir.path(), entryAt(1)).error, AppendError::NotOpened);
    // Unlike a missing journal, a folder in its place is reported as unreadable, so it is not
    // mistaken for an empty history.
    EXPECT_TRUE(readJournal(dir.path()).unreadable);
}

TEST(Journal, aWriteCutShortLeavesTheJournalAsItWas) {
    QTemporaryDir dir;
    for (int m : {1, 2}) ASSERT_TRUE(appendEntry(dir.path(), entryAt(m)));
    const QString path = journalPath(dir.path());
    const QByteArray before = fileBytes(path);
    // The file size limit lets the next entry start but not end, as a full disk would.
    const int code = inChild([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        // Ten bytes are less than an entry, so the write stops part way, and those bytes must be
        // gone again when appendEntry has reported NotWritten.
        const rlimit limit{rlim_t(before.size() + 10), rlim_t(before.size() + 10)};
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 3;
        const AppendResult r = appendEntry(dir.path(), entryAt(3, EntryKind::After));
        return r.error == AppendError::NotWritten ? 0 : 1;
    });
    EXPECT_EQ(code, 0) << "the append must report the entry as not written";
    EXPECT_EQ(QFileInfo(path).size(), before.size());
    EXPECT_EQ(fileBytes(path), before);
    // The next entry, written fully, stands on its own line and the one told "not kept" is not
    // there.
    ASSERT_TRUE(appendEntry(dir.path(), entryAt(4, EntryKind::After)));
    const JournalContents c = readJournal(dir.path());
    EXPECT_EQ(c.skippedLines, 0);
    // Minutes 1, 2 and 4 remain. Had part of entry 3 stayed, it would count as a skipped line.
    ASSERT_EQ(c.entries.size(), 3u);
    EXPECT_EQ(c.entries[2].time.time().minute(), 4);
}

TEST(Journal, twoProgramsAppendingKeepEveryEntryWhole) {
    QTemporaryDir dir;
    constexpr int kEach = 400;
    auto appender = [&](int program) {
        return [&, program] {
            for (int i = 0; i < kEach; ++i) {
                // The programs use rpm 10000 to 10399 and 20000 to 20399, so each entry has its
                // own number, while i % 60 keeps the minute valid.
                Entry e = entryAt(i % 60, EntryKind::Reading, program * 10000 + i);
                if (!appendEntry(dir.path(), e)) return 1;
            }
            return 0;
        };
    };
    // Both programs start together and write at the same time.
    const pid_t first = ::fork();
    if (first == 0) {
        ::alarm(60);
        ::_exit(appender(1)());
    }
    const int second = inChild(appender(2), 60);
    int status = 0;
    ASSERT_EQ(::waitpid(first, &status, 0), first);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "every append told kept";
    ASSERT_EQ(second, 0);
    const JournalContents c = readJournal(dir.path());
    EXPECT_EQ(c.skippedLines, 0) << "no entry damaged";
    std::set<int> seen;
    // The set drops repeats, so 800 entries with 800 different numbers rule out both a lost entry
    // and one written twice.
    for (const Entry& e : c.entries) seen.insert(e.values.value("rpm").toInt());
    EXPECT_EQ(int(c.entries.size()), 2 * kEach);
    EXPECT_EQ(int(seen.size()), 2 * kEach) << "every entry kept exactly once";
}

TEST(Journal, onlyARegularFileIsOpenedNeverALinkOrAPipe) {
    QTemporaryDir dir, elsewhere;
    const QString outside = QDir(elsewhere.path()).filePath("outside.txt");
    writeBytes(outside, "outside\n");
    struct Case {
        const char* what;
        std::function<bool(const QString& journal)> make;
    };
    // The dangling link is a case of its own because opening it to append could create the file it
    // names.
    const Case cases[] = {
        {"a link to a file outside the folder",
         [&](const QString& j) { return QFile::link(outside, j); }},
        {"a dangling link", [&](const QString& j) { return QFile::link(outside + ".gone", j); }},
        {"a named pipe",
         [](const QString& j) { return ::mkfifo(QFile::encodeName(j).constData(), 0600) == 0; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir folder;
        const QString journal = journalPath(folder.path());
        ASSERT_TRUE(c.make(journal));
        // In a child: a pipe that blocks the open would hang the window; here it ends in seconds.
        const int code = inChild([&] {
            // Writing and reading are both tried: with nobody at the other end, a plain open of
            // the pipe for either would block until the alarm ends the child, and the result would
            // be -1 instead of 0.
            const AppendResult r = appendEntry(folder.path(), entryAt(1));
            const JournalContents read = readJournal(folder.path());
            return r.error == AppendError::NotOpened && read.unreadable && read.entries.empty() ? 0
                                                                                                : 1;
        });
        EXPECT_EQ(code, 0) << "refused, told, and not blocked";
        EXPECT_EQ(fileBytes(outside), "outside\n");
        EXPECT_FALSE(QFileInfo::exists(outside + ".gone"));
    }
}

TEST(JournalReader, readsOnlyWhatWasAppendedSinceItsLastReading) {
    QTemporaryDir dir;
    for (int m = 0; m < 30; ++m) ASSERT_TRUE(appendEntry(dir.path(), entryAt(m)));
    JournalReader reader(dir.path());
    ASSERT_EQ(reader.read().entries.size(), 30u);
    const qint64 whole = reader.lastBytesRead();
    EXPECT_EQ(whole, QFileInfo(journalPath(dir.path())).size());

    ASSERT_TRUE(reader.read().entries.size() == 30u);
    EXPECT_EQ(reader.lastBytesRead(), 0) << "unchanged: nothing read";

    const Entry added = entryAt(31, EntryKind::After);
    ASSERT_TRUE(appendEntry(dir.path(), added));
    const JournalContents& c = reader.read();
    ASSERT_EQ(c.entries.size(), 31u);
    EXPECT_EQ(c.entries.back().kind, EntryKind::After);
    // The count equals the length of the one new line, so the other 30 entries came from what the
    // reader had kept.
    EXPECT_EQ(reader.lastBytesRead(), formatLine(added).size());
}

TEST(JournalReader, aJournalChangedOtherThanAtItsEndIsReadWholeAgain) {
    struct Case {
        const char* what;
        std::function<void(const QString& path)> change;
        int entries;
        int skipped;
    };
    // Cutting 5 bytes tears the second line, so one entry and one skipped line remain. The other
    // cases leave a longer file, so growth alone does not tell the reader that its kept entries
    // still hold.
    const Case cases[] = {
        {"cut shorter", [](const QString& p) { QFile(p).resize(QFileInfo(p).size() - 5); }, 1, 1},
        {"replaced by another file",
         [](const QString& p) {
             QFile::remove(p);
             writeBytes(p, formatLine(entryAt(50)) + formatLine(entryAt(51)) +
                               formatLine(entryAt(52)) + formatLine(entryAt(53)));
         },
         4, 0},
        {"its last line rewritten in place, then grown",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::ReadWrite));
             // The last twelve bytes become ten x and CR LF, so the line keeps its length and its
             // end. The entry added next makes the file longer, although the second entry the
             // reader kept is no longer in it.
             f.seek(f.size() - 12);
             f.write("xxxxxxxxxx\r\n");
             f.seek(f.size());
             f.write(formatLine(entryAt(40)));
         },
         2, 1},
        {"a torn line completed by the next entry",
         [](const QString& p) {
             QFile f(p);
             ASSERT_TRUE(f.open(QIODevice::Append));
             f.write(R"({"version":1,"ti)");
             f.close();
             // This second reader sees the torn state, while the reader under test goes from two
             // entries straight to the finished file. The torn line stays damaged and the new
             // entry follows it: three entries, one skipped.
             JournalReader between(QFileInfo(p).path());
             EXPECT_EQ(between.read().skippedLines, 1);
             ASSERT_TRUE(appendEntry(QFileInfo(p).path(), entryAt(41)));
         },
         3, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        for (int m : {1, 2}) ASSERT_TRUE(appendEntry(dir.path(), entryAt(m)));
        JournalReader reader(dir.path());
        ASSERT_EQ(reader.read().entries.size(), 2u);
        c.change(journalPath(dir.path()));
        const JournalContents& got = reader.read();
        // A reading without memory is the yardstick: whatever the reader kept, its result must
        // match this one.
        const JournalContents fresh = readJournal(dir.path());
        EXPECT_EQ(int(got.entries.size()), c.entries);
        EXPECT_EQ(got.skippedLines, c.skipped);
        EXPECT_EQ(got.entries.size(), fresh.entries.size()) << "the same as a fresh reading";
        EXPECT_EQ(got.skippedLines, fresh.skippedLines);
    }
}

}  // namespace
}  // namespace zk::history
