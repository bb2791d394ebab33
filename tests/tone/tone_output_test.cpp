// The tone as it reaches a real sound server: a private PulseAudio whose only output is a null
// sink, the sink's monitor recorded with parec and measured the way an ear would: the pitch, the
// beeps outside the tolerance, one unbroken tone inside it, silence soon after "off", no more
// held by the server than the output's latency, a fade at the end, and a sound device that
// vanishes and comes back.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QMediaDevices>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "sound_measure.h"
#include "sound_server.h"
#include "tone/audio/tone_output.h"
#include "tone/tone_generator.h"

namespace {

using zk::test::kRecordRate;
using zk::test::Recorder;
using zk::test::SoundServer;
using zk::test::waitMs;
using zk::tone::ToneGenerator;
using zk::tone::ToneOutput;

const QString kSink = "zk_tone_sink";
// One server for the test program: the program's sound system connects once.
SoundServer* server = nullptr;

class ServerEnvironment : public testing::Environment {
  public:
    void SetUp() override { server = new SoundServer(kSink); }
    void TearDown() override {
        delete server;
        server = nullptr;
    }
};

#define NEED_SERVER()                                                                          \
    do {                                                                                       \
        if (SoundServer::missing()) GTEST_SKIP() << "pulseaudio is not installed";             \
        ASSERT_TRUE(server && server->failure().isEmpty()) << server->failure().toStdString(); \
    } while (false)

constexpr int kLoud = 4000;  // what the measurement counts as sound
constexpr int kQuiet = 200;  // below this: silence

double octaveUp(double mbar) {
    return 880.0 * std::exp2(mbar / 30.0);
}

// The window's part: hands the tone to the generator anew every 50 ms for ms milliseconds, as
// the snapshots of a running engine do (without news the generator falls silent).
void feed(ToneGenerator& g, const zk::tone::ToneParameters& p, int ms) {
    for (int waited = 0; waited < ms; waited += 50) {
        g.set(p);
        waitMs(std::min(50, ms - waited));
    }
}

// What reaches the sink during the next ms milliseconds, the generator fed with p.
std::vector<std::int16_t> listen(Recorder& r, ToneGenerator& g, const zk::tone::ToneParameters& p,
                                 int ms) {
    const std::int64_t from = r.position();
    feed(g, p, ms);
    return r.samples(from, r.position());
}

// Waits (at most timeoutMs, the generator fed with p) for sound in the recording after `from`;
// true when it came.
bool soundCame(Recorder& r, std::int64_t from, ToneGenerator& g, const zk::tone::ToneParameters& p,
               int timeoutMs) {
    for (int waited = 0; waited < timeoutMs; waited += 100) {
        const auto x = r.samples(from, r.position());
        if (std::any_of(x.begin(), x.end(), [](std::int16_t s) { return std::abs(s) > kLoud; }))
            return true;
        feed(g, p, 100);
    }
    return false;
}

// Seconds from the start of x to the end of its last sound; 0 when silent throughout.
double lastSoundS(const std::vector<std::int16_t>& x) {
    for (std::size_t i = x.size(); i > 0; --i)
        if (std::abs(x[i - 1]) > kQuiet) return static_cast<double>(i) / kRecordRate;
    return 0;
}

TEST(ToneOnASoundServer, playsThePitchAndRhythmOfEachDeviationWithoutGapsAndStopsOnOff) {
    NEED_SERVER();
    Recorder recorder(kSink);
    ASSERT_TRUE(recorder.waitRunning()) << "parec records nothing";
    ToneGenerator generator;
    const auto middle = zk::tone::toneFor(0, 5);
    generator.set(middle);
    ToneOutput output(generator);
    const std::int64_t begin = recorder.position();
    output.start();
    ASSERT_TRUE(soundCame(recorder, begin, generator, middle, 5000))
        << "the tone never reached the sink";

    struct Case {
        int deviation, tolerance;
        double pitch, beepRate;  // beepRate 0: one steady tone
    };
    const Case cases[] = {
        {-10, 5, octaveUp(-10), 5},     // 5 mbar outside: five beeps a second
        {3, 5, octaveUp(3), 0},         // inside
        {20, 5, octaveUp(20), 2.5},     // 15 outside: a beep every 0.4 s
        {0, 13, 880, 0},                // inside the wide funnel of high engine speeds
        {-40, 5, 440, 1 / 0.8},         // an octave down at most; slow beeps
        {7, 5, octaveUp(7), 1 / 0.14},  // just outside: fast beeps
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deviation << " mbar, tolerance " << c.tolerance);
        const auto tone = zk::tone::toneFor(c.deviation, c.tolerance);
        feed(generator, tone, 400);  // what the server still holds of the previous tone
        const Measured m = measure(listen(recorder, generator, tone, 3000), kRecordRate);
        EXPECT_NEAR(m.pitchHz, c.pitch, c.pitch * 0.003);
        // Timing with room for a busy machine, where the output may run dry for a moment: that
        // breaks a steady tone or stretches a pause between beeps, but a beep never sounds
        // longer than 0.1 s, and a steady tone holds for longer stretches.
        if (c.beepRate == 0) {
            EXPECT_GT(m.longestSoundS, 0.5) << "beeps instead of one steady tone";
            EXPECT_GT(m.soundingFraction, 0.6);
        } else {
            EXPECT_NEAR(m.typicalBeepRateHz, c.beepRate, c.beepRate * 0.15);
            EXPECT_LT(m.longestSoundS, zk::tone::kLongestBeepS + 0.02) << "a steady tone";
            EXPECT_LT(m.soundingFraction, 0.6);
            EXPECT_GT(m.soundingFraction, 0.05);
        }
    }

