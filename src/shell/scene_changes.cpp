/*
 * Moves the game between scenes, mostly behind a cover: a picture drawn over the screen, a black
 * fade, a loading scene with a bar, or a progress panel. For a scene change the first two follow
 * one pattern: an object made from a template survives the load, covers the screen, starts the
 * load at full cover, then clears and destroys itself, while a guard refuses a second one. Loading
 * joins them, entering its scene through ChangeScene and, in timed mode, leaving through
 * FadeEffect. Target and previous scene names sit in shared slots, so they outlive the objects of
 * one scene. The remaining classes pace an animation or keep objects across loads.
 */
#include "shell/scene_changes.h"

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/overlay.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "services/tween/tween.h"
#include "shell/time_manager.h"
#include "ui/drop_down_item.h"
#include "ui/ui_tween.h"

namespace {

engine::Engine& Game() { return engine::Engine::Current(); }

/// The loading scene waits this long before it starts loading, in seconds of game time.
constexpr float kLoadStartDelay = 1;
/// A held asynchronous load is allowed to activate after this long, in unscaled seconds.
constexpr float kActivationDelay = 1;
/// Each tick of the interlude rhythm counts this much, however long the frame was.
constexpr float kInterludeTick = 0.01f;

}  // namespace

// ---- Texture fade ----

void ChangeScene::StartChange(const std::string& scenename, float caddtime) {
    auto& game = Game();
    // The object's name is the lock: while a "changer" exists, further requests are dropped. That
    // is why the new object gets exactly this name below.
    if (game.Find("changer")) return;
    engine::SceneObject* o = game.Instantiate("changer");
    if (!o) return;
    // It must outlive the load it starts, since the same object fades the picture away over the
    // new scene.
    game.DontDestroyOnLoad(*o);
    o->SetName("changer");
    if (auto* c = o->GetComponent<ChangeScene>()) {
        c->addtime = caddtime;
        c->loadName = scenename;
    }
}

void ChangeScene::Start() { lastTime = GetEngine().GetClock().RealTimeSinceStartup(); }

void ChangeScene::Update() {
    auto& game = GetEngine();
    double now = game.GetClock().RealTimeSinceStartup();
    // addtime is the change of alpha per second of real time, so the 2 passed by
    // Loading::LoadScene takes half a second for a full step from 0 to 1.
    float step = static_cast<float>(now - lastTime) * addtime;
    if (isOut) {
        nowalpha += step;
        if (nowalpha >= 1) {
            nowalpha = 1;
            // Turning the direction round here makes the load happen once; later frames take the
            // other branch.
            isOut = false;
            *lastSceneName = game.Scenes().LastLoaded();
            // Running tweens are dropped before the load, so none goes on working on objects of
            // the scene being left.
            tween::Service::Get().KillAll();
            game.Scenes().Load(loadName);
        }
    } else {
        nowalpha -= step;
        if (nowalpha <= 0) game.Destroy(Object());
    }
    lastTime = now;
}

void ChangeScene::OnOverlay() {
    engine::overlay::DrawPicture(image, engine::overlay::FullScreen(), engine::Color(1, 1, 1, nowalpha));
}

void ChangeScene::Describe(engine::Type<ChangeScene>& type) {
    type.Field("image", &ChangeScene::image)
        .State("nowalpha", &ChangeScene::nowalpha)
        .Field("addtime", &ChangeScene::addtime)
        .State("isOut", &ChangeScene::isOut)
        .State("loadName", &ChangeScene::loadName);
}

// ---- Loading scene ----

void Loading::LoadScene(const std::string& sceneName, const std::string& loadingScene) {
    *loadName = sceneName;
    // The target name is stored first because its reader, the Loading object, belongs to the
    // loading scene that this fade has yet to open.
    ChangeScene::StartChange(loadingScene, 2);
}

void Loading::Start() {
    // The scale goes back to 1 first, because the Invoke below counts game time, which would stand
    // still in a paused game.
    TimeManager::set_scale(1);
    // Update runs keepTime down, so the full length is kept apart to measure against.
    totleTime = keepTime;
    // The text must match the method name given in Describe; the compiler doesn't check it.
    if (isAsync) Invoke("StartLoadScene", kLoadStartDelay);
}

