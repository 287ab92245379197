#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/picture.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"

namespace engine {

/// Where a video's sound goes: nowhere, through the target audio sources (one per track), or
/// straight out through a source the player makes for itself.
enum class VideoAudioOutputMode { None = 0, AudioSource = 1, Direct = 2 };

class VideoDecoder;

/// Plays an MP4 file from the device into a picture, its first sound track through an audio
/// source. Only local files are read: `url` is a path or "file://" + path, nothing else, and the
/// file is decoded as a plain MP4 that can name no other file, address or device. Decoding runs
/// beside the frame, so opening or decoding never holds one up. Playback runs on real time.
class VideoPlayer : public Component {
public:
    std::string url;
    bool playOnAwake = true;
    bool isLooping = false;
    float playbackSpeed = 1;
    VideoAudioOutputMode audioOutputMode = VideoAudioOutputMode::AudioSource;
    std::vector<Ref<AudioSource>> targetAudioSources;  ///< Index = controlled track.
    Event loopPointReached;                            ///< The last frame has shown.

    VideoPlayer();
    void Play();
    void Pause();
    void Stop();

    bool isPlaying() const { return playing_ && !paused_; }
    bool isPaused() const { return playing_ && paused_; }
    /// The file is open and its first picture decoded.
    bool isPrepared() const;
    /// Frames shown since the start of this pass, and the frames in the file.
    int64_t frame() const { return frame_; }
    int64_t frameCount() const;
    /// Size of the picture; 0 until the file is open.
    int width() const;
    int height() const;
    /// Sound tracks that the player feeds (0 or 1).
    int controlledAudioTrackCount() const;
    AudioSource* GetTargetAudioSource(int track) const;
    /// The picture now showing; none before the first frame or after a stop.
    const std::shared_ptr<const Picture>& texture() const { return picture_; }
    /// Why the file does not play; empty while it does.
    const std::string& error() const { return error_; }

    static void Describe(Type<VideoPlayer>& type);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    ~VideoPlayer() override;

private:
    AudioSource* SoundOut();
    void StartSound(float at);
    void Close();

    std::unique_ptr<VideoDecoder> decoder_;
    std::string openedUrl_;
    std::shared_ptr<const Picture> picture_;
    std::string error_;
    bool playing_ = false;
    bool paused_ = false;
    bool soundStarted_ = false;
    double clock_ = 0;  ///< Seconds into the video.
    int64_t frame_ = 0;
    Ref<AudioSource> ownSource_;
};

/// The local file an address names: a bare path (opened as a file of that very name), or
/// "file://" + path; empty for any other address.
std::string LocalVideoPath(const std::string& url);

}  // namespace engine

template <>
struct engine::EnumNames<engine::VideoAudioOutputMode> {
    static constexpr const char* names[] = {"None", "AudioSource", "Direct"};
};
