/*
 * Plays a local video by splitting the work between two threads. VideoDecoder opens the file on
 * its own thread, reads the sound track into one clip, then goes back and fills a short queue with
 * pictures and, after each pass, an end marker. VideoPlayer::Update advances a clock by real time,
 * takes the pictures that are due and hands the sound to an AudioSource. The queue, the sound, the
 * failure text and the stop flag are shared under one mutex, and a condition variable lets the
 * worker sleep while the queue is full or a finished video is not looping.
 */
#include "engine/audio/video_player.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

/// The demuxer names of the MP4 family; nothing else is tried on a file.
constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2";
/// Decoders a promotion clip may use.
constexpr const char* kCodecs[] = {"h264", "hevc", "mpeg4", "vp9", "av1", "libdav1d", "aac", "mp3", "mp3float", "opus"};
// Bounds the memory ahead of the clock: at 1280 by 1280 and four bytes a pixel, a picture takes
// 6553600 bytes, so a full queue holds about 26 MB. An end marker takes a place too.
constexpr int kQueuedFrames = 4;
constexpr int kMaxSide = 1280;            ///< Larger pictures are shrunk to fit this square.
constexpr double kMaxSoundSeconds = 600;  ///< Longer sound is cut here.

bool CodecAllowed(const AVCodec* codec) {
    if (!codec) return false;
    for (const char* name : kCodecs)
        if (std::strcmp(codec->name, name) == 0) return true;
    return false;
}

std::string AvError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

int ReadFile(void* opaque, uint8_t* buffer, int size) {
    size_t n = std::fread(buffer, 1, static_cast<size_t>(size), static_cast<std::FILE*>(opaque));
    return n == 0 ? AVERROR_EOF : static_cast<int>(n);
}

// With AVSEEK_SIZE only the length is wanted, so the position is put back afterwards. AVSEEK_FORCE
// is masked off because fseek knows just the plain origins.
int64_t SeekFile(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<std::FILE*>(opaque);
    if (whence & AVSEEK_SIZE) {
        long here = std::ftell(file);
        if (std::fseek(file, 0, SEEK_END) != 0) return -1;
        long size = std::ftell(file);
        std::fseek(file, here, SEEK_SET);
        return size;
    }
    whence &= ~AVSEEK_FORCE;
    if (std::fseek(file, static_cast<long>(offset), whence) != 0) return -1;
    return std::ftell(file);
}

/// Whatever a file names (another track file, a playlist entry, an address) stays closed.
int RefuseOpen(AVFormatContext*, AVIOContext**, const char* url, int, AVDictionary**) {
    LogWarning(std::string("A video tried to open another file or address, refused: ") + (url ? url : ""));
    return AVERROR(EPERM);
}

struct Frame {
    std::shared_ptr<const Picture> picture;
    double pts = 0;  ///< Seconds from the start; for the end marker, the video's length.
    bool end = false;
};

}  // namespace

/// Opens and decodes one file on a thread of its own; the frame takes finished pictures from it.
class VideoDecoder {
public:
    explicit VideoDecoder(std::string path) : path_(std::move(path)) {
        // Our own log says why a file does not play; the library stays off the terminal.
        av_log_set_level(AV_LOG_QUIET);
        // Started in the body, when the mutex, the queue and the other members declared after
        // thread_ already exist; Run uses them at once.
        thread_ = std::thread([this] { Run(); });
    }
    // Sets the flag under the lock so that a worker about to sleep cannot miss it. The join then
    // waits for the step in progress, which may be the whole of Open.
    ~VideoDecoder() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }

    void SetLooping(bool loop) {
        if (loop_.exchange(loop) != loop) wake_.notify_all();
    }
    std::optional<std::string> Failure() {
        std::lock_guard lock(mutex_);
        return failure_;
    }
    bool Prepared() {
        std::lock_guard lock(mutex_);
        return prepared_;
    }
    // The file's own size, not that of the shrunk pictures; 0 until Open has read it. Atomic, as
    // it is read without the lock.
    int Width() const { return width_; }
    int Height() const { return height_; }
    int64_t FrameCount() const { return frameCount_; }
    // Final once Prepared is true, because Run stores the sound before it pushes the first frame;
    // null when there is none.
    ClipHandle Sound() {
        std::lock_guard lock(mutex_);
        return sound_;
    }
    // Gives a copy that shares the picture. The worker adds only at the back, so the caller's next
    // Pop removes this same frame.
    std::optional<Frame> Front() {
        std::lock_guard lock(mutex_);
        if (queue_.empty()) return std::nullopt;
        return queue_.front();
    }
    void Pop() {
        {
            std::lock_guard lock(mutex_);
            if (!queue_.empty()) queue_.pop_front();
        }
        wake_.notify_all();
    }

