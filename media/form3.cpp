/*
 * Runs the camera window, turning buttons, Escape and closing into calls to the camera and the
 * recorder. Showing the window starts a timer, which connects the camera and starts the preview;
 * each frame then sizes and fills the capture area and, during a recording, goes on to the
 * recorder with a time relative to its start. Sound passes from camera to recorder directly. While
 * recording, the buttons are off and closing is refused until stopRecording has run.
 */
#include "media/form3.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

#include "media/media_files.h"

namespace zk::media {

namespace {

constexpr int kExtraWidth = 145;
constexpr int kExtraHeight = 50;

// The window's message texts: hidden labels the language files translate, read when a message
// is shown. German defaults.
const MediaErrorTexts kGermanMediaErrors;
// Copies texts from kGermanMediaErrors, which must stay defined above: globals of one file are
// initialised in order.
const struct {
    const char* name;
    QString text;
} kMessageTexts[] = {
    {"msgNoCaptureDevice", QStringLiteral("Kein Aufnahmegerät gefunden!")},
    {"msgVideoNotWritten", QStringLiteral("Das Video kann nicht geschrieben werden:\n%1")},
    {"msgFolderNotMade", kGermanMediaErrors.folderNotMade},
    {"msgFileNotSaved", kGermanMediaErrors.fileNotSaved},
    {"msgEmptyImage", kGermanMediaErrors.emptyImage},
};

// The object name is the key by which message() finds a text again, so the labels must be direct
// children of the window.
void addMessageTexts(QWidget* window) {
    for (const auto& m : kMessageTexts) {
        auto* label = new QLabel(window);
        label->setObjectName(m.name);
        label->setTextFormat(Qt::PlainText);
        label->setText(m.text);
        label->setVisible(false);
        label->setAttribute(Qt::WA_DontShowOnScreen);
    }
}

// The boxes block their caller but run an event loop, so frames and timers go on while one is
// open.
Form3Prompts messageBoxes(QWidget* owner) {
    return {
        .inform = [owner](const QString& title,
                          const QString& text) { QMessageBox::information(owner, title, text); },
        .error =
            [owner](const QString& text) {
                // A path is no markup.
                QMessageBox box(QMessageBox::Critical, "ZELKOR-II", text, QMessageBox::Ok, owner);
                box.setTextFormat(Qt::PlainText);
                box.exec();
            },
        .choose =
            [owner](const QString& title, const QStringList& items, int current) {
                bool ok = false;
                // A current index of -1 preselects the first entry; the list cannot be edited, so
                // the answer is one of the items.
                const QString chosen = QInputDialog::getItem(owner, title, title, items,
                                                             std::max(0, current), false, &ok);
                return ok ? int(items.indexOf(chosen)) : -1;
            },
    };
}

}  // namespace

CaptureArea::CaptureArea(QWidget* parent) : QWidget(parent) {
    setObjectName("CaptureArea");
    setAccessibleName(QStringLiteral("Kamerabild"));
    setFixedSize(320, 240);
}

void CaptureArea::setImage(const QImage& image) {
    image_ = image;
    // Only schedules painting, so when frames come faster than paints, just the newest is drawn.
    update();
}

void CaptureArea::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Qt::black);
    // Stretches the image to the widget; fitTo keeps both the same size, so normally nothing is
    // scaled.
    if (!image_.isNull()) p.drawImage(rect(), image_);
}

