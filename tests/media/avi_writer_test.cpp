// The AVI writer fed with synthetic camera frames and sound, read back with libavformat: video at
// exactly 20 frames per second whatever the camera's rate, the frame count the recording's
// length gives, and a sound stream; failures are reported.
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <vector>

#include "media/avi_encoder.h"
#include "media/avi_recorder.h"

#include <unistd.h>

#include <cstdio>
#include "tests/support/qtest_main.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

namespace {

// Writes AVI files from generated frames and sound, then opens them again with libavformat and
// judges them by their streams and packets, not by what the writer says of itself. The encoder
// tests call open, addFrame and finish in that order on the test's own thread, with times in
// microseconds. The recorder tests go through start, addFrame, addSound and stop and wait for a
// signal, since the result arrives later. Helpers read a file back, decode its first picture and
// catch what is printed to standard error.
struct ReadBack {
    bool opened = false;
    AVRational videoRate{0, 1};
    AVCodecID videoCodec = AV_CODEC_ID_NONE;
    int videoPackets = 0;
    bool hasSound = false;
    int64_t soundBytes = 0;
    QSize size;
};

ReadBack readBack(const QString& path) {
    ReadBack r;
    AVFormatContext* fmt = nullptr;
    // When the file cannot be opened the defaults go back, with opened false, so callers check
    // that first or fail on the values.
    if (avformat_open_input(&fmt, path.toLocal8Bit().constData(), nullptr, nullptr) < 0) return r;
    r.opened = avformat_find_stream_info(fmt, nullptr) >= 0;
    // No packet has stream index -1, so a missing stream simply counts nothing in the loop below.
    int video = -1, audio = -1;
    for (unsigned i = 0; i < fmt->nb_streams; ++i) {
        const AVStream* s = fmt->streams[i];
        if (s->codecpar->codec_type == AVMEDIA_TYPE_VIDEO) {
            video = int(i);
            r.videoRate = s->avg_frame_rate;
            r.videoCodec = s->codecpar->codec_id;
            r.size = QSize(s->codecpar->width, s->codecpar->height);
        } else if (s->codecpar->codec_type == AVMEDIA_TYPE_AUDIO) {
            audio = int(i);
            // Sound counts only as 16-bit little-endian PCM; an audio stream in another format
            // leaves this false.
            r.hasSound = s->codecpar->codec_id == AV_CODEC_ID_PCM_S16LE;
        }
    }
    AVPacket* p = av_packet_alloc();
    while (av_read_frame(fmt, p) >= 0) {
        if (p->stream_index == video) ++r.videoPackets;
        // PCM is not compressed, so the packet sizes add up to exactly the bytes of the samples.
        if (p->stream_index == audio) r.soundBytes += p->size;
        // Each successful read hands over a reference to packet data, which has to be released
        // before the packet is used again.
        av_packet_unref(p);
    }
    av_packet_free(&p);
    avformat_close_input(&fmt);
    return r;
}

// The brightness (0 to 255) at the middle of the file's first picture, -1 when none decodes.
int firstPictureLuma(const QString& path) {
    int luma = -1;
    AVFormatContext* fmt = nullptr;
    if (avformat_open_input(&fmt, path.toLocal8Bit().constData(), nullptr, nullptr) < 0) return -1;
    const AVCodec* codec = nullptr;
    const int video = av_find_best_stream(fmt, AVMEDIA_TYPE_VIDEO, -1, -1, &codec, 0);
    // Stays null when there is no video stream; the condition below then skips decoding, and
    // avcodec_free_context accepts the null pointer.
    AVCodecContext* decoder = video >= 0 ? avcodec_alloc_context3(codec) : nullptr;
    AVPacket* p = av_packet_alloc();
    AVFrame* f = av_frame_alloc();
    if (decoder && avcodec_parameters_to_context(decoder, fmt->streams[video]->codecpar) >= 0 &&
        avcodec_open2(decoder, codec, nullptr) >= 0) {
        // Goes on until one picture decodes, passing over packets of other streams and packets
        // that yield none. The pixel is found with linesize and not width, because rows may be
        // padded.
        while (luma < 0 && av_read_frame(fmt, p) >= 0) {
            if (p->stream_index == video && avcodec_send_packet(decoder, p) >= 0 &&
                avcodec_receive_frame(decoder, f) >= 0)
                luma = f->data[0][(f->height / 2) * f->linesize[0] + f->width / 2];
            av_packet_unref(p);
        }
    }
    av_frame_free(&f);
    av_packet_free(&p);
    avcodec_free_context(&decoder);
    avformat_close_input(&fmt);
    return luma;
}

// What the process writes to standard error while it lives.
class StandardErrorCapture {
  public:
    StandardErrorCapture() {
        file_.open();
        // Text still buffered from before belongs to the old target and must leave before
        // descriptor 2 is redirected. Working on the descriptor also catches what C libraries
        // print.
        std::fflush(stderr);
        saved_ = ::dup(2);
        ::dup2(file_.handle(), 2);
    }
    // A failing QVERIFY returns from the test early; this still gives standard error back.
    ~StandardErrorCapture() { take(); }
    QByteArray take() {
        // The descriptor is restored once only; later calls, the destructor's included, get an
        // empty result.
        if (saved_ < 0) return {};
        std::fflush(stderr);
        ::dup2(saved_, 2);
        ::close(saved_);
        saved_ = -1;
        // The duplicated descriptor shares its position with the file, so after writing it stands
        // at the end and reading has to start over.
        file_.seek(0);
        return file_.readAll();
    }

