/*
 * Converts the generator's mono 16-bit samples into the interleaved frames an audio output reads.
 * A read notes the time of the pull, renders one sample per whole frame into a reused buffer and
 * copies it, converted, to each channel. Formats that canFill rejects yield no bytes, so the
 * conversion meets only the three sample types it handles.
 */
#include "tone/audio/tone_device.h"

#include <cstring>
#include <span>

namespace zk::tone {

namespace {
constexpr qint64 kEndless = qint64{1} << 30;  // the tone never ends
}

ToneDevice::ToneDevice(ToneGenerator& generator, const QAudioFormat& format, QObject* parent)
    : QIODevice(parent), generator_(generator), format_(format) {}

bool ToneDevice::canFill(const QAudioFormat& format) {
    const auto f = format.sampleFormat();
    return format.isValid() && format.sampleRate() > 0 && format.channelCount() > 0 &&
           (f == QAudioFormat::Int16 || f == QAudioFormat::Int32 || f == QAudioFormat::Float);
}

qint64 ToneDevice::bytesAvailable() const {
    return kEndless + QIODevice::bytesAvailable();
}

qint64 ToneDevice::readData(char* data, qint64 maxSize) {
    if (!canFill(format_) || maxSize <= 0) return 0;
    const int frameBytes = format_.bytesPerFrame();
    // Only whole frames are filled: with 4-byte frames, a request for 10 bytes renders 2 frames
    // and returns 8.
    const qint64 frames = maxSize / frameBytes;
    if (frames <= 0) return 0;
    pulled_.start();
    mono_.resize(static_cast<std::size_t>(frames));
    generator_.render(mono_, format_.sampleRate());
    const int channels = format_.channelCount();
    char* out = data;
    for (const std::int16_t s : mono_) {
        for (int c = 0; c < channels; ++c) {
            switch (format_.sampleFormat()) {
                case QAudioFormat::Int16:
                    std::memcpy(out, &s, sizeof s);
                    out += sizeof s;
                    break;
                case QAudioFormat::Int32: {
                    // Full scale maps to full scale: -32768 * 65536 is exactly the lowest 32-bit
                    // value, so nothing overflows.
                    const std::int32_t v = std::int32_t{s} * 65536;
                    std::memcpy(out, &v, sizeof v);
                    out += sizeof v;
                    break;
                }
                default: {
                    // Only float gets here, because canFill has ruled out the rest; -32768 becomes
                    // -1.0.
                    const float v = static_cast<float>(s) / 32768.0f;
                    std::memcpy(out, &v, sizeof v);
                    out += sizeof v;
                    break;
                }
            }
        }
    }
    return frames * frameBytes;
}

}  // namespace zk::tone
