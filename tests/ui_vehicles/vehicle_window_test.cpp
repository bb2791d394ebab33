// The main window with real vehicle folders: a vehicle added through the dialog, changed, chosen
// (status bar and CurrentVehicleFolder) and deleted, and the files that are left on disk.
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include "../link/fake_driver.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/main_window.h"
#include "ui/vehicles/vehicle_dialog.h"

// One slot walks a single vehicle through its whole life, so each step builds on the folder and
// tree state the step before left. The window is driven through its widgets, found by object name,
// and the results are read back from the tree, the labels and a temporary directory. Modal dialogs
// block the click that opens them, so their answers are queued as zero timers beforehand.
class VehicleWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString vehicles() const { return dir_.path() + "/Vehicles"; }

    // Returns the raw bytes, undecoded, so encoding and line ends can be compared. "<missing>"
    // tells a file that cannot be opened from an empty one.
    QByteArray file(const QString& rel) const {
        QFile f(vehicles() + "/" + rel);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    // Fills the dialog once it is shown modally and presses "Speichern".
    static void answerDialog(zk::ui::TForm2& d, const QString& model, const QString& plate,
                             bool car) {
        // Must be queued before the click that opens the dialog; it fires in the dialog's own
        // event loop. The texts are captured by value because this function has returned by then.
        QTimer::singleShot(0, &d, [&d, model, plate, car] {
            d.findChild<QLineEdit*>("Edit1")->setText(model);
            d.findChild<QLineEdit*>("Edit5")->setText("Grete Öhm");
            d.findChild<QLineEdit*>("Edit6")->setText(plate);
            d.findChild<QRadioButton*>(car ? "RadioButton2" : "RadioButton1")->setChecked(true);
            d.findChild<QPushButton*>("JvXPButton1")->click();
        });
    }

    // A real mouse click on the item's row.
    static void click(QTreeWidget* tree, QTreeWidgetItem* item) {
        // An item under a collapsed parent has an empty rectangle, and the click would miss it.
        for (QTreeWidgetItem* p = item->parent(); p; p = p->parent()) p->setExpanded(true);
        tree->scrollToItem(item);
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                          tree->visualItemRect(item).center());
    }

    static QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& text) {
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }

  private slots:
    void vehicleAddedChangedChosenAndDeleted() {
        QVERIFY(QDir().mkpath(vehicles() + "/other"));
        // With "1" taken, the new vehicle is expected in "2", which the paths below count on.
        QVERIFY(QDir().mkpath(vehicles() + "/1"));  // taken, without record
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        zk::ui::TForm2 dialog(&w);
        w.setVehicleDialog(&dialog);
        w.show();
        auto button = [&](const char* n) { return w.findChild<QPushButton*>(n); };
        auto* tree = w.findChild<QTreeWidget*>("TreeView1");

        button("JvXPButton83")->click();
        QCOMPARE(w.currentPage(), zk::Page::Fahrzeuge);
        QVERIFY(!button("JvXPButton86")->isEnabled());

        // The spaces around the model must be gone in the record and in the tree text.
        answerDialog(dialog, " Käfer ", "B-AA 1", true);
        button("JvXPButton85")->click();
        // The record is Latin-1 with CRLF line ends. The literal is split after \xE4 because the
        // "f" and "e" that follow would be read as more hex digits.
        QCOMPARE(file("2/Data.zrf"),
                 QByteArray("K\xE4"
                            "fer\r\n\r\n\r\n\r\nGrete \xD6hm\r\nB-AA 1\r\n2\r\n"));
        QTreeWidgetItem* car = findNode(tree, "Käfer - Grete Öhm");
        QVERIFY(car && car->parent() == tree->topLevelItem(1));

        click(tree, car);
        answerDialog(dialog, "Käfer 1303", "B-AA 2", false);
        button("JvXPButton86")->click();
        QVERIFY(file("2/Data.zrf")
                    .startsWith("K\xE4"
                                "fer 1303\r\n"));
        // Looked up again by its new text: the changed vehicle belongs under the other top-level
        // item, so `car` is not used any more.
        QTreeWidgetItem* bike = findNode(tree, "Käfer 1303 - Grete Öhm");
        QVERIFY(bike && bike->parent() == tree->topLevelItem(0));

        // A detail row below the vehicle is clicked, not the vehicle itself; choosing must work
        // from there too.
        click(tree, bike->child(3));
        button("JvXPButton87")->click();
        QCOMPARE(w.currentPage(), zk::Page::info);
        QCOMPARE(w.currentVehicleFolder(), QDir(vehicles()).filePath("2"));
        QCOMPARE(w.findChild<QLabel*>("Label101")->text(), QString("Käfer 1303, B-AA 2"));
        QCOMPARE(w.findChild<QLabel*>("Label102")->text(), QString("Grete Öhm"));

        button("JvXPButton83")->click();
        // A subfolder that is not part of the record: deleting must remove Data.zrf and leave this
        // one.
        QVERIFY(QDir().mkpath(vehicles() + "/2/Picture"));
        click(tree, findNode(tree, "Käfer 1303 - Grete Öhm"));
        // The confirmation box is not reachable from the test, so it is searched among the
        // top-level windows once its event loop runs.
        QTimer::singleShot(0, &w, [] {
            for (QWidget* top : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(top);
                    box && box->button(QMessageBox::Yes))
                    box->button(QMessageBox::Yes)->click();
        });
        button("JvXPButton50")->click();
        QCOMPARE(QDir(vehicles() + "/2").entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{"Picture"});
        QVERIFY(!findNode(tree, "Käfer 1303 - Grete Öhm"));
        // The deleted vehicle was the chosen one: what is kept from now on goes to "other", not
        // into what is left of its folder.
        QCOMPARE(w.currentVehicleFolder(), vehicles() + "/other");
        QVERIFY(w.findChild<QLabel*>("Label101")->text().isEmpty());
        button("JvXPButton88")->click();
        QCOMPARE(w.currentVehicleFolder(), vehicles() + "/other");
    }
};

ZK_QTEST_MAIN(VehicleWindowTest)
#include "vehicle_window_test.moc"
