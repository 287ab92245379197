/*
 * Dresses a scene by writing to the renderer's environment, the sun's light and the shared
 * materials of the ModelLibrary. SceneChanger reads the level's map record as it is created and
 * applies textures, weather, sky and light in that order; NightLook writes over much of this in
 * Start. WeatherCtrl offers the weather settings alone, for a sky given by name. SnowCover changes
 * shared materials, which outlast its own object, so it saves their values first and puts them
 * back when disabled or destroyed.
 */
#include "gameplay/world/map_look.h"

// Reachable by name:
//   SceneChanger  FreashScene, SetNormal, SetCloudy, SetSmallSnow, SetBigSnow, SetTexturn
//   WeatherCtrl   SetNormal, SetSmallSnow, SetBigSnow

#include "engine/core/log.h"
#include "engine/render/light.h"
#include "engine/render/model.h"
#include "engine/render/renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/type.h"
#include "gameplay/data/gde_records.h"
#include "gameplay/data/main.h"
#include "gameplay/vehicle/cockpit.h"

namespace {

// Sky exposures of the weathers.
constexpr float kNormalExposure = 1.73f;
constexpr float kCloudyExposure = 0.73f;
constexpr float kSmallSnowExposure = 1.15f;
constexpr float kBigSnowExposure = 0.83f;

/// The sky material the scene draws now.
void SetCurrentExposure(float exposure) {
    // This reaches whichever sky is current at the call, so a sky material chosen later does not
    // get the value.
    if (auto* renderer = engine::Renderer::Find()) renderer->CurrentSky().exposure = exposure;
}

/// A named sky material; a missing one is logged and left alone.
void SetSkyExposure(const std::string& sky, float exposure) {
    auto* library = engine::ModelLibrary::Find();
    if (!library || sky.empty()) return;
    try {
        library->EditSky(sky).exposure = exposure;
    } catch (const std::exception& e) {
        // Catching here lets the caller carry on, so a snow object is still activated when its sky
        // is missing.
        engine::LogError(std::string("Weather: ") + e.what());
    }
}

void Activate(const engine::Ref<engine::SceneObject>& object) {
    // An empty reference is skipped, so a scene without a snow object gets the exposure change
    // alone.
    if (object) object->SetActive(true);
}

}  // namespace

void SceneChanger::Describe(engine::Type<SceneChanger>& type) {
    using T = SceneChanger;
    type.Field("allCityMaterial", &T::allCityMaterial)
        .Field("citytex1", &T::citytex1)
        .Field("citytex2", &T::citytex2)
        .State("allcitytex", &T::allcitytex)
        .Field("sky", &T::sky)
        .Field("snow1", &T::snow1)
        .Field("snow2", &T::snow2)
        .Method("FreashScene", &T::FreashScene)
        .Method("SetNormal", &T::SetNormal)
        .Method("SetCloudy", &T::SetCloudy)
        .Method("SetSmallSnow", &T::SetSmallSnow)
        .Method("SetBigSnow", &T::SetBigSnow)
        .Method("SetTexturn", &T::SetTexturn);
}

void SceneChanger::OnCreate() {
    // SetTexturn picks from this list, 0 for citytex1 and 1 for citytex2, so it must be filled
    // before FreashScene runs; with an empty list every index is out of range.
    allcitytex = {citytex1, citytex2};
    FreashScene();
}