TForm3::TForm3(Camera& camera, std::function<QString()> currentVehicleFolder, QWidget* parent)
    : QDialog(parent,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),  // no title buttons
      camera_(camera),
      vehicle_folder_(std::move(currentVehicleFolder)),
      prompts_(messageBoxes(this)) {
    setObjectName("Form3");
    addMessageTexts(this);
    // The recorder is a member and also a child. Members are destroyed before QObject deletes its
    // children, so it has left the child list by then and is not deleted twice.
    recorder_.setParent(this);
    setWindowTitle("Picture + Video");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 4, 4, 4);
    capture_ = new CaptureArea(this);
    row->addWidget(capture_, 0, Qt::AlignTop | Qt::AlignLeft);
    auto* column = new QVBoxLayout;
    auto button = [this, column](const char* name, const char* text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        // Keeps Enter from pressing a button by way of the dialog's default handling.
        b->setAutoDefault(false);
        column->addWidget(b);
        return b;
    };
    start_video_ = button("StartVideo", "Start Video");
    bild_ = button("Bild", "Bild");
    for (QPushButton* big : {start_video_, bild_}) big->setFixedSize(109, 66);
    esc_text_ = new QLabel("Stop Record mit ESC", this);
    esc_text_->setObjectName("StopRecordText");
    QFont bold = esc_text_->font();
    bold.setBold(true);
    esc_text_->setFont(bold);
    column->addWidget(esc_text_);
    source_ = button("VideoSource", "Video Source");
    format_ = button("VideoFormat", "Video Format");
    close_ = button("Close", "Close");
    column->addStretch(1);
    row->addLayout(column);
    resize(344, 256);

    live_timer_.setSingleShot(true);
    live_timer_.setInterval(100);
    connect(&live_timer_, &QTimer::timeout, this, &TForm3::toggleLive);
    connect(start_video_, &QPushButton::clicked, this, &TForm3::startVideoClicked);
    connect(bild_, &QPushButton::clicked, this, &TForm3::SAVE);
    connect(source_, &QPushButton::clicked, this, &TForm3::videoSourceClicked);
    connect(format_, &QPushButton::clicked, this, &TForm3::videoFormatClicked);
    connect(close_, &QPushButton::clicked, this, &QDialog::close);
    connect(&camera_, &Camera::frameArrived, this, &TForm3::frameArrived);
    // Stays connected for the window's whole life; the recorder drops sound that arrives while it
    // is not recording.
    connect(&camera_, &Camera::soundArrived, &recorder_, &AviRecorder::addSound);
    connect(&recorder_, &AviRecorder::failed, this, [this](const QString& error) {
        // Stops before the box opens, as frames keep arriving while it waits and would go on to
        // the failed encoder.
        stopRecording();
        prompts_.error(message("msgVideoNotWritten").arg(error));
    });
}

TForm3::~TForm3() {
    // Uses the camera, which is held by reference and so must outlive this window.
    STOP_GRABB();
}

void TForm3::showPictureMode() {
    showMode(false);
}
void TForm3::showVideoMode() {
    showMode(true);
}

// The buttons are set before show() because showEvent reads from start_video_ which mode applies;
// modality too takes effect only when set before showing.
void TForm3::showMode(bool video) {
    start_video_->setVisible(video);
    bild_->setVisible(!video);
    // While it is shown the main window takes no input; its timers and the tester link go on.
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void TForm3::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    live_ = false;
    // isHidden tells whether the button itself was hidden, whether or not the window is on screen
    // yet.
    esc_text_->setVisible(!start_video_->isHidden());
    enableButtons(true);
    live_timer_.start();
}

void TForm3::toggleLive() {
    live_timer_.stop();
    if (!live_) {
        // Set before the start because START_GRABB processes events: a frame arriving there sizes
        // the window only when live_ is true. On failure START_GRABB clears it again.
        live_ = true;
        if (START_GRABB()) fitToCaptureArea();
    } else {
        live_ = false;
        STOP_GRABB();
    }
}

bool TForm3::START_GRABB() {
    bool ok = camera_.connectFirst();
    if (ok) {
        camera_.startPreview();
        capture_->setFixedSize(camera_.frameSize());
        // Lets waiting events run, then gives a preview that is not running a second start before
        // it counts as failed.
        QCoreApplication::processEvents();
        if (!camera_.previewRunning()) camera_.startPreview();
        ok = camera_.previewRunning();
    }
    if (!ok) {
        // Cleared before the box, whose event loop could still deliver frames; once the message is
        // answered, the window closes.
        live_ = false;
        prompts_.error(message("msgNoCaptureDevice"));
        close();
    }
    return ok;
}

void TForm3::STOP_GRABB() {
    // Comes before stopping the preview so that the recording's end is taken while frames still
    // flow. Does nothing when no recording runs.
    stopRecording();
    camera_.stopPreview();
}

void TForm3::fitToCaptureArea() {
    fitTo(camera_.frameSize());
}

// A 640 x 480 frame gives a window of 785 x 530. The size is fixed, so the user cannot pull the
// window away from the picture.
void TForm3::fitTo(const QSize& area) {
    capture_->setFixedSize(area);
    setFixedSize(area.width() + kExtraWidth, area.height() + kExtraHeight);
}

void TForm3::unableToShowDialog() {
    prompts_.inform(QStringLiteral("Unable to show dialog"),
                    QStringLiteral("Your driver doesn't provide this dialog or you are not "
                                   "connected to a driver"));
}

void TForm3::videoSourceClicked() {
    const QStringList sources = camera_.sources();
    if (sources.isEmpty()) return unableToShowDialog();
    const int chosen = prompts_.choose(source_->text(), sources, camera_.currentSource());
    // Cancelling gives -1; picking the device already in use leaves the camera alone.
    if (chosen >= 0 && chosen != camera_.currentSource()) camera_.chooseSource(chosen);
}

