#pragma once
// The camera through Qt Multimedia: the first video input, its frames taken from a QVideoSink
// (so stills and screenshots see them), and the default audio input as 16-bit sound.
#include <QAudioSource>
#include <QCamera>
#include <QMediaCaptureSession>
#include <QVideoSink>
#include <memory>

#include "media/camera.h"

namespace zk::media {

class QtCamera : public Camera {
    Q_OBJECT
  public:
    explicit QtCamera(QObject* parent = nullptr);
    ~QtCamera() override;

    bool connectFirst() override;
    void startPreview() override;
    void stopPreview() override;
    bool previewRunning() const override;
    QSize frameSize() const override;
    QStringList sources() const override;
    int currentSource() const override { return source_; }
    void chooseSource(int index) override;
    QStringList formats() const override;
    int currentFormat() const override;
    void chooseFormat(int index) override;
    SoundFormat startSound() override;
    void stopSound() override;

  private:
    bool open(int index);

    int source_ = 0;
    std::unique_ptr<QCamera> camera_;
    QMediaCaptureSession session_;
    QVideoSink sink_;
    QSize last_size_;
    std::unique_ptr<QAudioSource> audio_;
    QIODevice* audio_io_ = nullptr;
    QByteArray audio_rest_;
};

}  // namespace zk::media
