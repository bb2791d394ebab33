// The update page in the real window against the simulated tester: a whole update with progress
// and the new version, a silent loader cancelled by the watchdog and retried, a file too big,
// empty or unreadable, the receive timer kept off on the page, and closing during a transfer.
// Scripted loaders show the watchdog's rules: it fires once, 3000 ms after the last byte that
// re-arms it. A gated wire shows that the window's thread gets the shared link between two of
// the worker's block writes.
#include <sys/syscall.h>
#include <unistd.h>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <thread>

#include "link/firmware_block.h"
#include "link/locked_driver.h"
#include "sim/sim_driver.h"
#include "tests/link/fake_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/link_controller.h"
#include "ui/shell/main_window.h"
#include "ui/update/firmware_update.h"

using zk::Page;
using namespace std::chrono_literals;

// The simulated tester behind a link paced as the real one: a firmware block of 132 bytes takes
// about 3 ms on the wire at 500 000 baud, so an upload of 130 KB lasts about 3 s, as it would,
// instead of ending between two looks of the test.
class PacedTester : public zk::sim::SimDriver {
  public:
    int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) override {
        if (count == zk::firmware::kBlockSize) std::this_thread::sleep_for(3ms);
        return SimDriver::write(buffer, count, written);
    }
};

// Counts every time a control is switched off, however briefly: a state that the window holds
// only while the worker runs may be over before the test looks.
class SwitchOffCounter : public QObject {
  public:
    explicit SwitchOffCounter(QWidget* control) : control_(control) {
        control->installEventFilter(this);
    }
    int count() const { return count_; }
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::EnabledChange && !control_->isEnabled()) ++count_;
        return false;
    }

  private:
    QWidget* control_;
    int count_ = 0;
};

// A tester whose loader follows a script: `answer` to the first "{" call, then `then` as the
// next batch (read only after `answer`), then silence. `hold` runs on the worker inside the read
// of `then`. Counts the watchdog's cancel bursts (255 x 0x18).
class ScriptedLoader : public zk::test::FakeDriver {
  public:
    ScriptedLoader(std::string answer, std::string then)
        : answer_(std::move(answer)), then_(std::move(then)) {
        devices = {{"ZELKOR-II USB", "SCRIPT01"}};
    }
    std::function<void()> hold;
    int cancels() const { return cancels_; }

    int write(const std::uint8_t* buffer, std::uint32_t count, std::uint32_t& written) override {
        const std::string bytes(reinterpret_cast<const char*>(buffer), count);
        if (bytes == std::string(255, '\x18')) ++cancels_;
        if (!called_ && bytes == "{\r") {
            called_ = true;
            incoming = answer_;
        }
        return FakeDriver::write(buffer, count, written);
    }
    int read(std::uint8_t* buffer, std::uint32_t count, std::uint32_t& got) override {
        if (thenDue_ && hold) hold();
        const int status = FakeDriver::read(buffer, count, got);
        thenDue_ = false;
        if (called_ && !thenSent_ && incoming.empty()) {
            thenSent_ = true;
            thenDue_ = true;
            incoming = then_;
        }
        return status;
    }

  private:
    std::string answer_, then_;
    bool called_ = false, thenSent_ = false, thenDue_ = false;
    std::atomic<int> cancels_{0};
};

// A link whose block writes stay on the wire until the test lets each one go, and which notes
// the order in which block writes and queue looks reached it.
class GatedWire : public zk::test::FakeDriver {
  public:
    int write(const std::uint8_t*, std::uint32_t count, std::uint32_t& written) override {
        std::unique_lock lock(mutex_);
        const int number = ++writesEntered_;
        order_.push_back("write");
        changed_.notify_all();
        changed_.wait(lock, [&] { return open_ || released_ >= number; });
        written = count;
        return zk::kOk;
    }
    int queueStatus(std::uint32_t& waiting) override {
        std::lock_guard lock(mutex_);
        order_.push_back("queueStatus");
        changed_.notify_all();
        waiting = 0;
        return zk::kOk;
    }
    void waitForWrites(int n) {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return writesEntered_ >= n; });
    }
    // Lets write `n` finish and waits until the link's next call has reached the wire.
    void releaseAndWaitForNextCall(int n) {
        std::unique_lock lock(mutex_);
        released_ = n;
        const std::size_t seen = order_.size();
        changed_.notify_all();
        changed_.wait(lock, [&] { return order_.size() > seen; });
    }
    void openForGood() {
        std::lock_guard lock(mutex_);
        open_ = true;
        changed_.notify_all();
    }
    std::vector<std::string> order() {
        std::lock_guard lock(mutex_);
        return order_;
    }

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    int writesEntered_ = 0, released_ = 0;
    bool open_ = false;
    std::vector<std::string> order_;
};

