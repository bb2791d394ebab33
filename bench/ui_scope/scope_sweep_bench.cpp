// One oscilloscope sweep decoded, drawn on the visible page Oszi and rendered into an image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>

#include "modes/scope.h"
#include "protocol/message.h"
#include "sim/messages.h"
#include "ui/scope/oszi_page.h"
#include "ui/scope/scope_mode.h"
#include "ui/scope/scope_sheet.h"

namespace {

// Times one oscilloscope sweep in two ways: the full way from message to pixels, and the decoder
// alone. The stub services give the page controller a current page and a flag store while ignoring
// every command, so no device or main window is needed. Synthetic sweep messages are built before
// the timed loops; in the pixel benchmark each goes to the controller, the queued redraw is
// delivered by hand, and the page is painted into an image kept across iterations.
class BenchServices : public zk::ui::WindowServices {
  public:
    zk::AppState flags;
    void sendCommand(const std::string&) override {}
    void pauseCommands(int) override {}
    void showPage(zk::Page, zk::Sheet) override {}
    zk::Page currentPage() const override { return zk::Page::Oszi; }
    void returnToMainMenu() override {}
    void openHelp(const QString&, bool) override {}
    bool helpAvailable(const QString&, bool) const override { return false; }
    zk::AppState& state() override { return flags; }
    QString vehicleTitle() const override { return {}; }
};

// Two sweeps of a ringing ignition primary, alternated so every iteration draws a new curve.
std::array<std::string, 2> sweeps() {
    // The ringing starts afresh every 60 samples, so 240 samples hold four of them. Sample 0 is
    // 465 + 380 = 845 for k = 0 and 465 + 380 * cos(0.7), about 755, for k = 1. No sample falls
    // below 465 - 380 = 85, so the unsigned conversion never sees a negative value.
    std::array<std::string, 2> out;
    for (int k = 0; k < 2; ++k) {
        std::vector<std::uint16_t> counts;
        for (int j = 0; j < 240; ++j)
            counts.push_back(
                std::uint16_t(465 + 380 * std::exp(-(j % 60) / 8.0) * std::cos((j + k) * 0.7)));
        out[size_t(k)] = zk::sim::scopeSweep(2, 6, counts);
    }
    return out;
}

void BM_ScopeSweepToPixels(benchmark::State& st) {
    BenchServices services;
    QWidget window;
    window.resize(800, 515);
    auto* page = new zk::ui::OsziPage(services, &window);
    auto* sheet = new zk::ui::ScopeSheet(services, &window);
    page->setGeometry(0, 0, 624, 515);
    sheet->setGeometry(624, 0, 176, 515);
    zk::ui::ScopeMode scope(services, *page, *sheet);
    window.show();
    QApplication::processEvents();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->render(&image);  // first render delivers the pending resizes; not timed
    QApplication::processEvents();
    const auto messages = sweeps();
    size_t next = 0;
    for (auto _ : st) {
        scope.controller().onSweep(zk::Message(messages[next]));
        next = (next + 1) % messages.size();
        // No event loop runs inside the timed loop, so posted events wait until they are delivered
        // here; otherwise render would find the redraw still pending.
        QCoreApplication::sendPostedEvents();  // the queued replot
        QPainter painter(&image);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_ScopeSweepDecode(benchmark::State& st) {
    const auto messages = sweeps();
    for (auto _ : st) {
        auto points = zk::modes::decodeSweep(zk::Message(messages[0]), 240, 10);
        benchmark::DoNotOptimize(points.data());
    }
}

BENCHMARK(BM_ScopeSweepToPixels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ScopeSweepDecode)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    // The platform plugin is chosen when QApplication is constructed, so the variable must be set
    // before that. A value given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