void Loading::StartLoadScene() {
    isStart = true;
    StartRoutine(LoadTarget());
}

engine::Routine Loading::LoadTarget() {
    // Kept in a member so that Update can read the progress while this routine waits.
    async = GetEngine().Scenes().LoadAsync(*loadName);
    co_await engine::Await(async);
}

void Loading::Update() {
    if (isAsync) {
        if (isStart && async) {
            // The cast cuts off the fraction, so 0.559 gives a progress of 55, while value keeps
            // the exact share for the bar.
            progress = static_cast<int>(async->Progress() * 100);
            value = async->Progress();
        }
        return;
    }
    float dt = GetEngine().GetClock().DeltaTime();
    if (keepTime > 0) {
        // The share already waited, counting this frame: with totleTime 2, keepTime 2 and a frame
        // of 0.5, value becomes 1 - 1.5 / 2 = 0.25.
        value = totleTime > 0 ? 1 - (keepTime - dt) / totleTime : 1;
        keepTime -= dt;
    } else {
        // Reached on each frame after the wait until this object goes; FadeEffect::Begin turns
        // down the repeats while the first fade lives.
        FadeEffect::DoChangeScene(*loadName, 0.5f, 0.2f);
    }
}

void Loading::Describe(engine::Type<Loading>& type) {
    type.Field("isAsync", &Loading::isAsync)
        .Field("keepTime", &Loading::keepTime)
        .State("totleTime", &Loading::totleTime)
        .State("isStart", &Loading::isStart)
        .State("progress", &Loading::progress)
        .State("value", &Loading::value)
        .Method("StartLoadScene", &Loading::StartLoadScene);
}

void LoadingPos::Update() {
    Loading* l = loadvulae.Get();
    if (!l) return;
    if (schledule) schledule->SetFillAmount(l->value);
    if (rectpos) {
        engine::Vec2 p = rectpos->AnchoredPosition();
        // A straight line between both ends: with MinPos -300, MaxPos 300 and a value of 0.25, x
        // becomes -150. The height is left as it was.
        rectpos->SetAnchoredPosition({MinPos + (MaxPos - MinPos) * l->value, p.y});
    }
}

// Takes the marker's present x as the end for value 0; GetCurrentPos2 does the same for value 1.
// The marker must stand at the wanted end before each call.
void LoadingPos::GetCurrentPos() {
    if (rectpos) MinPos = rectpos->AnchoredPosition().x;
}
void LoadingPos::GetCurrentPos2() {
    if (rectpos) MaxPos = rectpos->AnchoredPosition().x;
}

void LoadingPos::Describe(engine::Type<LoadingPos>& type) {
    type.Field("loadvulae", &LoadingPos::loadvulae)
        .Field("schledule", &LoadingPos::schledule)
        .Field("rectpos", &LoadingPos::rectpos)
        .Field("MinPos", &LoadingPos::MinPos)
        .Field("MaxPos", &LoadingPos::MaxPos)
        .Method("GetCurrentPos", &LoadingPos::GetCurrentPos)
        .Method("GetCurrentPos2", &LoadingPos::GetCurrentPos2);
}

void LoadingAnimate::Describe(engine::Type<LoadingAnimate>& type) {
    type.Field("loading", &LoadingAnimate::loading).Field("car", &LoadingAnimate::car);
}

// ---- Black fade ----

FadeEffect* FadeEffect::Begin(bool keep) {
    // Null can mean a fade still alive, a template that couldn't be made or one without the
    // component, and the callers give up in each case. keep is meant for a fade that has to
    // outlast a scene load.
    if (*single) return nullptr;
    auto& game = Game();
    engine::SceneObject* o = game.Instantiate("FadeCanvas");
    if (!o) return nullptr;
    if (keep) game.DontDestroyOnLoad(*o);
    FadeEffect* f = o->GetComponent<FadeEffect>();
    if (!f) {
        engine::LogError("The FadeCanvas template has no FadeEffect");
        game.Destroy(*o);
        return nullptr;
    }
    single = engine::Ref<FadeEffect>(f);
    return f;
}

