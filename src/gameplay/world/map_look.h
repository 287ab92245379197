#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/ref.h"

namespace engine {
class SceneObject;
}

/// Dresses the shared in-game scene in the look of the level's map: the city's texture set, the
/// weather, the sky, the ambient light and the sun.
class SceneChanger : public engine::Component {
public:
    std::vector<std::string> allCityMaterial;  ///< The city's building materials.
    std::vector<std::string> citytex1;         ///< Texture set 0: entry i is for material i.
    std::vector<std::string> citytex2;         ///< Texture set 1.
    std::vector<std::vector<std::string>> allcitytex;
    /// Read by the garage's decoration re-skin; nothing sets it.
    static inline engine::RunLocal<int> index{0};
    std::string sky;  ///< The sky material that heavy snow darkens.
    engine::Ref<engine::SceneObject> snow1, snow2;

    void FreashScene();
    void SetNormal();
    void SetCloudy();
    void SetSmallSnow();
    void SetBigSnow();
    void SetTexturn(int set);

    static void Describe(engine::Type<SceneChanger>& type);

private:
    void OnCreate() override;
};

/// A weather switch with the same settings, for scenes that want one.
class WeatherCtrl : public engine::Component {
public:
    std::string sky;
    engine::Ref<engine::SceneObject> snow1, snow2;

    void SetNormal();
    void SetSmallSnow();
    void SetBigSnow();

    static void Describe(engine::Type<WeatherCtrl>& type);
};

/// A level that plays at night, whatever its map: from its first frame the scene has a night sky,
/// a dim blue ambient light, a faint moon in place of the sun and a dark fog, so the street lamps'
/// pools and the headlights do the lighting; with `headlights` the player's vehicle drives with
/// its dipped beam on. The look belongs to the scene and goes with it.
class NightLook : public engine::Component {
public:
    std::string sky;  ///< The night sky material.
    engine::Color ambientSky{0.22f, 0.27f, 0.4f, 1};
    engine::Color ambientGround{0.1f, 0.1f, 0.13f, 1};
    float ambientIntensity = 0.5f;
    engine::Color moonColor{0.62f, 0.7f, 0.92f, 1};
    float moonIntensity = 0.25f;
    float shadowStrength = 0.35f;
    engine::Color fogColor{0.05f, 0.06f, 0.1f, 1};
    float fogDensity = 0.008f;
    bool headlights = true;

    static void Describe(engine::Type<NightLook>& type);

private:
    void Start() override;
    void Update() override;

    bool lightsOn_ = false;
};

/// Snow on the ground and the trees while a snowy weather is on: the listed shared materials take
/// the listed colours (and pictures, where one is named) and get their own back when it ends, so
/// the next map is green again.
class SnowCover : public engine::Component {
public:
    std::vector<std::string> materials;
    std::vector<engine::Color> colors;  ///< Entry i is for material i.
    std::vector<std::string> textures;  ///< Entry i is for material i; empty or missing keeps its own.

    static void Describe(engine::Type<SnowCover>& type);

private:
    struct Saved {
        std::string material;
        engine::Color color;
        std::string texture;
    };
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Restore();

    std::vector<Saved> saved_;
};