// Waits until the thread `tid` sleeps (here: waiting for the link's lock).
static void waitUntilAsleep(pid_t tid) {
    const std::string stat = "/proc/self/task/" + std::to_string(tid) + "/stat";
    for (int look = 0; look < 2000; ++look) {
        std::ifstream file(stat);
        std::string line;
        std::getline(file, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) break;  // no /proc: the pause below has to do
        if (close + 2 < line.size() && line[close + 2] == 'S') return;
        std::this_thread::sleep_for(1ms);
    }
    std::this_thread::sleep_for(50ms);
}

class UpdateTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    // A ".V2" file: the raw image scrambled with the program's default key.
    QString writeFile(const QString& name, std::size_t size, const std::string& version) {
        std::vector<std::uint8_t> image(size);
        for (std::size_t i = 0; i < size; ++i) image[i] = static_cast<std::uint8_t>(i * 7 + 1);
        const std::string mark = "VERSION=" + version + '\0';
        if (size > mark.size() + 100) std::copy(mark.begin(), mark.end(), image.begin() + 100);
        zk::firmware::applyFileKey(image, zk::firmware::kDefaultFileKey);
        const QString path = dir_.filePath(name);
        std::ofstream(path.toStdString(), std::ios::binary)
            .write(reinterpret_cast<const char*>(image.data()), static_cast<long>(image.size()));
        return path;
    }

    std::unique_ptr<zk::ui::TForm1> connected(zk::Driver& sim) {
        auto w = std::make_unique<zk::ui::TForm1>(
            sim, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
        w->show();
        if (!QTest::qWaitFor([&] { return w->state().deviceOpen.load(); }, 3000)) return nullptr;
        QTest::qWait(200);
        return w;
    }

    template <class T = QPushButton>
    static T* child(QWidget& w, const char* name) {
        return w.findChild<T*>(name);
    }

    // Opens the update page from the main menu and chooses `file`.
    // Presses "Starte Upload" and answers the message box it shows; its text, empty for none.
    static QString messageOfStart(zk::ui::TForm1& w) {
        QString shown;
        QTimer::singleShot(100, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        child(w, "JvXPButton6")->click();
        return shown;
    }
    static void openPageAndChoose(zk::ui::TForm1& w, const QString& file) {
        w.firmwareUpdate().setFileChooser([file](const QString&) { return file; });
        child(w, "JvXPButton49")->click();
        QCOMPARE(w.currentPage(), Page::update);
        QVERIFY(!child<QWidget>(w, "Panel2")->isVisibleTo(&w));
        child(w, "JvXPButton4")->click();
        QCOMPARE(child<QLineEdit>(w, "Edit1")->text(), file);
        QVERIFY(child<QWidget>(w, "Panel2")->isVisibleTo(&w));
    }

  private slots:
    void wholeUpdateShowsProgressAndTheNewVersion() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        openPageAndChoose(*w, writeFile("new.V2", 40000, "V2.9"));
        const SwitchOffCounter beendeOff(child(*w, "JvXPButton48"));  // "Beende"
        child(*w, "JvXPButton6")->click();
        QVERIFY(!child(*w, "JvXPButton6")->isEnabled());
        QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), Page::info, 20000);
        QCOMPARE(beendeOff.count(), 1);  // while the worker ran
        auto* bar = child<QProgressBar>(*w, "uploadProgress");
        QCOMPARE(bar->maximum(), 39);
        QCOMPARE(bar->value(), 39);
        QCOMPARE(child<QLabel>(*w, "Label22")->text(), QString("39 KBytes"));
        QTRY_VERIFY_WITH_TIMEOUT(child<QLabel>(*w, "Label27")->text().contains("V2.9"), 5000);
        QVERIFY(child(*w, "JvXPButton48")->isEnabled());
        QVERIFY(w->link().receiveTimer().isActive());
    }

    void silentLoaderIsCancelledByTheWatchdogAndCanBeRetried() {
        zk::sim::SimDriver sim(zk::sim::Options{.loaderSilent = true});
        auto w = connected(sim);
        QVERIFY(w);
        w->firmwareUpdate().findChild<QTimer*>("Timer7")->setInterval(300);
        child<QLabel>(*w, "Label107")->setText("Abgebrochen");
        openPageAndChoose(*w, writeFile("silent.V2", 2000, "V9"));
        for (int attempt = 0; attempt < 2; ++attempt) {
            child(*w, "JvXPButton6")->click();
            QVERIFY(!child(*w, "JvXPButton6")->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(child(*w, "JvXPButton6")->isEnabled(), 3000);
            QCOMPARE(child<QLabel>(*w, "Label22")->text(), QString("Abgebrochen"));
            QVERIFY(child(*w, "JvXPButton4")->isEnabled());
            QTRY_VERIFY_WITH_TIMEOUT(!w->firmwareUpdate().busy(), 3000);
            QVERIFY(!w->state().uploadRunning);
            QCOMPARE(w->currentPage(), Page::update);
        }
    }

    // A batch of 0x00 bytes re-arms nothing: the watchdog still fires 3000 ms after the "{".
    void loaderSendingOnlyZerosIsCancelledByTheWatchdog() {
        ScriptedLoader loader("{", std::string(1, '\0'));
        auto w = connected(loader);
        QVERIFY(w);
        child<QLabel>(*w, "Label107")->setText("Abgebrochen");
        openPageAndChoose(*w, writeFile("zeros.V2", 2000, "V9"));
        QElapsedTimer clock;
        clock.start();
        child(*w, "JvXPButton6")->click();
        QTRY_VERIFY_WITH_TIMEOUT(child(*w, "JvXPButton6")->isEnabled(), 6000);
        QVERIFY2(clock.elapsed() < 4500, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(child<QLabel>(*w, "Label22")->text(), QString("Abgebrochen"));
        QTRY_VERIFY_WITH_TIMEOUT(child(*w, "JvXPButton48")->isEnabled(), 3000);  // "Beende"
        QCOMPARE(loader.cancels(), 1);
    }

    // The watchdog fires while the worker still holds a batch of re-arming bytes: the worker has
    // been told to stop, so those bytes start no second cancel.
    void watchdogCancelsOnceAlthoughTheStoppedWorkerStillReArmsIt() {
        ScriptedLoader loader("{", "\x55\x55\x55");
        auto w = connected(loader);
        QVERIFY(w);
        // Nothing else may wait for the link while the worker holds it in its read.
        w->link().pollDeviceTimer().stop();
        std::atomic<bool>& running = w->state().uploadRunning;
        loader.hold = [&running] {
            for (int waited = 0; running && waited < 3000; ++waited)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        };
        auto* timer7 = w->firmwareUpdate().findChild<QTimer*>("Timer7");
        timer7->setInterval(300);
        openPageAndChoose(*w, writeFile("rearm.V2", 2000, "V9"));
        child(*w, "JvXPButton6")->click();
        QTRY_COMPARE_WITH_TIMEOUT(loader.cancels(), 1, 3000);
        QTRY_VERIFY_WITH_TIMEOUT(!w->firmwareUpdate().busy(), 3000);
        QTest::qWait(1000);  // three more watchdog periods
        QCOMPARE(loader.cancels(), 1);
        QVERIFY(!timer7->isActive());
    }

    // A start that waits for earlier commands belongs to its own attempt: once the watchdog has
    // ended it, a later refused start must not let it start a worker when the queue drains.
    void startWaitingForTheQueueDiesWithItsAttempt() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        w->firmwareUpdate().findChild<QTimer*>("Timer7")->setInterval(300);
        openPageAndChoose(*w, writeFile("waits.V2", 2000, "V9"));
        w->link().pause(1500);
        child(*w, "JvXPButton6")->click();
        QTRY_VERIFY_WITH_TIMEOUT(child(*w, "JvXPButton6")->isEnabled(), 3000);  // the watchdog
        const QString big = writeFile("big.V2", 135000, "V9");
        w->firmwareUpdate().setFileChooser([big](const QString&) { return big; });
        child(*w, "JvXPButton4")->click();
        QTimer::singleShot(100, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->accept();
        });
        child(*w, "JvXPButton6")->click();
        QTRY_VERIFY_WITH_TIMEOUT(w->link().commands().idle(), 3000);
        QTest::qWait(300);
        QVERIFY(!w->firmwareUpdate().busy());
        QVERIFY(!w->state().uploadRunning);
        QCOMPARE(sim.resetPulses(), 0);
    }

    // Tests run as root, where no file is unreadable by its permissions: the failure is injected.
    void unreadableFileIsReportedAndAnotherCanBeChosen() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        openPageAndChoose(*w, writeFile("locked.V2", 2000, "V9"));
        w->firmwareUpdate().setFileLoader(
            [](const QString&, std::uint8_t, std::vector<std::uint8_t>& image) {
                image.clear();
                return zk::firmware::FileCheck::Unreadable;
            });
        const QString shown = messageOfStart(*w);
        QCOMPARE(shown, QString("File kann nicht gelesen werden!"));
        QVERIFY(child(*w, "JvXPButton6")->isEnabled());
        QVERIFY(child(*w, "JvXPButton4")->isEnabled());
        QTest::qWait(100);
        QVERIFY(!w->firmwareUpdate().busy());
        QVERIFY(!w->state().uploadRunning);
    }

    void fileOf135000BytesIsRefused() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        openPageAndChoose(*w, writeFile("big.V2", 135000, "V9"));
        const QString shown = messageOfStart(*w);
        QCOMPARE(shown, QString("File zu groß!"));
        QVERIFY(!child(*w, "JvXPButton6")->isEnabled());
        QVERIFY(!child(*w, "JvXPButton4")->isEnabled());
        QVERIFY(!w->state().uploadRunning);
    }

    // An empty file has nothing to upload: it is refused before anything goes to the tester, and
    // another file can be chosen.
    void emptyFileIsRefusedBeforeTheUpload() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        openPageAndChoose(*w, writeFile("empty.V2", 0, "V9"));
        const QString shown = messageOfStart(*w);
        QCOMPARE(shown, QString("File ist leer!"));
        QVERIFY(child(*w, "JvXPButton6")->isEnabled());
        QVERIFY(child(*w, "JvXPButton4")->isEnabled());
        QTest::qWait(300);
        QVERIFY(!w->firmwareUpdate().busy());
        QVERIFY(!w->state().uploadRunning);
        QCOMPARE(sim.resetPulses(), 0);
    }

    // The tester may switch to its loader by itself: "*UPL-STARTED-" shows the page, and the
    // poll that dispatched it must not switch the receive timer on again.
    void receiveTimerStaysOffWhileTheUpdatePageIsShown() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        QVERIFY(w->link().receiveTimer().isActive());
        w->sendCommand("UPL");
        QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), Page::update, 2000);
        QTest::qWait(300);
        QVERIFY(!w->link().receiveTimer().isActive());
        child(*w, "UpdateMainMenu")->click();  // "Hauptmenu"
        QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), Page::info, 3000);
        QVERIFY(w->link().receiveTimer().isActive());
    }

    // While the worker writes block after block, the window's supervision asks the shared link
    // for its queue: it gets the link as soon as the block on the wire is through, not only when
    // the worker pauses (a whole upload later).
    void windowThreadGetsTheLinkBetweenTwoBlockWrites() {
        GatedWire wire;
        zk::LockedDriver link(wire);
        std::atomic<bool> uploading{true};
        std::thread worker([&] {
            const std::vector<std::uint8_t> block(zk::firmware::kBlockSize);
            std::uint32_t written = 0;
            while (uploading) link.write(block.data(), zk::firmware::kBlockSize, written);
        });
        wire.waitForWrites(1);
        std::atomic<pid_t> windowThread{0};
        std::thread window([&] {
            windowThread = static_cast<pid_t>(syscall(SYS_gettid));
            std::uint32_t waiting = 0;
            link.queueStatus(waiting);
        });
        while (windowThread == 0) std::this_thread::yield();
        waitUntilAsleep(windowThread);
        wire.releaseAndWaitForNextCall(1);
        uploading = false;
        wire.openForGood();
        window.join();
        worker.join();
        const std::vector<std::string> order = wire.order();
        QVERIFY(order.size() >= 2);
        QCOMPARE(QString::fromStdString(order[1]), QString("queueStatus"));
    }

    void closingDuringATransferEndsTheWorker() {
        PacedTester sim;
        auto w = connected(sim);
        QVERIFY(w);
        openPageAndChoose(*w, writeFile("close.V2", 130000, "V9"));
        child(*w, "JvXPButton6")->click();
        // 2 KBytes are through: the transfer has seconds to go.
        QTRY_VERIFY_WITH_TIMEOUT(child<QProgressBar>(*w, "uploadProgress")->value() >= 2, 10000);
        QVERIFY(w->firmwareUpdate().busy());
        w->close();
        QVERIFY(!w->firmwareUpdate().busy());
        QVERIFY(!w->state().uploadRunning);
        QCOMPARE(sim.resetPulses(), 1);  // into the loader, never into a new firmware
    }
};

ZK_QTEST_MAIN(UpdateTests)
#include "update_tests.moc"