private:
    struct Context {
        std::FILE* file = nullptr;
        AVIOContext* io = nullptr;
        AVFormatContext* format = nullptr;
        AVCodecContext* video = nullptr;
        AVCodecContext* audio = nullptr;
        SwsContext* scale = nullptr;
        SwrContext* resample = nullptr;
        AVPacket* packet = av_packet_alloc();
        AVFrame* frame = av_frame_alloc();
        // Runs on every way out of Run, with any mix of pointers still null. FFmpeg leaves custom
        // input to its owner, so the buffer is freed through io, which may have replaced the one
        // first given, and the file closes last because io reads from it.
        ~Context() {
            av_frame_free(&frame);
            av_packet_free(&packet);
            swr_free(&resample);
            sws_freeContext(scale);
            avcodec_free_context(&audio);
            avcodec_free_context(&video);
            avformat_close_input(&format);
            if (io) av_freep(&io->buffer);
            avio_context_free(&io);
            if (file) std::fclose(file);
        }
    };

    void Fail(std::string why) {
        std::lock_guard lock(mutex_);
        failure_ = std::move(why);
    }
    bool Stopping() {
        std::lock_guard lock(mutex_);
        return stop_;
    }

    static AVCodecContext* OpenDecoder(AVStream* stream) {
        const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
        if (!CodecAllowed(codec)) return nullptr;
        AVCodecContext* ctx = avcodec_alloc_context3(codec);
        if (!ctx) return nullptr;
        if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0) {
            avcodec_free_context(&ctx);
            return nullptr;
        }
        ctx->pkt_timebase = stream->time_base;
        ctx->thread_count = 2;
        // Freeing also nulls ctx, so a decoder that fails to open is returned as null.
        if (avcodec_open2(ctx, codec, nullptr) < 0) avcodec_free_context(&ctx);
        return ctx;
    }

    bool Open(Context& c) {
        c.file = std::fopen(path_.c_str(), "rb");
        // Fail records the reason and the comma operator then yields false; the other failures
        // here do the same.
        if (!c.file) return Fail("cannot read " + path_), false;
        constexpr int kBuffer = 32768;
        auto* buffer = static_cast<uint8_t*>(av_malloc(kBuffer));
        c.io = avio_alloc_context(buffer, kBuffer, 0, c.file, ReadFile, nullptr, SeekFile);
        c.format = avformat_alloc_context();
        if (!c.io || !c.format) return Fail("out of memory"), false;
        c.format->pb = c.io;
        c.format->flags |= AVFMT_FLAG_CUSTOM_IO;
        c.format->io_open = RefuseOpen;
        c.format->format_whitelist = av_strdup(kFormats);
        c.format->protocol_whitelist = av_strdup("");
        AVDictionary* options = nullptr;
        av_dict_set(&options, "enable_drefs", "0", 0);
        av_dict_set(&options, "use_absolute_path", "0", 0);
        // Names the demuxer instead of probing for one. On failure FFmpeg frees the context and
        // nulls the pointer, which the destructor of Context accepts.
        int err = avformat_open_input(&c.format, nullptr, av_find_input_format("mp4"), &options);
        av_dict_free(&options);
        if (err < 0) return Fail("not an MP4 video: " + AvError(err)), false;
        if ((err = avformat_find_stream_info(c.format, nullptr)) < 0)
            return Fail("unreadable video: " + AvError(err)), false;
        videoStream_ = av_find_best_stream(c.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
        if (videoStream_ < 0) return Fail("no picture in the video"), false;
        AVStream* vs = c.format->streams[videoStream_];
        c.video = OpenDecoder(vs);
        if (!c.video || c.video->width <= 0 || c.video->height <= 0) return Fail("picture cannot be decoded"), false;
        audioStream_ = av_find_best_stream(c.format, AVMEDIA_TYPE_AUDIO, -1, videoStream_, nullptr, 0);
        if (audioStream_ >= 0) c.audio = OpenDecoder(c.format->streams[audioStream_]);
        // Sound that cannot be decoded does not stop the video; it plays without.
        if (!c.audio) audioStream_ = -1;

        AVRational rate = vs->avg_frame_rate.num > 0 ? vs->avg_frame_rate : vs->r_frame_rate;
        frameLength_ = rate.num > 0 && rate.den > 0 ? av_q2d(av_inv_q(rate)) : 1.0 / 30;
        // Containers may leave the count at 0. It is then derived: a duration of 153600 in units
        // of 1/15360 is 10 seconds, which at 0.04 a frame gives 250.
        int64_t count = vs->nb_frames;
        if (count <= 0 && vs->duration > 0)
            count = std::llround(static_cast<double>(vs->duration) * av_q2d(vs->time_base) / frameLength_);
        frameCount_ = count;
        startTime_ = vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0;
        width_ = c.video->width;
        height_ = c.video->height;
        // A 2560 by 1440 picture gets factor 0.5 and becomes 1280 by 720; a smaller one keeps its
        // size. The floor of 1 below saves a very thin picture from a side of 0.
        double shrink = std::min(1.0, static_cast<double>(kMaxSide) / std::max(width_.load(), height_.load()));
        outWidth_ = std::max(1, static_cast<int>(width_ * shrink));
        outHeight_ = std::max(1, static_cast<int>(height_ * shrink));
        return true;
    }

    /// The whole sound track, read ahead of the pictures: a promotion clip is short.
    void ReadSound(Context& c) {
        if (audioStream_ < 0) return;
        AVCodecContext* a = c.audio;
        // More than two channels are mixed down to stereo, and an unusual rate such as 96000 is
        // resampled to 44100.
        int channels = std::clamp(a->ch_layout.nb_channels, 1, 2);
        int rate = a->sample_rate >= 8000 && a->sample_rate <= 48000 ? a->sample_rate : 44100;
        AVChannelLayout out;
        av_channel_layout_default(&out, channels);
        if (swr_alloc_set_opts2(&c.resample, &out, AV_SAMPLE_FMT_S16, rate, &a->ch_layout, a->sample_fmt,
                                a->sample_rate, 0, nullptr) < 0 ||
            swr_init(c.resample) < 0)
            return;
        std::vector<int16_t> samples;
        // Grows the vector by the most the resampler could give, then cuts it to what came: room
        // for 1024 stereo frames adds 2048 values, and 1000 returned leave 2000. A null frame
        // fetches what the resampler still holds.
        auto take = [&](AVFrame* f) {
            int room = swr_get_out_samples(c.resample, f ? f->nb_samples : 0);
            if (room <= 0) return;
            size_t at = samples.size();
            samples.resize(at + static_cast<size_t>(room * channels));
            uint8_t* dst = reinterpret_cast<uint8_t*>(samples.data() + at);
            int got = swr_convert(c.resample, &dst, room, f ? const_cast<const uint8_t**>(f->extended_data) : nullptr,
                                  f ? f->nb_samples : 0);
            samples.resize(at + static_cast<size_t>(std::max(got, 0) * channels));
        };
        auto drain = [&] {
            while (avcodec_receive_frame(a, c.frame) == 0) {
                take(c.frame);
                av_frame_unref(c.frame);
            }
        };
        const size_t limit = static_cast<size_t>(kMaxSoundSeconds * rate * channels);
        while (!Stopping() && samples.size() < limit && av_read_frame(c.format, c.packet) >= 0) {
            if (c.packet->stream_index == audioStream_ && avcodec_send_packet(a, c.packet) >= 0) drain();
            av_packet_unref(c.packet);
        }
        // The null packet makes the decoder give up the frames it holds back; the resampler is
        // emptied after it.
        avcodec_send_packet(a, nullptr);
        drain();
        take(nullptr);
        // The last packet may overshoot, and the cut must not split a left and right pair.
        if (samples.size() > limit) samples.resize(limit - limit % static_cast<size_t>(channels));
        if (!samples.empty()) {
            std::lock_guard lock(mutex_);
            sound_ = std::make_shared<AudioClip>(path_, channels, rate, std::move(samples));
        }
        // Reading the sound ran through the picture packets as well, so the file goes back before
        // Run decodes them.
        av_seek_frame(c.format, -1, 0, AVSEEK_FLAG_BACKWARD);
    }

    std::shared_ptr<Picture> Convert(Context& c, AVFrame* f) {
        c.scale = sws_getCachedContext(c.scale, f->width, f->height, static_cast<AVPixelFormat>(f->format), outWidth_,
                                       outHeight_, AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!c.scale) return nullptr;
        auto picture = std::make_shared<Picture>();
        picture->width = outWidth_;
        picture->height = outHeight_;
        const size_t stride = static_cast<size_t>(outWidth_) * 4;
        std::vector<uint8_t> top(stride * static_cast<size_t>(outHeight_));
        uint8_t* dst[4] = {top.data(), nullptr, nullptr, nullptr};
        int lines[4] = {static_cast<int>(stride), 0, 0, 0};
        sws_scale(c.scale, f->data, f->linesize, 0, f->height, dst, lines);
        // Pictures count rows from the bottom.
        picture->rgba.resize(top.size());
        // Turned upside down: of 720 rows, the top one lands in Row(719).
        for (int y = 0; y < outHeight_; ++y)
            std::memcpy(picture->Row(outHeight_ - 1 - y), top.data() + stride * static_cast<size_t>(y), stride);
        return picture;
    }

    /// Waits for room in the queue; false when the decoder is told to stop.
    bool Push(Frame frame) {
        std::unique_lock lock(mutex_);
        wake_.wait(lock, [&] { return stop_ || static_cast<int>(queue_.size()) < kQueuedFrames; });
        if (stop_) return false;
        queue_.push_back(std::move(frame));
        prepared_ = true;
        return true;
    }

    void Run() {
        Context c;
        if (!Open(c)) return;
        ReadSound(c);
        AVStream* vs = c.format->streams[videoStream_];
        const double base = av_q2d(vs->time_base);
        // One frame before 0, so that a first frame without a time stamp lands on 0.
        double last = -frameLength_;
        auto drain = [&]() -> bool {
            while (avcodec_receive_frame(c.video, c.frame) == 0) {
                int64_t stamp = c.frame->best_effort_timestamp;
                double pts =
                    stamp != AV_NOPTS_VALUE ? static_cast<double>(stamp - startTime_) * base : last + frameLength_;
                // Never goes back, so the end marker lies after the latest picture.
                last = std::max(pts, last);
                auto picture = Convert(c, c.frame);
                av_frame_unref(c.frame);
                if (picture && !Push({std::move(picture), pts, false})) return false;
            }
            return true;
        };
        int shown = 0;
        while (!Stopping()) {
            int read = av_read_frame(c.format, c.packet);
            if (read >= 0) {
                bool ok = true;
                if (c.packet->stream_index == videoStream_ && avcodec_send_packet(c.video, c.packet) >= 0) ok = drain();
                av_packet_unref(c.packet);
                if (!ok) return;
                continue;
            }
            // Any failed read counts as the end of the pass. The null packet brings out the last
            // delayed pictures.
            avcodec_send_packet(c.video, nullptr);
            if (!drain()) return;
            if (last < 0 && shown == 0) return Fail("the video has no pictures");
            ++shown;
            if (!Push({nullptr, last + frameLength_, true})) return;
            {
                std::unique_lock lock(mutex_);
                // When looping is on this does not block, and the next pass is queued behind the
                // end marker while the current one is still showing. Otherwise the worker waits
                // here for looping or a stop.
                wake_.wait(lock, [&] { return stop_ || loop_.load(); });
                if (stop_) return;
            }
            // A decoder that has been given the null packet takes no more until it is flushed.
            avcodec_flush_buffers(c.video);
            if (av_seek_frame(c.format, videoStream_, vs->start_time != AV_NOPTS_VALUE ? vs->start_time : 0,
                              AVSEEK_FLAG_BACKWARD) < 0)
                return Fail("the video cannot go back to its start");
            last = -frameLength_;
        }
    }

    std::string path_;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stop_ = false;
    std::atomic<bool> loop_{false};
    bool prepared_ = false;
    std::optional<std::string> failure_;
    std::deque<Frame> queue_;
    ClipHandle sound_;
    std::atomic<int> width_{0}, height_{0};
    std::atomic<int64_t> frameCount_{0};
    int outWidth_ = 0, outHeight_ = 0;
    int videoStream_ = -1, audioStream_ = -1;
    double frameLength_ = 1.0 / 30;
    int64_t startTime_ = 0;
};

