// Our painted widgets tell screen readers (and tests) what they show.
#include <QAccessible>
#include <QtTest>
#include <functional>

#include "tests/support/qtest_main.h"
#include "ui/widgets/circular_gauge.h"
#include "ui/widgets/lamp.h"
#include "ui/widgets/linear_gauge.h"
#include "ui/widgets/needle_meter.h"
#include "ui/widgets/numeric_gauge.h"

using namespace zk::ui;

// Checks what the hand-painted lamps and gauges report as accessible name and description while
// their state, caption, colour or value changes. The gauge check is table-driven: the slot ending
// in _data fills rows with a factory, an input value and the expected texts, and QTest runs the
// slot of the same name once for each row. The last test feeds the gauges awkward ranges, values
// and sizes and renders them, so getting through the paint code is its main result.
class WidgetsTest : public QObject {
    Q_OBJECT
  private slots:
    void lampNameIsCaptionAndDescriptionFollowsState();
    void lampSetColorReportsOnOnlyForTheOnColour();
    void gaugeDescriptionIsShownValueAndUnit_data();
    void gaugeDescriptionIsShownValueAndUnit();
    void numericGaugeIgnoresMarkersOutsideItsFourTexts();
    void gaugesPaintOutOfRangeAndTinySizesWithoutTrouble();
};

void WidgetsTest::lampNameIsCaptionAndDescriptionFollowsState() {
    // The on colour comes before the off colour, and a new lamp starts off.
    Lamp lamp("JvLED3", "Record", Qt::red, QColor(128, 0, 0));
    QCOMPARE(lamp.accessibleName(), QString("Record"));
    QCOMPARE(lamp.accessibleDescription(), QString("off"));
    lamp.setOn(true);
    QCOMPARE(lamp.accessibleDescription(), QString("on"));
    QCOMPARE(lamp.color(), QColor(Qt::red));
    lamp.setCaption("Aufnahme");
    QCOMPARE(lamp.accessibleName(), QString("Aufnahme"));
    lamp.setOn(false);
    QCOMPARE(lamp.accessibleDescription(), QString("off"));
    QCOMPARE(lamp.color(), QColor(128, 0, 0));
}

void WidgetsTest::lampSetColorReportsOnOnlyForTheOnColour() {
    Lamp lamp("Shape1", "Unit", QColor(255, 255, 0), QColor(128, 128, 0), Lamp::Shape::Rect);
    lamp.setColor(QColor(255, 255, 0));
    QVERIFY(lamp.isOn());
    QCOMPARE(lamp.accessibleDescription(), QString("on"));
    // This colour is neither of the two given to the constructor and counts as off, so a match
    // with the on colour is what decides the state.
    lamp.setColor(QColor(10, 20, 30));
    QVERIFY(!lamp.isOn());
    QCOMPARE(lamp.accessibleDescription(), QString("off"));
}

using GaugeSetup = std::function<QWidget*(double value)>;
// Makes the factory type known to Qt's meta-type system, so that a test table column can hold it
// and QFETCH can get it back.
Q_DECLARE_METATYPE(GaugeSetup)

