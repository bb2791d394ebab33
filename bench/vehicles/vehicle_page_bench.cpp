// Entering the vehicle page with 1999 vehicles: the tree built from the disk and shown.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTreeWidget>

#include "ui/vehicles/record_editor.h"
#include "ui/vehicles/vehicle_controller.h"
#include "ui/vehicles/vehicles_page.h"
#include "vehicle_folders.h"

namespace {

// Times entering the vehicle page from the menu with 1999 vehicle folders on disk. The folders are
// written once, before timing, and a real store, page and controller then work on them. The editor
// and prompt stubs stand in for dialogs, so nothing waits for a user: the editor returns blank
// data and every confirmation is refused.
class NoEditor : public zk::ui::RecordEditor {
  public:
    zk::ui::VehicleCaptions captions() const override { return {}; }
    void clearFields() override {}
    void fill(const zk::vehicles::VehicleRecord&) override {}
    zk::vehicles::VehicleRecord record() const override { return {}; }
    int showModal() override { return -1; }
};

class NoPrompts : public zk::ui::VehiclePrompts {
  public:
    void message(const QString&) override {}
    bool confirm(const QString&) override { return false; }
};

void BM_OpenVehiclePageWith1999Vehicles(benchmark::State& state) {
    QTemporaryDir tmp;
    zk::bench::makeVehicleFolders(tmp.path(), 1999, true);
    zk::vehicles::FolderStore store(tmp.path());
    zk::ui::VehiclesPage page;
    page.resize(700, 500);
    page.show();
    NoEditor editor;
    NoPrompts prompts;
    // The page callback names the controller inside its own initialiser. That works because the
    // capture is by reference and the body runs only when called, which must not happen before
    // construction is complete.
    zk::ui::VehicleController controller(page, store,
                                         [&]() -> zk::ui::RecordEditor& { return editor; }, prompts,
                                         {.choose = {},
                                          .showMainMenu = {},
                                          .showVehiclePage = [&] { controller.FahrzeugeShow(); },
                                          .showMedia = {},
                                          .deleted = {},
                                          .editing = {},
                                          .saved = {}});
    for (auto _ : state) {
        controller.enterFromMenu();
        // Part of the timed work, so that layout and painting queued by entering the page are
        // counted too.
        QApplication::processEvents();
    }
    // Checked once after timing, so it adds nothing to the result. The children of both top-level
    // items must add up to the 1999 numbered folders.
    if (page.tree()->topLevelItem(0)->childCount() + page.tree()->topLevelItem(1)->childCount() !=
        1999)
        state.SkipWithError("tree incomplete");
}
BENCHMARK(BM_OpenVehiclePageWith1999Vehicles)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    // Falls back to offscreen when the variable is unset or empty, and must run before
    // QApplication picks its platform plugin.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
