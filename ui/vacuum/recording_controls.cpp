/*
 * Runs recording and playback from the buttons, the slider and the playback timer, with the state
 * kept in the shared flags recordingActive, playbackActive and displayPaused. When recording,
 * lines come from the pipeline's record sink and go to writer_. When playing, the timer drives
 * playback_, which hands each block to play(), and from there it goes through the receive text
 * into the pipeline's drawing. Playback stops reception and supervision first, and the ways back
 * to live have to switch both on again. The lamps only mirror the flags, so showLamps must follow
 * a change of them.
 */
#include "ui/vacuum/recording_controls.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QSlider>

#include "protocol/commands.h"
#include "recording/log_name.h"
#include "ui/kit/message_texts.h"
#include "ui/vacuum/curves_sheet.h"
#include "ui/widgets/lamp.h"
#include "vacuum/gauge_reset.h"
#include "vacuum/vacuum_pipeline.h"

namespace zk::ui::vacuum {

namespace {
// Null if the sheet has no button of this name; enable() and the wiring in the constructor then
// skip it.
QPushButton* button(CurvesSheet& sheet, const char* name) {
    return sheet.findChild<QPushButton*>(name);
}
void enable(QPushButton* b, bool on) {
    if (b) b->setEnabled(on);
}
}  // namespace

RecordingControls::RecordingControls(WindowServices& services, CurvesSheet& sheet,
                                     QTimer& playbackTimer, zk::vacuum::ChannelState& channels,
                                     zk::vacuum::VacuumPipeline& pipeline, RecordingHooks hooks,
                                     QObject* parent)
    : QObject(parent),
      services_(services),
      sheet_(sheet),
      timer_(playbackTimer),
      channels_(channels),
      pipeline_(pipeline),
      hooks_(std::move(hooks)),
      playback_([this](const std::string& block) { play(block); }) {
    setObjectName("RecordingControls");
    // The file dialog, the question, the error box and the clock are held as callables, and the
    // code below uses them only through these. A cancelled dialog returns an empty string.
    chooseFile = [this](const QString& folder) {
        return QFileDialog::getOpenFileName(sheet_.window(), QString(), folder,
                                            QStringLiteral("ZELKOR-II Logfile (ZELKOR-II*.zlg)"));
    };
    askYesNo = [this](const QString& question) {
        QString text = question;
        // Carriage returns in the message text become line feeds, so the box breaks the lines
        // there.
        text.replace('\r', '\n');
        return QMessageBox::question(sheet_.window(), QStringLiteral("ZELKOR-II"), text,
                                     QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
    };
    showError = [this](const QString& text) {
        tellPlain(sheet_.window(), QMessageBox::Warning, text);
    };
    localTime = [] {
        const std::time_t t = std::time(nullptr);
        std::tm local{};
        // localtime_r fills the local struct and not the buffer that localtime shares between
        // callers.
        localtime_r(&t, &local);
        return local;
    };
    pipeline_.setRecordSink([this](const std::string& line) { writeLine(line); });

    const auto wire = [this](const char* name, void (RecordingControls::*action)()) {
        if (auto* b = button(sheet_, name)) connect(b, &QPushButton::clicked, this, action);
    };
    wire("JvXPButton58", &RecordingControls::recordClick);
    wire("JvXPButton20", &RecordingControls::stopClick);
    wire("JvXPButton80", &RecordingControls::playClick);
    wire("JvXPButton81", &RecordingControls::pauseClick);
    connect(sheet_.positionSlider(), &QSlider::valueChanged, this,
            &RecordingControls::JvTrackBar6Change);
    connect(&timer_, &QTimer::timeout, this, &RecordingControls::Playback_TimerTimer);
}

void RecordingControls::LOG_ON() {
    // A new recording may report an error again; within one recording told_ lets only the first
    // through.
    told_ = false;
    const std::string name = zk::recording::recordingFileName(localTime());
    const QString path = QDir(hooks_.vehicleFolder()).filePath(QString::fromStdString(name));
    if (!writer_.open(path.toStdString()))
        tellOnce(message("msgRecordingNotCreated").arg(QString::fromStdString(writer_.error())));
}

// The last lines are written and synchronised by the writer thread; a line that could not be
// written is told once.
void RecordingControls::LOG_OFF() {
    if (!writer_.close())
        tellOnce(message("msgRecordingNotWritten").arg(QString::fromStdString(writer_.error())));
}

// Blocks arriving while the file is closed (after a page change) are not written. A disk that
// does not keep up stops the recording as "Stop" would; the lines before stay in the file.
void RecordingControls::writeLine(const std::string& line) {
    if (!writer_.isOpen() || writer_.writeLine(line)) return;
    // A failure other than a stall is told, but leaves recordingActive and the buttons as they
    // are.
    if (!writer_.stalled()) {
        tellOnce(message("msgRecordingNotWritten").arg(QString::fromStdString(writer_.error())));
        return;
    }
    tellOnce(message("msgRecordingStalled")
                 .arg(QDir::toNativeSeparators(QString::fromStdString(writer_.path()))));
    flags().recordingActive = false;
    setButtons(true, true);
    showLamps();
}

// Told after the current handler (a dispatch, a click) has finished, never inside it.
void RecordingControls::tellOnce(const QString& text) {
    if (told_) return;
    told_ = true;
    QTimer::singleShot(0, this, [this, text] { showError(text); });
}

void RecordingControls::recordClick() {
    // Playback is ended before the flag is toggled, so a recording takes its lines from live
    // reception.
    flags().playbackActive = false;
    timer_.stop();
    hooks_.setReceiveEnabled(true);
    flags().recordingActive = !flags().recordingActive;
    if (flags().recordingActive) {
        LOG_ON();
        // While recording, play and pause are locked and so is the record button itself; "Stop"
        // stays usable.
        setButtons(true, false);
    } else {
        LOG_OFF();
        setButtons(true, true);
    }
    showLamps();
}

void RecordingControls::stopClick() {
    if (flags().recordingActive) {
        flags().recordingActive = false;
        LOG_OFF();
        setButtons(true, true);
    }
    // Without playback there is nothing more to undo: the gauges stay as they are and no command
    // is sent.
    if (!flags().playbackActive) {
        showLamps();
        return;
    }
    timer_.stop();
    playback_.release();
    hooks_.replaceReceiveText({});
    services_.showPage(zk::Page::anzeigeunterdruck, zk::Sheet::Keep);
    pipeline_.resetGauges();  // PlaybackActive still set: FixedChannel becomes 0 too
    flags().displayPaused = false;
    flags().playbackActive = false;
    enable(button(sheet_, "JvXPButton58"), true);
    // If the slider was elsewhere, this calls JvTrackBar6Change at once, before the next line
    // runs.
    sheet_.positionSlider()->setValue(0);
    showLamps();
    // Handles waiting events, such as repainting the lamps, before reception starts again.
    QCoreApplication::processEvents();
    hooks_.setReceiveEnabled(true);
    holdLink(false);
    services_.sendCommand(zk::cmd::fix(0));
}

void RecordingControls::playClick() {
    // A pause is lifted first, even when no playback runs; it takes a second click to choose a
    // file.
    if (flags().displayPaused) {  // resume
        flags().displayPaused = false;
        showLamps();
        return;
    }
    flags().playbackActive = !flags().playbackActive;
    if (!flags().playbackActive) {  // stopping playback with the play button
        hooks_.replaceReceiveText({});
        enable(button(sheet_, "JvXPButton58"), true);
        holdLink(false);
        timer_.stop();
        showLamps();
        QCoreApplication::processEvents();
        hooks_.setReceiveEnabled(true);
        return;
    }
    // Locked before the dialog opens, so that no recording can be started from the button while
    // playbackActive is already set.
    enable(button(sheet_, "JvXPButton58"), false);
    showLamps();
    QCoreApplication::processEvents();
    const QString file = chooseFile(hooks_.vehicleFolder());
    if (file.isEmpty()) {
        backToLive();
        return;
    }
    pipeline_.setFixedChannelDisplay(0);
    if (!playback_.open(file.toStdString())) {
        // The error is shown and the program is live again: reception never stays stopped.
        showError(message("msgRecordingNotRead").arg(QString::fromStdString(playback_.error())));
        backToLive();
        return;
    }
    if (playback_.lineCount() == 0) {
        // An empty recording is offered for deletion; whatever the answer, the program goes back
        // to live.
        playback_.release();
        if (askYesNo(message("msgRecordingEmpty"))) QFile::remove(file);
        backToLive();
        return;
    }
    hooks_.setReceiveEnabled(false);
    playback_.setIndex(0);
    // The slider position is the line index: 120 lines give the range 0 to 119. The empty file was
    // sorted out above, so the maximum is never negative.
    sheet_.positionSlider()->setRange(0, playback_.lineCount() - 1);
    zk::vacuum::resetSamples(channels_);
    // Supervision goes off before the first tick, as reception has already been stopped and no
    // live data will come in.
    holdLink(true);
    timer_.start();
}

// Cancelled, empty or unreadable file: back to live, the record button enabled again.
void RecordingControls::backToLive() {
    enable(button(sheet_, "JvXPButton58"), true);
    flags().playbackActive = false;
    holdLink(false);
    showLamps();
    // A poll that ran while the file was being chosen saw PlaybackActive and left its timer off.
    hooks_.setReceiveEnabled(true);
}

void RecordingControls::pauseClick() {
    // The playback timer keeps running during a pause; its handler sees the flag and only frees
    // the slider.
    flags().displayPaused = !flags().displayPaused;
    showLamps();
}

void RecordingControls::Playback_TimerTimer() {
    QSlider* slider = sheet_.positionSlider();
    if (flags().displayPaused) {
        // While paused the user may drag the slider, and each new position is shown through
        // JvTrackBar6Change.
        slider->setEnabled(true);
        return;
    }
    hooks_.setReceiveEnabled(false);
    slider->setEnabled(false);
    slider->setValue(playback_.index());  // a changed position replays that line
    // The flag is asked again because setValue calls JvTrackBar6Change directly: if reading fails
    // there, stopClick has already ended the playback and playCycle must not follow.
    if (flags().playbackActive && !playback_.playCycle()) readFailed();
}

// Runs for positions set by the timer as well as by the user. Qt emits valueChanged only for a new
// value, so setting the same position again replays nothing.
void RecordingControls::JvTrackBar6Change(int position) {
    if (!playback_.playAt(position)) {
        readFailed();
        return;
    }
    if (playback_.lineCount() > 0) {
        try {
            // An exception from the differential display ends here, so it does not pass through
            // Qt's signal handling and playback goes on.
            pipeline_.showDifferential();
        } catch (...) {
        }
    }
}

void RecordingControls::play(const std::string& block) {
    hooks_.replaceReceiveText(block);
    // Draws from the receive text and not from the block, so the pipeline gets what the replaced
    // text now holds.
    pipeline_.drawGraph(hooks_.receiveText());
}

// The recording vanished or got shorter while playing: told once, then stopped as by "stop".
void RecordingControls::readFailed() {
    // The text is fetched first, because stopClick releases playback_.
    const QString text =
        message("msgRecordingNotRead").arg(QString::fromStdString(playback_.error()));
    // An earlier message, for instance from a recording, must not swallow this one.
    told_ = false;
    tellOnce(text);
    stopClick();
}

QString RecordingControls::message(const char* name) const {
    return messageText(&sheet_, name);
}

// Only brings the controls and the supervision in line: the timer, the flags and the open file are
// not touched here. Supervision is switched on only if playback was holding it off.
void RecordingControls::playbackEndedByMainMenu() {
    enable(button(sheet_, "JvXPButton58"), true);
    if (link_held_) holdLink(false);
    showLamps();
}

void RecordingControls::formClose() {
    playback_.release();
    LOG_OFF();
}

// Playback holds the device supervision off; ending it in any way switches it on again.
void RecordingControls::holdLink(bool held) {
    // Remembered so that playbackEndedByMainMenu can tell whether playback still holds the
    // supervision off.
    link_held_ = held;
    hooks_.setSupervisionEnabled(!held);
}

void RecordingControls::setButtons(bool record, bool playAndPause) {
    enable(button(sheet_, "JvXPButton58"), record);
    enable(button(sheet_, "JvXPButton80"), playAndPause);
    enable(button(sheet_, "JvXPButton81"), playAndPause);
}

void RecordingControls::showLamps() {
    sheet_.recordLed()->setOn(flags().recordingActive);
    sheet_.playbackLed()->setOn(flags().playbackActive);
    sheet_.pauseLed()->setOn(flags().displayPaused);
}

}  // namespace zk::ui::vacuum
