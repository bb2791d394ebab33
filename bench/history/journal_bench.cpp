// A vehicle history of 10 000 entries read from disk and its latest visit formed (target: 50 ms),
// a 20 MiB journal read whole or only where it grew after a keep, and one entry appended with its
// sync.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "history/journal.h"
#include "history/visit.h"

namespace {

// Forms the journal text in memory, one line per entry and half an hour apart. 48 entries make a
// day, so with 10000 entries the last one (i = 9999) falls 208 days after the start, at 15:30.
QByteArray journalOf(int entries) {
    QByteArray bytes;
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < entries; ++i) {
        zk::history::KeptState s;
        s.rpm = 1100 + i % 300;
        for (int j = 0; j < 4; ++j) s.channels[std::size_t(j)] = {true, 200 + j, (i + j) % 9 - 4};
        // The kinds repeat every four entries: Before, After, Before, Reading. The test for 3 has
        // to come first, since 3 is odd and would otherwise count as After.
        const auto kind = i % 4 == 3 ? zk::history::EntryKind::Reading
                          : i % 2    ? zk::history::EntryKind::After
                                     : zk::history::EntryKind::Before;
        const QJsonObject values =
            kind == zk::history::EntryKind::Reading
                ? zk::history::toJson(zk::history::KeptReading{"voltmeter", "13,8", "V", {}})
                : zk::history::toJson(s);
        bytes += zk::history::formatLine({1, start.addSecs(qint64(i) * 1800), kind, values});
    }
    return bytes;
}

void BM_Read10000EntriesAndTheLatestVisit(benchmark::State& state) {
    QTemporaryDir dir;
    QFile f(zk::history::journalPath(dir.path()));
    f.open(QIODevice::WriteOnly);
    f.write(journalOf(10000));
    // Closing flushes the buffered bytes, so readJournal, which opens the journal by its folder,
    // finds all of it.
    f.close();
    for (auto _ : state) {
        const auto contents = zk::history::readJournal(dir.path());
        const auto visit = zk::history::latestVisit(contents.entries);
        // A journal that is only partly read would look fast, so a wrong entry count or a visit
        // without its before state fails the run.
        if (contents.entries.size() != 10000 || !visit.before) state.SkipWithError("not read");
        benchmark::DoNotOptimize(visit);
    }
    state.counters["bytes"] = double(f.size());
}
BENCHMARK(BM_Read10000EntriesAndTheLatestVisit)->Unit(benchmark::kMillisecond);

// A journal of about 20 MiB: read whole, as the page did after every kept entry, against read
// again after one more entry, as it does now.
void writeJournalOfMiB(const QString& folder, int mib) {
    // The same block is written again and again, so the times jump back to the start date at each
    // block's beginning. The file ends with a whole block, at or just past the size asked for.
    const QByteArray block = journalOf(10000);
    QFile f(zk::history::journalPath(folder));
    f.open(QIODevice::WriteOnly);
    for (qint64 written = 0; written < qint64(mib) * 1024 * 1024; written += block.size())
        f.write(block);
}

zk::history::Entry oneEntry() {
    zk::history::KeptState s;
    s.channels[0] = {true, 200, 3};
    return {1, QDateTime(QDate(2026, 3, 17), QTime(9, 0)), zk::history::EntryKind::After,
            zk::history::toJson(s)};
}

void BM_Journal20MiBReadWholeAfterAKeep(benchmark::State& state) {
    QTemporaryDir dir;
    writeJournalOfMiB(dir.path(), 20);
    for (auto _ : state) {
        // The append with its sync stays outside the measured time; the file still grows by one
        // entry per iteration.
        state.PauseTiming();
        zk::history::appendEntry(dir.path(), oneEntry());
        state.ResumeTiming();
        const auto contents = zk::history::readJournal(dir.path());
        benchmark::DoNotOptimize(zk::history::latestVisit(contents.entries));
    }
}
BENCHMARK(BM_Journal20MiBReadWholeAfterAKeep)->Unit(benchmark::kMillisecond);

void BM_Journal20MiBReadAgainAfterAKeep(benchmark::State& state) {
    QTemporaryDir dir;
    writeJournalOfMiB(dir.path(), 20);
    zk::history::JournalReader reader(dir.path());
    // This first read takes in the whole journal before timing starts; otherwise the first
    // iteration would pay for all 20 MiB.
    reader.read();
    for (auto _ : state) {
        state.PauseTiming();
        zk::history::appendEntry(dir.path(), oneEntry());
        state.ResumeTiming();
        const auto& contents = reader.read();
        // Forming the visit is timed here as in the whole-file benchmark, so the two differ only
        // in how they read.
        benchmark::DoNotOptimize(zk::history::latestVisit(contents.entries));
    }
}
BENCHMARK(BM_Journal20MiBReadAgainAfterAKeep)->Unit(benchmark::kMillisecond);

void BM_AppendOneSyncedEntry(benchmark::State& state) {
    QTemporaryDir dir;
    zk::history::KeptState s;
    // Made once ahead of the loop, so that turning the state into JSON is not part of the append's
    // time.
    const zk::history::Entry e{1, QDateTime::currentDateTime(), zk::history::EntryKind::Before,
                               zk::history::toJson(s)};
    for (auto _ : state)
        if (!zk::history::appendEntry(dir.path(), e)) state.SkipWithError("not written");
}
BENCHMARK(BM_AppendOneSyncedEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
