/*
 * Runs an AviEncoder by posting each call to a worker object in its own thread. Calls run there in
 * the order posted, so open comes before the frames and sound, and finish after them. recording_
 * and channels_ belong to the calling thread; the lambdas carry their own copies.
 */
#include "media/avi_recorder.h"

#include <algorithm>

namespace zk::media {

namespace {

// The encoder's home in the recording thread; its signals reach the recorder queued.
class Worker : public QObject {
  public:
    AviEncoder encoder;
};

}  // namespace

AviRecorder::AviRecorder(QObject* parent) : QObject(parent) {
    auto* worker = new Worker;
    encoder_ = &worker->encoder;
    worker_ = worker;
    worker->moveToThread(&thread_);
    // Deletes the worker in its own thread as that ends, so the encoder is also destroyed there.
    connect(&thread_, &QThread::finished, worker, &QObject::deleteLater);
    thread_.setObjectName(QStringLiteral("AVI"));
    thread_.start();
}

AviRecorder::~AviRecorder() {
    if (recording_) {
        AviEncoder* e = encoder_;
        QMetaObject::invokeMethod(worker_, [e] { e->finish(e->framesWritten() * 50000); });
    }
    thread_.quit();
    // The lambdas use this object, so it must not go before the thread has ended.
    thread_.wait();
}

void AviRecorder::start(const QString& path, const AviFormat& format) {
    recording_ = true;
    // A format without sound has 0 channels; addSound divides by this.
    channels_ = std::max(1, format.channels);
    AviEncoder* e = encoder_;
    QMetaObject::invokeMethod(worker_, [this, e, path, format] {
        if (!e->open(path, format)) emit failed(e->error());
    });
}

void AviRecorder::addFrame(const QImage& image, qint64 timestampUs) {
    if (!recording_) return;
    AviEncoder* e = encoder_;
    QMetaObject::invokeMethod(worker_, [this, e, image, timestampUs] {
        // Only the call that causes the first error reports it; frames refused afterwards stay
        // silent.
        const bool wasFine = e->error().isEmpty();
        if (!e->addFrame(image, timestampUs) && wasFine && !e->error().isEmpty())
            emit failed(e->error());
    });
}

void AviRecorder::addSound(const QByteArray& interleavedS16) {
    if (!recording_) return;
    AviEncoder* e = encoder_;
    const int channels = channels_;
    QMetaObject::invokeMethod(worker_, [this, e, interleavedS16, channels] {
        const bool wasFine = e->error().isEmpty();
        if (!e->addSound(reinterpret_cast<const int16_t*>(interleavedS16.constData()),
                         int(interleavedS16.size() / 2 / channels)) &&
            wasFine && !e->error().isEmpty())
            emit failed(e->error());
    });
}

void AviRecorder::stop(qint64 endUs) {
    if (!recording_) return;
    recording_ = false;
    AviEncoder* e = encoder_;
    QMetaObject::invokeMethod(worker_, [this, e, endUs] {
        e->finish(endUs);
        emit finished(e->error());
    });
}

}  // namespace zk::media
