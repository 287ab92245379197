#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/subsystem.h"

namespace engine {

class AudioSource;
class Engine;

/// Where the mixed sound goes.
enum class SoundOutput {
    Device,    ///< The system's sound device; silence when there is none.
    Loopback,  ///< Mixed into memory frame by frame, for a test to listen to.
    None,      ///< Nowhere: sources keep time, nothing is mixed.
};

struct AudioSettings {
    SoundOutput output = SoundOutput::Device;
    std::string deviceName;  ///< Empty: the system's default device.
    int mixRate = 44100;     ///< Samples a second of the loopback mix.
};

/// The sound of a run: opens the output, loads clips of kind "sound" (content/sounds), and each
/// frame places every playing source relative to the listener. Without a device the game plays
/// on in silence and sources still run their clips' length, so game logic that waits for a
/// sound behaves the same.
class AudioSystem : public Subsystem {
public:
    AudioSystem(Engine& engine, AudioSettings settings = {});
    ~AudioSystem() override;
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    /// The output in use: None when the device asked for could not be opened.
    SoundOutput Output() const { return output_; }
    bool HasOutput() const { return output_ != SoundOutput::None; }

    /// The clip at a content path, decoded once; null (and one log line) when it is missing.
    /// Throws ContentError when the file is there but cannot be decoded.
    ClipHandle LoadClip(std::string_view path);

    /// Loopback only: the stereo mix since the last ClearMix, interleaved left and right, -1..1.
    const std::vector<float>& Mix() const { return mix_; }
    void ClearMix() { mix_.clear(); }
    int MixRate() const { return settings_.mixRate; }

    /// Makes sure the output knows of a source that has been asked to play.
    void Attach(AudioSource& source);
    /// Forgets a source that is going away.
    void Release(AudioSource& source);

    void FrameEnd() override;

private:
    struct Impl;
    void OpenOutput();
    void RenderLoopback(float dt);

    Engine& engine_;
    AudioSettings settings_;
    SoundOutput output_ = SoundOutput::None;
    std::unique_ptr<Impl> impl_;
    std::vector<float> mix_;
    double pendingFrames_ = 0;
};

}  // namespace engine