// Cuts the seven characters of the scheme. An empty result means the address is refused, and Play
// reports it.
std::string LocalVideoPath(const std::string& url) {
    constexpr std::string_view kFile = "file://";
    if (url.starts_with(kFile)) return url.substr(kFile.size());
    // A bare path is opened as a file of that name, never as an address.
    if (url.find("://") != std::string::npos) return {};
    return url;
}

void VideoPlayer::Describe(Type<VideoPlayer>& type) {
    type.Field("url", &VideoPlayer::url)
        .Field("playOnAwake", &VideoPlayer::playOnAwake)
        .Field("isLooping", &VideoPlayer::isLooping)
        .Field("playbackSpeed", &VideoPlayer::playbackSpeed)
        .Field("audioOutputMode", &VideoPlayer::audioOutputMode)
        .Field("targetAudioSources", &VideoPlayer::targetAudioSources)
        .Field("loopPointReached", &VideoPlayer::loopPointReached)
        .State("frame", &VideoPlayer::frame_)
        .State("error", &VideoPlayer::error_)
        .Method("Play", &VideoPlayer::Play)
        .Method("Pause", &VideoPlayer::Pause)
        .Method("Stop", &VideoPlayer::Stop)
        .Method("isPlaying", &VideoPlayer::isPlaying)
        .Method("isPrepared", &VideoPlayer::isPrepared);
}

