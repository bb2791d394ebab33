// A vehicle history of 10 000 entries read from disk and its latest visit formed (target: 50 ms),
// and one entry appended with its sync.
#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "history/journal.h"
#include "history/visit.h"

namespace {

QByteArray journalOf(int entries) {
    QByteArray bytes;
    const QDateTime start(QDate(2024, 1, 1), QTime(8, 0));
    for (int i = 0; i < entries; ++i) {
        zk::history::KeptState s;
        s.rpm = 1100 + i % 300;
        for (int j = 0; j < 4; ++j) s.channels[std::size_t(j)] = {true, 200 + j, (i + j) % 9 - 4};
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
    f.close();
    for (auto _ : state) {
        const auto contents = zk::history::readJournal(dir.path());
        const auto visit = zk::history::latestVisit(contents.entries);
        if (contents.entries.size() != 10000 || !visit.after) state.SkipWithError("not read");
        benchmark::DoNotOptimize(visit);
    }
    state.counters["bytes"] = double(f.size());
}
BENCHMARK(BM_Read10000EntriesAndTheLatestVisit)->Unit(benchmark::kMillisecond);

void BM_AppendOneSyncedEntry(benchmark::State& state) {
    QTemporaryDir dir;
    zk::history::KeptState s;
    const zk::history::Entry e{1, QDateTime::currentDateTime(), zk::history::EntryKind::Before,
                               zk::history::toJson(s)};
    for (auto _ : state)
        if (!zk::history::appendEntry(dir.path(), e)) state.SkipWithError("not written");
}
BENCHMARK(BM_AppendOneSyncedEntry)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
