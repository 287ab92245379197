/*
 * Writes a short MP4 of a bus crossing the picture, with an optional hum, through FFmpeg's
 * encoders and muxer. MakeClip opens the encoders and their streams, writes the header, then the
 * whole video, then the whole sound, and finally the trailer. Both kinds of frame go through
 * Writer::Send, which encodes them and passes the packets to the muxer. The seed varies the sky's
 * colour and the hum's pitch.
 */
#include "support/make_clip.h"

#include <algorithm>
#include <cmath>
#include <string>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

namespace testing_support {

namespace {

constexpr int kFps = 24;
constexpr int kRate = 44100;

// Owns the FFmpeg objects, so that each early return in MakeClip releases whatever had been opened
// by then.
struct Writer {
    AVFormatContext* out = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    AVStream* videoStream = nullptr;
    AVStream* audioStream = nullptr;
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    ~Writer() {
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        // The file is closed before the format context is freed, because the handle is reached
        // through that context.
        if (out && !(out->oformat->flags & AVFMT_NOFILE)) avio_closep(&out->pb);
        avformat_free_context(out);
    }

    // A null frame tells the encoder that no more input follows, which makes it give up the
    // packets it still holds.
    bool Send(AVCodecContext* codec, AVStream* stream, AVFrame* f) {
        if (avcodec_send_frame(codec, f) < 0) return false;
        // One frame may yield no packet or several, so packets are taken until the encoder has
        // none ready.
        while (avcodec_receive_packet(codec, packet) == 0) {
            // The muxer may choose another time base for the stream when the header is written.
            // Frame 24 at 1/24 s becomes 12288 in a base of 1/12288 s.
            av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
            packet->stream_index = stream->index;
            if (av_interleaved_write_frame(out, packet) < 0) return false;
        }
        return true;
    }
};

/// One picture of the clip in YUV 4:2:0: sky, road, and a bus crossing from left to right.
void Draw(AVFrame* f, int index, int frames, uint32_t seed) {
    const int w = f->width, h = f->height;
    // Runs from 0 on the first picture to 1 on the last. The max keeps a clip of one frame from
    // dividing by zero.
    const double t = static_cast<double>(index) / std::max(1, frames - 1);
    // At a width of 320 the bus is 96 wide and moves from x = -96 to x = 320, so its body is just
    // out of sight at both ends.
    const int busX = static_cast<int>(-w * 0.3 + t * w * 1.3), busW = w * 3 / 10, busY = h * 45 / 100, busH = h / 4;
    // The remainders keep brightness within 120 to 209 and both colour values within 90 to 169.
    // Seed 1 gives 157, 143 and 119.
    const uint8_t skyY = static_cast<uint8_t>(120 + seed * 37 % 90), skyU = static_cast<uint8_t>(90 + seed * 53 % 80),
                  skyV = static_cast<uint8_t>(90 + seed * 29 % 80);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            bool road = y > h * 7 / 10;
            // The dashes are 16 pixels long with gaps as wide, and they move 6 pixels to the left
            // with each picture.
            bool stripe = road && y > h * 83 / 100 && y < h * 86 / 100 && ((x + index * 6) / 16) % 2 == 0;
            bool bus = x >= busX && x < busX + busW && y >= busY && y < busY + busH;
            bool window = bus && y < busY + busH / 2 && (x - busX) % 18 > 4;
            bool wheel = (std::hypot(x - (busX + busW / 5), y - (busY + busH)) < h / 14.0) ||
                         (std::hypot(x - (busX + busW * 4 / 5), y - (busY + busH)) < h / 14.0);
            // The order of the tests is the drawing order: wheels cover the bus, and the bus
            // covers the road and its stripe.
            uint8_t luma = wheel ? 30 : window ? 200 : bus ? 150 : stripe ? 235 : road ? 70 : skyY;
            // Rows are found by linesize, not width, since FFmpeg may pad each row.
            f->data[0][y * f->linesize[0] + x] = luma;
        }
    for (int y = 0; y < h / 2; ++y)
        for (int x = 0; x < w / 2; ++x) {
            // The colour planes have half the size in each direction, so each sample takes the
            // colour at the top left of its 2x2 block.
            int px = x * 2, py = y * 2;
            bool bus = px >= busX && px < busX + busW && py >= busY && py < busY + busH;
            bool road = py > h * 7 / 10;
            f->data[1][y * f->linesize[1] + x] = bus ? 60 : road ? 128 : skyU;
            f->data[2][y * f->linesize[2] + x] = bus ? 200 : road ? 128 : skyV;
        }
}

AVCodecContext* OpenVideo(Writer& w, int width, int height) {
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    // An FFmpeg built without libx264 falls back to its MPEG-4 encoder.
    if (!codec) codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->width = width;
    c->height = height;
    c->time_base = {1, kFps};
    c->framerate = {kFps, 1};
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    c->gop_size = kFps;
    c->bit_rate = 400000;
    // Formats with this flag keep the codec's header data in the file header. The encoder has to
    // be told before it is opened.
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (std::string(codec->name) == "libx264") av_opt_set(c->priv_data, "preset", "ultrafast", 0);
    // Freeing also sets the pointer to null, so a failed open is returned as null.
    if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
    return c;
}

AVCodecContext* OpenAudio(Writer& w) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (!codec) return nullptr;
    AVCodecContext* c = avcodec_alloc_context3(codec);
    c->sample_fmt = AV_SAMPLE_FMT_FLTP;
    c->sample_rate = kRate;
    av_channel_layout_default(&c->ch_layout, 1);
    c->bit_rate = 64000;
    c->time_base = {1, kRate};
    if (w.out->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if (avcodec_open2(c, codec, nullptr) < 0) avcodec_free_context(&c);
    return c;
}

}  // namespace

