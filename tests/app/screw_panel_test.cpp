// The panel of the simulated screws: it lists the engine's screws, its quarter-turn buttons and
// dials turn them on the simulated driver (and the streamed peaks follow), it shows turns made
// elsewhere, and it follows the program's language.
#include <QDial>
#include <QGridLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QtTest>
#include <array>
#include <cmath>
#include <memory>

#include "app/screw_panel.h"
#include "sim/sim_driver.h"
#include "tests/sim/sim_test_support.h"
#include "tests/support/qtest_main.h"

using zk::sim::SimDriver;

namespace {

std::unique_ptr<SimDriver> engine(int channels, zk::sim::LinkageKind screws,
                                  std::function<zk::sim::TimePoint()> clock = nullptr) {
    zk::sim::Options options;
    options.channels = channels;
    options.screws.kind = screws;
    // Without a clock the driver is built by its one-argument constructor and keeps its own time;
    // an empty function is not handed on.
    if (!clock) return std::make_unique<SimDriver>(options);
    return std::make_unique<SimDriver>(options, std::move(clock));
}

// Finds a widget by the object name the panel gives it, kind and screw joined by a colon:
// "forward" and "A" look for "forward:A". The result is null when there is no such widget or it is
// not a T.
template <typename T>
T* part(const QWidget& panel, const char* kind, const QString& screw) {
    return panel.findChild<T*>(QString::fromLatin1(kind) + ':' + screw);
}

// The screws in the order the panel shows them, top to bottom.
QStringList listedScrews(const QWidget& panel) {
    QStringList names;
    const auto* grid = panel.findChild<QGridLayout*>();
    if (!grid) return names;
    // Column 3 is read as one widget per screw, whose name after the colon is the screw. Rows
    // without an item there are skipped, so hint or empty rows do not add names.
    for (int row = 0; row < grid->rowCount(); ++row)
        if (auto* item = grid->itemAtPosition(row, 3))
            names << item->widget()->objectName().section(':', 1);
    return names;
}

QStringList namesOf(const std::vector<std::string>& names) {
    QStringList out;
    for (const std::string& n : names) out << QString::fromStdString(n);
    return out;
}

// The tester streaming the vacuum mode, on a clock the test moves.
struct StreamingEngine {
    // Declared before the driver because the driver's clock reads it, possibly already while being
    // built. That clock holds the address of this object, so a StreamingEngine must not be moved.
    zk::sim::TimePoint now{};
    std::unique_ptr<SimDriver> driver =
        engine(4, zk::sim::LinkageKind::LinkedFour, [this] { return now; });

    // Has to succeed before meanPeaks is called, as it opens the driver and sends the command that
    // starts the stream. The command is written only if opening worked.
    bool start() {
        const std::string line = "M11\r";
        std::uint32_t written = 0;
        return driver->openByDescription(SimDriver::kDescription) == zk::kOk &&
               driver->write(reinterpret_cast<const std::uint8_t*>(line.data()),
                             static_cast<std::uint32_t>(line.size()), written) == zk::kOk;
    }
    // The mean of each body's streamed peak over the next second.
    std::array<double, 4> meanPeaks() {
        // Time passes nowhere else, so what is read below is what the driver produced up to this
        // moment, however slowly the test runs.
        now += std::chrono::seconds(1);
        std::uint32_t waiting = 0;
        driver->queueStatus(waiting);
        std::string bytes(waiting, '\0');
        // The same variable gives the number of bytes wanted and receives the number read; the
        // resize after it drops whatever was not filled.
        driver->read(reinterpret_cast<std::uint8_t*>(bytes.data()), waiting, waiting);
        bytes.resize(waiting);
        std::array<double, 4> sum{};
        int count = 0;
        for (const std::string& m : zk::sim::test::messagesIn(bytes)) {
            // Other messages may be mixed into the stream; they count neither in the sum nor in
            // the divisor.
            if (zk::sim::test::tagOf(m) != "*MAX") continue;
            const auto peaks = zk::sim::test::maxPeaks(m);
            for (std::size_t b = 0; b < 4; ++b) sum[b] += peaks[b];
            ++count;
        }
        // With no peak message the means are 0, not the result of a division by zero.
        for (double& s : sum) s = count ? s / count : 0.0;
        return sum;
    }
};

}  // namespace

using Direction = std::array<int, 4>;  // per body: +1 rises, -1 falls, 0 stays
// Lets a Direction be a column of test data. The macro must stand at global scope, and it needs
// the alias because the comma in std::array<int, 4> would split its argument.
Q_DECLARE_METATYPE(Direction)

class ScrewPanelTests : public QObject {
    Q_OBJECT

  private slots:
    // The panel writes numbers in the default locale, so this gives the decimal comma in "+0,00".
    // The language of its words comes from the function passed to its constructor instead.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany)); }