bool VideoPlayer::isPrepared() const { return decoder_ && decoder_->Prepared(); }
int64_t VideoPlayer::frameCount() const { return decoder_ ? decoder_->FrameCount() : 0; }
int VideoPlayer::width() const { return decoder_ ? decoder_->Width() : 0; }
int VideoPlayer::height() const { return decoder_ ? decoder_->Height() : 0; }

int VideoPlayer::controlledAudioTrackCount() const {
    return audioOutputMode == VideoAudioOutputMode::AudioSource && !targetAudioSources.empty() ? 1 : 0;
}

AudioSource* VideoPlayer::GetTargetAudioSource(int track) const {
    if (track < 0 || track >= static_cast<int>(targetAudioSources.size())) return nullptr;
    return targetAudioSources[static_cast<size_t>(track)].Get();
}

// In Direct mode the first call adds an AudioSource to this object, so asking has a side effect
// even for a video without sound.
AudioSource* VideoPlayer::SoundOut() {
    switch (audioOutputMode) {
        case VideoAudioOutputMode::AudioSource:
            return GetTargetAudioSource(0);
        case VideoAudioOutputMode::Direct:
            if (!ownSource_) {
                auto& source = Object().AddComponent<AudioSource>();
                source.MarkMadeAtRunTime();
                ownSource_ = Ref<AudioSource>(&source);
            }
            return ownSource_.Get();
        default:
            return nullptr;
    }
}

