/*
 * Decodes sound files into 16-bit samples with libsndfile and converts clip handles to and from
 * stored values. A stored clip is just its path: Load checks the path and asks Find, which goes
 * through the audio system if the engine has one and otherwise decodes the file directly. Decode
 * reports bad files by throwing ContentError, which Load passes on to its context.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include "engine/audio/audio_system.h"
#include "engine/core/errors.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {
constexpr int kMaxChannels = 2;
// Counted in frames, so the ten minutes hold at 48000 Hz; at 44100 Hz the limit is nearly eleven.
constexpr sf_count_t kMaxFrames = sf_count_t{48000} * 600;  ///< Ten minutes; anything longer is not a game sound.
}  // namespace

AudioClip::AudioClip(std::string path, int channels, int rate, std::vector<int16_t> samples)
    : path_(std::move(path)), channels_(channels), rate_(rate), samples_(std::move(samples)) {}

std::shared_ptr<const AudioClip> AudioClip::Decode(const std::filesystem::path& file, std::string path) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    // With no handle to ask, sf_strerror(nullptr) gives the reason the last open failed.
    if (!sf) throw ContentError(file.string() + ": not a sound file (" + sf_strerror(nullptr) + ")");
    // Closes the file on every way out, including the throws below.
    auto close = std::unique_ptr<SNDFILE, int (*)(SNDFILE*)>(sf, sf_close);
    if (info.channels < 1 || info.channels > kMaxChannels)
        throw ContentError(file.string() + ": " + std::to_string(info.channels) + " channels; sounds have one or two");
    // Checked before the buffer is sized from these numbers, which caps it at 57.6 million
    // samples.
    if (info.samplerate <= 0 || info.frames <= 0 || info.frames > kMaxFrames)
        throw ContentError(file.string() + ": no usable samples");
    std::vector<int16_t> samples(static_cast<size_t>(info.frames) * static_cast<size_t>(info.channels));
    sf_count_t read = sf_readf_short(sf, samples.data(), info.frames);
    if (read <= 0) throw ContentError(file.string() + ": cannot be decoded");
    // A file may hold fewer frames than its header claims; trimming removes the zeros left at the
    // end.
    samples.resize(static_cast<size_t>(read) * static_cast<size_t>(info.channels));
    return std::make_shared<AudioClip>(std::move(path), info.channels, info.samplerate, std::move(samples));
}

std::shared_ptr<const AudioClip> AudioClip::Find(std::string_view path) {
    Engine& engine = Engine::Current();
    if (auto* system = engine.TryGet<AudioSystem>()) return system->LoadClip(path);
    // Without an audio system each call decodes afresh, and a path that is not found gives null
    // instead of an exception.
    auto file = engine.GetResources().Locate("sound", path);
    return file ? Decode(*file, std::string(path)) : nullptr;
}

}  // namespace engine

engine::Value engine::ValueTraits<engine::ClipHandle>::Save(const ClipHandle& clip, SaveContext&) {
    return clip ? Value(clip->Path()) : Value();
}

void engine::ValueTraits<engine::ClipHandle>::Load(ClipHandle& out, const Value& v, LoadContext& ctx) {
    // Null and an empty string both mean "no clip" and are not errors.
    if (v.IsNull() || (v.IsString() && v.AsString().empty())) {
        out.reset();
        return;
    }
    if (!v.IsString()) ctx.Fail(std::string("expected a sound path, found ") + v.KindName());
    ctx.CheckResource("sound", v.AsString());
    try {
        out = AudioClip::Find(v.AsString());
    } catch (const ContentError& e) {
        ctx.Fail(e.what());
    }
    if (!out) ctx.Fail("no sound \"" + v.AsString() + "\"");
}
