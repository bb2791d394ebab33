#pragma once
// AviRecorder: an AviEncoder on a thread of its own. The window thread hands over camera frames
// and sound and never waits for the encoder, so the preview keeps running while a video is
// written. Calls reach the encoder as queued calls; its answers come back as queued signals.
#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QThread>

#include "media/avi_encoder.h"

namespace zk::media {

class AviRecorder : public QObject {
    Q_OBJECT
  public:
    explicit AviRecorder(QObject* parent = nullptr);
    ~AviRecorder() override;  // finishes a running recording and waits for the file

    void start(const QString& path, const AviFormat& format);
    void addFrame(const QImage& image, qint64 timestampUs);
    void addSound(const QByteArray& interleavedS16);
    // Ends the recording at endUs; finished() follows when the file is complete.
    void stop(qint64 endUs);
    bool recording() const { return recording_; }

  signals:
    // The file cannot be written (disk full, no codec); the recording should stop.
    void failed(const QString& error);
    // The file is closed; error is empty when all went well.
    void finished(const QString& error);

  private:
    QThread thread_;
    QObject* worker_ = nullptr;      // lives in thread_
    AviEncoder* encoder_ = nullptr;  // used only in thread_
    bool recording_ = false;
    int channels_ = 1;
};

}  // namespace zk::media