    feed(generator, middle, 400);
    const std::int64_t off = recorder.position();
    output.stop();
    waitMs(1000);
    const auto after = recorder.samples(off, recorder.position());
    // 0.1 s, and what the recorder was behind when "off" came.
    EXPECT_LT(lastSoundS(after), 0.1 + 0.1) << "still sounding after off";
}

// What the server reports it holds of the tone: the stream's buffer and the sink's latency, in
// milliseconds; -1 when it does not tell.
double heldMs() {
    const QString inputs = server->pactl({"list", "sink-inputs"});
    const auto buffer = QRegularExpression("Buffer Latency: (\\d+) usec").match(inputs);
    const auto sink = QRegularExpression("Sink Latency: (\\d+) usec").match(inputs);
    if (!buffer.hasMatch() || !sink.hasMatch()) return -1;
    return (buffer.captured(1).toDouble() + sink.captured(1).toDouble()) / 1000;
}

// A new tone is heard once what the server holds has played: the output asks for no more than
// its latency, whatever the server would choose by itself.
TEST(ToneOnASoundServer, theServerHoldsNoMoreOfTheToneThanTheOutputsLatency) {
    NEED_SERVER();
    Recorder recorder(kSink);
    ASSERT_TRUE(recorder.waitRunning()) << "parec records nothing";
    ToneGenerator generator;
    const auto middle = zk::tone::toneFor(0, 5);
    generator.set(middle);
    ToneOutput output(generator);
    const std::int64_t begin = recorder.position();
    output.start();
    ASSERT_TRUE(soundCame(recorder, begin, generator, middle, 5000))
        << "the tone never reached the sink";
    double most = -1;
    for (int k = 0; k < 10; ++k) {
        feed(generator, middle, 100);
        const double held = heldMs();
        ASSERT_GE(held, 0) << "pactl tells nothing of the stream";
        most = std::max(most, held);
    }
    EXPECT_LE(most, ToneOutput::kBufferMs + 10);
}

