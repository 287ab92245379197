#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"

namespace engine {
class Image;
class Transform;
}  // namespace engine

/// The first scene's one component: starts the services of the run, plays the logos, and lets
/// the title appear only once it has loaded and the last logo has been shown.
class SplashScreen : public engine::Component {
public:
    /// One logo of the sequence.
    struct SplashImage {
        std::string splashSprite;
        engine::Color initColor{0, 0, 0, 0};
        engine::Color showColor{1, 1, 1, 1};
        float showDuration = 0.5f;  ///< Seconds of game time.
        float keepDuration = 0.5f;  ///< Seconds of game time.
        float hideDuration = 0.5f;  ///< Seconds of game time.
        engine::Color hideColor{0, 0, 0, 0};
        bool useScale = false;

        static void Describe(engine::Type<SplashImage>& type);
    };

    std::string menuAnalyticsName = "splashscreen";
    bool showPromotMoreGameList = true;
    bool showSplashLoadingAd = false;
    float additionPreloadSceneDelay = 1;  ///< Seconds after the preload scene reached 80 per cent.
    std::string preloadScene;             ///< Loaded additively first; empty = none.
    std::string firstStartUpScene;        ///< Entered on a first start instead of the title.
    std::string prefsKey_hasStartUpBefore = "hasStartUpBefore";
    engine::Ref<engine::Image> splashImage;  ///< Each logo is shown on a copy of it.
    std::vector<SplashImage> splashAnims;
    std::shared_ptr<engine::AsyncOperation> async;
    bool hasFinishLogo = false;

    bool hasStartUpBefore() const;
    void set_hasStartUpBefore(bool flag);

    void ShowLogo(std::function<void()> _callBack);
    void Load_Scene();
    void CheckShowAd(bool ignoreMoreGameList);
    static engine::SceneObject* CopyObj(engine::SceneObject& prefab, engine::Transform* parent);
    void ChangeScene();

    static void Describe(engine::Type<SplashScreen>& type);
    void Start() override;

private:
    engine::Routine LoadScene();
};
