/*
 * Builds a scene's Environment from its settings value. The Describe methods bind names to
 * members, and FromSettings looks up four known keys and passes each value to the matching field's
 * setter, apart from two short forms that it handles itself. SettingsLoad travels along and turns
 * a failure into a ContentError that names the file and the place.
 */
#include "engine/render/environment.h"

#include "engine/core/errors.h"
#include "engine/core/value.h"
#include "engine/scene/type.h"

namespace engine {

namespace {

// The place in its messages comes from the Push and Pop calls of FromSettings, so the two must
// stay paired.
class SettingsLoad : public LoadContext {
public:
    explicit SettingsLoad(std::string file) : file_(std::move(file)) {}
    void ResolveRef(const Value&, const TypeInfo*, std::function<void(Entity*)>) override {
        Fail("settings hold no references to objects");
    }
    [[noreturn]] void Fail(std::string_view cause) override {
        throw ContentError(file_ + ": settings." + Place() + ": " + std::string(cause));
    }

private:
    std::string file_;
};

}  // namespace

void SunSettings::Describe(Type<SunSettings>& type) {
    type.Field("angles", &SunSettings::angles)
        .Field("color", &SunSettings::color)
        .Field("intensity", &SunSettings::intensity)
        .Field("shadowStrength", &SunSettings::shadowStrength);
}

void AmbientSettings::Describe(Type<AmbientSettings>& type) {
    type.Field("sky", &AmbientSettings::sky)
        .Field("ground", &AmbientSettings::ground)
        .Field("intensity", &AmbientSettings::intensity);
}

void FogSettings::Describe(Type<FogSettings>& type) {
    type.Field("enabled", &FogSettings::enabled)
        .Field("color", &FogSettings::color)
        .Field("density", &FogSettings::density);
}

void SkySettings::Describe(Type<SkySettings>& type) {
    type.Field("top", &SkySettings::top)
        .Field("horizon", &SkySettings::horizon)
        .Field("ground", &SkySettings::ground)
        .Field("exposure", &SkySettings::exposure)
        .Field("sunGlow", &SkySettings::sunGlow);
}

void Environment::Describe(Type<Environment>& type) {
    type.Field("sun", &Environment::sun)
        .Field("ambient", &Environment::ambient)
        .Field("fog", &Environment::fog)
        .Field("sky", &Environment::sky);
}

Environment Environment::FromSettings(const Value& settings, const std::string& file) {
    Environment env;
    // Settings that are no object, such as none at all, give the defaults of every member.
    if (!settings.IsObject()) return env;
    SettingsLoad ctx(file);
    // Other members belong to other parts of the game.
    for (const char* key : {"sun", "ambient", "fog", "sky"}) {
        const Value* v = settings.Find(key);
        if (!v) continue;
        ctx.Push(key);
        // Only the path is stored: `sky` keeps its defaults, and nothing here looks the material
        // up.
        if (std::string_view(key) == "sky" && v->IsString()) {
            env.skyMaterial = v->AsString();
        } else if (std::string_view(key) == "fog" && v->IsNumber()) {
            // A bare 0.01 sets the density alone; `enabled` and `color` keep their defaults.
            env.fog.density = v->AsFloat();
        } else {
            // The result is used at once, so each key in the list must also be a field name in
            // Environment::Describe.
            const FieldInfo* field = TypeOf<Environment>().FindField(key);
            field->set(&env, *v, ctx);
        }
        ctx.Pop();
    }
    return env;
}

}  // namespace engine