void SceneChanger::FreashScene() {
    auto& main = Main::Sington();
    auto level = main.GetNowLevelData(main.GetUserData()->nowlevel());
    // A missing level and a missing scene record both end as a null map, handled once below before
    // anything has been changed.
    auto map =
        level ? GDEDataExtensions::TryGetCustom<GameDataEditor::GDESceneDataData>(level->belongscene()) : nullptr;
    if (!map) {
        engine::LogError("SceneChanger: the level has no map record; the look stays as it is");
        return;
    }
    SetTexturn(map->TextureIndex());
    // The weather before the sky: its exposure lands on the sky the scene started with.
    switch (map->itemSkin()) {
        // The record's numbering starts at cloudy: 0 gives exposure 0.73, and the normal 1.73 is
        // number 1.
        case 0:
            SetCloudy();
            break;
        case 1:
            SetNormal();
            break;
        case 2:
            SetSmallSnow();
            break;
        case 3:
            SetBigSnow();
            break;
        // An unknown number keeps the exposure and activates no snow; sky and light below are
        // still applied.
        default:
            break;
    }
    if (auto* renderer = engine::Renderer::Find()) {
        auto& env = renderer->GetEnvironment();
        env.ambient.sky = map->skyColor();
        // An empty name keeps the sky material the scene already has.
        if (!map->skymat().empty()) env.skyMaterial = map->skymat();
        env.ambient.intensity = map->skylight();
    }
    // The sun is found by its object name, as in NightLook::Start; if the object were renamed,
    // both would skip the light without a message.
    if (auto* sun = GetEngine().Find("Directional light")) {
        if (auto* light = sun->GetComponent<engine::Light>()) {
            light->intensity = map->light();
            light->shadowStrength = map->shadowsStrength();
            light->color = map->lightColor();
        }
    }
}

void SceneChanger::SetTexturn(int set) {
    // An index outside the list is ignored silently. The negative test must come before the cast,
    // which would turn -1 into a huge number.
    if (set < 0 || set >= static_cast<int>(allcitytex.size())) return;
    const auto& textures = allcitytex[static_cast<size_t>(set)];
    // Checked before the first material is touched: 9 textures for 10 materials change nothing,
    // while 11 are accepted and the last is ignored.
    if (textures.size() < allCityMaterial.size()) {
        // Half a set would leave the city in two looks at once.
        engine::LogError("SceneChanger: texture set " + std::to_string(set) + " has " +
                         std::to_string(textures.size()) + " of " + std::to_string(allCityMaterial.size()) +
                         " textures; the city keeps its look");
        return;
    }
    auto* library = engine::ModelLibrary::Find();
    if (!library) return;
    for (size_t i = 0; i < allCityMaterial.size(); ++i) {
        // The try sits inside the loop so that one unknown material is logged and the rest still
        // get their textures.
        try {
            library->EditMaterial(allCityMaterial[i]).texture = textures[i];
        } catch (const std::exception& e) {
            engine::LogError(std::string("SceneChanger: ") + e.what());
        }
    }
}

void SceneChanger::SetNormal() { SetCurrentExposure(kNormalExposure); }
void SceneChanger::SetCloudy() { SetCurrentExposure(kCloudyExposure); }

// Works on the sky being drawn, while SetBigSnow edits the material named in the sky field,
// whether or not it is the one being drawn.
void SceneChanger::SetSmallSnow() {
    SetCurrentExposure(kSmallSnowExposure);
    Activate(snow1);
}

void SceneChanger::SetBigSnow() {
    // With an empty sky name this does nothing, and snow2 is activated all the same.
    SetSkyExposure(sky, kBigSnowExposure);
    Activate(snow2);
}

void WeatherCtrl::Describe(engine::Type<WeatherCtrl>& type) {
    using T = WeatherCtrl;
    type.Field("sky", &T::sky)
        .Field("snow1", &T::snow1)
        .Field("snow2", &T::snow2)
        .Method("SetNormal", &T::SetNormal)
        .Method("SetSmallSnow", &T::SetSmallSnow)
        .Method("SetBigSnow", &T::SetBigSnow);
}

// All weathers of this class go to the named sky, unlike SceneChanger::SetNormal, which uses the
// current one; without a name the exposure stays as it is.
void WeatherCtrl::SetNormal() { SetSkyExposure(sky, kNormalExposure); }

void WeatherCtrl::SetSmallSnow() {
    SetSkyExposure(sky, kSmallSnowExposure);
    Activate(snow1);
}

void WeatherCtrl::SetBigSnow() {
    SetSkyExposure(sky, kBigSnowExposure);
    Activate(snow2);
}

