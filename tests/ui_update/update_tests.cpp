// The update page in the real window against the simulated tester: a whole update with progress
// and the new version, a silent loader cancelled by the watchdog and retried, a file too big,
// the receive timer kept off on the page, and closing during a transfer.
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <fstream>

#include "link/firmware_block.h"
#include "sim/sim_driver.h"
#include "ui/firmware_update.h"
#include "ui/link_controller.h"
#include "ui/main_window.h"

using zk::Page;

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

    std::unique_ptr<zk::ui::TForm1> connected(zk::sim::SimDriver& sim) {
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
        child(*w, "JvXPButton6")->click();
        QVERIFY(!child(*w, "JvXPButton6")->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!child(*w, "JvXPButton48")->isEnabled(), 3000);  // "Beende"
        QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), Page::info, 20000);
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

    void fileOf135000BytesIsRefused() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        openPageAndChoose(*w, writeFile("big.V2", 135000, "V9"));
        QString shown;
        QTimer::singleShot(100, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                shown = box->text();
                box->accept();
            }
        });
        child(*w, "JvXPButton6")->click();
        QCOMPARE(shown, QString("File zu groß!"));
        QVERIFY(!child(*w, "JvXPButton6")->isEnabled());
        QVERIFY(!child(*w, "JvXPButton4")->isEnabled());
        QVERIFY(!w->state().uploadRunning);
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

    void closingDuringATransferEndsTheWorker() {
        zk::sim::SimDriver sim;
        auto w = connected(sim);
        QVERIFY(w);
        openPageAndChoose(*w, writeFile("close.V2", 130000, "V9"));
        child(*w, "JvXPButton6")->click();
        QTRY_VERIFY_WITH_TIMEOUT(w->firmwareUpdate().busy(), 3000);
        w->close();
        QVERIFY(!w->firmwareUpdate().busy());
        QVERIFY(!w->state().uploadRunning);
    }
};

QTEST_MAIN(UpdateTests)
#include "update_tests.moc"