void WidgetsTest::gaugeDescriptionIsShownValueAndUnit_data() {
    QTest::addColumn<GaugeSetup>("make");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("description");
    // The explicit GaugeSetup is needed: each lambda has its own type, and the row's << operator
    // checks the type it gets against the column's.
    QTest::newRow("numeric") << GaugeSetup([](double v) {
        auto* g = new NumericGauge("NumericGauge9");
        g->setTitle("Drehzahl");
        g->setUnit("RPM");
        g->setValueText(QString::number(v));
        return g;
    }) << 1140.0 << "Drehzahl"
                             << "1140 RPM";
    QTest::newRow("circular negative") << GaugeSetup([](double v) {
        auto* g = new CircularGauge("CircularGauge1");
        g->setTitle("Kanal 1");
        g->setUnit("mBar");
        g->setValue(v);
        return g;
    }) << -12.0 << "Kanal 1"
                                       << "-12 mBar";
    // The reported value is not clamped to the scale: 45 goes in and "45 mBar" comes out, whatever
    // the needle can show.
    QTest::newRow("circular beyond its scale keeps the value") << GaugeSetup([](double v) {
        auto* g = new CircularGauge("CircularGauge2");
        g->setTitle("Kanal 2");
        g->setUnit("mBar");
        g->setValue(v);
        return g;
    }) << 45.0 << "Kanal 2"
                                                               << "45 mBar";
    QTest::newRow("linear one decimal") << GaugeSetup([](double v) {
        auto* g = new LinearGauge("LinearGauge1");
        g->setAxisTitle("Intake Fault");
        // With one decimal 1.5 reads "1.5"; the next row leaves the decimals at their default and
        // gets "10". Neither sets a unit, and no trailing space may remain.
        g->setDecimals(1);
        g->setValue(v);
        return g;
    }) << 1.5 << "Intake Fault"
                                        << "1.5";
    QTest::newRow("linear no decimals") << GaugeSetup([](double v) {
        auto* g = new LinearGauge("LinearGauge1");
        g->setAxisTitle("Intake Fault");
        g->setValue(v);
        return g;
    }) << 10.0 << "Intake Fault"
                                        << "10";
    QTest::newRow("needle") << GaugeSetup([](double v) {
        auto* g = new NeedleMeter("Meter1");
        g->setTitle("Voltmeter");
        g->setUnit("V");
        g->setValue(v);
        return g;
    }) << 12.6 << "Voltmeter"
                            << "12.6 V";
}

void WidgetsTest::gaugeDescriptionIsShownValueAndUnit() {
    QFETCH(GaugeSetup, make);
    QFETCH(double, value);
    QFETCH(QString, name);
    QFETCH(QString, description);
    // The factories return widgets without a parent, so the test owns them. The smart pointer also
    // frees them when a failing QCOMPARE returns early.
    std::unique_ptr<QWidget> gauge(make(value));
    QCOMPARE(gauge->accessibleName(), name);
    QCOMPARE(gauge->accessibleDescription(), description);
    // Asks again by the route a screen reader takes. Qt owns the returned interface, so it must
    // not be deleted here.
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(gauge.get());
    QVERIFY(iface);
    QCOMPARE(iface->text(QAccessible::Name), name);
    QCOMPARE(iface->text(QAccessible::Description), description);
}

void WidgetsTest::numericGaugeIgnoresMarkersOutsideItsFourTexts() {
    NumericGauge gauge("NumericGauge1");
    // Valid indexes are 0 to 3; -1 and 4 are the nearest ones outside. Writing there is dropped
    // and reading gives an empty string.
    gauge.setText(-1, "x");
    gauge.setText(4, "y");
    QCOMPARE(gauge.text(-1), QString());
    QCOMPARE(gauge.text(4), QString());
    gauge.setText(3, "status");
    QCOMPARE(gauge.text(3), QString("status"));
}

void WidgetsTest::gaugesPaintOutOfRangeAndTinySizesWithoutTrouble() {
    // An empty range, NaN values and a widget too small to draw into must not crash.
    CircularGauge circular("c");
    circular.setRange(5, 5);
    // NaN compares false with every number, so an ordinary range check does not catch it.
    circular.setValue(std::nan(""));
    LinearGauge linear("l");
    // A reversed range, with a value far beyond either end.
    linear.setRange(10, 0);
    linear.setValue(1e12);
    NeedleMeter needle("n");
    needle.setValue(-1e9);
    NumericGauge numeric("g");
    numeric.setValueText(QString(200, '8'));
    // The list type is spelled out because the four addresses have different pointer types and
    // none could be deduced.
    for (QWidget* w : std::initializer_list<QWidget*>{&circular, &linear, &needle, &numeric}) {
        for (QSize size : {QSize(1, 1), QSize(12, 5), QSize(300, 200)}) {
            w->resize(size);
            // grab() runs the paint code into a pixmap without showing a window, here for four
            // widgets at three sizes each.
            QVERIFY(!w->grab().isNull());
        }
    }
    QCOMPARE(circular.accessibleDescription(), QString("---"));
}

ZK_QTEST_MAIN(WidgetsTest)
#include "widgets_test.moc"
