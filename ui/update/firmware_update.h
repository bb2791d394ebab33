#pragma once
// The update page's behaviour: choosing a ".V2" file, "Starte Upload" (the file checked, read and
// unscrambled, "}}}" sent), Timer4 starting the worker, the watchdog Timer7 cancelling a loader
// that falls silent for 3 s, and "Download Software". The worker runs on its own thread; every
// change it asks of the window arrives here as a queued call and is carried out on the window
// thread.
#include <QObject>
#include <QString>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "link/firmware_block.h"
#include "link/upload_worker.h"
#include "link/worker_driver.h"
#include "protocol/app_state.h"
#include "ui/update/upload_link.h"

class QPushButton;

namespace zk::ui {

class UpdatePage;
class UpdateSheet;
class WindowServices;

struct FirmwareUpdateSettings {
    QString applicationFolder;  // the file dialog opens in its "UnitSoft"
    QString downloadAddress;
    std::uint8_t fileKey = 0;
};

class FirmwareUpdate : public QObject, private zk::firmware::UploadWindow {
    Q_OBJECT
  public:
    // Returns the chosen file's full name, or an empty text.
    using FileChooser = std::function<QString(const QString& folder)>;
    // Reads and unscrambles an update file (loadFirmwareFile unless a test hands in another).
    using FileLoader = std::function<zk::firmware::FileCheck(const QString& name, std::uint8_t key,
                                                             std::vector<std::uint8_t>& image)>;
    // How long the tester is given to start its new firmware before it is asked for its menu.
    static constexpr int kRestartMs = 500;

    FirmwareUpdate(UpdatePage& page, UpdateSheet& sheet, UploadLink& link, WindowServices& window,
                   QPushButton* beende, QObject* parent = nullptr);
    ~FirmwareUpdate() override;

    void setSettings(FirmwareUpdateSettings settings) { settings_ = std::move(settings); }
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }
    void setFileLoader(FileLoader loader) { loader_ = std::move(loader); }

    // The main menu's "Update ZELKOR-II": fresh page state.
    void pageOpened();
    // The worker exists and uses the link: the receive poll keeps out.
    bool busy() const;
    // Closing the window: the upload ends and the worker is waited for.
    void shutDown();

  private:
    void chooseFile();
    void startUpload();
    bool loadImage(const QString& name);
    void startWhenCommandsSent();
    void cancelPendingStart();
    void launchWorker();   // Timer4
    void watchdogFired();  // Timer7
    void setButtonsEnabled(bool on);
    void endWorker();

    // UploadWindow, on the worker thread: each hands over to the window thread.
    void workerStarted() override;
    void workerEnded(bool transferred) override;
    void rxLamp() override;
    void txLamp() override;
    void setWatchdog(bool armed) override;
    void progress(int kbytes) override;
    void lastBlockShort() override;
    void showMainPage() override;
    void transferLoopEnded() override;
    template <class F>
    void later(F&& f);

    UpdatePage& page_;
    UploadLink& link_;
    WindowServices& window_;
    zk::AppState& state_;
    QPushButton* beende_;
    FirmwareUpdateSettings settings_;
    FileChooser chooser_;
    FileLoader loader_;
    QTimer timer4_, timer7_;
    // Window thread: the latest accepted "Starte Upload", and whether its watchdog has fired.
    std::uint64_t attempt_ = 0;
    bool attemptCancelled_ = false;
    QMetaObject::Connection startWhenDrained_;
    std::vector<std::uint8_t> image_;
    std::atomic<bool> abort_{false};
    std::unique_ptr<zk::WorkerDriver> workerDriver_;
    std::unique_ptr<zk::firmware::UploadWorker> worker_;
    // Coalesced hand-overs: a lamp or watchdog request already queued is not queued again.
    std::atomic<bool> rxQueued_{false}, txQueued_{false}, watchdogQueued_{false};
    // The attempt the running worker belongs to, and its latest watchdog request
    // (attempt * 2 + armed): a request of an attempt that has ended is never carried out.
    std::atomic<std::uint64_t> workerAttempt_{0};
    std::atomic<std::uint64_t> watchdogRequest_{0};
};

}  // namespace zk::ui