    // The screw arrangement travels as an int, so the enum needs no registration as a metatype,
    // and is cast back in the test.
    void listsExactlyTheEngineScrews_data() {
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("screws");
        QTest::addColumn<QStringList>("expected");
        using K = zk::sim::LinkageKind;
        QTest::newRow("two cylinders") << 2 << int(K::FollowChannels) << QStringList{"A"};
        QTest::newRow("three bypass screws, one reference body")
            << 3 << int(K::FollowChannels) << QStringList{"A", "B"};
        QTest::newRow("linked four") << 4 << int(K::FollowChannels) << QStringList{"A", "B", "C"};
        QTest::newRow("four bypass screws") << 4 << int(K::Bypass) << QStringList{"A", "B", "C"};
        QTest::newRow("no screws") << 4 << int(K::None) << QStringList{};
    }
    void listsExactlyTheEngineScrews() {
        QFETCH(int, channels);
        QFETCH(int, screws);
        QFETCH(QStringList, expected);
        auto driver = engine(channels, zk::sim::LinkageKind(screws));
        zk::app::ScrewPanel panel(*driver, [] { return false; });
        // Comparing with the driver shows that the panel follows it; comparing with the fixed list
        // catches a driver that itself names the wrong screws.
        QCOMPARE(listedScrews(panel), namesOf(driver->screwNames()));
        QCOMPARE(listedScrews(panel), expected);
        for (const QString& screw : expected) {
            QCOMPARE(part<QLabel>(panel, "screw", screw)->text(), screw);
            QCOMPARE(part<QLabel>(panel, "screw", screw)->toolTip(), "Schraube " + screw);
            QCOMPARE(part<QLabel>(panel, "turns", screw)->text(), QString("+0,00 Umdr."));
        }
        if (expected.isEmpty())
            QCOMPARE(panel.findChild<QLabel*>("screwHint")->text(),
                     QString("Der simulierte Motor hat keine Schrauben."));
    }

    void quarterTurnButtonsTurnTheirScrewAndMoveThePeaks_data() {
        QTest::addColumn<QString>("screw");
        QTest::addColumn<QString>("button");
        QTest::addColumn<double>("quarter");
        QTest::addColumn<Direction>("bodies");
        QTest::newRow("A forward: 1 up, 2 down") << "A"
                                                 << "forward" << 0.25 << Direction{+1, -1, 0, 0};
        QTest::newRow("A back: 1 down, 2 up") << "A"
                                              << "back" << -0.25 << Direction{-1, +1, 0, 0};
        QTest::newRow("B forward: 3 up, 4 down") << "B"
                                                 << "forward" << 0.25 << Direction{0, 0, +1, -1};
        QTest::newRow("C forward: pair 1-2 up, pair 3-4 down")
            << "C"
            << "forward" << 0.25 << Direction{+1, +1, -1, -1};
    }
    void quarterTurnButtonsTurnTheirScrewAndMoveThePeaks() {
        QFETCH(QString, screw);
        QFETCH(QString, button);
        QFETCH(double, quarter);
        QFETCH(Direction, bodies);
        StreamingEngine tester;
        QVERIFY(tester.start());
        // Taken before any click, as the reference against which the later means are compared.
        const auto before = tester.meanPeaks();
        zk::app::ScrewPanel panel(*tester.driver, [] { return false; });
        // Shown first so the layout has placed the buttons before clicks are aimed at them.
        panel.show();
        auto* pressed = part<QPushButton>(panel, qPrintable(button), screw);
        QVERIFY(pressed);

        QTest::mouseClick(pressed, Qt::LeftButton);
        // One click may turn its own screw only: every other screw must still stand at 0.
        for (const std::string& other : tester.driver->screwNames())
            QCOMPARE(tester.driver->screwTurns(other).value(),
                     QString::fromStdString(other) == screw ? quarter : 0.0);
        QCOMPARE(part<QLabel>(panel, "turns", screw)->text(),
                 (quarter > 0 ? QString("+0,25") : QString("-0,25")) + " Umdr.");

        // Counts from 1 because one click was already made: 12 clicks of 0.25 make 3 turns, enough
        // to move the peaks well beyond their scatter.
        for (int i = 1; i < 12; ++i) QTest::mouseClick(pressed, Qt::LeftButton);  // 3 turns
        QCOMPARE(tester.driver->screwTurns(screw.toStdString()).value(), 12 * quarter);
        const auto after = tester.meanPeaks();
        for (std::size_t b = 0; b < 4; ++b) {
            const double moved = after[b] - before[b];  // 12 mbar for a full side
            // Multiplying by the expected direction makes a right move positive either way: a fall
            // of 12 times -1 gives 12, which passes, while a rise where a fall is expected goes
            // negative and fails. Bodies the screw does not touch may drift by less than 2.
            if (bodies[b] == 0)
                QVERIFY2(std::fabs(moved) < 2, qPrintable(QString("body %1").arg(b + 1)));
            else
                QVERIFY2(moved * bodies[b] > 8,
                         qPrintable(QString("body %1 moved %2 mbar").arg(b + 1).arg(moved)));
        }
    }

