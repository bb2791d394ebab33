#include "ui/update/firmware_update.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QUrl>
#include <algorithm>
#include <memory>

#include "link/firmware_block.h"
#include "protocol/commands.h"
#include "ui/kit/message_texts.h"
#include "ui/kit/plain_text.h"
#include "ui/kit/window_services.h"
#include "ui/update/update_page.h"
#include "ui/update/update_sheet.h"

namespace zk::ui {

FirmwareUpdate::FirmwareUpdate(UpdatePage& page, UpdateSheet& sheet, UploadLink& link,
                               WindowServices& window, QPushButton* beende, QObject* parent)
    : QObject(parent),
      page_(page),
      link_(link),
      window_(window),
      state_(window.state()),
      beende_(beende),
      chooser_([this](const QString& folder) {
          // Titled like the file-choice button's tooltip, in the language in force.
          return QFileDialog::getOpenFileName(page_.window(), page_.chooseFile()->toolTip(), folder,
                                              "BIN File (*.V2)");
      }),
      loader_([](const QString& name, std::uint8_t key, std::vector<std::uint8_t>& image) {
          return zk::firmware::loadFirmwareFile(name.toStdString(), key, image);
      }) {
    timer4_.setObjectName("Timer4");
    timer4_.setSingleShot(true);
    timer4_.setInterval(1);
    timer7_.setObjectName("Timer7");
    timer7_.setSingleShot(true);
    timer7_.setInterval(3000);
    timer4_.setParent(this);
    timer7_.setParent(this);
    connect(&timer4_, &QTimer::timeout, this, &FirmwareUpdate::launchWorker);
    connect(&timer7_, &QTimer::timeout, this, &FirmwareUpdate::watchdogFired);
    connect(page.chooseFile(), &QPushButton::clicked, this, &FirmwareUpdate::chooseFile);
    connect(page.startUpload(), &QPushButton::clicked, this, &FirmwareUpdate::startUpload);
    connect(&sheet, &UpdateSheet::downloadClicked, this, [this] {
        if (!settings_.downloadAddress.isEmpty())
            QDesktopServices::openUrl(QUrl(settings_.downloadAddress));
    });
}

FirmwareUpdate::~FirmwareUpdate() {
    shutDown();
    timer4_.setParent(nullptr);
    timer7_.setParent(nullptr);
}

void FirmwareUpdate::setButtonsEnabled(bool on) {
    page_.startUpload()->setEnabled(on);
    page_.chooseFile()->setEnabled(on);
}

void FirmwareUpdate::pageOpened() {
    cancelPendingStart();
    page_.fileName()->clear();
    page_.progressPanel()->hide();
    setButtonsEnabled(true);
    page_.progress()->setValue(0);
    page_.showStatus(106);
}

void FirmwareUpdate::chooseFile() {
    const QString name = chooser_(QDir(settings_.applicationFolder).filePath("UnitSoft"));
    if (name.isEmpty()) return;
    page_.fileName()->setText(name);
    page_.progressPanel()->show();
}

void FirmwareUpdate::startUpload() {
    cancelPendingStart();
    link_.setReceiveEnabled(false);
    const QString name = page_.fileName()->text();
    if (name.isEmpty() || !QFileInfo(name).isFile()) return;
    setButtonsEnabled(false);
    page_.showStatus(106);
    ++attempt_;
    attemptCancelled_ = false;
    if (!loadImage(name)) return;
    page_.progress()->setMaximum(std::max<int>(1, static_cast<int>(image_.size() / 1024)));
    link_.clearReceived();
    link_.send(std::string(zk::cmd::kUploadStart));
    QCoreApplication::processEvents();
    page_.progress()->setValue(1);
    timer7_.start();
    startWhenCommandsSent();
}

// A file too big leaves both buttons off until the page is opened again; one that is empty or
// cannot be read says so and lets the user choose another.
bool FirmwareUpdate::loadImage(const QString& name) {
    switch (loader_(name, settings_.fileKey, image_)) {
        case zk::firmware::FileCheck::Ok:
            return true;
        case zk::firmware::FileCheck::TooBig:
            QMessageBox::information(page_.window(), "ZELKOR-II", "File zu groß!");
            return false;
        case zk::firmware::FileCheck::Empty:
            setButtonsEnabled(true);
            tellPlain(page_.window(), QMessageBox::Information,
                      messageText(page_.window(), "msgUpdateFileEmpty"));
            return false;
        case zk::firmware::FileCheck::Unreadable:
            setButtonsEnabled(true);
            tellPlain(page_.window(), QMessageBox::Warning,
                      messageText(page_.window(), "msgUpdateFileUnreadable"));
            return false;
        case zk::firmware::FileCheck::Missing:
            break;
    }
    setButtonsEnabled(true);
    return false;
}

// The worker restarts the tester, which must have taken "}}}" by then: while earlier commands
// still wait out their pauses, Timer4 starts when the queue has sent them all. The wait belongs
// to this attempt only: a new start, the watchdog or a fresh page drops it.
void FirmwareUpdate::startWhenCommandsSent() {
    if (link_.commandsIdle()) {
        timer4_.start();
        return;
    }
    const std::uint64_t attempt = attempt_;
    startWhenDrained_ = link_.whenCommandsSent(this, [this, attempt] {
        disconnect(startWhenDrained_);
        if (attempt == attempt_ && !attemptCancelled_) timer4_.start();
    });
}

void FirmwareUpdate::cancelPendingStart() {
    disconnect(startWhenDrained_);
    timer4_.stop();
}

void FirmwareUpdate::endWorker() {
    if (!worker_) return;
    abort_ = true;
    worker_->stop();
    abort_ = false;
}

void FirmwareUpdate::launchWorker() {
    endWorker();
    // The worker's view of the link: a serial port is only ever called on this thread, also one
    // the supervision opens while the worker runs.
    workerDriver_ = std::make_unique<zk::WorkerDriver>(link_.driver(), this, abort_);
    workerAttempt_ = attempt_;
    zk::firmware::UploadWindow& window = *this;
    worker_ = std::make_unique<zk::firmware::UploadWorker>(*workerDriver_, state_.deviceOpen,
                                                           state_.uploadRunning, window);
    state_.uploadRunning = true;
    worker_->start(image_);
}

// Once per attempt: re-arms that its worker sends after this are dropped (setWatchdog).
void FirmwareUpdate::watchdogFired() {
    timer7_.stop();
    attemptCancelled_ = true;
    cancelPendingStart();
    page_.showStatus(107);
    state_.uploadRunning = false;
    setButtonsEnabled(true);
    const std::vector<std::uint8_t> cancel(255, 0x18);
    std::uint32_t written = 0;
    link_.driver().write(cancel.data(), static_cast<std::uint32_t>(cancel.size()), written);
}

bool FirmwareUpdate::busy() const {
    return worker_ && worker_->alive();
}

void FirmwareUpdate::shutDown() {
    state_.uploadRunning = false;
    cancelPendingStart();
    endWorker();
}

template <class F>
void FirmwareUpdate::later(F&& f) {
    QMetaObject::invokeMethod(this, std::forward<F>(f), Qt::QueuedConnection);
}

void FirmwareUpdate::workerStarted() {
    later([this] {
        if (beende_) beende_->setEnabled(false);
    });
}

// After a successful transfer the tester runs its new firmware: the main menu is asked for
// again ("ON1", "M99"), so the new version shows in the status bar.
void FirmwareUpdate::workerEnded(bool transferred) {
    later([this, transferred] {
        if (beende_) beende_->setEnabled(true);
        if (!transferred) return;
        window_.pauseCommands(kRestartMs);
        window_.returnToMainMenu();
    });
}

void FirmwareUpdate::rxLamp() {
    if (!rxQueued_.exchange(true))
        later([this] {
            rxQueued_ = false;
            link_.rxLampOn();
        });
}

void FirmwareUpdate::txLamp() {
    if (!txQueued_.exchange(true))
        later([this] {
            txQueued_ = false;
            link_.txLampOn();
        });
}

// Only the latest request counts: stopped while a block goes out, a fresh period after a byte.
// A request from an attempt that has ended (the watchdog fired, a newer attempt began) is stale.
void FirmwareUpdate::setWatchdog(bool armed) {
    watchdogRequest_ = workerAttempt_.load() * 2 + (armed ? 1 : 0);
    if (!watchdogQueued_.exchange(true))
        later([this] {
            watchdogQueued_ = false;
            const std::uint64_t request = watchdogRequest_;
            if (request / 2 != attempt_ || attemptCancelled_) return;
            if (request % 2)
                timer7_.start();
            else
                timer7_.stop();
        });
}

void FirmwareUpdate::progress(int kbytes) {
    later([this, kbytes] {
        page_.progress()->setValue(kbytes);
        page_.showSent(kbytes);
    });
}

void FirmwareUpdate::lastBlockShort() {
    later([this] { page_.showStatus(105); });
}

void FirmwareUpdate::showMainPage() {
    later([this] { window_.showPage(zk::Page::info, zk::Sheet::TabSheet1); });
}

// The receive poll comes back, unless the update page is still shown (it keeps the poll off).
void FirmwareUpdate::transferLoopEnded() {
    later([this] {
        if (window_.currentPage() != zk::Page::update) link_.setReceiveEnabled(true);
    });
}

}  // namespace zk::ui
