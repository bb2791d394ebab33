/*
 * Turns irregular camera frames and PCM sound into one AVI through FFmpeg's muxer, encoders and
 * scaler. open must come first: it builds them and writes the header; frames and sound may then
 * alternate freely until finish closes the file. Video runs one picture behind: addFrame holds the
 * newest image in pending_, and writeSlots writes it once the next time stamp, or the end, tells
 * how many slots it fills. Two counters, slots and samples, supply the time stamps of the streams.
 * The first error stays in error_ and blocks further frames and sound, but finish still closes the
 * file.
 */
#include "media/avi_encoder.h"

#include <cstring>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libswscale/swscale.h>
}

namespace zk::media {

namespace {

// 1000000 / 20 = 50000 microseconds per slot, without remainder, so slot times never drift from
// the 1/20 s time base.
constexpr int64_t kSlotUs = 1000000 / kVideoFramesPerSecond;

}  // namespace

// The FFmpeg state of one file. open replaces it as a whole, so counters and flags start afresh
// with each file; pointers stay null until open reaches them, which the destructor relies on.
struct AviEncoder::Codec {
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    SwsContext* scaler = nullptr;
    int scalerWidth = 0;  // the camera frame size the scaler was built for
    int scalerHeight = 0;
    AVFrame* picture = nullptr;
    AVFrame* sound = nullptr;
    AVPacket* packet = nullptr;
    // Counts only packets the muxer accepted, so it also gives the length of the video written so
    // far.
    int64_t slot = 0;     // next video slot to write
    // Counts per channel, in units of 1/sampleRate: 44100 means one second at 44.1 kHz, mono or
    // stereo.
    int64_t samples = 0;  // sound frames written
    bool headerWritten = false;
    bool failed = false;
    bool finished = false;

