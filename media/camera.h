#pragma once
// What the picture and video window needs of a camera: connect to the first capture device, run
// a live preview (frames arrive as images), report the frame size, choose among the devices and
// among the device's formats, and give the default microphone's sound while a video is taken.
// QtCamera is the real one; tests use a fake.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <chrono>

namespace zk::media {

// Time stamps of frames and of the recording: microseconds of the steady clock.
inline qint64 steadyMicroseconds() {
    return std::chrono::duration_cast<std::chrono::microseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

struct SoundFormat {
    int sampleRate = 0;  // 0: no microphone
    int channels = 0;
};

class Camera : public QObject {
    Q_OBJECT
  public:
    using QObject::QObject;

    // Connects to the first capture device; false when there is none or it cannot be opened.
    virtual bool connectFirst() = 0;
    virtual void startPreview() = 0;
    virtual void stopPreview() = 0;
    virtual bool previewRunning() const = 0;
    virtual QSize frameSize() const = 0;

    // The devices to choose from (empty when not connected) and the one in use.
    virtual QStringList sources() const = 0;
    virtual int currentSource() const = 0;
    virtual void chooseSource(int index) = 0;
    // The formats of the device in use (empty when not connected) and the one in use.
    virtual QStringList formats() const = 0;
    virtual int currentFormat() const = 0;
    virtual void chooseFormat(int index) = 0;

    // Sound as interleaved 16-bit samples arrives through soundArrived until stopSound.
    virtual SoundFormat startSound() = 0;
    virtual void stopSound() = 0;

  signals:
    void frameArrived(const QImage& image, qint64 timestampUs);
    void soundArrived(const QByteArray& samples);
};

}  // namespace zk::media
