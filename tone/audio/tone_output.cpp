#include "tone/audio/tone_output.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QThread>
#include <QTimer>
#include <algorithm>

#include "tone/audio/tone_device.h"

namespace zk::tone {

// Owns the sink and its device on the sound thread.
class SinkWorker : public QObject {
  public:
    SinkWorker(ToneGenerator& generator, int bufferMs)
        : generator_(generator),
          bufferMs_(bufferMs),
          aliveMs_(5 * bufferMs),
          maxFadeSteps_(ToneOutput::kFadeMs / (2 * bufferMs) + 1),
          fade_(this) {
        fade_.setSingleShot(true);
        fade_.setInterval(2 * bufferMs);
        QObject::connect(&fade_, &QTimer::timeout, this, [this] { fadeStep(); });
    }
    ~SinkWorker() override { halt(); }

    void start(const QAudioDevice& output) {
        fade_.stop();
        // A stream is kept only while it plays on the current default device: one whose device
        // vanished (a headset unplugged) stays dead however often it is started, also when a
        // device of the same name comes back.
        if (sink_ && sink_->state() == QAudio::ActiveState && sink_->error() == QAudio::NoError &&
            device_id_ == output.id() && device_->sinceLastPull() >= 0 &&
            device_->sinceLastPull() < aliveMs_)
            return;
        halt();
        if (output.isNull()) return;
        QAudioFormat format;
        format.setSampleRate(output.preferredFormat().sampleRate());
        format.setChannelCount(1);
        format.setSampleFormat(QAudioFormat::Int16);
        if (!output.isFormatSupported(format)) format = output.preferredFormat();
        if (!ToneDevice::canFill(format)) return;
        device_ = std::make_unique<ToneDevice>(generator_, format);
        device_->open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        sink_ = std::make_unique<QAudioSink>(output, format);
        sink_->setBufferSize(format.bytesForDuration(qint64{bufferMs_} * 1000));
        device_id_ = output.id();
        sink_->start(device_.get());
    }
    void fadeOut() {
        if (!sink_ || fade_.isActive()) return;
        fadeSteps_ = 0;
        quietSeen_ = false;
        fade_.start();
    }
    // The stream ends once the generator's ramp has been pulled and has then played out of the
    // buffer; on a busy machine the pull may come late (at most maxFadeSteps_ steps).
    void fadeStep() {
        const bool quiet = generator_.quiet();
        if ((quiet && quietSeen_) || ++fadeSteps_ >= maxFadeSteps_) {
            halt();
            return;
        }
        quietSeen_ = quiet;
        fade_.start();
    }
    void halt() {
        fade_.stop();
        if (sink_) sink_->stop();
        sink_.reset();
        device_.reset();
        device_id_.clear();
    }

  private:
    ToneGenerator& generator_;
    const int bufferMs_;
    const int aliveMs_;  // a live stream pulls about every buffer; one that has not is dead
    const int maxFadeSteps_;
    QTimer fade_;
    int fadeSteps_ = 0;
    bool quietSeen_ = false;
    std::unique_ptr<ToneDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
    QByteArray device_id_;  // of the device the sink plays on
};

ToneOutput::ToneOutput(ToneGenerator& generator, int bufferMs)
    : generator_(generator), bufferMs_(std::max(bufferMs, 1)) {
    thread_.setObjectName("ToneOutput");
    worker_ = new SinkWorker(generator_, bufferMs_);
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

ToneOutput::~ToneOutput() {
    generator_.silence();
    // What the output still holds fades out before the stream ends, instead of being cut off:
    // the sound thread pulls the generator's ramp (at most kFadeMs), which then plays out.
    if (started_ && !(stopped_.isValid() && stopped_.elapsed() > kFadeMs)) {
        QElapsedTimer waited;
        waited.start();
        while (!generator_.quiet() && waited.elapsed() < kFadeMs) QThread::msleep(5);
        QThread::msleep(static_cast<unsigned long>(2 * bufferMs_));
    }
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->halt(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void ToneOutput::start() {
    started_ = true;
    stopped_.invalidate();
    // The device is looked up here: the system's device list belongs to the window's thread.
    QMetaObject::invokeMethod(
        worker_, [w = worker_, output = QMediaDevices::defaultAudioOutput()] { w->start(output); },
        Qt::QueuedConnection);
}

void ToneOutput::stop() {
    generator_.silence();
    if (!stopped_.isValid()) stopped_.start();
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->fadeOut(); }, Qt::QueuedConnection);
}

bool ToneOutput::defaultOutputPresent() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

}  // namespace zk::tone
