#pragma once
// AviEncoder: writes an AVI with MJPEG video at exactly 20 frames per second and 16-bit PCM sound.
// Camera frames come with their own time stamps and rates; each output slot n (n x 50 ms after
// the start) shows the newest camera frame taken at or before it, so the video keeps real time
// whatever the camera delivers. Single-threaded; AviRecorder runs it off the window thread.
#include <QImage>
#include <QString>
#include <cstdint>
#include <memory>

namespace zk::media {

struct AviFormat {
    int width = 640;
    int height = 480;
    int sampleRate = 44100;  // 0: no sound stream
    int channels = 1;
};

inline constexpr int kVideoFramesPerSecond = 20;

class AviEncoder {
  public:
    AviEncoder();
    ~AviEncoder();
    AviEncoder(const AviEncoder&) = delete;
    AviEncoder& operator=(const AviEncoder&) = delete;

    // Creates (or replaces) the file and writes its header.
    bool open(const QString& path, const AviFormat& format);
    // A camera frame taken timestampUs after the start of the recording; any size (scaled).
    bool addFrame(const QImage& image, int64_t timestampUs);
    // Interleaved 16-bit samples, channels as opened, following on the sound written so far.
    bool addSound(const int16_t* samples, int frames);
    // Fills the video up to endUs (the moment recording stopped) and closes the file so that it
    // can be read. Also after a failure, so that what was written stays readable.
    bool finish(int64_t endUs);

    QString error() const { return error_; }
    int64_t framesWritten() const;

  private:
    struct Codec;
    bool fail(const QString& what, int code);
    bool writeSlots(int64_t beforeUs);
    bool prepareScaler(int width, int height);

    std::unique_ptr<Codec> c_;
    QImage pending_;  // newest camera frame, not yet written for all its slots
    QString error_;
};

}  // namespace zk::media