// ftime must be set before this call, because the tween takes it here. Without a fader picture
// nothing starts and atBlack isn't called.
void FadeEffect::FadeIn(std::function<void()> atBlack) {
    engine::Ref<engine::Image> image = fader;
    if (!image) return;
    image->SetColor(engine::Color(0, 0, 0, 0));
    tween::Service::Get()
        .To<float>([image] { return image->GetAlpha(); }, [image](float a) { image->SetAlpha(a); }, 1, ftime)
        .SetEase(tween::Ease::Linear)
        .SetUpdate(true)
        .SetTarget(image.Get())
        .OnComplete(std::move(atBlack));
}

// Holds the black for keeptime, then clears it over ftime. The last step destroys the whole
// object, through a Ref because it may be gone by then.
void FadeEffect::FadeOut() {
    engine::Ref<engine::Image> image = fader;
    engine::Ref<engine::SceneObject> self(&Object());
    if (!image) return;
    tween::Service::Get()
        .To<float>([image] { return image->GetAlpha(); }, [image](float a) { image->SetAlpha(a); }, 0, ftime)
        .SetEase(tween::Ease::Linear)
        .SetUpdate(true)
        .SetDelay(keeptime)
        .SetTarget(image.Get())
        .OnComplete([self] {
            if (self) engine::Engine::Current().Destroy(*self);
        });
}

void FadeEffect::DoFade(float ftime, engine::SceneObject* messobj, const std::string& messfun, float keeptime) {
    FadeEffect* f = Begin(false);
    if (!f) return;
    f->ftime = ftime;
    f->keeptime = keeptime;
    f->mobj = engine::Ref<engine::SceneObject>(messobj);
    f->mfun = messfun;
    engine::Ref<FadeEffect> self(f);
    f->FadeIn([self] {
        if (!self) return;
        // Sent at full black, so what the message changes isn't seen happening. If the target has
        // gone meanwhile, the screen still clears.
        if (engine::SceneObject* target = self->mobj.Get()) target->SendMessage(self->mfun);
        self->FadeOut();
    });
}

void FadeEffect::DoChangeScene(const std::string& sceneName, float ftime, float keeptime) {
    FadeEffect* f = Begin(true);
    // Leaving here keeps LastSceneName untouched, so a refused request doesn't spoil the way back.
    if (!f) return;
    f->ftime = ftime;
    f->keeptime = keeptime;
    f->SceneName = sceneName;
    *LastSceneName = Game().Scenes().LastLoaded();
    engine::Ref<FadeEffect> self(f);
    f->FadeIn([self] {
        if (!self) return;
        engine::Engine::Current().Scenes().Load(self->SceneName);
        self->FadeOut();
    });
}

void FadeEffect::BackLastScene(float ftime, float keeptime) {
    // Begin makes the same test, but LastSceneName is also written after the call, and a refused
    // request must not reach that.
    if (*single) return;
    // Copied first because DoChangeScene overwrites the slot while its argument is still needed.
    // Going back from B to A leaves B as the next scene to return to.
    std::string back = *LastSceneName;
    DoChangeScene(back, ftime, keeptime);
    *LastSceneName = Game().Scenes().LastLoaded();
}

void FadeEffect::Describe(engine::Type<FadeEffect>& type) {
    type.Field("fader", &FadeEffect::fader)
        .State("mobj", &FadeEffect::mobj)
        .State("mfun", &FadeEffect::mfun)
        .Field("ftime", &FadeEffect::ftime)
        .Field("keeptime", &FadeEffect::keeptime)
        .State("SceneName", &FadeEffect::SceneName);
}

// ---- Scene loading helpers ----

void SceneLoadingList::Describe(engine::Type<SceneLoadingList>& type) {
    type.Field("sceneList", &SceneLoadingList::sceneList);
}

std::string SceneLoading::GetCurrentSceneName() { return Game().Scenes().ActiveName(); }

void SceneLoading::LoadLevel(int buildIndex) { Game().Scenes().Load(buildIndex); }
void SceneLoading::LoadLevel(const std::string& name) { Game().Scenes().Load(name); }

std::shared_ptr<engine::AsyncOperation> SceneLoading::LoadLevelAsync(int buildIndex) {
    return Game().Scenes().LoadAsync(Game().Scenes().NameAt(buildIndex));
}
std::shared_ptr<engine::AsyncOperation> SceneLoading::LoadLevelAsync(const std::string& name) {
    return Game().Scenes().LoadAsync(name);
}

