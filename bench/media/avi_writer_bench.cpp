// One minute of recording: a 640 x 480 camera at 30 frames per second and 44.1 kHz mono sound,
// written as a 20 fps MJPEG AVI. Real time is 60 s; the encoder must take well under that.
#include <benchmark/benchmark.h>

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <vector>

#include "media/avi_encoder.h"

namespace {

void BM_OneMinuteRecording(benchmark::State& state) {
    QTemporaryDir dir;
    std::vector<QImage> frames;
    for (int k = 0; k < 30; ++k) {  // a moving picture, so each frame encodes differently
        QImage image(640, 480, QImage::Format_RGB32);
        for (int y = 0; y < 480; ++y) {
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < 640; ++x) line[x] = qRgb((x + k * 8) & 255, (y * 2) & 255, k * 8);
        }
        frames.push_back(image);
    }
    std::vector<int16_t> sound(4410);  // 100 ms
    for (size_t i = 0; i < sound.size(); ++i) sound[i] = int16_t((i * 37) % 20000 - 10000);
    for (auto _ : state) {
        zk::media::AviEncoder encoder;
        encoder.open(dir.path() + "/minute.avi", {640, 480, 44100, 1});
        const int64_t cameraUs = 33333;
        for (int n = 0; n * cameraUs < 60'000'000; ++n) {
            encoder.addFrame(frames[n % frames.size()], n * cameraUs);
            if (n % 3 == 0) encoder.addSound(sound.data(), int(sound.size()));
        }
        if (!encoder.finish(60'000'000)) state.SkipWithError(qPrintable(encoder.error()));
        state.counters["video_frames"] = double(encoder.framesWritten());
    }
    state.counters["realtime_factor"] =
        benchmark::Counter(60.0 * double(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OneMinuteRecording)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

}  // namespace
