/*
 * Delivers camera frames and microphone sound as the signals frameArrived and soundArrived.
 * Opening a device puts a new QCamera into the one capture session, whose sink stays the same, so
 * the frame handler connected in the constructor serves whichever camera is open. Sound runs
 * through its own audio source and needs no open camera.
 */
#include "media/qt_camera.h"

#include <QCameraDevice>
#include <QMediaDevices>
#include <QVideoFrame>

namespace zk::media {

namespace {

QString describe(const QCameraFormat& f) {
    // Three significant digits for the rate, so 29.97 reads as "30".
    return QStringLiteral("%1 x %2, %3 fps, %4")
        .arg(f.resolution().width())
        .arg(f.resolution().height())
        .arg(f.maxFrameRate(), 0, 'g', 3)
        .arg(QVideoFrameFormat::pixelFormatToString(f.pixelFormat()));
}

}  // namespace

QtCamera::QtCamera(QObject* parent) : Camera(parent) {
    session_.setVideoSink(&sink_);
    connect(&sink_, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame& frame) {
        const QImage image = frame.toImage();
        // A frame that cannot become an image is dropped here, before it could spoil last_size_.
        if (image.isNull()) return;
        last_size_ = image.size();
        emit frameArrived(image, steadyMicroseconds());
    });
}

// Sound and preview end while the members their handlers use still exist.
QtCamera::~QtCamera() {
    stopSound();
    stopPreview();
}

bool QtCamera::open(int index) {
    const QList<QCameraDevice> devices = QMediaDevices::videoInputs();
    if (index < 0 || index >= devices.size()) return false;
    // The session lets go of the old camera before the assignment below destroys it. A bad index
    // has returned by now and leaves the old camera in place.
    session_.setCamera(nullptr);
    camera_ = std::make_unique<QCamera>(devices[index]);
    session_.setCamera(camera_.get());
    source_ = index;
    return camera_->error() == QCamera::NoError;
}

bool QtCamera::connectFirst() {
    return open(0);
}

void QtCamera::startPreview() {
    if (camera_) camera_->start();
}

void QtCamera::stopPreview() {
    if (camera_) camera_->stop();
}

bool QtCamera::previewRunning() const {
    return camera_ && camera_->isActive();
}

QSize QtCamera::frameSize() const {
    // The size of the last frame or chosen format wins, then the camera's own format, then a fixed
    // size, so callers get a usable size even with no camera.
    if (last_size_.isValid()) return last_size_;
    if (camera_ && !camera_->cameraFormat().isNull()) return camera_->cameraFormat().resolution();
    return {320, 240};
}

QStringList QtCamera::sources() const {
    QStringList names;
    if (!camera_) return names;
    for (const QCameraDevice& d : QMediaDevices::videoInputs()) names << d.description();
    return names;
}

void QtCamera::chooseSource(int index) {
    // Read before open(), which replaces the camera with one that is not started.
    const bool running = previewRunning();
    last_size_ = {};
    if (open(index) && running) camera_->start();
}

QStringList QtCamera::formats() const {
    QStringList out;
    if (!camera_) return out;
    for (const QCameraFormat& f : camera_->cameraDevice().videoFormats()) out << describe(f);
    return out;
}

int QtCamera::currentFormat() const {
    if (!camera_) return -1;
    // indexOf gives -1 when the current format is not in the list, the same answer as for no
    // camera.
    return camera_->cameraDevice().videoFormats().indexOf(camera_->cameraFormat());
}

void QtCamera::chooseFormat(int index) {
    if (!camera_) return;
    const QList<QCameraFormat> all = camera_->cameraDevice().videoFormats();
    if (index < 0 || index >= all.size()) return;
    camera_->setCameraFormat(all[index]);
    // Stands in as the frame size until the next frame brings its own.
    last_size_ = all[index].resolution();
}

SoundFormat QtCamera::startSound() {
    stopSound();
    const QAudioDevice input = QMediaDevices::defaultAudioInput();
    if (input.isNull()) return {};
    QAudioFormat format = input.preferredFormat();
    format.setSampleFormat(QAudioFormat::Int16);
    // The device's preferred rate and channels are kept if it can deliver them in 16 bits;
    // otherwise 44100 Hz mono is the last try before giving up with an empty SoundFormat.
    if (!input.isFormatSupported(format)) {
        format.setSampleRate(44100);
        format.setChannelCount(1);
        if (!input.isFormatSupported(format)) return {};
    }
    audio_ = std::make_unique<QAudioSource>(input, format);
    audio_io_ = audio_->start();
    if (!audio_io_) {
        audio_.reset();
        return {};
    }
    const int frameBytes = 2 * format.channelCount();
    // Bytes left from an earlier run would shift every sample of this one.
    audio_rest_.clear();
    connect(audio_io_, &QIODevice::readyRead, this, [this, frameBytes] {
        // Whole sample frames only; a partial one waits for the next read.
        audio_rest_ += audio_io_->readAll();
        // With two channels a frame is 4 bytes: of 10 waiting bytes 8 go out and 2 stay.
        const qsizetype whole = audio_rest_.size() - audio_rest_.size() % frameBytes;
        if (whole == 0) return;
        emit soundArrived(audio_rest_.left(whole));
        audio_rest_.remove(0, whole);
    });
    return {format.sampleRate(), format.channelCount()};
}

void QtCamera::stopSound() {
    if (!audio_) return;
    audio_->stop();
    // The device belongs to the audio source, so the pointer is dropped before the source is
    // destroyed.
    audio_io_ = nullptr;
    audio_.reset();
}

}  // namespace zk::media
