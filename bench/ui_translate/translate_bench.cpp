// Switching the language: the built language file read, applied to the main window, the vehicle
// dialog and the picture window, the copies made, and the shown page repainted. Alternates
// German and English so every iteration changes every text.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "../../tests/ui_translation/windows.h"
#include "../vehicles/vehicle_folders.h"

namespace {

void switchLanguage(benchmark::State& st, zk::Page page, zk::Sheet sheet, int vehicles = 0) {
    QTemporaryDir dir;
    copyBuiltLanguageFiles(dir.path());
    if (vehicles) zk::bench::makeVehicleFolders(dir.path() + "/Vehicles", vehicles, true);
    ThreeWindows w(dir.path(), vehicles ? dir.path() + "/Vehicles" : QString());
    w.form1.show();
    w.form1.showPage(page, sheet);
    QApplication::processEvents();
    int language = 1;
    for (auto _ : st) {
        language = 3 - language;
        w.form1.Translate(language);
        w.form1.repaint();
    }
    st.counters["windows"] = 3;
}

void BM_SwitchLanguageOnInfoPage(benchmark::State& st) {
    switchLanguage(st, zk::Page::info, zk::Sheet::TabSheet1);
}
void BM_SwitchLanguageOnDifferentialPage(benchmark::State& st) {
    switchLanguage(st, zk::Page::differenzdruck, zk::Sheet::TabSheet4);
}
void BM_SwitchLanguageOnVehiclePage(benchmark::State& st) {
    switchLanguage(st, zk::Page::Fahrzeuge, zk::Sheet::TabSheet13);
}

// The tree is rebuilt from the disk in the new language while the vehicle page is shown.
void BM_SwitchLanguageOnVehiclePageWith1999Vehicles(benchmark::State& st) {
    switchLanguage(st, zk::Page::Fahrzeuge, zk::Sheet::TabSheet13, 1999);
}

BENCHMARK(BM_SwitchLanguageOnInfoPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchLanguageOnDifferentialPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchLanguageOnVehiclePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SwitchLanguageOnVehiclePageWith1999Vehicles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
