// The free-number search and the listing with 1999 vehicle folders.
#include <benchmark/benchmark.h>

#include "vehicle_folders.h"

namespace {

// Times two folder-store operations on a temporary tree that is built before the timed loop, so
// making the folders stays out of the figures.
void BM_GetNumberWith1998Taken(benchmark::State& state) {
    QTemporaryDir tmp;
    zk::bench::makeVehicleFolders(tmp.path(), 1998, false);
    zk::vehicles::FolderStore store(tmp.path());
    for (auto _ : state) benchmark::DoNotOptimize(store.GET_NUMBER());
    // Checked once after the timing: with 1998 folders made, the store has to offer 1999, and any
    // other number marks the run as an error.
    if (store.GET_NUMBER().number != 1999) state.SkipWithError("wrong number");
}
BENCHMARK(BM_GetNumberWith1998Taken)->Unit(benchmark::kMillisecond);

void BM_ListAndReadEveryRecord(benchmark::State& state) {
    QTemporaryDir tmp;
    zk::bench::makeVehicleFolders(tmp.path(), 1999, true);
    zk::vehicles::FolderStore store(tmp.path());
    for (auto _ : state) {
        int found = 0;
        for (const QString& name : store.listFolders().names) found += bool(store.readRecord(name));
        benchmark::DoNotOptimize(found);
    }
}
BENCHMARK(BM_ListAndReadEveryRecord)->Unit(benchmark::kMillisecond);

}  // namespace
