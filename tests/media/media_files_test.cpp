// Names and folders of screenshots, pictures and videos, the JPEG they are written as, and the
// folder listing behind the vehicle page's media lists.
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>
#include <QtTest>

#include "media/media_files.h"
#include "tests/support/qtest_main.h"

using zk::media::MediaKind;

// Each test works in a temporary folder of its own, so none depends on files of another. Failures
// come back as text, from saveJpeg as its return value and from prepareMediaFile in the error
// member; the tests take an empty text from saveJpeg as success.
class MediaFilesTest : public QObject {
    Q_OBJECT

    static QImage filled(QColor c) {
        // The format has an alpha channel, which the saved JPEG must not have when it is read
        // back.
        QImage image(64, 48, QImage::Format_ARGB32);
        image.fill(c);
        return image;
    }

  private slots:
    // Qt Test runs the function of the same name without "_data" once for each row. The kind
    // travels as an int and is cast back to MediaKind there.
    void namesAreTheLocalMinuteInTheKindsSubFolder_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("relative");
        // Seconds are cut off, not rounded: 14:05:59 still gives 14-05.
        QTest::newRow("screenshot")
            << int(MediaKind::Screen) << QDateTime(QDate(2009, 3, 17), QTime(14, 5, 59))
            << "Screen/2009-03-17-14-05.jpg";
        // One second past midnight gives 00-00, so hours count from 0 and every part keeps its
        // leading zero.
        QTest::newRow("picture after midnight")
            << int(MediaKind::Picture) << QDateTime(QDate(2010, 12, 1), QTime(0, 0, 1))
            << "Picture/2010-12-01-00-00.jpg";
        QTest::newRow("video late evening")
            << int(MediaKind::Video) << QDateTime(QDate(2024, 1, 9), QTime(23, 59, 0))
            << "Video/2024-01-09-23-59.avi";
    }
    void namesAreTheLocalMinuteInTheKindsSubFolder() {
        QFETCH(int, kind);
        QFETCH(QDateTime, when);
        QFETCH(QString, relative);
        QTemporaryDir dir;
        // Only the vehicle folder is made here. The sub-folder has to come from prepareMediaFile,
        // which the last check proves.
        const QString vehicle = dir.path() + "/Vehicles/3";
        QVERIFY(QDir().mkpath(vehicle));
        const auto target = zk::media::prepareMediaFile(vehicle, MediaKind(kind), when);
        QCOMPARE(target.path, vehicle + "/" + relative);
        QVERIFY(QFileInfo(target.path).dir().exists());  // sub-folder made on first use
    }

    void aSecondFileInTheSameMinuteReplacesTheFirst() {
        QTemporaryDir dir;
        // 14:05:02 plus 40 seconds is 14:05:42 and shares the name 14-05; plus 60 seconds is
        // 14:06:02 and gets 14-06. Three saves therefore leave two files.
        const QDateTime first(QDate(2009, 3, 17), QTime(14, 5, 2));
        for (auto [when, colour] :
             {std::pair{first, QColor(Qt::red)}, std::pair{first.addSecs(40), QColor(Qt::blue)}}) {
            const auto target = zk::media::prepareMediaFile(dir.path(), MediaKind::Screen, when);
            QCOMPARE(zk::media::saveJpeg(filled(colour), target.path), QString());
        }
        const auto target =
            zk::media::prepareMediaFile(dir.path(), MediaKind::Screen, first.addSecs(60));
        QCOMPARE(zk::media::saveJpeg(filled(Qt::green), target.path), QString());

        QCOMPARE(QDir(dir.path() + "/Screen").entryList(QDir::Files),
                 QStringList({"2009-03-17-14-05.jpg", "2009-03-17-14-06.jpg"}));
        const QImage kept(dir.path() + "/Screen/2009-03-17-14-05.jpg");
        // Red was saved first and blue second, so a mostly blue pixel shows that the later picture
        // won. The limits allow for JPEG loss.
        QVERIFY(qBlue(kept.pixel(32, 24)) > 200 && qRed(kept.pixel(32, 24)) < 60);
    }

    void picturesAreTwentyFourBitJpegs() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/shot.jpg";
        // The colour has three different channel values, because a grey picture would count as
        // grayscale even in a 24-bit file.
        QCOMPARE(zk::media::saveJpeg(filled(QColor(10, 200, 30)), path), QString());
        QImageReader reader(path);
        QCOMPARE(reader.format(), QByteArray("jpeg"));
        const QImage back = reader.read();
        QCOMPARE(back.size(), QSize(64, 48));
        QVERIFY(!back.hasAlphaChannel() && !back.isGrayscale());
    }

    void anUnwritableFolderIsReportedAndNothingIsWritten() {
        QTemporaryDir dir;
        // A plain file under the folder's name makes creating the folder fail without relying on
        // access rights, which some users are not bound by.
        QFile blocker(dir.path() + "/3");  // a file where the vehicle folder should be
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const auto target =
            zk::media::prepareMediaFile(dir.path() + "/3", MediaKind::Picture, QDateTime());
        // On failure the path stays empty and the error names the sub-folder, so a caller can tell
        // from either one that there is nothing to save to.
        QVERIFY(target.path.isEmpty());
        QVERIFY(target.error.contains("Picture"));
        // saveJpeg does not create a missing folder; that is left to prepareMediaFile.
        QVERIFY(!zk::media::saveJpeg(filled(Qt::red), dir.path() + "/missing/x.jpg").isEmpty());
        // A null image is refused with an error, and no empty file may be left under the name.
        QVERIFY(!zk::media::saveJpeg(QImage(), dir.path() + "/empty.jpg").isEmpty());
        QVERIFY(!QFile::exists(dir.path() + "/empty.jpg"));
    }

    // The picture is renamed onto its name last; here a folder with that name blocks it.
    void aPictureWhoseRenameFailsIsReportedAndLeavesNoFile() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/2009-03-17-14-05.jpg";
        // The sub-folder keeps the blocking folder from being empty, so it cannot simply be
        // removed to make room for the picture.
        QVERIFY(QDir().mkpath(path + "/inside"));
        const QString error = zk::media::saveJpeg(filled(Qt::red), path);
        // Only the fixed wording and the path are compared; the reason after the colon is left
        // open.
        QVERIFY(error.startsWith("Die Datei " + QDir::toNativeSeparators(path) +
                                 " kann nicht gespeichert werden: "));
        // Hidden entries are listed too, so a leftover temporary file would show up whatever its
        // name.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"2009-03-17-14-05.jpg"});
        QVERIFY(QFileInfo(path).isDir());
    }

    // The window's wording is used as given; a '%' in a folder name is not taken for a
    // placeholder.
    void errorsAreWordedByTheCallersTexts() {
        QTemporaryDir dir;
        const QString vehicle = dir.path() + "/50%2 off";
        const zk::media::MediaErrorTexts english{"The folder %1 cannot be created.",
                                                 "The file %1 cannot be saved: %2",
                                                 "empty picture."};
        QFile blocker(vehicle);
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        const QString folder = QDir::toNativeSeparators(vehicle + "/Screen");
        QCOMPARE(
            zk::media::prepareMediaFile(vehicle, MediaKind::Screen, QDateTime(), english).error,
            "The folder " + folder + " cannot be created.");
        // Filling the text one placeholder after the other would fail here: once the path is in,
        // its own "%1" is the lowest placeholder, so the reason would land in the file name and
        // "%2" would remain at the end.
        const QString file = dir.path() + "/50%1.jpg";
        QCOMPARE(zk::media::saveJpeg(QImage(), file, english),
                 "The file " + QDir::toNativeSeparators(file) + " cannot be saved: empty picture.");
    }

    void listingGivesFilesSubFoldersAndHiddenEntries() {
        QTemporaryDir dir;
        for (const char* f : {"a.jpg", ".hidden.jpg"}) {
            QFile file(dir.path() + "/" + f);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QVERIFY(QDir(dir.path()).mkdir("older"));
        QStringList entries = zk::media::listFolderEntries(dir.path());
        // Sorted before comparing, so the test does not depend on the order of the listing.
        entries.sort();
        QCOMPARE(entries, QStringList({".hidden.jpg", "a.jpg", "older"}));
        // A folder that does not exist gives an empty list, not an error.
        QVERIFY(zk::media::listFolderEntries(dir.path() + "/none").isEmpty());
    }

    // A picture whose saving was cut short leaves its part file: the lists never show one, and
    // one older than a day is removed when its folder is listed; a younger one may still be
    // written and stays.
    void listingHidesPartFilesAndRemovesStaleOnes() {
        QTemporaryDir dir;
        // The same instant sets the file times and is passed to the listing, so the ages are exact
        // however long the test takes.
        const QDateTime now = QDateTime::currentDateTimeUtc();
        // Listed and kept are separate expectations: a young part file is hidden from the list but
        // stays on disk.
        struct Entry {
            const char* name;
            qint64 ageSeconds;
            bool listed;
            bool kept;
        };
        // The ages of 23 and 25 hours lie on both sides of the one-day limit. The finished picture
        // is three days old and stays, so age counts only for part files, and the hidden one shows
        // that a leading dot gives no exemption.
        const Entry entries[] = {
            {"2026-01-02-10-11.jpg", 3 * 24 * 3600, true, true},
            {"2026-01-02-10-12.jpg.part", 0, false, true},
            {"2026-01-02-10-13.jpg.part", 23 * 3600, false, true},
            {"2026-01-02-10-14.jpg.part", 25 * 3600, false, false},
            {".hidden.jpg.part", 30 * 24 * 3600, false, false},
        };
        for (const Entry& e : entries) {
            QFile file(dir.path() + "/" + e.name);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QVERIFY(file.write("jpeg") == 4 && file.flush());  // written before its time is set
            QVERIFY(
                file.setFileTime(now.addSecs(-e.ageSeconds), QFileDevice::FileModificationTime));
        }
        QVERIFY(QDir(dir.path()).mkdir("folder.part"));  // not a picture's part file
        // The listing itself removes the stale files, so their existence is checked only after
        // this call.
        QStringList listed = zk::media::listFolderEntries(dir.path(), now);
        listed.sort();
        QStringList expected{"folder.part"};
        for (const Entry& e : entries)
            if (e.listed) expected.append(e.name);
        expected.sort();
        QCOMPARE(listed, expected);
        for (const Entry& e : entries)
            QVERIFY2(QFile::exists(dir.path() + "/" + e.name) == e.kept, e.name);
    }
};

ZK_QTEST_MAIN(MediaFilesTest)
#include "media_files_test.moc"
