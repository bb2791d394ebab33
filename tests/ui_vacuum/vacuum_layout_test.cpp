// Where the vacuum panels go, and how the vacuum charts print their numbers and curves.
#include <QtTest>

#include "tests/support/qtest_main.h"
#include "ui/kit/axis_format.h"
#include "ui/vacuum/vacuum_layout.h"

using namespace zk::ui;
using namespace zk::ui::vacuum;

// Qt Test calls a slot ending in _data to fill a table, then runs the slot of the same name
// without that ending once for each row.
class VacuumLayoutTest : public QObject {
    Q_OBJECT
  private slots:
    void sidePanelsShareTheWidthLeftOfPanel22_data();
    void sidePanelsShareTheWidthLeftOfPanel22();
    void roundGaugesFormAGridOfRoundedDownHalves();
    void degenerateSizesGiveEmptyButValidRectangles();
    void vacuumNumbersCarryTheirSignAsText_data();
    void vacuumNumbersCarryTheirSignAsText();
};

void VacuumLayoutTest::sidePanelsShareTheWidthLeftOfPanel22_data() {
    QTest::addColumn<QSize>("page");
    QTest::addColumn<int>("panel22");
    QTest::newRow("smallest window") << QSize(624, 515) << 156;
    QTest::newRow("odd W") << QSize(625, 515) << 150;
    QTest::newRow("odd W, wide Panel22") << QSize(1001, 700) << 250;
    QTest::newRow("largest window") << QSize(1104, 989) << 260;
}

void VacuumLayoutTest::sidePanelsShareTheWidthLeftOfPanel22() {
    QFETCH(QSize, page);
    QFETCH(int, panel22);
    const VacuumLayout l = vacuumLayout(page, page, panel22);
    // What is left after Panel22 is halved as integers: for 625 and 150, w is 475 and each side
    // panel gets 237. The three widths then add up to 624, one pixel short of the page.
    const int w = page.width() - panel22;
    QCOMPARE(l.panel3.width(), w / 2);
    QCOMPARE(l.panel4.width(), w / 2);
    QCOMPARE(l.panel22.width(), panel22);
    // QRect::right() is the last column inside the rectangle, so + 1 means that the panels touch
    // with neither gap nor overlap.
    QCOMPARE(l.panel22.left(), l.panel3.right() + 1);
    QCOMPARE(l.panel4.left(), l.panel22.right() + 1);
    QVERIFY(l.panel4.right() < page.width());
    const int height = page.height() - l.chart1.height() - 28;
    for (const QRect& r : {l.panel3, l.panel22, l.panel4}) {
        QCOMPARE(r.height(), height);
        QVERIFY(r.top() >= l.chart1.bottom() + 1);  // below the curve chart, not over it
        QVERIFY(r.bottom() < page.height() - kTitleBarHeight);  // inside the page body
    }
}

void VacuumLayoutTest::roundGaugesFormAGridOfRoundedDownHalves() {
    // The two sizes differ to show that the gauges follow the second: 625 / 2 = 312 and 491 / 2 =
    // 245, where the first would give 350 and 250.
    const VacuumLayout l = vacuumLayout(QSize(700, 500), QSize(625, 491), 150);
    const std::array<QPoint, 4> corners{QPoint(0, 0), QPoint(312, 0), QPoint(0, 245),
                                        QPoint(312, 245)};
    for (size_t k = 0; k < 4; ++k) {
        QCOMPARE(l.gauges[k].size(), QSize(312, 245));
        QCOMPARE(l.gauges[k].topLeft(), corners[k]);
    }
}

void VacuumLayoutTest::degenerateSizesGiveEmptyButValidRectangles() {
    // The last size is narrower than Panel22: 100 - 150 leaves -50 for the side panels, which must
    // come out as no width, not as a negative one.
    for (QSize page : {QSize(0, 0), QSize(-5, -5), QSize(100, 10)}) {
        const VacuumLayout l = vacuumLayout(page, page, 150);
        for (const QRect& r : {l.chart1, l.panel3, l.panel22, l.panel4}) {
            QVERIFY(r.width() >= 0);
            QVERIFY(r.height() >= 0);
        }
    }
}

void VacuumLayoutTest::vacuumNumbersCarryTheirSignAsText_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("vacuum");
    QTest::addColumn<QString>("plain");
    // A positive value is vacuum and gets a "- " in front; a negative one is over pressure and
    // gets "+ ". The plain form keeps the value's own sign and ends in a space.
    QTest::newRow("vacuum") << 250.0 << "- 250"
                            << "250 ";
    QTest::newRow("thousands grouped") << 1000.0 << "- 1.000"
                                       << "1.000 ";
    QTest::newRow("up to three decimals") << 12.5 << "- 12,5"
                                          << "12,5 ";
    QTest::newRow("zero has no sign") << 0.0 << "0"
                                      << "0 ";
    QTest::newRow("over pressure") << -12.0 << "+ 12"
                                   << "-12 ";
    // With three decimals this value becomes 0, so the sign must depend on the rounded number;
    // otherwise the text would read "- 0".
    QTest::newRow("tiny rounds to zero") << 0.0001 << "0"
                                         << "0 ";
}

void VacuumLayoutTest::vacuumNumbersCarryTheirSignAsText() {
    QFETCH(double, value);
    QFETCH(QString, vacuum);
    QFETCH(QString, plain);
    QCOMPARE(vacuumNumber(value), vacuum);
    QCOMPARE(plainNumber(value), plain);
}

ZK_QTEST_MAIN(VacuumLayoutTest)
#include "vacuum_layout_test.moc"