void TForm3::videoFormatClicked() {
    const QStringList formats = camera_.formats();
    if (formats.isEmpty()) return unableToShowDialog();
    const int chosen = prompts_.choose(format_->text(), formats, camera_.currentFormat());
    if (chosen >= 0) camera_.chooseFormat(chosen);
    // Runs after a cancel too; if the camera's real frames differ from the size it reports here,
    // frameArrived corrects it.
    fitToCaptureArea();
}

void TForm3::startVideoClicked() {
    // Needs a live preview, since the video's size and its pictures come from it.
    if (recorder_.recording() || !live_) return;
    const MediaTarget target = prepareMediaFile(vehicle_folder_(), MediaKind::Video,
                                                QDateTime::currentDateTime(), mediaErrorTexts());
    if (target.path.isEmpty()) return prompts_.error(target.error);
    QCoreApplication::processEvents();
    const SoundFormat sound = camera_.startSound();
    const QSize size = camera_.frameSize();
    // Zero point for all times of the recording. A frame stamped shortly before it gets a negative
    // time; the encoder then writes nothing yet and shows that frame from slot 0.
    record_start_us_ = steadyMicroseconds();
    recorder_.start(target.path, {size.width(), size.height(), sound.sampleRate, sound.channels});
    // Only Escape ends the recording; the buttons wait until then.
    enableButtons(false);
    // Takes the keyboard focus from the disabled button, so that Escape reaches keyPressEvent
    // here.
    setFocus();
}

// The common end for Escape, errors, saving and closing; callers need not check whether a
// recording runs.
void TForm3::stopRecording() {
    if (!recorder_.recording()) return;
    // The length is the difference of two steady clock readings: started at 5000000 and stopped at
    // 8000000 gives 3000000, or 60 slots. The recorder refuses input from here on, so sound still
    // arriving before stopSound is dropped.
    recorder_.stop(steadyMicroseconds() - record_start_us_);
    camera_.stopSound();
    enableButtons(true);
}

void TForm3::frameArrived(const QImage& image, qint64 timestampUs) {
    // A camera knows its size for sure only from its frames: the first one (and any after a
    // change of format) sizes the capture area and the window.
    if (live_ && !image.isNull() && image.size() != capture_->size()) fitTo(image.size());
    capture_->setImage(image);
    if (recorder_.recording()) recorder_.addFrame(image, timestampUs - record_start_us_);
}

void TForm3::enableButtons(bool on) {
    for (QPushButton* b : {start_video_, bild_, source_, format_, close_}) b->setEnabled(on);
}

void TForm3::SAVE() {
    stopRecording();
    // Renders the capture area as painted, so the still has the widget's size. Taken before the
    // file is prepared, so it shows the moment of the click.
    const QImage shown = capture_->grab().toImage();
    const MediaErrorTexts texts = mediaErrorTexts();
    const MediaTarget target = prepareMediaFile(vehicle_folder_(), MediaKind::Picture,
                                                QDateTime::currentDateTime(), texts);
    const QString error =
        target.path.isEmpty() ? target.error : saveJpeg(shown, target.path, texts);
    if (!error.isEmpty()) prompts_.error(error);
    // Closes after a failed save too, once the message has been answered.
    close();
}

QString TForm3::message(const char* name) const {
    const auto* label = findChild<QLabel*>(name, Qt::FindDirectChildrenOnly);
    // An unknown name gives an empty text instead of a crash.
    return label ? label->text() : QString();
}

MediaErrorTexts TForm3::mediaErrorTexts() const {
    // The texts are passed by position, so their order must follow the fields of MediaErrorTexts.
    return {message("msgFolderNotMade"), message("msgFileNotSaved"), message("msgEmptyImage")};
}

void TForm3::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        stopRecording();  // Escape ends a recording and never closes the window
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

// QDialog's closeEvent calls this as well; by then closeEvent below has ended any recording, so
// the window can go.
void TForm3::reject() {
    if (!recorder_.recording()) QDialog::reject();
}

void TForm3::closeEvent(QCloseEvent* event) {
    if (recorder_.recording()) {
        event->ignore();
        return;
    }
    // Closing within the first 100 ms must not let the timer start the camera behind a closed
    // window.
    live_timer_.stop();
    live_ = false;
    STOP_GRABB();
    QDialog::closeEvent(event);
}

}  // namespace zk::media