void SceneLoading::LoadScene(const std::string& name) {
    // The progress panel picks the mode: with one set the load is asynchronous, without one it is
    // direct. An empty name stands for the scene at build index 0.
    bool isAsync = static_cast<bool>(loadingProcessInfoRoot);
    if (name.empty())
        ApplicationLoadLevel(0, isAsync);
    else
        ApplicationLoadLevel(name, isAsync);
}

void SceneLoading::Reload() { ApplicationLoadLevel(GetCurrentSceneName(), static_cast<bool>(loadingProcessInfoRoot)); }

void SceneLoading::QuitGame() { Game().RequestQuit(); }

// op must not be null. The delayed call holds its own share of the operation, so activation is
// released even if loadingAsync has been replaced or this component is gone.
void SceneLoading::StartAsync(const std::shared_ptr<engine::AsyncOperation>& op) {
    loadingAsync = op;
    op->allowSceneActivation = false;
    tween::Service::Get().DelayedCall(
        kActivationDelay, [op] { op->allowSceneActivation = true; }, true);
}

void SceneLoading::ApplicationLoadLevel(const std::string& name, bool isAsync) {
    // A trace written for each load, so its error level doesn't mean that the load failed.
    engine::LogError("ApplicationLoadLevel -> name" + name + " -> isAsync" + engine::BoolText(isAsync) + " Time " +
                     engine::ShortestText(GetEngine().GetClock().RealTimeSinceStartup()));
    if (isAsync) {
        StartAsync(GetEngine().Scenes().LoadAsync(name));
    } else {
        // Forgetting an earlier operation makes Update empty the bar and hide the panel.
        loadingAsync.reset();
        GetEngine().Scenes().Load(name);
    }
}

void SceneLoading::ApplicationLoadLevel(int buildIndex, bool isAsync) {
    engine::LogError("ApplicationLoadLevel -> index" + std::to_string(buildIndex) + " -> isAsync" +
                     engine::BoolText(isAsync) + " Time " +
                     engine::ShortestText(GetEngine().GetClock().RealTimeSinceStartup()));
    if (isAsync) {
        StartAsync(GetEngine().Scenes().LoadAsync(GetEngine().Scenes().NameAt(buildIndex)));
    } else {
        loadingAsync.reset();
        GetEngine().Scenes().Load(buildIndex);
    }
}

void SceneLoading::SetActive(engine::SceneObject* item, bool flag) {
    // Update calls this on each frame, so the object is touched only when its state really
    // changes.
    if (item && item->IsActiveSelf() != flag) item->SetActive(flag);
}

void SceneLoading::LoadScene(const DropDownItem& item) { LoadScene(item.Value()); }

void SceneLoading::Start() {
    if (sceneListPrefa) {
        engine::Ref<SceneLoading> self(this);
        for (const auto& drop : changeButton) {
            if (!drop) continue;
            drop->Init(sceneListPrefa->sceneList, GetCurrentSceneName());
            // Added after Init, so setting up the list can't start a load through this listener.
            // The Ref covers a drop-down that outlives this component, and an argument that isn't
            // a DropDownItem is ignored.
            drop->ValueChangeEvent.AddListener([self](std::span<const engine::Value> args) {
                if (!self || args.empty()) return;
                if (auto* item = dynamic_cast<DropDownItem*>(args[0].AsEntity())) self->LoadScene(*item);
            });
        }
    }
    if (loadingSprite) loadingSprite->SetFillAmount(0);
}

void SceneLoading::Update() {
    if (!loadingProcessInfoRoot) return;
    if (loadingAsync) {
        float p = loadingAsync->Progress();
        if (loadingSprite) loadingSprite->SetFillAmount(p);
        // Progress is a share of 1, so 0.5 reads as "50.00%".
        if (loadingPercentText) loadingPercentText->SetText(engine::Format("{0:F2}%", p * 100.0));
        SetActive(&loadingProcessInfoRoot->Object(), true);
    } else {
        if (loadingSprite) loadingSprite->SetFillAmount(0);
        if (loadingPercentText) loadingPercentText->SetText("");
        SetActive(&loadingProcessInfoRoot->Object(), false);
    }
}