  private:
    QTemporaryFile file_;
    int saved_ = -1;
};

QImage frame(int n) {
    QImage image(320, 240, QImage::Format_RGB32);
    // The hue moves by 7 degrees per frame and wraps at 360, so neighbouring frames differ: frame
    // 51 has 357, frame 52 has 4.
    image.fill(QColor::fromHsv((n * 7) % 360, 200, 200));
    return image;
}

}  // namespace

class AviWriterTest : public QObject {
    Q_OBJECT

  private slots:
    void cameraFramesAreResampledToTwentyPerSecond_data() {
        QTest::addColumn<int>("cameraIntervalUs");
        QTest::addColumn<int>("jitterUs");
        QTest::addColumn<int>("lengthMs");
        QTest::addColumn<int>("expectedFrames");
        // The expected count is the length times 20 per second, whatever the camera delivers: here
        // 91 frames go in and 60 come out, while the 7.5 fps row has 16 go in and 40 come out.
        QTest::newRow("30 fps camera, 3 s") << 33333 << 0 << 3000 << 60;
        QTest::newRow("7.5 fps camera, 2 s") << 133333 << 0 << 2000 << 40;
        QTest::newRow("25 fps with jitter, 1.5 s") << 40000 << 9000 << 1500 << 30;
        QTest::newRow("exactly 20 fps, 1 s") << 50000 << 0 << 1000 << 20;
    }
    void cameraFramesAreResampledToTwentyPerSecond() {
        QFETCH(int, cameraIntervalUs);
        QFETCH(int, jitterUs);
        QFETCH(int, lengthMs);
        QFETCH(int, expectedFrames);
        QTemporaryDir dir;
        const QString path = dir.path() + "/v.avi";
        zk::media::AviEncoder encoder;
        QVERIFY2(encoder.open(path, {640, 480, 0, 0}), qPrintable(encoder.error()));
        const int64_t end = int64_t(lengthMs) * 1000;
        for (int n = 0; int64_t(n) * cameraIntervalUs < end; ++n) {
            // Even frames come early and odd ones late, except frame 0, whose time would turn
            // negative. With 9000 the times run 0, 49000, 71000, 129000: uneven, but still rising.
            const int64_t jitter = (n % 2 ? 1 : -1) * int64_t(jitterUs) * (n > 0);
            QVERIFY(encoder.addFrame(frame(n), int64_t(n) * cameraIntervalUs + jitter));
        }
        // The length comes from this end time and not from the last frame, which lies somewhat
        // before it.
        QVERIFY2(encoder.finish(end), qPrintable(encoder.error()));

        const ReadBack r = readBack(path);
        QVERIFY(r.opened);
        QCOMPARE(r.videoCodec, AV_CODEC_ID_MJPEG);
        QCOMPARE(av_q2d(r.videoRate), 20.0);
        QCOMPARE(r.videoPackets, expectedFrames);
        QCOMPARE(r.size, QSize(640, 480));  // camera frames scaled to the file's size
        QVERIFY(!r.hasSound);
    }