// Ending the output while the tone sounds (the program closes): the sound fades within the
// generator's ramp instead of breaking off at full level.
TEST(ToneOnASoundServer, endingTheOutputFadesTheToneOut) {
    NEED_SERVER();
    Recorder recorder(kSink);
    ASSERT_TRUE(recorder.waitRunning()) << "parec records nothing";
    ToneGenerator generator;
    const auto middle = zk::tone::toneFor(0, 5);
    generator.set(middle);
    auto output = std::make_unique<ToneOutput>(generator);
    const std::int64_t begin = recorder.position();
    output->start();
    ASSERT_TRUE(soundCame(recorder, begin, generator, middle, 5000))
        << "the tone never reached the sink";
    feed(generator, middle, 300);
    const std::int64_t end = recorder.position();
    output.reset();
    waitMs(800);
    const auto x = recorder.samples(begin, recorder.position());
    const double last = lastSoundS(x);
    ASSERT_GT(last, 0);
    // The last 2 ms of sound: a fade ends far below the full level.
    const auto endOfSound = static_cast<std::ptrdiff_t>(last * kRecordRate);
    int loudest = 0;
    for (auto i = std::max<std::ptrdiff_t>(0, endOfSound - kRecordRate / 500); i < endOfSound; ++i)
        loudest = std::max(loudest, std::abs(int(x[std::size_t(i)])));
    // (a 5 ms ramp ends there at 0.4 of the peak at most; a cut at the full peak)
    EXPECT_LT(loudest, ToneGenerator::kPeak * 3 / 5) << "the sound broke off at full level";
    EXPECT_LT(last - double(end - begin) / kRecordRate, 0.1 + double(ToneOutput::kFadeMs) / 1000)
        << "the end took too long";
}

// A sound device that vanishes while the tone plays (a headset unplugged, nothing else to fall
// back to), then a default device appears: another one, or the same one plugged in again. The
// next start plays on it.
TEST(ToneOnASoundServer, aRestartAfterTheDeviceVanishedPlaysOnTheNewDefault) {
    NEED_SERVER();
    for (const QString& comeback : {QString("zk_tone_other"), kSink}) {
        SCOPED_TRACE(comeback.toStdString());
        ToneGenerator generator;
        const auto below = zk::tone::toneFor(-5, 5);
        generator.set(below);
        ToneOutput output(generator);
        {
            Recorder recorder(kSink);
            ASSERT_TRUE(recorder.waitRunning()) << "parec records nothing";
            const std::int64_t begin = recorder.position();
            output.start();
            ASSERT_TRUE(soundCame(recorder, begin, generator, below, 5000))
                << "the tone never reached the sink";
        }
        const int module = server->moduleOf(kSink);
        ASSERT_GE(module, 0);
        ASSERT_TRUE(server->removeModule(module));
        feed(generator, below, 500);
        const int comebackModule = server->addNullSink(comeback);
        ASSERT_GE(comebackModule, 0);
        ASSERT_TRUE(server->makeDefault(comeback));
        // The program hears of the new default (at most 5 s).
        for (int waited = 0; waited < 5000; waited += 100) {
            if (QMediaDevices::defaultAudioOutput().id() == comeback.toUtf8()) break;
            feed(generator, below, 100);
        }
        ASSERT_EQ(QMediaDevices::defaultAudioOutput().id(), comeback.toUtf8());

        {
            Recorder recorder(comeback);
            ASSERT_TRUE(recorder.waitRunning()) << "parec records nothing";
            output.stop();  // toggled off and on again
            waitMs(50);
            const std::int64_t begin = recorder.position();
            generator.set(below);
            output.start();
            EXPECT_TRUE(soundCame(recorder, begin, generator, below, 5000))
                << "the restart kept the dead stream";
            const Measured m = measure(listen(recorder, generator, below, 1000), kRecordRate);
            EXPECT_NEAR(m.pitchHz, octaveUp(-5), octaveUp(-5) * 0.003);
            // One steady tone (a beep is at most 0.1 s), though a loaded machine may break it.
            EXPECT_GT(m.longestSoundS, 3 * zk::tone::kLongestBeepS) << "beeps, or silence";
            EXPECT_GT(m.soundingFraction, 0.6);
        }
        if (comeback != kSink) {  // the first sink back as the default for what runs after
            EXPECT_GE(server->addNullSink(kSink), 0);
            EXPECT_TRUE(server->makeDefault(kSink));
            EXPECT_TRUE(server->removeModule(comebackModule));
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    testing::AddGlobalTestEnvironment(new ServerEnvironment);
    return RUN_ALL_TESTS();
}
