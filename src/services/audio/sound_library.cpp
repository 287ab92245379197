/*
 * Reads a JSON text resource into a SoundLibrary and finds its groups and playlists by name. The
 * Describe methods tie the field names of the data to the members; Load fills the library through
 * them, with a DataContext that turns a reported problem into an exception. Rules that span
 * several entries, such as unique names, are checked afterwards. Since a failed check throws, a
 * caller never receives a half-checked library.
 */
#include "services/audio/sound_library.h"

#include "engine/core/errors.h"
#include "engine/scene/engine.h"

namespace audio {

void SoundVariation::Describe(engine::Type<SoundVariation>& type) {
    type.Field("clip", &SoundVariation::clip)
        .Field("volume", &SoundVariation::volume)
        .Field("pitch", &SoundVariation::pitch);
}

void SoundGroup::Describe(engine::Type<SoundGroup>& type) {
    type.Field("name", &SoundGroup::name)
        .Field("variations", &SoundGroup::variations)
        .Field("volume", &SoundGroup::volume)
        .Field("pitch", &SoundGroup::pitch)
        .Field("loop", &SoundGroup::loop)
        .Field("voices", &SoundGroup::voices)
        .Field("spatialBlend", &SoundGroup::spatialBlend)
        .Field("minDistance", &SoundGroup::minDistance)
        .Field("maxDistance", &SoundGroup::maxDistance);
}

void Playlist::Describe(engine::Type<Playlist>& type) {
    type.Field("name", &Playlist::name)
        .Field("songs", &Playlist::songs)
        .Field("shuffle", &Playlist::shuffle)
        .Field("crossfade", &Playlist::crossfade)
        .Field("volume", &Playlist::volume);
}

void SoundLibrary::Describe(engine::Type<SoundLibrary>& type) {
    type.Field("groups", &SoundLibrary::groups).Field("playlists", &SoundLibrary::playlists);
}

namespace {

/// Reads a data file that holds no references: every error names the file and the place.
class DataContext : public engine::LoadContext {
public:
    explicit DataContext(std::string file) : file_(std::move(file)) {}
    void ResolveRef(const engine::Value&, const engine::TypeInfo*, std::function<void(engine::Entity*)>) override {
        Fail("a data file holds no references");
    }
    // Looks the resource up while the data is being read, so a misspelt clip path stops the load
    // instead of showing up when the sound is first played.
    void CheckResource(std::string_view kind, std::string_view path) override {
        if (!engine::Engine::Current().GetResources().Exists(kind, path))
            Fail("no " + std::string(kind) + " \"" + std::string(path) + "\"");
    }
    // Must not return: CheckNames and Load carry on straight after calling it, with no error path
    // of their own.
    [[noreturn]] void Fail(std::string_view cause) override {
        throw engine::ContentError(file_ + ": " + Place() + ": " + std::string(cause));
    }

private:
    std::string file_;
};

// Compares each name with those before it, so \"a\", \"b\", \"a\" fails at the third entry. A
// duplicate could never be reached, because the Find methods return the first match. Positions in
// the message count from 0.
template <class T>
void CheckNames(const std::vector<T>& list, DataContext& ctx, const char* what) {
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].name.empty()) ctx.Fail(std::string(what) + " " + std::to_string(i) + " has no name");
        for (size_t j = 0; j < i; ++j)
            if (list[j].name == list[i].name) ctx.Fail(std::string("two ") + what + "s named \"" + list[i].name + "\"");
    }
}

}  // namespace

SoundLibrary SoundLibrary::Load(std::string_view path) {
    auto& resources = engine::Engine::Current().GetResources();
    const engine::Value& data = resources.LoadJson("text", path);
    // Needed only for the name shown in errors; when the file can't be located, the requested path
    // stands in.
    auto file = resources.Locate("text", path);
    DataContext ctx(file ? resources.DisplayName(*file) : std::string(path));
    if (!data.IsObject()) ctx.Fail("expected an object");
    SoundLibrary library;
    engine::TypeOf<SoundLibrary>().Load(&library, data, ctx);
    CheckNames(library.groups, ctx, "sound group");
    CheckNames(library.playlists, ctx, "playlist");
    // A group has to offer at least one variation to choose from. A playlist without songs passes
    // here and is refused with a warning when PlaylistController tries to start it.
    for (const auto& g : library.groups)
        if (g.variations.empty()) ctx.Fail("sound group \"" + g.name + "\" has no variations");
    return library;
}

// Exact match, null when there is none. The pointer leads into the vector, so it lasts only until
// `groups` is changed or the library is destroyed or assigned to.
const SoundGroup* SoundLibrary::FindGroup(std::string_view name) const {
    for (const auto& g : groups)
        if (g.name == name) return &g;
    return nullptr;
}

const Playlist* SoundLibrary::FindPlaylist(std::string_view name) const {
    for (const auto& p : playlists)
        if (p.name == name) return &p;
    return nullptr;
}

}  // namespace audio