    // The dial has 24 notches to a turn and starts at 0. Each move counts as the shorter way
    // round: from 0 to 23 is one notch back, not 23 forward. The row 20, 23, 2 gives -4, +3 and
    // +3, which is 2 notches or 2/24 of a turn.
    void dialTurnsTheScrewTheShortWayRound_data() {
        QTest::addColumn<QList<int>>("notches");  // where the dial is moved, one after another
        QTest::addColumn<double>("turns");
        QTest::newRow("a quarter forward") << QList<int>{6} << 0.25;
        QTest::newRow("one notch back across the top") << QList<int>{23} << -1.0 / 24;
        QTest::newRow("forward through the top") << QList<int>{20, 23, 2} << 2.0 / 24;
        QTest::newRow("a whole turn forward") << QList<int>{6, 12, 18, 0} << 1.0;
        QTest::newRow("a whole turn back") << QList<int>{18, 12, 6, 0} << -1.0;
    }
    void dialTurnsTheScrewTheShortWayRound() {
        QFETCH(QList<int>, notches);
        QFETCH(double, turns);
        auto driver = engine(4, zk::sim::LinkageKind::LinkedFour);
        zk::app::ScrewPanel panel(*driver, [] { return false; });
        auto* dial = part<QDial>(panel, "dial", "B");
        for (int notch : notches) dial->setValue(notch);
        // A twenty-fourth has no exact binary form, so the sum of the moves is compared with a
        // small tolerance.
        QVERIFY(std::fabs(driver->screwTurns("B").value() - turns) < 1e-9);
        QCOMPARE(driver->screwTurns("A").value(), 0.0);
    }

    void theDialFollowsTheScrew() {
        auto driver = engine(4, zk::sim::LinkageKind::LinkedFour);
        zk::app::ScrewPanel panel(*driver, [] { return false; });
        auto* dial = part<QDial>(panel, "dial", "A");
        part<QPushButton>(panel, "forward", "A")->click();
        QCOMPARE(dial->value(), 6);
        for (int i = 0; i < 4; ++i) part<QPushButton>(panel, "back", "A")->click();
        // -0.75 turns are -18 notches, and -18 + 24 = 6. The next check also shows that setting
        // the dial from the screw is not taken for another turn by hand.
        QCOMPARE(dial->value(), 6);  // three quarters back points where a quarter forward does
        QCOMPARE(driver->screwTurns("A").value(), -0.75);

        driver->turnScrew("C", -1.5);  // as a line on standard input does
        // The screw was turned on the driver directly, so the test asks the panel to read the
        // driver again. -1.5 turns are -36 notches, which leaves the dial at 12.
        panel.refresh();
        QCOMPARE(part<QLabel>(panel, "turns", "C")->text(), QString("-1,50 Umdr."));
        QCOMPARE(part<QDial>(panel, "dial", "C")->value(), 12);
        part<QDial>(panel, "dial", "C")->setValue(13);
        // A dial move adds to the screw's turns and keeps the whole turns the dial cannot show:
        // one notch from 12 to 13 gives -1.5 + 1/24, not 13/24.
        QCOMPARE(driver->screwTurns("C").value(), -1.5 + 1.0 / 24);
    }

    void isAToolWindowOfTheMainWindowAndFollowsItsLanguage() {
        auto driver = engine(4, zk::sim::LinkageKind::LinkedFour);
        bool english = false;
        // Owns the panel as its Qt parent and deletes it. Being declared after the driver and the
        // language flag, it is destroyed before them, so the panel never outlives what it refers
        // to.
        QWidget mainWindow;
        auto* panel = new zk::app::ScrewPanel(
            *driver, [&english] { return english; }, &mainWindow);
        QVERIFY(panel->isWindow());
        QCOMPARE(panel->windowType(), Qt::Tool);
        QCOMPARE(panel->objectName(), QString("SimulatedScrews"));
        QCOMPARE(panel->windowTitle(), QString("Simulierte Schrauben"));
        QCOMPARE(part<QPushButton>(*panel, "back", "A")->text(), QString("\u2212\u00bc"));
        QCOMPARE(part<QPushButton>(*panel, "forward", "A")->accessibleName(),
                 QString("Schraube A eine Vierteldrehung vor"));

        // A change of language reaches it through the main window, as the program sends it.
        english = true;
        // Must change before the event is sent, since the panel words its numbers anew while
        // handling it; the point in "+0.50 turns" depends on it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        driver->turnScrew("B", 0.5);
        QEvent changed(QEvent::LanguageChange);
        QCoreApplication::sendEvent(&mainWindow, &changed);
        // Put back before the checks: a failing QCOMPARE returns at once and would otherwise leave
        // the English locale to the tests that follow.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QCOMPARE(panel->windowTitle(), QString("Simulated screws"));
        QCOMPARE(part<QLabel>(*panel, "screw", "A")->toolTip(), QString("Screw A"));
        QCOMPARE(part<QLabel>(*panel, "turns", "B")->text(), QString("+0.50 turns"));
        QCOMPARE(part<QPushButton>(*panel, "forward", "A")->accessibleName(),
                 QString("Screw A a quarter turn forward"));
    }
};

// The Q_OBJECT class is defined in this source file, so its moc code has to be included after it,
// at the end.
ZK_QTEST_MAIN(ScrewPanelTests)
#include "screw_panel_test.moc"
