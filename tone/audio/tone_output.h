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
    // The latency asked of the sound server: a new tone is heard at most about this much later.
    // PulseAudio splits it between its sink and the stream's buffer and starts the stream only
    // once that buffer is full but for one request (a quarter of the latency here), while Qt
    // hands over 20 ms at a time and only while 20 ms of the buffer are free: below about 54 ms
    // the stream never starts. With 60 ms PipeWire runs dry now and then; 70 ms hold on both.
    static constexpr int kBufferMs = 70;
    // At the end the window waits at most this long for the sound thread to pull the
    // generator's fade (on a busy machine it may come late), then twice the buffer's length for
    // it to play out, so that the fade, not the end of the stream, ends the sound.
    static constexpr int kFadeMs = 1000;

    // bufferMs: the buffer asked of the output (benchmarks compare others).
    explicit ToneOutput(ToneGenerator& generator, int bufferMs = kBufferMs);
    ~ToneOutput() override;  // fades out (at most kFadeMs + 2 buffers) and ends the thread
    ToneOutput(const ToneOutput&) = delete;
    ToneOutput& operator=(const ToneOutput&) = delete;

    void start() override;
    void stop() override;

    // True when the system has a default sound output.
    static bool defaultOutputPresent();

  private:
    ToneGenerator& generator_;
    int bufferMs_;
    QThread thread_;
    SinkWorker* worker_ = nullptr;  // lives on thread_, deleted there
    bool started_ = false;
    QElapsedTimer stopped_;  // since stop(); invalid while playing
};

}  // namespace zk::tone
