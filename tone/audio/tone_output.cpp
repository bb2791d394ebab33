#include "tone/audio/tone_output.h"

#include <QAudioSink>
#include <QMediaDevices>
#include <QTimer>

#include "tone/audio/tone_device.h"

namespace zk::tone {

// Owns the sink and its device on the sound thread.
class SinkWorker : public QObject {
  public:
    explicit SinkWorker(ToneGenerator& generator) : generator_(generator), fade_(this) {
        fade_.setSingleShot(true);
        // Long enough for the generator's ramp to reach silence in what the sink holds.
        fade_.setInterval(ToneOutput::kBufferMs + 2 * int(ToneGenerator::kRampS * 1000) + 10);
        QObject::connect(&fade_, &QTimer::timeout, this, [this] { halt(); });
    }
    ~SinkWorker() override { halt(); }

    void start(const QAudioDevice& output) {
        fade_.stop();
        if (sink_ && sink_->state() != QAudio::StoppedState) return;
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
        sink_->setBufferSize(format.bytesForDuration(qint64{ToneOutput::kBufferMs} * 1000));
        sink_->start(device_.get());
    }
    void fadeOut() {
        if (sink_ && !fade_.isActive()) fade_.start();
    }
    void halt() {
        fade_.stop();
        if (sink_) sink_->stop();
        sink_.reset();
        device_.reset();
    }

  private:
    ToneGenerator& generator_;
    QTimer fade_;
    std::unique_ptr<ToneDevice> device_;
    std::unique_ptr<QAudioSink> sink_;
};

ToneOutput::ToneOutput(ToneGenerator& generator) : generator_(generator) {
    thread_.setObjectName("ToneOutput");
    worker_ = new SinkWorker(generator_);
    worker_->moveToThread(&thread_);
    QObject::connect(&thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_.start();
}

ToneOutput::~ToneOutput() {
    generator_.silence();
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->halt(); }, Qt::BlockingQueuedConnection);
    thread_.quit();
    thread_.wait();
}

void ToneOutput::start() {
    // The device is looked up here: the system's device list belongs to the window's thread.
    QMetaObject::invokeMethod(
        worker_, [w = worker_, output = QMediaDevices::defaultAudioOutput()] { w->start(output); },
        Qt::QueuedConnection);
}

void ToneOutput::stop() {
    generator_.silence();
    QMetaObject::invokeMethod(
        worker_, [w = worker_] { w->fadeOut(); }, Qt::QueuedConnection);
}

bool ToneOutput::defaultOutputPresent() {
    return !QMediaDevices::defaultAudioOutput().isNull();
}

}  // namespace zk::tone
