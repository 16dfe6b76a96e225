/*
 * Encodes a drawn test card and a sine tone into a fragmented MP4 through FFmpeg. writeClip sets
 * up one muxer and two encoders, then walks through the pictures, sending the audio due before
 * each one first; a Track passes its encoder's packets on to the shared muxer. The order matters:
 * encoders open before the file header is written, and both are drained before the trailer. Errors
 * travel back as text, with an empty string for success, and the deleters release the FFmpeg
 * objects on early returns too.
 */
#include "tools/camera_gateway/clipgen/clip_writer.h"

#include "tools/camera_gateway/clipgen/test_picture.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

#include <QTime>
#include <cmath>
#include <memory>
#include <numbers>

namespace merovin::camera_gateway {
namespace {

constexpr int kSampleRate = 48000;
constexpr double kToneHz = 440.0;
constexpr double kToneLevel = 0.12;

// Freeing the context does not close its output file, so that comes first. If the file was never
// opened, pb is null and closing does nothing.
struct FormatDeleter {
    void operator()(AVFormatContext* context) const
    {
        if (context != nullptr && (context->oformat->flags & AVFMT_NOFILE) == 0) {
            avio_closep(&context->pb);
        }
        avformat_free_context(context);
    }
};
struct CodecDeleter {
    void operator()(AVCodecContext* context) const { avcodec_free_context(&context); }
};
struct FrameDeleter {
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};
struct PacketDeleter {
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct ScaleDeleter {
    void operator()(SwsContext* context) const { sws_freeContext(context); }
};

using Codec = std::unique_ptr<AVCodecContext, CodecDeleter>;
using Frame = std::unique_ptr<AVFrame, FrameDeleter>;

QString averror(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromLatin1(text);
}

// One encoder feeding one stream of the muxer.
class Track {
public:
    // The stream belongs to the muxer context, so the format must outlive the track's use. A
    // failed allocation is reported by open, since a constructor has no answer to give.
    Track(AVFormatContext* format, Codec codec) : format_(format), codec_(std::move(codec))
    {
        stream_ = avformat_new_stream(format_, nullptr);
    }

    QString open(AVDictionary** options)
    {
        if (stream_ == nullptr) {
            return QStringLiteral("cannot add a stream");
        }
        // MP4 keeps the codec setup in the file header instead of in the packets. The encoder has
        // to know this before it opens.
        if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
            codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        }
        if (const int status = avcodec_open2(codec_.get(), codec_->codec, options); status < 0) {
            return QStringLiteral("cannot open %1: %2").arg(QString::fromLatin1(codec_->codec->name), averror(status));
        }
        stream_->time_base = codec_->time_base;
        // Copied only after opening, because the encoder fills in its setup data while it opens.
        avcodec_parameters_from_context(stream_->codecpar, codec_.get());
        return {};
    }

    // Encodes `frame` (none: drains the encoder) and hands every packet to the muxer.
    QString send(AVFrame* frame)
    {
        // One frame may give no packet or several. The loop takes packets until the encoder wants
        // more input or has ended, so the next frame is not refused because of output still
        // waiting.
        if (const int status = avcodec_send_frame(codec_.get(), frame); status < 0) {
            return QStringLiteral("cannot encode: %1").arg(averror(status));
        }
        const std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
        while (true) {
            const int status = avcodec_receive_packet(codec_.get(), packet.get());
            if (status == AVERROR(EAGAIN) || status == AVERROR_EOF) {
                return {};
            }
            if (status < 0) {
                return QStringLiteral("cannot encode: %1").arg(averror(status));
            }
            // Writing the header may change the stream's time base, so it is read anew for each
            // packet. With an encoder base of 1/10 and a stream base of 1/10240, time 5 becomes
            // 5120.
            av_packet_rescale_ts(packet.get(), codec_->time_base, stream_->time_base);
            packet->stream_index = stream_->index;
            // The muxer takes over the packet's data and leaves the packet blank, so the same one
            // serves the next round.
            if (const int written = av_interleaved_write_frame(format_, packet.get()); written < 0) {
                return QStringLiteral("cannot write: %1").arg(averror(written));
            }
        }
    }