void NightLook::Describe(engine::Type<NightLook>& type) {
    using T = NightLook;
    type.Field("sky", &T::sky)
        .Field("ambientSky", &T::ambientSky)
        .Field("ambientGround", &T::ambientGround)
        .Field("ambientIntensity", &T::ambientIntensity)
        .Field("moonColor", &T::moonColor)
        .Field("moonIntensity", &T::moonIntensity)
        .Field("shadowStrength", &T::shadowStrength)
        .Field("fogColor", &T::fogColor)
        .Field("fogDensity", &T::fogDensity)
        .Field("headlights", &T::headlights);
}

void NightLook::Start() {
    // Runs after the map look, which the scene applies as it is made.
    if (auto* renderer = engine::Renderer::Find()) {
        auto& env = renderer->GetEnvironment();
        // An empty name keeps the sky that the map look chose.
        if (!sky.empty()) env.skyMaterial = sky;
        env.ambient.sky = ambientSky;
        // SceneChanger does not write the ground colour or the fog. Calling its FreashScene after
        // this would bring back the map's sky colour, ambient intensity and sun but leave these
        // night values.
        env.ambient.ground = ambientGround;
        env.ambient.intensity = ambientIntensity;
        env.fog.enabled = true;
        // Alpha is forced to 1 whatever the scene's colour field holds.
        env.fog.color = fogColor.WithAlpha(1);
        env.fog.density = fogDensity;
    }
    if (auto* moon = GetEngine().Find("Directional light")) {
        if (auto* light = moon->GetComponent<engine::Light>()) {
            light->intensity = moonIntensity;
            light->shadowStrength = shadowStrength;
            light->color = moonColor;
        }
    }
}

void NightLook::Update() {
    // The vehicle's dashboard is wired in its own first frame, so the beam is switched in a later one.
    if (!headlights || lightsOn_) return;
    auto* cockpit = GetEngine().FindObjectOfType<CarMachineCtrl>();
    // With no cockpit yet, lightsOn_ stays false and the search is repeated next frame.
    if (!cockpit) return;
    // The switch steps through its states; a few presses reach the dipped beam.
    for (int press = 0; press < 4 && cockpit->carLightState != 1; ++press) cockpit->OnCarLight();
    // Set even if four presses did not reach state 1, so the switch is worked in one frame only.
    // Afterwards the player can turn the beam off and it stays off.
    lightsOn_ = true;
}

void SnowCover::Describe(engine::Type<SnowCover>& type) {
    using T = SnowCover;
    type.Field("materials", &T::materials).Field("colors", &T::colors).Field("textures", &T::textures);
}

void SnowCover::OnEnable() {
    auto* library = engine::ModelLibrary::Find();
    // Entries still in saved_ mean the snow is already on; saving again would record the snow
    // colours as the materials' own.
    if (!library || !saved_.empty()) return;
    // The shorter list sets the end: 5 materials with 3 colours change the first 3.
    for (size_t i = 0; i < materials.size() && i < colors.size(); ++i) {
        try {
            auto& material = library->EditMaterial(materials[i]);
            // Saved after the lookup and before the first change: a name that throws leaves no
            // entry for Restore, and the values kept are the original ones. List each material
            // once, since a second entry would save the snow colour and be restored last.
            saved_.push_back({materials[i], material.color, material.texture});
            material.color = colors[i];
            // The texture list may be shorter than the others; the material then takes the new
            // colour and keeps its picture.
            if (i < textures.size() && !textures[i].empty()) material.texture = textures[i];
        } catch (const std::exception& e) {
            engine::LogError(std::string("SnowCover: ") + e.what());
        }
    }
}

void SnowCover::OnDisable() { Restore(); }
// After OnDisable has run, saved_ is empty and this second call changes nothing.
void SnowCover::OnDestroy() { Restore(); }

void SnowCover::Restore() {
    auto* library = engine::ModelLibrary::Find();
    if (library) {
        for (const auto& s : saved_) {
            auto& material = library->EditMaterial(s.material);
            material.color = s.color;
            material.texture = s.texture;
        }
    }
    // Emptying the list is what allows the next OnEnable to save and apply again.
    saved_.clear();
}
