// The tone as an ear hears it: one second rendered offline per deviation, its pitch measured from
// the zero crossings and its beep rate from the onsets of sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "sound_measure.h"
#include "tone/tone_generator.h"

namespace {

using zk::tone::Sound;
using zk::tone::ToneGenerator;

constexpr int kRate = 44100;

std::vector<std::int16_t> renderSecond(ToneGenerator& g, int rate = kRate) {
    std::vector<std::int16_t> out(static_cast<std::size_t>(rate));
    // In pieces of the size an audio output asks for, as the output would.
    for (std::size_t at = 0; at < out.size(); at += 512)
        g.render(std::span(out).subspan(at, std::min<std::size_t>(512, out.size() - at)), rate);
    return out;
}

double octaveUp(double mbar) {
    return 880.0 * std::exp2(mbar / 30.0);
}

TEST(ToneGenerator, pitchAndBeepsFollowTheDeviation) {
    struct Case {
        int deviation, tolerance;
        bool steady;
        double pitch, beepRate;  // beepRate 0: steady
    };
    const Case cases[] = {
        {-40, 5, false, 440, 1 / 0.8},  // the pitch stays an octave down; the beeps slow on
        {-30, 5, false, 440, 1 / 0.6},
        {-10, 5, false, octaveUp(-10), 1 / 0.2},
        {-4, 5, true, octaveUp(-4), 0},
        {0, 5, true, 880, 0},
        {4, 5, true, octaveUp(4), 0},
        {5, 5, true, octaveUp(5), 0},  // the edge of the tolerance is inside
        {6, 5, false, octaveUp(6), 1 / 0.12},
        {10, 5, false, octaveUp(10), 1 / 0.2},
        {30, 5, false, 1760, 1 / 0.6},
        {40, 5, false, 1760, 1 / 0.8},
        {-10, 13, true, octaveUp(-10), 0},  // inside the wider funnel at high speed
        {10, 13, true, octaveUp(10), 0},
        {30, 13, false, 1760, 1 / 0.44},
        {-40, 13, false, 440, 1 / 0.64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.deviation << " mbar, tolerance " << c.tolerance);
        ToneGenerator g;
        g.set(zk::tone::toneFor(c.deviation, c.tolerance));
        const Measured m = measure(renderSecond(g), kRate);
        EXPECT_NEAR(m.pitchHz, c.pitch, c.pitch * 0.005);
        if (c.steady) {
            EXPECT_EQ(m.onsets, 1);
            EXPECT_GT(m.soundingFraction, 0.99);
        } else {
            EXPECT_NEAR(m.beepRateHz, c.beepRate, c.beepRate * 0.02);
            EXPECT_LT(m.soundingFraction, 0.6);
        }
    }
}

TEST(ToneGenerator, closerMeansFasterBeepsAndMoreVacuumMeansHigherPitch) {
    double lastRate = 1e9, lastPitch = 0;
    for (int d = 6; d <= 60; d += 3) {
        const auto p = zk::tone::toneFor(d, 5);
        EXPECT_LE(p.beepRateHz, lastRate) << d;
        EXPECT_GE(p.frequencyHz, lastPitch) << d;
        lastRate = p.beepRateHz;
        lastPitch = p.frequencyHz;
        EXPECT_FLOAT_EQ(zk::tone::toneFor(-d, 5).beepRateHz, p.beepRateHz);
    }
    EXPECT_EQ(zk::tone::toneFor(2'000'000'000LL, 5).sound, Sound::Beeps);
    EXPECT_FLOAT_EQ(zk::tone::toneFor(-2'000'000'000LL, 5).beepRateHz, 1.0f);
}

TEST(ToneGenerator, silenceAndBrokenParametersRenderZeros) {
    const zk::tone::ToneParameters broken[] = {
        {},
        {Sound::Steady, std::nanf(""), 0},
        {Sound::Steady, 30000, 0},  // above half the sample rate
        {Sound::Beeps, 880, std::numeric_limits<float>::infinity()},
        {Sound::Beeps, 880, 100.5f},  // more than 100 beeps a second
        {Sound::Beeps, 880, 1e5f},    // would not fit where the rate is kept
        {Sound::Beeps, 880, 0},
        {Sound::Steady, -5, 0},
    };
    for (const auto& p : broken) {
        ToneGenerator g;
        g.set(p);
        const auto x = renderSecond(g);
        EXPECT_TRUE(std::all_of(x.begin(), x.end(), [](std::int16_t s) { return s == 0; }))
            << int(p.sound) << " " << p.frequencyHz << " " << p.beepRateHz;
    }
    ToneGenerator g;
    g.set(zk::tone::toneFor(0, 5));
    std::vector<std::int16_t> out(64, 7);
    g.render(out, 0);
    EXPECT_TRUE(std::all_of(out.begin(), out.end(), [](std::int16_t s) { return s == 0; }));
}

// At every change of deviation the step from one sample to the next stays within what the
// higher of the two pitches and the fade ramp allow: the phase runs on, the level ramps.
TEST(ToneGenerator, aChangeOfDeviationMakesNoJump) {
    const int deviations[] = {-40, -30, -10, -4, 0, 4, 10, 30, 40};
    const int rampSamples = static_cast<int>(ToneGenerator::kRampS * kRate);
    ToneGenerator g;
    int previous = 0;
    g.set(zk::tone::toneFor(previous, 5));
    std::vector<std::int16_t> block(300);
    unsigned seed = 7;
    for (int round = 0; round < 4; ++round)
        for (int next : deviations) {
            seed = seed * 1103515245u + 12345u;  // changes at odd moments, inside and outside beeps
            const std::size_t before = 100 + (seed >> 16) % 2000;
            std::vector<std::int16_t> x(before);
            g.render(x, kRate);
            g.set(zk::tone::toneFor(next, 5));
            g.render(block, kRate);
            x.insert(x.end(), block.begin(), block.end());
            const double fastest =
                std::max(zk::tone::pitchOf(previous), zk::tone::pitchOf(next)) * 1.001;
            // The harmonics make the wave at most about 2.1 times as steep as a sine of its pitch.
            const double allowed =
                ToneGenerator::kPeak *
                    (2.1 * 2 * std::numbers::pi * fastest / kRate + 1.0 / rampSamples) +
                2;
            for (std::size_t i = before - 50; i + 1 < x.size(); ++i)
                ASSERT_LE(std::abs(x[i + 1] - x[i]), allowed)
                    << previous << " -> " << next << " at sample " << i;
            previous = next;
        }
}

TEST(ToneGenerator, soundStartsAndEndsWithARamp) {
    ToneGenerator g;
    g.set(zk::tone::toneFor(0, 5));
    std::vector<std::int16_t> x(kRate / 10);
    g.render(x, kRate);
    const int ramp = static_cast<int>(ToneGenerator::kRampS * kRate);
    for (int i = 0; i < ramp / 2; ++i)
        EXPECT_LE(std::abs(x[std::size_t(i)]), ToneGenerator::kPeak * (i + 1) / ramp + 1) << i;
    g.silence();
    g.render(x, kRate);
    EXPECT_GT(*std::max_element(x.begin(), x.begin() + ramp / 4), ToneGenerator::kPeak / 2);
    EXPECT_TRUE(std::all_of(x.begin() + ramp + 1, x.end(), [](std::int16_t s) { return s == 0; }));
}

std::vector<std::int16_t> slice(const std::vector<std::int16_t>& x, double fromS, double toS,
                                int rate = kRate) {
    return {x.begin() + std::lround(fromS * rate), x.begin() + std::lround(toS * rate)};
}

// The level of the frequency f in x (a single-frequency DFT over all of x).
double amplitudeAt(const std::vector<std::int16_t>& x, double f, int rate) {
    double re = 0, im = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double w = 2 * std::numbers::pi * f * static_cast<double>(i) / rate;
        re += x[i] * std::cos(w);
        im += x[i] * std::sin(w);
    }
    return 2 * std::hypot(re, im) / static_cast<double>(x.size());
}

// Over a running engine: the tone carries its 2nd and 3rd harmonics at about -6 and -10 dB and
// peaks near -1 dBFS, whatever its pitch.
TEST(ToneGenerator, aSteadyToneCarriesItsHarmonicsAndPeaksNearFullScale) {
    constexpr int rate = 48000;
    for (const int deviation : {-30, -7, 0, 12, 30}) {
        SCOPED_TRACE(deviation);
        ToneGenerator g;
        g.set(zk::tone::toneFor(deviation, 30));  // steady
        const auto x = slice(renderSecond(g, rate), 0.1, 1.0, rate);
        const int peak =
            std::abs(*std::max_element(x.begin(), x.end(), [](std::int16_t a, std::int16_t b) {
                return std::abs(a) < std::abs(b);
            }));
        EXPECT_NEAR(20 * std::log10(peak / 32768.0), -1.0, 0.15);
        const double f = zk::tone::pitchOf(deviation);
        const double fundamental = amplitudeAt(x, f, rate);
        EXPECT_NEAR(20 * std::log10(amplitudeAt(x, 2 * f, rate) / fundamental), -6, 0.5);
        EXPECT_NEAR(20 * std::log10(amplitudeAt(x, 3 * f, rate) / fundamental), -10, 0.5);
        EXPECT_LT(amplitudeAt(x, 4 * f, rate) / fundamental, 0.01);
    }
}

// Should the window stall, the sound side stops by itself a second after the last news, and a
// new hand-over brings the sound back.
TEST(ToneGenerator, fallsSilentBySelfASecondAfterTheLastNews) {
    struct Case {
        int deviation;
        double soundUntilAtLeastS;  // the last beep before the second is up
    };
    for (const Case c : {Case{0, 0.99}, Case{10, 0.85}, Case{-40, 0.85}}) {
        SCOPED_TRACE(c.deviation);
        ToneGenerator g;
        g.set(zk::tone::toneFor(c.deviation, 5));
        std::vector<std::int16_t> x(std::size_t(kRate * 1.5));
        for (std::size_t at = 0; at < x.size(); at += 512)  // as an output pulls
            g.render(std::span(x).subspan(at, std::min<std::size_t>(512, x.size() - at)), kRate);
        std::size_t last = 0;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (x[i] != 0) last = i;
        EXPECT_GE(double(last) / kRate, c.soundUntilAtLeastS);
        EXPECT_LE(double(last) / kRate,
                  ToneGenerator::kQuietAfterS + ToneGenerator::kRampS + 0.001);
        g.set(zk::tone::toneFor(c.deviation, 5));  // the same news again is news
        EXPECT_GT(measure(renderSecond(g), kRate).onsets, 0);
    }
}

// Moving on to another channel: the tone fades, two short rising notes above the tone's range,
// a pause, then the tone as set.
TEST(ToneGenerator, theCueIsTwoShortRisingNotesThenTheTone) {
    ToneGenerator g;
    g.set(zk::tone::toneFor(0, 5));
    std::vector<std::int16_t> before(kRate / 5);
    g.render(before, kRate);
    g.set(zk::tone::toneFor(3, 5));
    g.cue();
    const auto x = renderSecond(g);
    const double gap = ToneGenerator::kCueGapS, note = ToneGenerator::kCueNoteS;
    const double edge = ToneGenerator::kRampS + 0.002;
    const auto quiet = [&](double from, double to) {
        const auto part = slice(x, from + edge, to - edge);
        return std::all_of(part.begin(), part.end(), [](std::int16_t s) { return s == 0; });
    };
    EXPECT_TRUE(quiet(0, gap));
    const Measured low = measure(slice(x, gap + edge, gap + note - edge), kRate);
    EXPECT_NEAR(low.pitchHz, ToneGenerator::kCueLowHz, 10);
    EXPECT_GT(low.soundingFraction, 0.99);
    EXPECT_TRUE(quiet(gap + note, 2 * gap + note));
    const Measured high = measure(slice(x, 2 * gap + note + edge, 2 * (gap + note) - edge), kRate);
    EXPECT_NEAR(high.pitchHz, ToneGenerator::kCueHighHz, 10);
    EXPECT_GT(high.soundingFraction, 0.99);
    EXPECT_TRUE(quiet(2 * (gap + note), 3 * gap + 2 * note));
    const Measured tone = measure(slice(x, 3 * gap + 2 * note + edge, 1.0), kRate);
    EXPECT_NEAR(tone.pitchHz, zk::tone::pitchOf(3), 2);
    EXPECT_EQ(tone.onsets, 1);
}

// What the output waits for before it ends the stream: the end of the sound rendered, its
// ramp and any cue included; beeps and their pauses are not an end.
TEST(ToneGenerator, tellsWhenTheEndOfTheSoundHasBeenRendered) {
    ToneGenerator g;
    EXPECT_TRUE(g.quiet());
    std::vector<std::int16_t> x(std::size_t(kRate * 0.15));
    g.set(zk::tone::toneFor(10, 5));  // a beep, then a pause from 0.1 s on
    g.render(x, kRate);
    EXPECT_FALSE(g.quiet());
    g.set(zk::tone::toneFor(0, 5));
    g.render(x, kRate);
    g.silence();
    EXPECT_FALSE(g.quiet());
    std::vector<std::int16_t> piece(std::size_t(ToneGenerator::kRampS * kRate / 2));
    g.render(piece, kRate);
    EXPECT_FALSE(g.quiet()) << "in the middle of the ramp";
    g.render(piece, kRate);
    g.render(piece, kRate);
    EXPECT_TRUE(g.quiet());
    g.cue();
    g.render(piece, kRate);
    EXPECT_FALSE(g.quiet()) << "the cue still to play";
    g.render(x, kRate);
    g.render(x, kRate);
    EXPECT_TRUE(g.quiet());
}

TEST(ToneGenerator, followsTheOutputsRate) {
    for (int rate : {8000, 22050, 48000, 96000}) {
        ToneGenerator g;
        g.set(zk::tone::toneFor(-10, 5));
        const Measured m = measure(renderSecond(g, rate), rate);
        EXPECT_NEAR(m.pitchHz, octaveUp(-10), 4) << rate;
        EXPECT_NEAR(m.beepRateHz, 5, 0.1) << rate;
    }
}

}  // namespace