    // Frames of two sizes in one video: nothing is printed for them, and white stays white
    // (full-range brightness, as JPEG has it).
    void framesOfAnySizeEncodeQuietlyAndKeepTheirBrightness() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/v.avi";
        zk::media::AviEncoder encoder;
        QVERIFY2(encoder.open(path, {640, 480, 0, 0}), qPrintable(encoder.error()));
        // Starts after open(), so only what is printed while frames are encoded and the file is
        // finished counts.
        StandardErrorCapture standardError;
        for (int n = 0; n < 20; ++n) {
            // The size changes at frame 10, in the middle of the open file, and so do the
            // proportions: 4:3 first, then 11:9.
            QImage image(n < 10 ? QSize(320, 240) : QSize(352, 288), QImage::Format_RGB32);
            image.fill(n < 10 ? Qt::white : Qt::black);
            QVERIFY(encoder.addFrame(image, n * 50000));
        }
        QVERIFY2(encoder.finish(1000000), qPrintable(encoder.error()));
        QCOMPARE(standardError.take(), QByteArray());
        // JPEG is lossy, so a little below 255 is allowed. White squeezed into the limited video
        // range would come out near 235 and fail.
        QVERIFY(firstPictureLuma(path) >= 250);
    }

    void recorderWritesVideoAndSoundOffTheWindowThread() {
        QTemporaryDir dir;
        const QString path = dir.path() + "/v.avi";
        zk::media::AviRecorder recorder;
        QSignalSpy finished(&recorder, &zk::media::AviRecorder::finished);
        QSignalSpy failed(&recorder, &zk::media::AviRecorder::failed);
        recorder.start(path, {320, 240, 22050, 2});
        // 100 ms at 22050 Hz are 2205 samples for each of the two channels, 4410 values in all.
        std::vector<int16_t> tone(2205 * 2);
        // A sawtooth from -15000 to 14700, which stays within 16 bits.
        for (size_t i = 0; i < tone.size(); ++i) tone[i] = int16_t((i % 100) * 300 - 15000);
        for (int tenth = 0; tenth < 20; ++tenth) {  // 2 s: a camera at 25 fps, sound per 100 ms
            // Four frames 25 ms apart in each tenth make 80 in two seconds, of which the file is
            // to hold 40.
            for (int k = 0; k < 4; ++k)
                recorder.addFrame(frame(tenth * 4 + k), tenth * 100000 + k * 25000);
            recorder.addSound(QByteArray(reinterpret_cast<const char*>(tone.data()),
                                         int(tone.size() * sizeof(int16_t))));
        }
        recorder.stop(2000000);
        QTRY_VERIFY_WITH_TIMEOUT(!finished.isEmpty(), 15000);  // may come before a wait begins
        // The signal carries the error text; an empty one means success.
        QCOMPARE(finished.at(0).at(0).toString(), QString());
        QVERIFY(failed.isEmpty());

        const ReadBack r = readBack(path);
        QCOMPARE(av_q2d(r.videoRate), 20.0);
        QCOMPARE(r.videoPackets, 40);
        QVERIFY(r.hasSound);
        // 176400 bytes, which is the 20 pieces of 8820 bytes handed in, so no sound is lost when
        // the recorder stops.
        QCOMPARE(r.soundBytes, int64_t(2 * 22050 * 2 * 2));  // 2 s, stereo, 16 bit
    }

    void aFileThatCannotBeWrittenIsReported() {
        // No folder to create the file in, and a disk that is full.
        zk::media::AviRecorder recorder;
        QSignalSpy failed(&recorder, &zk::media::AviRecorder::failed);
        recorder.start("/nonexistent-folder/v.avi", {320, 240, 0, 0});
        QTRY_VERIFY_WITH_TIMEOUT(!failed.isEmpty(), 15000);  // may come before a wait begins
        QVERIFY(!failed.at(0).at(0).toString().isEmpty());

        // On Linux this device accepts being opened but fails each write for lack of space. Where
        // it does not exist the first half of the test has already run.
        if (!QFileInfo::exists("/dev/full")) QSKIP("no /dev/full here");
        zk::media::AviEncoder full;
        bool ok = full.open("/dev/full", {640, 480, 44100, 1});
        // The error may show in open, in a frame or only at the end, depending on when buffered
        // data is written, so the loop stops at the first failure and finish() has to report it in
        // any case. 400 frames of 50 ms match the 20 seconds given there.
        for (int n = 0; ok && n < 400; ++n) ok = full.addFrame(frame(n), n * 50000);
        QVERIFY(!full.finish(20000000));
        QVERIFY(!full.error().isEmpty());
    }
};

ZK_QTEST_MAIN(AviWriterTest)
#include "avi_writer_test.moc"