void SceneLoading::Describe(engine::Type<SceneLoading>& type) {
    // LoadScene is overloaded, so the cast below has to pick the version that takes a text.
    type.Field("loadingProcessInfoRoot", &SceneLoading::loadingProcessInfoRoot)
        .Field("loadingPercentText", &SceneLoading::loadingPercentText)
        .Field("loadingSprite", &SceneLoading::loadingSprite)
        .Field("sceneListPrefa", &SceneLoading::sceneListPrefa)
        .Field("changeButton", &SceneLoading::changeButton)
        .Method("LoadScene", static_cast<void (SceneLoading::*)(const std::string&)>(&SceneLoading::LoadScene))
        .Method("Reload", &SceneLoading::Reload)
        .Method("QuitGame", &SceneLoading::QuitGame);
}

// ---- Interlude rhythm ----

void loadinterludeAnim::Start() {
    anims = engine::Ref<UITween>(GetComponent<UITween>());
    if (startTime == 0) {
        isStart = false;
        if (anims) anims->Show();
    }
}

void loadinterludeAnim::Play() {
    // The interval is counted from each showing, so the counter restarts here.
    currtime = 0;
    if (anims) anims->Show();
}

void loadinterludeAnim::Update() {
    float now = static_cast<float>(GetEngine().GetClock().Time());
    // At most one tick is counted per frame, so the rhythm depends on the frame rate. At 60 frames
    // a second each frame counts 0.01, and an IntervalTime of 3 takes about 300 frames, or 5
    // seconds.
    if (!(time < now - kInterludeTick)) return;
    time = now;
    currtime += kInterludeTick;
    if (!isStart) {
        if (currtime >= startTime) {
            isStart = true;
            Play();
        }
    } else if (currtime >= IntervalTime) {
        Play();
    }
}

void loadinterludeAnim::Describe(engine::Type<loadinterludeAnim>& type) {
    type.Field("anims", &loadinterludeAnim::anims)
        .Field("startTime", &loadinterludeAnim::startTime)
        .Field("IntervalTime", &loadinterludeAnim::IntervalTime)
        .State("time", &loadinterludeAnim::time)
        .State("isStart", &loadinterludeAnim::isStart)
        .State("currtime", &loadinterludeAnim::currtime);
}

// ---- Holders ----

void CityScene::CheckCityScene() {
    if (*hasLoadCity) return;
    // Set before the load, so a second call doesn't stack another copy of the city on the scene.
    hasLoadCity = true;
    Game().Scenes().Load("CityBuildings", engine::LoadMode::Additive);
}

void CityScene::Start() {
    if (dontDestoy) GetEngine().DontDestroyOnLoad(Object());
    // Covers a city scene that was opened some other way than through CheckCityScene, which then
    // won't add it again.
    hasLoadCity = true;
}

void CityScene::Describe(engine::Type<CityScene>& type) { type.Field("dontDestoy", &CityScene::dontDestoy); }

void BatchScene::Start() {
    // Static renderers are merged into the renderer's chunks.
    for (auto* r : Object().GetComponentsInChildren<engine::MeshRenderer>(true)) r->isStatic = true;
    if (dontDestoy) GetEngine().DontDestroyOnLoad(Object());
}

// Matches by type name, so the marker's class needn't be known here.
void BatchScene::ClearPre() {
    // The markers an editor package for nested templates leaves behind.
    for (engine::Component* c : Object().GetComponentsInChildren<engine::Component>(true))
        if (c->GetType().Name() == "PrefabMarker") GetEngine().DestroyImmediate(*c);
}

void BatchScene::Describe(engine::Type<BatchScene>& type) {
    type.Field("dontDestoy", &BatchScene::dontDestoy).Method("ClearPre", &BatchScene::ClearPre);
}

void Dontde::Start() { GetEngine().DontDestroyOnLoad(Object()); }

// The loop ends only when Find sees no more trees, so each one must be gone at once; a removal put
// off to later would let Find return the same tree again.
void Dontde::sas() {
    while (engine::SceneObject* tree = GetEngine().Find("Tree")) GetEngine().DestroyImmediate(*tree);
}

void Dontde::Describe(engine::Type<Dontde>& type) { type.Method("sas", &Dontde::sas); }
