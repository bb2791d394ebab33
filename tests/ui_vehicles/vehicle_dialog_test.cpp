// The vehicle data dialog TForm2: layout, filling, reading back, and its two buttons.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include "tests/support/qtest_main.h"
#include "ui/vehicles/vehicle_dialog.h"

using zk::ui::TForm2;
using zk::vehicles::VehicleRecord;

namespace {
// Drives the real dialog by the object names of its child widgets and checks its fixed layout, the
// way records go in and come out, and the results of its buttons. Filling and reading back are not
// mirror images: notes lose their blank ends on the way in but keep them on the way out. The modal
// tests queue their input with a zero timer before calling showModal(), since that call returns
// only once the dialog has closed.
QLineEdit* edit(TForm2& d, const char* n) {
    return d.findChild<QLineEdit*>(n);
}
// The name must exist, as the pointer is used unchecked. click() runs the connected slots before
// it returns.
void click(TForm2& d, const char* n) {
    d.findChild<QPushButton*>(n)->click();
}
}  // namespace

class VehicleDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void fixedSizeDialogWithItsFields() {
        TForm2 d;
        QCOMPARE(d.windowTitle(), QString("Fahrzeug Daten"));
        QCOMPARE(d.size(), QSize(416, 701));
        // Equal minimum and maximum sizes are what keep the user from resizing the window.
        QCOMPARE(d.minimumSize(), d.maximumSize());
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        const std::pair<const char*, int> widths[] = {{"Edit1", 169}, {"Edit2", 169},
                                                      {"Edit3", 97},  {"Edit4", 97},
                                                      {"Edit5", 239}, {"Edit6", 105}};
        for (const auto& [name, width] : widths) QCOMPARE(edit(d, name)->width(), width);
        QCOMPARE(d.findChild<QPlainTextEdit*>("Memo1")->size(), QSize(377, 105));
        QCOMPARE(d.findChild<QPlainTextEdit*>("Memo1")->lineWrapMode(), QPlainTextEdit::NoWrap);
        QCOMPARE(d.captions().plate, QString("Kennzeichen"));
        QCOMPARE(d.captions().car, QString("Car"));
    }

    void fillOpensOddKindsAsBikeAndTrimsTheNotesEnds() {
        TForm2 d;
        VehicleRecord r;
        r.model = "Ente";
        r.kind = "3";
        // Blank lines go at both ends, as do the spaces after "ok", while the empty line in the
        // middle stays. Six entries thus become three lines.
        r.note = {"", "  ", "Kupplung neu", "", "Bremse ok  ", ""};
        d.fill(r);
        QVERIFY(d.findChild<QRadioButton*>("RadioButton1")->isChecked());
        QCOMPARE(d.findChild<QPlainTextEdit*>("Memo1")->toPlainText(),
                 QString("Kupplung neu\n\nBremse ok"));
        // The same dialog is filled a second time, so the choice left by kind "3" has to be
        // replaced.
        r.kind = "2";
        d.fill(r);
        QVERIFY(d.findChild<QRadioButton*>("RadioButton2")->isChecked());
        d.clearFields();
        QVERIFY(d.findChild<QRadioButton*>("RadioButton1")->isChecked());
        QVERIFY(edit(d, "Edit1")->text().isEmpty());
        QVERIFY(d.findChild<QPlainTextEdit*>("Memo1")->toPlainText().isEmpty());
    }

    void recordTrimsFieldsAndKeepsNoteLines() {
        TForm2 d;
        // Outer spaces are removed, but the double space inside the model survives.
        edit(d, "Edit1")->setText(" Golf  GTI ");
        edit(d, "Edit6")->setText("  HH-X 9");
        d.findChild<QRadioButton*>("RadioButton2")->setChecked(true);
        // The two line breaks become two empty entries, and the indent of the third line is kept.
        d.findChild<QPlainTextEdit*>("Memo1")->setPlainText("\n\n  eingerückt");
        const VehicleRecord r = d.record();
        QCOMPARE(r.model, QString("Golf  GTI"));
        QCOMPARE(r.plate, QString("HH-X 9"));
        QCOMPARE(r.kind, QString("2"));
        QCOMPARE(r.note, (QStringList{"", "", "  eingerückt"}));
    }

    void saveWithoutModelKeepsTheDialogOpen() {
        TForm2 d;
        d.setQuietMessages(true);
        QSignalSpy missing(&d, &TForm2::modelMissing);
        QStringList seen;
        // Runs inside the dialog's event loop. The first click finds a model of spaces only, which
        // counts as missing, and must leave the window visible; the second has a model and ends
        // the loop with 1.
        QTimer::singleShot(0, &d, [&] {
            edit(d, "Edit1")->setText("   ");
            click(d, "JvXPButton1");
            seen << QString::number(d.isVisible());
            edit(d, "Edit1")->setText("Vespa");
            click(d, "JvXPButton1");
        });
        QCOMPARE(d.showModal(), 1);
        // The bool is logged as a number, so "1" means still visible after the first click.
        QCOMPARE(seen, QStringList{"1"});
        QCOMPARE(missing.count(), 1);
        QCOMPARE(missing.at(0).at(0).toString(),
                 QString("Sie müssen zumindest das Modell angeben"));
    }

    void cancelAndEscapeGiveMinusOne() {
        TForm2 d;
        QTimer::singleShot(0, &d, [&] { click(d, "JvXPButton85"); });
        QCOMPARE(d.showModal(), -1);
        // Shows the same dialog again, so a result left from the first run must not close it
        // early.
        QTimer::singleShot(0, &d, [&] { QTest::keyClick(&d, Qt::Key_Escape); });
        QCOMPARE(d.showModal(), -1);
        QCOMPARE(d.modalResult(), -1);
    }
};

ZK_QTEST_MAIN(VehicleDialogTest)
#include "vehicle_dialog_test.moc"
