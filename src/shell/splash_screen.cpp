/*
 * Plays the logo sequence while the next scene loads in the background, then lets that scene in,
 * with the more-games popup or an ad where those are enabled. Two strands run side by side:
 * ShowLogo chains the tweens and has hasFinishLogo set at their end, and the routine behind
 * Load_Scene loads the scene but holds back its activation. That routine joins them by waiting for
 * the load and then for the flag. On each way out allowSceneActivation must become true again, or
 * the splash would stay.
 */
#include "shell/splash_screen.h"

#include "ads/analytics_event.h"
#include "ads/sdk_manager.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "promotion/promot_more_games_list.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"

// Reachable by name:
//   SplashScreen::Load_Scene      timed call, shortly after start
//   SplashScreen::ChangeScene     the end of the logo sequence

namespace {
/// The first real scene, by build index.
constexpr int kTitleBuildIndex = 1;
/// Progress at which a held load stops.
constexpr float kHeldProgress = 0.9f;
/// Progress of the preload scene after which the wait is a fixed delay.
constexpr float kPreloadProgress = 0.8f;
/// Growth of a logo that scales while it shows.
constexpr float kLogoGrowth = 1.1f;
}  // namespace

void SplashScreen::SplashImage::Describe(engine::Type<SplashImage>& type) {
    type.Field("splashSprite", &SplashImage::splashSprite)
        .Field("initColor", &SplashImage::initColor)
        .Field("showColor", &SplashImage::showColor)
        .Field("showDuration", &SplashImage::showDuration)
        .Field("keepDuration", &SplashImage::keepDuration)
        .Field("hideDuration", &SplashImage::hideDuration)
        .Field("hideColor", &SplashImage::hideColor)
        .Field("useScale", &SplashImage::useScale);
}

void SplashScreen::Describe(engine::Type<SplashScreen>& type) {
    type.Field("menuAnalyticsName", &SplashScreen::menuAnalyticsName)
        .Field("showPromotMoreGameList", &SplashScreen::showPromotMoreGameList)
        .Field("showSplashLoadingAd", &SplashScreen::showSplashLoadingAd)
        .Field("additionPreloadSceneDelay", &SplashScreen::additionPreloadSceneDelay)
        .Field("preloadScene", &SplashScreen::preloadScene)
        .Field("firstStartUpScene", &SplashScreen::firstStartUpScene)
        .Field("prefsKey_hasStartUpBefore", &SplashScreen::prefsKey_hasStartUpBefore)
        .Field("splashImage", &SplashScreen::splashImage)
        .Field("splashAnims", &SplashScreen::splashAnims)
        .State("hasFinishLogo", &SplashScreen::hasFinishLogo)
        .Method("Load_Scene", &SplashScreen::Load_Scene)
        .Method("ChangeScene", &SplashScreen::ChangeScene)
        .Method("CheckShowAd", &SplashScreen::CheckShowAd);
}

bool SplashScreen::hasStartUpBefore() const { return GetEngine().Settings().GetInt(prefsKey_hasStartUpBefore, 0) == 1; }

void SplashScreen::set_hasStartUpBefore(bool flag) {
    GetEngine().Settings().SetInt(prefsKey_hasStartUpBefore, flag ? 1 : 0);
}

void SplashScreen::Start() {
    // The popup starts its time-out window now, so the services have the whole splash to get ready.
    if (auto* list = PromotSystem::PromotMoreGamesList::Instance()) list->InitWithCheckTimeout();
    // The more-games popup is never offered on a first start.
    if (!hasStartUpBefore()) showPromotMoreGameList = false;
    // The ad facade starts analytics, the ad network, the promotion client and the
    // once-per-version actions, all of which live for the whole run.
    SDKManager::Instance();
    TimeManager::set_scale(1);
    engine::Ref<SplashScreen> self(this);
    ShowLogo([self] {
        if (self) self->ChangeScene();
    });
    // A single logo, or none, gives a delay of 1 second; two or more give 0.1, so the load starts
    // early in the longer sequence.
    Invoke("Load_Scene", splashAnims.size() < 2 ? 1.0f : 0.1f);
}

// Raises the flag that LoadScene polls; the switch of scenes itself happens there.
void SplashScreen::ChangeScene() { hasFinishLogo = true; }

// The copy is switched on explicitly, so the template may itself stay inactive. Scale and position
// are taken again from the template's local values, which puts the copy exactly where the template
// sits under the same parent.
engine::SceneObject* SplashScreen::CopyObj(engine::SceneObject& prefab, engine::Transform* parent) {
    auto& game = prefab.GetEngine();
    engine::SceneObject& copy = game.Clone(prefab, parent);
    copy.SetActive(true);
    copy.GetTransform().SetLocalScale(prefab.GetTransform().LocalScale());
    copy.GetTransform().SetLocalPosition(prefab.GetTransform().LocalPosition());
    return &copy;
}