void VideoPlayer::StartSound(float at) {
    // Set even when there is no output or clip, so Update does not try again each frame.
    soundStarted_ = true;
    AudioSource* out = SoundOut();
    ClipHandle clip = decoder_ ? decoder_->Sound() : nullptr;
    if (!out || !clip) return;
    out->clip = clip;
    out->loop = false;
    out->pitch = playbackSpeed;
    out->Play();
    // After Play, which sets the time to 0.
    if (at > 0) out->SetTime(at);
    if (paused_) out->Pause();
}

// Resumes when paused, does nothing when the same url already runs, and otherwise starts over. A
// changed url takes the last way.
void VideoPlayer::Play() {
    if (playing_ && decoder_ && openedUrl_ == url) {
        if (paused_) {
            paused_ = false;
            if (AudioSource* out = SoundOut(); out && soundStarted_) out->UnPause();
        }
        return;
    }
    // Comes first because it clears error_ and joins the old decoder's thread.
    Stop();
    std::string path = LocalVideoPath(url);
    if (path.empty()) {
        error_ = "only local files play: " + url;
        LogWarning("Video player " + Object().Name() + ": " + error_);
        return;
    }
    decoder_ = std::make_unique<VideoDecoder>(path);
    decoder_->SetLooping(isLooping);
    openedUrl_ = url;
    playing_ = true;
}

