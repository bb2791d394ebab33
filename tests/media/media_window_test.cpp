// The main window's media: the screenshot buttons of the vacuum side sheets file into the chosen
// vehicle's "Screen" folder, and the vehicle page lists a vehicle's media and opens them.
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <QtTest>

#include "../link/fake_driver.h"
#include "fake_camera.h"
#include "media/form3.h"
#include "tests/support/qtest_main.h"
#include "ui/shell/main_window.h"
#include "ui/vehicles/vehicle_controller.h"

// Stands in for the system's file opener. QDesktopServices calls its handler as a named slot
// taking a QUrl, which is why this is a QObject; it records the address and starts no program.
class UrlCatcher : public QObject {
    Q_OBJECT
  public:
    QList<QUrl> opened;
  public slots:
    void open(const QUrl& url) { opened << url; }
};

// The temporary folder is shared by all tests here and is not emptied between them, so the tests
// use different vehicle folders: "3" in one, "4" and "5" in another.
class MediaWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    QString vehicles() const { return dir_.path() + "/Vehicles"; }

    void makeVehicle(const QString& folder, const QByteArray& model) {
        QVERIFY(QDir().mkpath(vehicles() + "/" + folder));
        QFile f(vehicles() + "/" + folder + "/Data.zrf");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(model + "\r\n\r\n\r\n\r\nAnna\r\nM-X " + folder.toLatin1() + "\r\n" +
                folder.toLatin1() + "\r\n");
    }
    // Creates an empty file, with the folders above it, at a path relative to the vehicles folder.
    void touch(const QString& relative) {
        QVERIFY(QDir().mkpath(QFileInfo(vehicles() + "/" + relative).path()));
        QFile f(vehicles() + "/" + relative);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    // Returns the first entry with exactly this text at any depth, or null if there is none, so
    // callers check the result before using it.
    static QTreeWidgetItem* node(QTreeWidget* tree, const QString& text) {
        const auto items = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
        return items.isEmpty() ? nullptr : items.first();
    }
    // Returns the texts sorted, so comparisons do not depend on the order shown.
    static QStringList entries(QListWidget* list) {
        QStringList out;
        for (int i = 0; i < list->count(); ++i) out << list->item(i)->text();
        out.sort();
        return out;
    }

  private slots:
    void screenshotButtonsFileIntoTheChosenVehiclesScreenFolder() {
        QVERIFY(QDir().mkpath(vehicles() + "/other"));
        makeVehicle("3", "Golf");
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        auto button = [&](const char* n) { return w.findChild<QPushButton*>(n); };

        button("JvXPButton8")->click();  // "Screenshot" with no vehicle chosen
        // With no vehicle chosen the picture goes below the "other" folder given to the
        // constructor. A missing folder counts as empty too, so this check fails in both cases.
        QVERIFY(!QDir(vehicles() + "/other/Screen").isEmpty(QDir::Files));

        button("JvXPButton83")->click();  // vehicle page
        auto* tree = w.findChild<QTreeWidget*>("TreeView1");
        QTreeWidgetItem* golf = node(tree, "Golf - Anna");
        QVERIFY(golf);
        // The slot takes no argument, so the item must be made current before it is called.
        tree->setCurrentItem(golf);
        w.vehicles()->TreeView1DblClick();
        QCOMPARE(w.currentVehicleFolder(), QDir(vehicles()).filePath("3"));

        for (const char* picture : {"JvXPButton54", "JvXPButton90"}) {  // "Picture" of 4 and 5
            // Without this, the second button would pass on the file the first one left. Removing
            // a folder that does not exist yet also succeeds.
            QVERIFY(QDir(vehicles() + "/3/Screen").removeRecursively());
            button(picture)->click();
            QVERIFY2(!QDir(vehicles() + "/3/Screen").isEmpty(QDir::Files), picture);
            QVERIFY(!QDir(vehicles() + "/3/Picture").exists());
        }
        const QImage shot(QDir(vehicles() + "/3/Screen").entryInfoList(QDir::Files)[0].filePath());
        // The saved picture has the size of the whole window, not of one page.
        QCOMPARE(shot.size(), w.size());
    }

    // Each row names a button and whether it must open the window in video mode.
    void pictureAndVideoButtonsShowThePictureWindowInTheirMode_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("video");
        QTest::newRow("Picture of TabSheet3") << "JvXPButton91" << false;
        QTest::newRow("Video of TabSheet3") << "JvXPButton9" << true;
        QTest::newRow("Video of TabSheet4") << "JvXPButton51" << true;
        QTest::newRow("Video of TabSheet5") << "JvXPButton89" << true;
    }
    void pictureAndVideoButtonsShowThePictureWindowInTheirMode() {
        QFETCH(QString, button);
        QFETCH(bool, video);
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        FakeCamera camera;
        // Declared after its parent and the camera, so it is destroyed before both. The parent
        // would otherwise try to delete a child that lives on the stack.
        zk::media::TForm3 form3(
            camera, [&w] { return w.currentVehicleFolder(); }, &w);
        w.setPictureWindow(&form3);
        w.show();
        w.findChild<QPushButton*>(button)->click();
        // The click has already returned while the window is still open, so it is modal without
        // blocking the caller.
        QVERIFY(form3.isVisible() && form3.isModal());
        QCOMPARE(form3.findChild<QPushButton*>("StartVideo")->isVisibleTo(&form3), video);
        QCOMPARE(form3.findChild<QPushButton*>("Bild")->isVisibleTo(&form3), !video);
        QTRY_VERIFY(form3.live());
        form3.close();
    }

    void vehiclePageListsTheSelectedVehiclesMediaAndOpensThem() {
        makeVehicle("4", "Polo");
        makeVehicle("5", "Passat");
        touch("4/Video/2024-01-09-23-59.avi");
        QVERIFY(QDir().mkpath(vehicles() + "/4/Picture/older"));  // no picture, a sub-folder
        touch("5/Screen/2024-01-10-08-00.jpg");
        zk::test::FakeDriver driver;
        zk::ui::TForm1 w(driver, {dir_.path(), dir_.path(), vehicles(), vehicles() + "/other"});
        w.show();
        w.findChild<QPushButton*>("JvXPButton83")->click();
        auto* tree = w.findChild<QTreeWidget*>("TreeView1");
        auto list = [&](const char* n) { return w.findChild<QListWidget*>(n); };
        // Selects an item the way a click does: current item first, then the slot. A QVERIFY
        // failing in here leaves only the lambda.
        auto select = [&](QTreeWidgetItem* item) {
            QVERIFY(item);
            tree->setCurrentItem(item);
            w.vehicles()->TreeView1Click();
        };

        select(node(tree, "Polo - Anna"));
        // ListBox1 shows "Picture", ListBox2 "Video" and ListBox3 "Screen". Vehicle 4 has no
        // "Screen" folder, which gives an empty list.
        QCOMPARE(entries(list("ListBox1")), QStringList{"older"});
        QCOMPARE(entries(list("ListBox2")), QStringList{"2024-01-09-23-59.avi"});
        QCOMPARE(entries(list("ListBox3")), QStringList());

        UrlCatcher catcher;
        // The handler applies to the whole process, so it is removed again before the catcher goes
        // out of scope.
        QDesktopServices::setUrlHandler("file", &catcher, "open");
        QListWidget* pictures = list("ListBox1");
        pictures->setCurrentRow(0);
        // Emitting the signal directly avoids working out a mouse position, and the address is
        // recorded before the call returns.
        emit pictures->itemDoubleClicked(pictures->item(0));
        QDesktopServices::unsetUrlHandler("file");
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl::fromLocalFile(QDir(vehicles()).filePath("4") +
                                                                 "/Picture/older")});

        select(node(tree, "Passat - Anna"));  // another vehicle replaces all three lists
        QCOMPARE(entries(list("ListBox1")), QStringList());
        QCOMPARE(entries(list("ListBox2")), QStringList());
        QCOMPARE(entries(list("ListBox3")), QStringList{"2024-01-10-08-00.jpg"});

        // ListBox3 still holds the Passat's picture here, so an empty list shows that a category
        // clears it.
        select(tree->topLevelItem(0));  // a category
        QCOMPARE(entries(list("ListBox3")), QStringList());
    }
};

ZK_QTEST_MAIN(MediaWindowTest)
#include "media_window_test.moc"
