// The main window against a scripted driver: greeting, first contact, loss, sign-off.
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "../link/fake_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/indicator_strip.h"
#include "ui/shell/main_window.h"
#include "ui/shell/status_header.h"
#include "ui/widgets/lamp.h"

using zk::Page;

class WindowTests : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    std::unique_ptr<zk::ui::TForm1> makeWindow(zk::test::FakeDriver& driver) {
        return std::make_unique<zk::ui::TForm1>(
            driver, zk::ui::WindowFolders{dir_.path(), dir_.path(), dir_.path(), dir_.path()});
    }

    // A shown window with an open tester whose greeting has gone out and is forgotten.
    std::unique_ptr<zk::ui::TForm1> connectedWindow(zk::test::FakeDriver& driver) {
        driver.devices = {{"ZELKOR-II USB", "1"}};
        auto w = makeWindow(driver);
        w->show();
        if (!QTest::qWaitFor([&] { return w->state().deviceOpen.load(); }, 2000)) return nullptr;
        QTest::qWait(50);
        driver.writes.clear();
        return w;
    }

    static QStringList sent(const zk::test::FakeDriver& d) {
        QStringList out;
        for (const auto& w : d.writes) out << QString::fromLatin1(w.data(), int(w.size()));
        return out;
    }

  private slots:
    void titleCarriesTheProgramVersion() {
        QCOMPARE(zk::ui::TForm1::titleText(),
                 QStringLiteral("ZELKOR-II  Synchron- und Diagnosetester  V-%1.%2")
                     .arg(ZK_VERSION_MAJOR)
                     .arg(ZK_VERSION_MINOR));
    }

    void startsOnTheInfoPageAtItsMinimumSize() {
        zk::test::FakeDriver driver;
        auto w = makeWindow(driver);
        QCOMPARE(w->currentPage(), Page::info);
        QCOMPARE(w->size(), QSize(800, 550));
        QCOMPARE(w->minimumSize(), QSize(800, 550));
        QCOMPARE(w->maximumSize(), QSize(1280, 1024));
        QCOMPARE(w->findChild<QLabel*>("Label27")->text(), QString("Softwareversion?"));
        QVERIFY(w->findChild<QWidget*>("JvNavigationPane1"));
        QVERIFY(w->findChild<QWidget*>("JvPageControl1"));
    }

    void aTesterIsGreetedAndTheFirstMainMenuAsksForVersionAndPersonalisation() {
        zk::test::FakeDriver driver;
        driver.devices = {{"ZELKOR-II USB", "A1B2"}};
        auto w = makeWindow(driver);
        w->show();
        QTRY_VERIFY_WITH_TIMEOUT(w->state().deviceOpen, 2000);
        QCOMPARE(w->statusHeader().statusText(), QString("ZELKOR-II USB    Serial No.: A1B2"));
        QVERIFY(w->findChild<zk::ui::Lamp*>("Shape1")->isOn());
        QTRY_COMPARE_WITH_TIMEOUT(sent(driver), QStringList{"M99\r"}, 1000);

        driver.incoming = std::string("*M100\n#*#*");
        QTRY_COMPARE_WITH_TIMEOUT(sent(driver).size(), 4, 2000);
        QCOMPARE(sent(driver), (QStringList{"M99\r", "VER\r", "PERS 3\r", "PERS 3\r"}));

        driver.incoming = std::string("*M100\n#*#*");  // a second main menu asks nothing
        QTest::qWait(900);
        QCOMPARE(sent(driver).size(), 4);
    }

    void losingTheTesterReturnsToTheInfoPageAndForgetsItsVersion() {
        zk::test::FakeDriver driver;
        driver.devices = {{"VOLTIGA 2 USB", "S9"}};
        auto w = makeWindow(driver);
        w->show();
        QTRY_VERIFY_WITH_TIMEOUT(w->state().deviceOpen, 2000);
        driver.incoming =
            "*M11\n#*#*"
            "*ON1\nV2.3\n01.01.2026\n#*#*";
        QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), Page::anzeigeunterdruck, 2000);
        QTRY_COMPARE_WITH_TIMEOUT(w->findChild<QLabel*>("Label27")->text(),
                                  QString("Software Version V2.3 01.01.2026"), 2000);

        driver.queueResult = zk::kIoError;
        QTRY_VERIFY_WITH_TIMEOUT(!w->state().deviceOpen, 2000);
        QCOMPARE(w->currentPage(), Page::info);
        QCOMPARE(w->findChild<QLabel*>("Label27")->text(), QString("Softwareversion?"));
        QCOMPARE(w->statusHeader().statusText(), QString("General IO Error..."));
        QVERIFY(!w->findChild<zk::ui::Lamp*>("Shape1")->isOn());
    }

    void closingSignsOffEvenWithoutATester() {
        zk::test::FakeDriver driver;
        auto w = makeWindow(driver);
        w->show();
        QTest::qWait(50);
        w->close();
        QCOMPARE(sent(driver), (QStringList{"ON0\r", "NAC\r"}));
        QCOMPARE(QString::fromStdString(driver.calls.back()), QString("close"));
    }

    void modeButtonsOnlyAskAndTheAnswerSwitchesThePage() {
        zk::test::FakeDriver driver;
        auto w = connectedWindow(driver);
        QVERIFY(w);
        w->findChild<QPushButton*>("MenuTemperatur")->click();
        QCOMPARE(sent(driver), QStringList{"M12\r"});
        QCOMPARE(w->currentPage(), Page::info);
        driver.incoming = "*M12\n1\n215\n#*#*";
        QTRY_COMPARE_WITH_TIMEOUT(w->currentPage(), Page::Temperatur, 2000);
    }

    void vehiclePageGoesBackWithoutAskingTheTesterAndDropsMessagesMeanwhile() {
        zk::test::FakeDriver driver;
        auto w = connectedWindow(driver);
        QVERIFY(w);
        w->findChild<QPushButton*>("JvXPButton83")->click();
        QCOMPARE(w->currentPage(), Page::Fahrzeuge);
        driver.incoming = "*M12\n1\n215\n#*#*";
        QTest::qWait(300);
        QCOMPARE(w->currentPage(), Page::Fahrzeuge);
        w->findChild<QPushButton*>("JvXPButton84")->click();
        QCOMPARE(w->currentPage(), Page::info);
        QVERIFY(driver.writes.empty());
    }
};

ZK_QTEST_MAIN(WindowTests)
#include "window_tests.moc"
