#pragma once
// The system's default sound output playing the tone: a QAudioSink in pull mode over a
// ToneDevice, on a thread of its own so a busy window never starves the sound. The volume is the
// system's; nothing here changes it. Made on the window's thread, which calls start() and stop().
#include <QAudioDevice>
#include <QElapsedTimer>
#include <QThread>
#include <memory>

#include "tone/audio/tone_sink.h"
#include "tone/tone_generator.h"

namespace zk::tone {

class SinkWorker;

class ToneOutput : public ToneSink {
  public:
    // About this much sound waits in the output's buffer: a new tone is heard this much later.
    // Less does not hold: PulseAudio waits for more than Qt hands over and never starts the
    // stream, PipeWire runs dry between two pulls.
    static constexpr int kBufferMs = 100;
    // At the end the window waits at most this long for the sound thread to pull the
    // generator's fade (on a busy machine it may come late), then twice the buffer's length for
    // it to play out, so that the fade, not the end of the stream, ends the sound.
    static constexpr int kFadeMs = 1000;

    explicit ToneOutput(ToneGenerator& generator);
    ~ToneOutput() override;  // fades out (at most kFadeMs + 2 kBufferMs) and ends the thread
    ToneOutput(const ToneOutput&) = delete;
    ToneOutput& operator=(const ToneOutput&) = delete;

    void start() override;
    void stop() override;

    // True when the system has a default sound output.
    static bool defaultOutputPresent();

  private:
    ToneGenerator& generator_;
    QThread thread_;
    SinkWorker* worker_ = nullptr;  // lives on thread_, deleted there
    bool started_ = false;
    QElapsedTimer stopped_;  // since stop(); invalid while playing
};

}  // namespace zk::tone