    // The free functions accept null, so this also cleans up after an open that failed halfway.
    // The streams belong to format and go with it; pb is still set only when finish has not closed
    // the file.
    ~Codec() {
        av_packet_free(&packet);
        av_frame_free(&sound);
        av_frame_free(&picture);
        sws_freeContext(scaler);
        avcodec_free_context(&audio);
        avcodec_free_context(&video);
        if (format) {
            if (format->pb) avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }
};

// The scaler from camera frames of this size to the video's picture, built once per size.
// The picture is full-range 4:2:0 as JPEG wants it; the scaler is asked for plain 4:2:0 with full
// range, the same bytes, since the full-range "J" format would make it warn and rebuild itself.
bool AviEncoder::prepareScaler(int width, int height) {
    if (c_->scaler && c_->scalerWidth == width && c_->scalerHeight == height) return true;
    // A camera that changes its frame size during a recording gets a new scaler here; the size of
    // the video stays as opened.
    sws_freeContext(c_->scaler);
    c_->scaler = sws_getContext(width, height, AV_PIX_FMT_BGRA, c_->video->width, c_->video->height,
                                AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    c_->scalerWidth = width;
    c_->scalerHeight = height;
    if (!c_->scaler) return false;
    const int* bt601 = sws_getCoefficients(SWS_CS_ITU601);
    // The 1 after each table means full range. Brightness 0 and 1 << 16 for contrast and
    // saturation (1.0 in 16.16 fixed point) leave the picture unchanged.
    sws_setColorspaceDetails(c_->scaler, bt601, 1, bt601, 1, 0, 1 << 16, 1 << 16);
    return true;
}

AviEncoder::AviEncoder() = default;
AviEncoder::~AviEncoder() {
    // An encoder dropped without finish ends where its video stands: after 40 slots endUs is
    // 2000000, no further slot is due, and only the trailer is written.
    if (c_ && !c_->finished) finish(c_->slot * kSlotUs);
}

int64_t AviEncoder::framesWritten() const {
    return c_ ? c_->slot : 0;
}

// Always returns false, so callers can return its result directly. The first message is kept,
// since later errors are mostly its consequences; code 0 means that there is no FFmpeg text to
// append.
bool AviEncoder::fail(const QString& what, int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    if (code < 0) av_strerror(code, text, sizeof text);
    if (error_.isEmpty())
        error_ = code < 0 ? what + QStringLiteral(": ") + QString::fromLocal8Bit(text) : what;
    if (c_) c_->failed = true;
    return false;
}

bool AviEncoder::open(const QString& path, const AviFormat& f) {
    c_ = std::make_unique<Codec>();
    error_.clear();
    const QByteArray file = path.toLocal8Bit();
    int rc = avformat_alloc_output_context2(&c_->format, nullptr, "avi", file.constData());
    if (rc < 0) return fail(QStringLiteral("AVI nicht verfügbar"), rc);

    const AVCodec* mjpeg = avcodec_find_encoder(AV_CODEC_ID_MJPEG);
    if (!mjpeg) return fail(QStringLiteral("Kein MJPEG-Codec vorhanden"), 0);
    c_->video = avcodec_alloc_context3(mjpeg);
    // 4:2:0 halves the colour planes both ways, so odd sizes are rounded down: 641 becomes 640.
    c_->video->width = f.width & ~1;
    c_->video->height = f.height & ~1;
    c_->video->pix_fmt = AV_PIX_FMT_YUVJ420P;
    c_->video->time_base = {1, kVideoFramesPerSecond};
    c_->video->framerate = {kVideoFramesPerSecond, 1};
    // Asks for constant quality instead of a bit rate; global_quality is in lambda units, hence
    // quantiser 4 times FF_QP2LAMBDA.
    c_->video->flags |= AV_CODEC_FLAG_QSCALE;
    c_->video->global_quality = FF_QP2LAMBDA * 4;
    if (c_->format->oformat->flags & AVFMT_GLOBALHEADER)
        c_->video->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((rc = avcodec_open2(c_->video, mjpeg, nullptr)) < 0)
        return fail(QStringLiteral("MJPEG-Codec lässt sich nicht öffnen"), rc);
    c_->videoStream = avformat_new_stream(c_->format, nullptr);
    c_->videoStream->time_base = c_->video->time_base;
    c_->videoStream->avg_frame_rate = c_->video->framerate;
    c_->videoStream->r_frame_rate = c_->video->framerate;
    avcodec_parameters_from_context(c_->videoStream->codecpar, c_->video);

    // Without a microphone the audio context stays null, and addSound then accepts and drops its
    // input.
    if (f.sampleRate > 0 && f.channels > 0) {
        const AVCodec* pcm = avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
        if (!pcm) return fail(QStringLiteral("Kein PCM-Codec vorhanden"), 0);
        c_->audio = avcodec_alloc_context3(pcm);
        c_->audio->sample_fmt = AV_SAMPLE_FMT_S16;
        c_->audio->sample_rate = f.sampleRate;
        av_channel_layout_default(&c_->audio->ch_layout, f.channels);
        c_->audio->time_base = {1, f.sampleRate};
        if ((rc = avcodec_open2(c_->audio, pcm, nullptr)) < 0)
            return fail(QStringLiteral("PCM-Codec lässt sich nicht öffnen"), rc);
        c_->audioStream = avformat_new_stream(c_->format, nullptr);
        c_->audioStream->time_base = c_->audio->time_base;
        avcodec_parameters_from_context(c_->audioStream->codecpar, c_->audio);
        c_->sound = av_frame_alloc();
    }

    c_->picture = av_frame_alloc();
    c_->picture->format = c_->video->pix_fmt;
    c_->picture->width = c_->video->width;
    c_->picture->height = c_->video->height;
    if ((rc = av_frame_get_buffer(c_->picture, 0)) < 0)
        return fail(QStringLiteral("Kein Speicher für das Bild"), rc);
    c_->packet = av_packet_alloc();

    // Opening for writing empties an existing file, so it waits until the codecs and buffers are
    // ready: a missing codec leaves an old file intact.
    if ((rc = avio_open(&c_->format->pb, file.constData(), AVIO_FLAG_WRITE)) < 0)
        return fail(QStringLiteral("Die Datei lässt sich nicht anlegen"), rc);
    // The muxer may change the streams' time bases here, which is why packets are rescaled before
    // writing.
    if ((rc = avformat_write_header(c_->format, nullptr)) < 0)
        return fail(QStringLiteral("Der Dateikopf lässt sich nicht schreiben"), rc);
    c_->headerWritten = true;
    return true;
}

bool AviEncoder::addFrame(const QImage& image, int64_t timestampUs) {
    if (!c_ || c_->failed || image.isNull()) return false;
    // Slots before this frame's time show the frame before it (or this one, at the very start).
    if (pending_.isNull()) pending_ = image;
    // The old picture must be written before it is replaced. With frames at 0 and 120000, the
    // second call writes slots 0, 1 and 2 (0, 50000, 100000) with the first picture; the second
    // starts at slot 3.
    if (!writeSlots(timestampUs)) return false;
    pending_ = image;
    return true;
}

// Writes pending_ to the slots that begin before beforeUs. A slot starting exactly then is left to
// the newer picture: from slot 3, a limit of 200000 fills slot 3 only.
bool AviEncoder::writeSlots(int64_t beforeUs) {
    const int64_t first = c_->slot;
    int64_t count = 0;
    while ((first + count) * kSlotUs < beforeUs) ++count;
    // No slot due is no error: a camera faster than 20 frames per second has its surplus pictures
    // replaced unencoded.
    if (count == 0 || pending_.isNull()) return true;

    // Encode the frame once; MJPEG frames stand alone, so its packet is written for every slot.
    const QImage rgb = pending_.format() == QImage::Format_RGB32
                           ? pending_
                           : pending_.convertToFormat(QImage::Format_RGB32);
    if (!prepareScaler(rgb.width(), rgb.height()))
        return fail(QStringLiteral("Das Bild lässt sich nicht umrechnen"), 0);
    // The encoder may still hold a reference to the last picture's buffer; this provides a private
    // one before the scaler overwrites it.
    int rc = av_frame_make_writable(c_->picture);
    if (rc < 0) return fail(QStringLiteral("Kein Speicher für das Bild"), rc);
    // Format_RGB32 lies in memory as B, G, R, filler on little-endian machines, matching the
    // scaler's BGRA input.
    const uint8_t* src[1] = {rgb.constBits()};
    const int stride[1] = {static_cast<int>(rgb.bytesPerLine())};
    sws_scale(c_->scaler, src, stride, 0, rgb.height(), c_->picture->data, c_->picture->linesize);
    c_->picture->pts = first;
    if ((rc = avcodec_send_frame(c_->video, c_->picture)) < 0 ||
        (rc = avcodec_receive_packet(c_->video, c_->packet)) < 0)
        return fail(QStringLiteral("Das Bild lässt sich nicht kodieren"), rc);
    AVPacket* copy = av_packet_alloc();
    for (int64_t n = 0; n < count && !c_->failed; ++n) {
        // av_interleaved_write_frame takes over the reference and blanks the packet, so each slot
        // needs a new one; the encoded bytes are shared.
        av_packet_ref(copy, c_->packet);
        copy->stream_index = c_->videoStream->index;
        copy->pts = copy->dts = first + n;
        copy->duration = 1;
        av_packet_rescale_ts(copy, c_->video->time_base, c_->videoStream->time_base);
        if ((rc = av_interleaved_write_frame(c_->format, copy)) < 0)
            fail(QStringLiteral("Das Video lässt sich nicht schreiben"), rc);
        else
            ++c_->slot;
        av_packet_unref(copy);
    }
    av_packet_free(&copy);
    av_packet_unref(c_->packet);
    return !c_->failed;
}

bool AviEncoder::addSound(const int16_t* samples, int frames) {
    // Nothing to write counts as success; only an earlier failure gives false.
    if (!c_ || c_->failed || !c_->audio || frames <= 0) return !c_ || !c_->failed;
    AVFrame* s = c_->sound;
    // Drops the previous block and resets the frame's fields, so format, rate and layout have to
    // be set again.
    av_frame_unref(s);
    s->format = AV_SAMPLE_FMT_S16;
    s->sample_rate = c_->audio->sample_rate;
    av_channel_layout_copy(&s->ch_layout, &c_->audio->ch_layout);
    s->nb_samples = frames;
    int rc = av_frame_get_buffer(s, 0);
    if (rc < 0) return fail(QStringLiteral("Kein Speicher für den Ton"), rc);
    memcpy(s->data[0], samples,
           static_cast<size_t>(frames) * c_->audio->ch_layout.nb_channels * sizeof(int16_t));
    // Time comes from the sample count, not a clock, so blocks join without gaps.
    s->pts = c_->samples;
    c_->samples += frames;
    if ((rc = avcodec_send_frame(c_->audio, s)) < 0)
        return fail(QStringLiteral("Der Ton lässt sich nicht kodieren"), rc);
    // Ends when the encoder has no more packets for now, which it reports as a negative code; that
    // is the normal way out.
    while ((rc = avcodec_receive_packet(c_->audio, c_->packet)) >= 0) {
        c_->packet->stream_index = c_->audioStream->index;
        av_packet_rescale_ts(c_->packet, c_->audio->time_base, c_->audioStream->time_base);
        if ((rc = av_interleaved_write_frame(c_->format, c_->packet)) < 0)
            return fail(QStringLiteral("Der Ton lässt sich nicht schreiben"), rc);
    }
    return true;
}

bool AviEncoder::finish(int64_t endUs) {
    // A second call only repeats the result, so the destructor and callers cannot write the
    // trailer twice.
    if (!c_ || c_->finished) return error_.isEmpty();
    c_->finished = true;
    // The last picture lasts until endUs: with 18 slots written and an end at 1000000, slots 18
    // and 19 complete the second.
    if (!c_->failed) writeSlots(endUs);
    if (c_->headerWritten) {
        // The index is written even after a failure: what reached the disk stays readable.
        const int rc = av_write_trailer(c_->format);
        if (rc < 0) fail(QStringLiteral("Das Videoende lässt sich nicht schreiben"), rc);
    }
    if (c_->format && c_->format->pb) {
        // Pushes buffered bytes out first, so a full disk shows in pb->error while it can still be
        // reported.
        avio_flush(c_->format->pb);
        if (c_->format->pb->error < 0)
            fail(QStringLiteral("Das Video lässt sich nicht schreiben"), c_->format->pb->error);
        avio_closep(&c_->format->pb);
    }
    // Otherwise the next recording would open with this one's last picture.
    pending_ = QImage();
    return error_.isEmpty();
}

}  // namespace zk::media
