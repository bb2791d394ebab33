#pragma once
// The QIODevice an audio output pulls the tone from: every read renders fresh samples from the
// generator in the output's format (16-bit, 32-bit or float; the mono tone on every channel).
#include <QAudioFormat>
#include <QElapsedTimer>
#include <QIODevice>
#include <cstdint>
#include <vector>

#include "tone/tone_generator.h"

namespace zk::tone {

class ToneDevice : public QIODevice {
    Q_OBJECT
  public:
    ToneDevice(ToneGenerator& generator, const QAudioFormat& format, QObject* parent = nullptr);

    bool isSequential() const override { return true; }
    qint64 bytesAvailable() const override;
    // True for a format the device can fill.
    static bool canFill(const QAudioFormat& format);
    // Milliseconds since the output last pulled samples; -1 before the first pull.
    qint64 sinceLastPull() const { return pulled_.isValid() ? pulled_.elapsed() : -1; }

  protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char*, qint64) override { return -1; }

  private:
    ToneGenerator& generator_;
    QAudioFormat format_;
    std::vector<std::int16_t> mono_;
    QElapsedTimer pulled_;
};

}  // namespace zk::tone
