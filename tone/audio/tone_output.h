#pragma once
// The system's default sound output playing the tone: a QAudioSink in pull mode over a
// ToneDevice, on a thread of its own so a busy window never starves the sound. The volume is the
// system's; nothing here changes it. Made on the window's thread, which calls start() and stop().
#include <QAudioDevice>
#include <QThread>
#include <memory>

#include "tone/audio/tone_sink.h"
#include "tone/tone_generator.h"

namespace zk::tone {

class SinkWorker;

class ToneOutput : public ToneSink {
  public:
    // About this much sound waits in the output's buffer: a new tone is heard this much later.
    static constexpr int kBufferMs = 40;

    explicit ToneOutput(ToneGenerator& generator);
    ~ToneOutput() override;  // stops at once and ends the thread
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
};

}  // namespace zk::tone