bool MakeClip(const std::filesystem::path& file, uint32_t seed, double seconds, int width, int height, bool withSound) {
    // This setting holds for the whole process, not just for this clip.
    av_log_set_level(AV_LOG_QUIET);
    Writer w;
    std::string name = file.string();
    if (avformat_alloc_output_context2(&w.out, nullptr, "mp4", name.c_str()) < 0 || !w.out) return false;
    // Clearing the lowest bit rounds an odd size down, 321 to 320, because the halved colour
    // planes need even sizes.
    w.video = OpenVideo(w, width & ~1, height & ~1);
    if (!w.video) return false;
    w.videoStream = avformat_new_stream(w.out, nullptr);
    // Copied only after the encoder is open, since opening fills in the header data that the
    // stream needs.
    avcodec_parameters_from_context(w.videoStream->codecpar, w.video);
    w.videoStream->time_base = w.video->time_base;
    if (withSound) {
        w.audio = OpenAudio(w);
        if (!w.audio) return false;
        w.audioStream = avformat_new_stream(w.out, nullptr);
        avcodec_parameters_from_context(w.audioStream->codecpar, w.audio);
        w.audioStream->time_base = w.audio->time_base;
    }
    if (avio_open(&w.out->pb, name.c_str(), AVIO_FLAG_WRITE) < 0) return false;
    if (avformat_write_header(w.out, nullptr) < 0) return false;

    // Half a second gives 12 frames, and a duration of zero still gives one.
    const int frames = std::max(1, static_cast<int>(seconds * kFps));
    w.frame->format = AV_PIX_FMT_YUV420P;
    w.frame->width = w.video->width;
    w.frame->height = w.video->height;
    if (av_frame_get_buffer(w.frame, 0) < 0) return false;
    for (int i = 0; i < frames; ++i) {
        // The encoder may still refer to the previous picture's buffer. This makes a new one if
        // so, and drawing cannot alter a frame already sent.
        if (av_frame_make_writable(w.frame) < 0) return false;
        Draw(w.frame, i, frames, seed);
        w.frame->pts = i;
        if (!w.Send(w.video, w.videoStream, w.frame)) return false;
    }
    if (!w.Send(w.video, w.videoStream, nullptr)) return false;

    if (w.audio) {
        AVFrame* a = av_frame_alloc();
        a->format = AV_SAMPLE_FMT_FLTP;
        a->sample_rate = kRate;
        av_channel_layout_copy(&a->ch_layout, &w.audio->ch_layout);
        // The encoder sets its frame size when opened, and each block sent must have that many
        // samples.
        a->nb_samples = w.audio->frame_size;
        bool ok = av_frame_get_buffer(a, 0) >= 0;
        const int64_t total = static_cast<int64_t>(seconds * kRate);
        // The base pitch is 90, 110, 130, 150 or 170 Hz. Seed 7 gives 130.
        const double base = 90.0 + (seed % 5) * 20.0;
        double phase = 0;
        for (int64_t at = 0; ok && at < total; at += a->nb_samples) {
            ok = av_frame_make_writable(a) >= 0;
            auto* out = reinterpret_cast<float*>(a->data[0]);
            for (int s = 0; s < a->nb_samples; ++s) {
                double t = static_cast<double>(at + s) / kRate;
                double pitch = base * (1.0 + 0.4 * std::sin(t * 2.0));
                // The phase is summed sample by sample because the pitch keeps gliding. Computing
                // it from the time and current pitch alone would make the wave jump.
                phase += 2 * M_PI * pitch / kRate;
                double hum = std::sin(phase) * 0.5 + std::sin(phase * 2) * 0.2;
                // The last block is filled up with silence. With blocks of 1024, one second leaves
                // 68 samples of sound in the block that starts at 44032.
                out[s] = at + s < total ? static_cast<float>(hum * 0.5) : 0.0f;
            }
            // Counted in samples, which matches the encoder's time base of 1/44100 s.
            a->pts = at;
            ok = ok && w.Send(w.audio, w.audioStream, a);
        }
        av_frame_free(&a);
        if (!ok || !w.Send(w.audio, w.audioStream, nullptr)) return false;
    }
    // The trailer completes the MP4's index, without which players cannot read the file. A false
    // return earlier on can leave a partial file behind.
    return av_write_trailer(w.out) == 0;
}

}  // namespace testing_support