    AVCodecContext* codec() const { return codec_.get(); }

private:
    AVFormatContext* format_;
    Codec codec_;
    AVStream* stream_ = nullptr;
};

// Prefers libx264 and otherwise takes any H.264 encoder; null means there is none. Fragments start
// at key frames, so the settings aim at exactly one key frame a second.
Codec videoCodec(const ClipShape& shape)
{
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (encoder == nullptr) {
        encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    }
    if (encoder == nullptr) {
        return nullptr;
    }
    Codec codec(avcodec_alloc_context3(encoder));
    codec->width = shape.size.width();
    codec->height = shape.size.height();
    codec->time_base = AVRational{1, shape.fps};
    codec->framerate = AVRational{shape.fps, 1};
    codec->gop_size = shape.fps;
    codec->keyint_min = shape.fps;
    // Without B-frames, packets come out in display order.
    codec->max_b_frames = 0;
    codec->pix_fmt = AV_PIX_FMT_YUV420P;
    av_opt_set(codec->priv_data, "preset", "veryfast", 0);
    // Stops extra key frames at picture changes, which would cut fragments shorter than a second.
    // The results of these option calls are ignored, so an encoder that lacks the options still
    // works.
    av_opt_set(codec->priv_data, "x264-params", "scenecut=0", 0);
    return codec;
}

Codec audioCodec()
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (encoder == nullptr) {
        return nullptr;
    }
    Codec codec(avcodec_alloc_context3(encoder));
    codec->sample_rate = kSampleRate;
    codec->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&codec->ch_layout, 1);
    codec->bit_rate = 64000;
    // Audio timestamps therefore count samples.
    codec->time_base = AVRational{1, kSampleRate};
    return codec;
}

// Expects a time within one day; beyond that QTime is invalid and the text is empty. 2500 ms gives
// "00:00:02".
QString clockText(qint64 atMs)
{
    return QTime::fromMSecsSinceStartOfDay(static_cast<int>(atMs)).toString(QStringLiteral("HH:mm:ss"));
}

} // namespace

