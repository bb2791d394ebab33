/*
 * Runs a firmware upload from the window's side. startUpload() loads the image and sends the start
 * command, Timer4 launches the worker once the command queue has emptied, and the worker does the
 * transfer. Its callbacks go through later(), which queues them onto this object's thread, where
 * the widgets and timers live. Timer7 is the watchdog: the callbacks restart or stop it, and when
 * it runs out the upload is given up and the buttons come back. A worker is ended before its
 * driver is replaced or this object goes.
 */
#include "ui/firmware_update.h"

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
#include "ui/link_controller.h"
#include "ui/pages/update_page.h"
#include "ui/plain_text.h"
#include "ui/sheets/simple_sheets.h"
#include "ui/window_services.h"

namespace zk::ui {

FirmwareUpdate::FirmwareUpdate(UpdatePage& page, UpdateSheet& sheet, LinkController& link,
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
      }) {
    timer4_.setObjectName("Timer4");
    timer4_.setSingleShot(true);
    timer4_.setInterval(1);
    timer7_.setObjectName("Timer7");
    timer7_.setSingleShot(true);
    timer7_.setInterval(3000);
    // As children the timers can be found by object name and follow this object if it moves to
    // another thread.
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
    // The worker uses members of this object, so it is stopped before any of them is destroyed.
    shutDown();
    // The timers are members, not heap objects, so they leave the child list that ~QObject
    // deletes.
    timer4_.setParent(nullptr);
    timer7_.setParent(nullptr);
}

void FirmwareUpdate::setButtonsEnabled(bool on) {
    page_.startUpload()->setEnabled(on);
    page_.chooseFile()->setEnabled(on);
}

void FirmwareUpdate::pageOpened() {
    page_.fileName()->clear();
    page_.progressPanel()->hide();
    setButtonsEnabled(true);
    page_.progress()->setValue(0);
    page_.showStatus(106);
}

void FirmwareUpdate::chooseFile() {
    const QString name = chooser_(QDir(settings_.applicationFolder).filePath("UnitSoft"));
    // A cancelled dialog returns an empty name; the file chosen before then stays.
    if (name.isEmpty()) return;
    page_.fileName()->setText(name);
    page_.progressPanel()->show();
}

void FirmwareUpdate::startUpload() {
    link_.setReceiveEnabled(false);
    const QString name = page_.fileName()->text();
    if (name.isEmpty() || !QFileInfo(name).isFile()) return;
    setButtonsEnabled(false);
    page_.showStatus(106);
    const auto check =
        zk::firmware::loadFirmwareFile(name.toStdString(), settings_.fileKey, image_);
    if (check == zk::firmware::FileCheck::TooBig) {
        QMessageBox::information(page_.window(), "ZELKOR-II", "File zu groß!");
        return;
    }
    if (check != zk::firmware::FileCheck::Ok) {
        setButtonsEnabled(true);
        return;
    }
    // One step per full kilobyte: 51200 bytes give 50. An image under 1024 bytes would give 0, and
    // a bar whose minimum and maximum are both 0 shows a busy animation.
    page_.progress()->setMaximum(std::max<int>(1, static_cast<int>(image_.size() / 1024)));
    link_.framer().clear();
    link_.send(std::string(zk::cmd::kUploadStart));
    // Both buttons are disabled by now, so a click handled here cannot enter startUpload() a
    // second time.
    QCoreApplication::processEvents();
    page_.progress()->setValue(1);
    timer7_.start();
    // The worker restarts the tester, which must have taken "}}}" by then: while earlier
    // commands still wait out their pauses, Timer4 starts when the queue has sent them all.
    if (link_.commands().idle()) {
        timer4_.start();
        return;
    }
    // The handle exists only after connect() has returned, but the lambda needs it to disconnect
    // itself, so both share the place it is stored in.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = connect(&link_.commands(), &CommandQueue::drained, this, [this, once] {
        // One drain is enough; a later one, from ordinary commands, must not launch another
        // worker.
        disconnect(*once);
        // If the watchdog ran out while the queue was still sending, watchdogFired() has enabled
        // the buttons again, and the abandoned upload must not start after all.
        if (!page_.startUpload()->isEnabled()) timer4_.start();
    });
}

void FirmwareUpdate::endWorker() {
    if (!worker_) return;
    // Raised only while stop() runs, and lowered before the next worker gets its driver.
    abort_ = true;
    worker_->stop();
    abort_ = false;
}

void FirmwareUpdate::launchWorker() {
    // The previous worker was given *workerDriver_, which is replaced below before worker_ is, so
    // it has to be stopped first.
    endWorker();
    // The worker's view of the link: a serial port is only ever called on this thread.
    Driver& shared = link_.driver();
    workerDriver_ = std::make_unique<zk::WorkerDriver>(shared, this, shared.threadBound(), abort_);
    zk::firmware::UploadWindow& window = *this;
    worker_ = std::make_unique<zk::firmware::UploadWorker>(*workerDriver_, state_.deviceOpen,
                                                           state_.uploadRunning, window);
    // Set before start(), so the worker finds it true from its first step.
    state_.uploadRunning = true;
    worker_->start(image_);
}

void FirmwareUpdate::watchdogFired() {
    timer7_.stop();
    page_.showStatus(107);
    state_.uploadRunning = false;
    setButtonsEnabled(true);
    const std::vector<std::uint8_t> cancel(255, 0x18);
    std::uint32_t written = 0;
    // Goes straight to the driver instead of through the command queue, so it does not wait behind
    // queued commands.
    link_.driver().write(cancel.data(), static_cast<std::uint32_t>(cancel.size()), written);
}

bool FirmwareUpdate::busy() const {
    return worker_ && worker_->alive();
}

void FirmwareUpdate::shutDown() {
    state_.uploadRunning = false;
    // Stopped before the worker is ended, so that a launch still pending cannot bring up a new one
    // afterwards.
    timer4_.stop();
    endWorker();
}

// Callable from any thread. Calls posted from one thread run in the order they were posted, and
// those still waiting when this object is destroyed are dropped, which is why the lambdas may
// capture this.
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
    // exchange() returns the old value, so only the first byte of a burst posts an event and the
    // rest are covered by it.
    if (!rxQueued_.exchange(true))
        later([this] {
            // Cleared before the lamp is switched, so a byte arriving meanwhile posts a new event.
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
void FirmwareUpdate::setWatchdog(bool armed) {
    // Stored before the exchange: if an event is already waiting, it will read this new value. The
    // other way round, it could run in between, act on the old value and leave the new one
    // unapplied.
    watchdogArmed_ = armed;
    if (!watchdogQueued_.exchange(true))
        later([this] {
            watchdogQueued_ = false;
            if (watchdogArmed_)
                timer7_.start();
            else
                timer7_.stop();
        });
}

void FirmwareUpdate::progress(int kbytes) {
    // Not merged like the lamps: each call carries its own value, and they arrive in order.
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
    // The page is read when the event runs, so a showMainPage() posted earlier by the same thread
    // has already taken effect.
    later([this] {
        if (window_.currentPage() != zk::Page::update) link_.setReceiveEnabled(true);
    });
}

}  // namespace zk::ui