void SplashScreen::ShowLogo(std::function<void()> _callBack) {
    hasFinishLogo = false;
    auto& tweens = tween::Service::Get();
    tween::Sequence& main = tweens.NewSequence();
    tween::Sequence& scale = tweens.NewSequence();
    main.SetTarget(this);
    scale.SetTarget(this);
    if (splashImage) {
        engine::SceneObject& templ = splashImage->Object();
        // The copies are all made up front and active, so a later logo already lies on screen in
        // its initColor while an earlier one plays.
        for (size_t i = 0; i < splashAnims.size(); ++i) {
            const SplashImage& logo = splashAnims[i];
            engine::SceneObject* copy = CopyObj(templ, templ.GetTransform().Parent());
            auto* image = copy->GetComponent<engine::Image>();
            if (!image) continue;
            image->SetSprite(logo.splashSprite);
            image->SetColor(logo.initColor);
            engine::Ref<engine::Image> shown(image);
            auto colour = [&tweens, shown](engine::Color to, float seconds) -> tween::Tween& {
                return tweens
                    .To<engine::Vec4>([shown] { return shown->GetColor().ToVec4(); },
                                      [shown](engine::Vec4 c) {
                                          shown->SetColor({c.x, c.y, c.z, c.w});
                                      },
                                      to.ToVec4(), seconds)
                    .SetTarget(shown.Get());
            };
            // Each logo gets its own sequence, appended to main so that they follow one another.
            // With 0.5 s to show, 2 s to keep and 0.5 s to hide, a logo takes 3 s, or 2.5 s as the
            // last one, which skips the hide step.
            tween::Sequence& one = tweens.NewSequence();
            one.Append(colour(logo.showColor, logo.showDuration));
            one.AppendInterval(logo.keepDuration);
            // The last logo stays on screen at its show colour.
            if (logo.hideDuration > 0 && i + 1 < splashAnims.size())
                one.Append(colour(logo.hideColor, logo.hideDuration));
            if (logo.useScale) {
                engine::Transform& t = copy->GetTransform();
                scale.Append(tweens.Scale(t, t.LocalScale() * kLogoGrowth,
                                          logo.showDuration + logo.keepDuration + logo.hideDuration));
            }
            main.Append(one);
        }
    }
    main.OnComplete(std::move(_callBack));
}

void SplashScreen::Load_Scene() { StartRoutine(LoadScene()); }

engine::Routine SplashScreen::LoadScene() {
    auto& scenes = GetEngine().Scenes();
    if (!menuAnalyticsName.empty()) AnalyticsEvent::LogEventCount(menuAnalyticsName + " display times {0}");
    if (!preloadScene.empty()) {
        // Additive loading puts this scene beside the splash, not in its place. Progress is polled
        // once a second, so passing 0.8 after 1.3 s is noticed at about 2 s.
        auto preload = scenes.LoadAsync(preloadScene, engine::LoadMode::Additive);
        while (preload->Progress() < kPreloadProgress && !preload->IsDone()) co_await engine::Seconds(1);
        co_await engine::Seconds(additionPreloadSceneDelay);
    }
    if (firstStartUpScene.empty() || hasStartUpBefore()) {
        async = scenes.LoadAsync(scenes.BuildOrder().at(kTitleBuildIndex));
    } else {
        async = scenes.LoadAsync(firstStartUpScene);
        if (showSplashLoadingAd) {
            // Clearing the flag makes CheckShowAd skip the ad on this first launch.
            showSplashLoadingAd = false;
            engine::LogInfo("diable showSplashLoadingAd while directly enter " + firstStartUpScene);
        }
    }
    // Must follow both the choice above and the test in Start, since each reads this mark; written
    // earlier, a first launch would be taken for a later one.
    set_hasStartUpBefore(true);
    // Set before the first wait, so the new scene cannot replace the splash in mid-logo. A held
    // load stops short of full progress, which is why the loop below compares with 0.9 and not 1;
    // a load that reports an error ends the wait too.
    async->allowSceneActivation = false;
    while (async->Progress() < kHeldProgress && async->Error().empty()) co_await engine::EndOfFrame();
    while (!hasFinishLogo) co_await engine::EndOfFrame();
    auto* list = showPromotMoreGameList ? PromotSystem::PromotMoreGamesList::Instance() : nullptr;
    if (!list) {
        async->allowSceneActivation = true;
        co_await engine::EndOfFrame();
        CheckShowAd(false);
        co_return;
    }
    engine::Ref<SplashScreen> self(this);
    // Copying the shared pointer keeps the load operation alive for the callbacks, so they can
    // release the scene even after the splash and its async member are gone.
    auto load = async;
    std::string counter = menuAnalyticsName + " house-ad page popup times {0}";
    // There are two ways out: the first callback lets the scene in and counts the popup without
    // asking for an ad, the second leaves both scene and ad to CheckShowAd.
    list->ShowAndCheckAfterTimeout(
        [load, counter] {
            load->allowSceneActivation = true;
            AnalyticsEvent::LogEventCount(counter);
        },
        [self, load] {
            // The splash may be gone by now; the held scene must come in either way.
            if (self)
                self->CheckShowAd(true);
            else
                load->allowSceneActivation = true;
        });
}

// The scene is let in before the ad is requested, so its activation does not depend on an ad
// appearing. async is still null when this is called by name before the load has begun.
void SplashScreen::CheckShowAd(bool ignoreMoreGameList) {
    if (async) async->allowSceneActivation = true;
    if (showSplashLoadingAd)
        SDKManager::ShowInterstitialAdByCheckAllAdTypes(ignoreMoreGameList, menuAnalyticsName, true);
}