void VideoPlayer::Pause() {
    if (!playing_) return;
    paused_ = true;
    if (AudioSource* out = SoundOut(); out && soundStarted_) out->Pause();
}

// Lets go of the decoder and sound but keeps picture, error and clock, which Stop clears.
// soundStarted_ is tested before SoundOut, so closing a video whose sound never started does not
// add an AudioSource.
void VideoPlayer::Close() {
    decoder_.reset();
    openedUrl_.clear();
    if (soundStarted_)
        if (AudioSource* out = SoundOut()) out->Stop();
    soundStarted_ = false;
}

void VideoPlayer::Stop() {
    Close();
    playing_ = false;
    paused_ = false;
    picture_.reset();
    error_.clear();
    clock_ = 0;
    frame_ = 0;
}

void VideoPlayer::OnEnable() {
    if (playOnAwake && !url.empty()) Play();
}

void VideoPlayer::OnDisable() { Stop(); }

// Defined here, where VideoDecoder is a complete type; destroying the decoder needs that.
VideoPlayer::VideoPlayer() = default;
VideoPlayer::~VideoPlayer() { decoder_.reset(); }

void VideoPlayer::Update() {
    if (!decoder_) return;
    if (auto failure = decoder_->Failure()) {
        // Copied because Close clears openedUrl_.
        std::string name = openedUrl_;
        Close();
        playing_ = false;
        paused_ = false;
        picture_.reset();
        error_ = *failure;
        LogWarning("Video " + name + " does not play: " + error_);
        return;
    }
    decoder_->SetLooping(isLooping);
    if (!isPlaying() || !decoder_->Prepared()) return;
    if (!soundStarted_) StartSound(static_cast<float>(clock_));
    if (AudioSource* out = SoundOut()) out->pitch = playbackSpeed;
    clock_ += static_cast<double>(GetEngine().GetClock().UnscaledDeltaTime()) * std::max(0.0f, playbackSpeed);
    // Takes everything that is due and shows the latest: with the clock at 0.10 and pictures at 0,
    // 0.04, 0.08 and 0.12, the first three are taken and the fourth stays queued.
    while (auto next = decoder_->Front()) {
        if (next->end) {
            if (clock_ < next->pts) break;
            decoder_->Pop();
            if (isLooping) {
                // Carries the overshoot into the next pass: clock 10.02 at end 10.00 becomes 0.02,
                // and the sound starts there too.
                clock_ = std::max(0.0, clock_ - next->pts);
                frame_ = 0;
                StartSound(static_cast<float>(clock_));
                loopPointReached.Invoke();
                continue;
            }
            // Settled before the event, so a handler that calls Play starts the video anew, and
            // its sound is not stopped afterwards.
            playing_ = false;
            if (AudioSource* out = SoundOut()) out->Stop();
            loopPointReached.Invoke();
            break;
        }
        // The first picture is taken even when it is early, so there is something to show.
        if (next->pts > clock_ && picture_) break;
        picture_ = next->picture;
        ++frame_;
        decoder_->Pop();
    }
}

}  // namespace engine
