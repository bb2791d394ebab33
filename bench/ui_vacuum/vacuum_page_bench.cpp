// One block decoded, the visible vacuum page updated and repainted into an image.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <cmath>
#include <string>

#include "ui/vacuum/vacuum_pages.h"
#include "vacuum/vacuum_pipeline.h"

namespace {

// Measures how long one recorded vacuum block takes from its text to the pixels of one page. The
// three benchmarks share a single routine and differ just in the page they show. That routine
// joins the pages, channel state and pipeline, then feeds the blocks in turn, delivers the queued
// redraws and paints the page into a reused image. The stub services remember the current page and
// own the flags that the pipeline also works on.
class BenchServices : public zk::ui::WindowServices {
  public:
    zk::Page page = zk::Page::anzeigeunterdruck;
    zk::AppState flags;
    void sendCommand(const std::string&) override {}
    void pauseCommands(int) override {}
    void showPage(zk::Page p, zk::Sheet) override { page = p; }
    zk::Page currentPage() const override { return page; }
    void returnToMainMenu() override {}
    void openHelp(const QString&, bool) override {}
    bool helpAvailable(const QString&, bool) const override { return false; }
    zk::AppState& state() override { return flags; }
    QString vehicleTitle() const override { return {}; }
};

// Four recorded blocks, one per channel, pulses of a running engine at about 1500 rpm.
std::array<std::string, 4> recordedCycle() {
    std::array<std::string, 4> blocks;
    // Each channel runs 20 samples ahead of the one before, about a quarter of the 79.5 sample
    // period (2 * pi / 0.079). Values stay between 50 and 450: channel 0 starts at 250 and is cut
    // to 449 at sample 20. Its line begins "0;0;0;250;".
    for (int c = 0; c < 4; ++c) {
        std::string line = std::to_string(c) + ";0;0;";
        for (int i = 0; i < 240; ++i)
            line += std::to_string(int(250 + 200 * std::sin((i + 20 * c) * 0.079))) + ";";
        blocks[size_t(c)] = "*CHA\n" + line + ";#*#*";
    }
    return blocks;
}

void runBlocks(benchmark::State& st, zk::Page shown) {
    BenchServices services;
    // The blocks are recorded text, not binary words, so playback is switched on before the first
    // one is drawn.
    services.flags.playbackActive = true;
    QWidget window;
    window.resize(624, 515);
    zk::ui::vacuum::VacuumPages pages(services, &window, &window);
    zk::vacuum::ChannelState state;
    zk::vacuum::VacuumPipeline pipeline(state, pages.display(), services.flags);
    // The pipeline needs the display of the pages to be constructed, so the pages can get their
    // pipeline only afterwards. This has to come before the first block.
    pages.setPipeline(pipeline);
    for (auto p : {zk::Page::anzeigeunterdruck, zk::Page::differenzdruck, zk::Page::differenzdruck2,
                   zk::Page::synchronlog})
        pages.page(p)->setVisible(p == shown);
    for (auto s : {zk::Sheet::TabSheet3, zk::Sheet::TabSheet4, zk::Sheet::TabSheet5})
        pages.sheet(s)->setVisible(false);
    zk::ui::PageFrame* page = pages.page(shown);
    page->setGeometry(0, 0, 624, 515);
    // Keeps currentPage() in step with the one page made visible above.
    services.page = shown;
    pipeline.setFixedChannelDisplay(1);
    window.show();
    QApplication::processEvents();
    QImage image(page->size(), QImage::Format_ARGB32_Premultiplied);
    page->render(&image);  // first render delivers the pending resizes; not timed
    QApplication::processEvents();
    const auto blocks = recordedCycle();
    size_t next = 0;
    for (auto _ : st) {
        pipeline.drawGraph(blocks[next]);
        // Wraps 0, 1, 2, 3, 0, so successive iterations bring successive channels.
        next = (next + 1) % blocks.size();
        QCoreApplication::sendPostedEvents();  // the queued replots
        QPainter painter(&image);
        page->render(&painter);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_CurvesPageBlockToPixels(benchmark::State& st) {
    runBlocks(st, zk::Page::anzeigeunterdruck);
}
void BM_DifferentialPageBlockToPixels(benchmark::State& st) {
    runBlocks(st, zk::Page::differenzdruck);
}
void BM_SyncLogPageBlockToPixels(benchmark::State& st) {
    runBlocks(st, zk::Page::synchronlog);
}

BENCHMARK(BM_CurvesPageBlockToPixels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DifferentialPageBlockToPixels)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SyncLogPageBlockToPixels)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
