// The picture and video window with a fake camera: no camera, the two dialogs, a still saved
// into "Picture", and a video recorded into "Video" until Escape.
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include "fake_camera.h"
#include "media/form3.h"
#include "tests/support/qtest_main.h"

// The tests share one temporary folder, while each builds its own camera and window. Only the
// still test saves into "Picture" and only the video test records into "Video", and both rely on
// finding exactly one file there.
class Form3Test : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;
    // Holds the texts of both message prompts in order: inform entries as "title: text", error
    // entries as the bare text.
    QStringList messages_;
    QStringList choices_;
    // Index the replaced choice prompt returns. A test sets it before clicking, because the prompt
    // is answered within the click.
    int answer_ = -1;

    // Builds the window with prompts that record and return at once, so no dialog waits for a
    // user. Callers declare the camera before the window, so the window is destroyed first.
    std::unique_ptr<zk::media::TForm3> make(FakeCamera& camera) {
        auto w = std::make_unique<zk::media::TForm3>(camera, [this] { return dir_.path(); });
        w->setPrompts({
            .inform = [this](const QString& t, const QString& m) { messages_ << t + ": " + m; },
            .error = [this](const QString& m) { messages_ << m; },
            .choose =
                [this](const QString& title, const QStringList& items, int) {
                    choices_ << title + ": " + items.join("|");
                    return answer_;
                },
        });
        return w;
    }
    static QPushButton* button(QWidget& w, const char* name) {
        return w.findChild<QPushButton*>(name);
    }

  private slots:
    // Qt Test calls this before each test function; the temporary folder and its files are not
    // reset.
    void init() {
        messages_.clear();
        choices_.clear();
        answer_ = -1;
    }

    void withoutACameraTheWindowSaysSoAndCloses() {
        FakeCamera camera;
        camera.present = false;
        auto w = make(camera);
        w->showVideoMode();
        QVERIFY(w->isVisible());
        // Comparing the whole list also proves that nothing else was reported; the wait is needed
        // because the message comes after the show call has returned.
        QTRY_COMPARE(messages_, QStringList{"Kein Aufnahmegerät gefunden!"});
        QVERIFY(!w->isVisible());
        QVERIFY(!w->live());

        for (const char* dialog : {"VideoSource", "VideoFormat"}) {  // not connected: no dialogs
            messages_.clear();
            button(*w, dialog)->click();
            QCOMPARE(messages_, QStringList{"Unable to show dialog: Your driver doesn't provide "
                                            "this dialog or you are not connected to a driver"});
        }
    }

    void previewStartsAfterShowingAndTheFormatResizesTheWindow() {
        FakeCamera camera;
        auto w = make(camera);
        w->showPictureMode();
        QVERIFY(!w->live());  // the preview starts 100 ms after showing
        QTRY_VERIFY(w->live());
        QVERIFY(camera.running);
        // The window is 145 wider and 50 higher than the frame, here 497 x 338.
        QCOMPARE(w->size(), QSize(352 + 145, 288 + 50));
        QVERIFY(button(*w, "Bild")->isVisibleTo(w.get()));
        QVERIFY(!button(*w, "StartVideo")->isVisibleTo(w.get()));

        // Entry 1 makes the fake report 640 x 480, so the window must grow to 785 x 530.
        answer_ = 1;
        button(*w, "VideoFormat")->click();
        QCOMPARE(choices_, QStringList{"Video Format: 352 x 288|640 x 480"});
        QCOMPARE(w->size(), QSize(640 + 145, 480 + 50));
        button(*w, "Close")->click();
        QVERIFY(!w->isVisible());
        QVERIFY(!camera.running);  // the preview stops whenever the window closes
    }

    void bildSavesTheShownFrameIntoPictureAndCloses() {
        FakeCamera camera;
        camera.size = {320, 240};  // what it reports until its first frame
        auto w = make(camera);
        w->showPictureMode();
        QTRY_VERIFY(w->live());
        QCOMPARE(w->size(), QSize(320 + 145, 240 + 50));
        // The fake reports 320 x 240 up to here, giving 465 x 290; the delivered frame changes
        // that to 785 x 530.
        camera.sendFrame(QColor(0, 0, 255), {640, 480});  // the first real frame sizes the window
        QCOMPARE(w->size(), QSize(640 + 145, 480 + 50));
        button(*w, "Bild")->click();
        QVERIFY(!w->isVisible());
        const QFileInfoList files = QDir(dir_.path() + "/Picture").entryInfoList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].fileName().endsWith(".jpg"));
        const QImage still(files[0].filePath());
        QCOMPARE(still.size(), QSize(640, 480));
        // JPEG is lossy, so the blue is checked with limits and not as an exact colour.
        QVERIFY(qBlue(still.pixel(100, 100)) > 200 && qRed(still.pixel(100, 100)) < 60);
        QVERIFY(messages_.isEmpty());
    }

    void videoRecordsUntilEscapeAndTheWindowStaysOpen() {
        FakeCamera camera;
        auto w = make(camera);
        // The spy is connected before recording starts, so an early signal cannot be missed.
        QSignalSpy done(w->findChild<zk::media::AviRecorder*>(), &zk::media::AviRecorder::finished);
        w->showVideoMode();
        QTRY_VERIFY(w->live());
        QVERIFY(w->findChild<QLabel*>("StopRecordText")->isVisibleTo(w.get()));
        button(*w, "StartVideo")->click();
        QVERIFY(w->recording());
        for (int i = 0; i < 3; ++i) {
            camera.sendFrame(QColor::fromHsv(i * 100, 255, 255));
            QTest::qWait(60);
        }
        QTest::mouseClick(w.get(), Qt::LeftButton);  // clicks do not stop it
        button(*w, "Close")->click();                // nor can the window be closed
        QVERIFY(w->recording() && w->isVisible());
        QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        // Sending the event directly needs no keyboard focus and returns after it is handled, so
        // the state can be checked on the next line.
        QApplication::sendEvent(w.get(), &escape);
        QVERIFY(!w->recording());
        QVERIFY(w->isVisible());
        // The recorder signals from its own thread: the signal may come before a wait would begin.
        QTRY_VERIFY_WITH_TIMEOUT(!done.isEmpty(), 15000);
        QCOMPARE(done.at(0).at(0).toString(), QString());
        // The folder is read only after the finished signal, since the recorder works on its own
        // thread and the file may be incomplete before.
        const QFileInfoList files = QDir(dir_.path() + "/Video").entryInfoList(QDir::Files);
        QCOMPARE(files.size(), 1);
        QVERIFY(files[0].fileName().endsWith(".avi") && files[0].size() > 0);
        QVERIFY(button(*w, "Close")->isEnabled());
    }
};

ZK_QTEST_MAIN(Form3Test)
#include "form3_test.moc"