QString writeClip(const QString& path, const ClipShape& shape)
{
    AVFormatContext* raw = nullptr;
    const QByteArray file = path.toLocal8Bit();
    if (avformat_alloc_output_context2(&raw, nullptr, "mp4", file.constData()) < 0) {
        return QStringLiteral("no MP4 muxer");
    }
    const std::unique_ptr<AVFormatContext, FormatDeleter> format(raw);

    Codec picture = videoCodec(shape);
    Codec sound = audioCodec();
    if (!picture || !sound) {
        return QStringLiteral("no H.264 or AAC encoder");
    }
    Track video(format.get(), std::move(picture));
    Track audio(format.get(), std::move(sound));
    // Both encoders open before the file is created, so a failure here leaves the path untouched.
    if (QString failed = video.open(nullptr); !failed.isEmpty()) {
        return failed;
    }
    if (QString failed = audio.open(nullptr); !failed.isEmpty()) {
        return failed;
    }
    if (const int status = avio_open(&format->pb, file.constData(), AVIO_FLAG_WRITE); status < 0) {
        return QStringLiteral("cannot create %1: %2").arg(path, averror(status));
    }
    AVDictionary* muxing = nullptr;
    // Gives a header without samples, followed by fragments that locate their data relative to
    // themselves. That lets the server send the header once and then begin at any fragment.
    av_dict_set(&muxing, "movflags", "frag_keyframe+empty_moov+default_base_moof", 0);
    const int headed = avformat_write_header(format.get(), &muxing);
    // The header call leaves the options it did not use in the dictionary, so it is freed whether
    // or not the call succeeded.
    av_dict_free(&muxing);
    if (headed < 0) {
        return QStringLiteral("cannot start the file: %1").arg(averror(headed));
    }

    const Frame image(av_frame_alloc());
    image->format = AV_PIX_FMT_YUV420P;
    image->width = shape.size.width();
    image->height = shape.size.height();
    av_frame_get_buffer(image.get(), 0);
    // Source and target have the same size, so only the pixel format changes.
    const std::unique_ptr<SwsContext, ScaleDeleter> scale(
        sws_getContext(image->width, image->height, AV_PIX_FMT_BGR0, image->width, image->height, AV_PIX_FMT_YUV420P,
                       SWS_BILINEAR, nullptr, nullptr, nullptr));

    AVCodecContext* tone = audio.codec();
    const Frame samples(av_frame_alloc());
    samples->format = tone->sample_fmt;
    samples->sample_rate = tone->sample_rate;
    // The encoder sets its frame size when it opens, so this cannot be read earlier.
    samples->nb_samples = tone->frame_size;
    av_channel_layout_copy(&samples->ch_layout, &tone->ch_layout);
    av_frame_get_buffer(samples.get(), 0);

    const int frames = shape.fps * shape.seconds;
    const qint64 totalSamples = static_cast<qint64>(kSampleRate) * shape.seconds;
    qint64 sampleAt = 0;
    // The extra pass at index == frames sends only the audio after the last picture. With 10 fps
    // and frames of 1024 samples, pass 1 may go up to sample 4800 and sends four frames, 4096
    // samples. A remainder shorter than a frame at the end of the clip is not sent.
    for (int index = 0; index <= frames; ++index) {
        // Audio up to this picture's time first, so the muxer interleaves without waiting.
        const qint64 audioUntil = std::min<qint64>(totalSamples, static_cast<qint64>(index) * kSampleRate / shape.fps);
        while (sampleAt + samples->nb_samples <= audioUntil) {
            // The encoder may still hold the buffer of the previous frame, which must not be
            // overwritten.
            av_frame_make_writable(samples.get());
            auto* out = reinterpret_cast<float*>(samples->data[0]);
            for (int i = 0; i < samples->nb_samples; ++i) {
                const double t = static_cast<double>(sampleAt + i) / kSampleRate;
                out[i] = static_cast<float>(kToneLevel * std::sin(2.0 * std::numbers::pi * kToneHz * t));
            }
            samples->pts = sampleAt;
            sampleAt += samples->nb_samples;
            if (QString failed = audio.send(samples.get()); !failed.isEmpty()) {
                return failed;
            }
        }
        if (index == frames) {
            break;
        }
        const qint64 atMs = static_cast<qint64>(index) * 1000 / shape.fps;
        const QImage card = testCard(shape.name, clockText(atMs), atMs, shape.size);
        const uint8_t* planes[] = {card.constBits()};
        // Rows may be padded, so the step comes from the image and not from its width.
        const int strides[] = {static_cast<int>(card.bytesPerLine())};
        av_frame_make_writable(image.get());
        sws_scale(scale.get(), planes, strides, 0, image->height, image->data, image->linesize);
        image->pts = index;
        // Forces a key frame on each full second: pictures 0, 10, 20 and so on at 10 fps.
        image->pict_type = (index % shape.fps) == 0 ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;
        if (QString failed = video.send(image.get()); !failed.isEmpty()) {
            return failed;
        }
    }
    // Encoders may hold frames back, so both are emptied before the trailer ends the file.
    if (QString failed = video.send(nullptr); !failed.isEmpty()) {
        return failed;
    }
    if (QString failed = audio.send(nullptr); !failed.isEmpty()) {
        return failed;
    }
    if (const int status = av_write_trailer(format.get()); status < 0) {
        return QStringLiteral("cannot finish the file: %1").arg(averror(status));
    }
    return {};
}

} // namespace merovin::camera_gateway
