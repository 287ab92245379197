#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/scene.h"
#include "engine/scene/type.h"

namespace engine {
class Image;
class RectTransform;
class Text;
}  // namespace engine
class DropDownItem;
class UITween;

/// The texture fade that every menu change goes through: a full-screen picture covers the old
/// scene, the new one loads at full cover, and the picture fades away. Runs on real time.
class ChangeScene : public engine::Component {
public:
    std::string image;   ///< The full-screen picture.
    float nowalpha = 0;  ///< Cover, 0..1.
    float addtime = 5;   ///< Cover change per second of real time.
    bool isOut = true;   ///< Covering; false while uncovering.
    std::string loadName;
    double lastTime = 0;
    static inline engine::RunLocal<std::string> lastSceneName;

    /// Nothing when a changer is already running.
    static void StartChange(const std::string& scenename, float caddtime);

    static void Describe(engine::Type<ChangeScene>& type);
    void Start() override;
    void Update() override;
    void OnOverlay() override;
};

/// The loading scene: loads its target while a bar moves.
class Loading : public engine::Component {
public:
    static inline engine::RunLocal<std::string> loadName;
    bool isAsync = true;
    float keepTime = 0;  ///< Timed mode: seconds the bar takes.
    float totleTime = 0;
    bool isStart = false;
    std::shared_ptr<engine::AsyncOperation> async;
    int progress = 0;  ///< Whole per cent.
    float value = 0;   ///< Bar position 0..1.

    static void LoadScene(const std::string& sceneName, const std::string& loadingScene);
    void StartLoadScene();

    static void Describe(engine::Type<Loading>& type);
    void Start() override;
    void Update() override;

private:
    engine::Routine LoadTarget();
};

/// Shows a Loading's progress on a filled image and a sliding marker.
class LoadingPos : public engine::Component {
public:
    engine::Ref<Loading> loadvulae;
    engine::Ref<engine::Image> schledule;
    engine::Ref<engine::RectTransform> rectpos;
    float MinPos = 0;
    float MaxPos = 0;

    void GetCurrentPos();
    void GetCurrentPos2();
    static void Describe(engine::Type<LoadingPos>& type);
    void Update() override;
};

/// The loading scene's animated truck and caption; scene data only.
class LoadingAnimate : public engine::Component {
public:
    engine::Ref<engine::SceneObject> loading;
    engine::Ref<engine::SceneObject> car;
    static void Describe(engine::Type<LoadingAnimate>& type);
};

/// The black fade: a black full-screen image fades in and out on unscaled time, calling a
/// named method at full black, or changing the scene there.
class FadeEffect : public engine::Component {
public:
    engine::Ref<engine::Image> fader;
    engine::Ref<engine::SceneObject> mobj;
    std::string mfun;
    float ftime = 0.5f;
    float keeptime = 0;
    std::string SceneName;
    static inline engine::RunLocal<engine::Ref<FadeEffect>> single;
    static inline engine::RunLocal<std::string> LastSceneName;

    static void DoFade(float ftime, engine::SceneObject* messobj, const std::string& messfun, float keeptime);
    static void DoChangeScene(const std::string& sceneName, float ftime, float keeptime);
    static void BackLastScene(float ftime, float keeptime);

    static void Describe(engine::Type<FadeEffect>& type);

private:
    static FadeEffect* Begin(bool keep);
    void FadeIn(std::function<void()> atBlack);
    void FadeOut();
};

/// The scenes a test build's scene switcher offers, by name.
class SceneLoadingList : public engine::Component {
public:
    std::vector<std::string> sceneList;

    static void Describe(engine::Type<SceneLoadingList>& type);
};

/// Static loading helpers, the active scene's name, a progress display and, for test builds,
/// drop-down lists that switch scenes.
class SceneLoading : public engine::Component {
public:
    engine::Ref<engine::Transform> loadingProcessInfoRoot;
    engine::Ref<engine::Text> loadingPercentText;
    engine::Ref<engine::Image> loadingSprite;
    std::shared_ptr<engine::AsyncOperation> loadingAsync;
    engine::Ref<SceneLoadingList> sceneListPrefa;
    std::vector<engine::Ref<DropDownItem>> changeButton;

    static std::string GetCurrentSceneName();
    static void LoadLevel(int buildIndex);
    static void LoadLevel(const std::string& name);
    static std::shared_ptr<engine::AsyncOperation> LoadLevelAsync(int buildIndex);
    static std::shared_ptr<engine::AsyncOperation> LoadLevelAsync(const std::string& name);
    void LoadScene(const std::string& name);
    /// Loads the scene that the drop-down list has selected.
    void LoadScene(const DropDownItem& item);
    void Reload();
    static void QuitGame();
    void ApplicationLoadLevel(const std::string& name, bool isAsync);
    void ApplicationLoadLevel(int buildIndex, bool isAsync);
    static void SetActive(engine::SceneObject* item, bool flag);

    static void Describe(engine::Type<SceneLoading>& type);
    void Start() override;
    void Update() override;

private:
    void StartAsync(const std::shared_ptr<engine::AsyncOperation>& op);
};

/// Replays a tween on a fixed rhythm of ticks while the loading scene shows.
class loadinterludeAnim : public engine::Component {
public:
    engine::Ref<UITween> anims;
    float startTime = 0;
    float IntervalTime = 0;
    float time = 0;
    bool isStart = false;
    float currtime = 0;

    static void Describe(engine::Type<loadinterludeAnim>& type);
    void Start() override;
    void Update() override;

private:
    void Play();
};

/// Keeps the city scenery across scene changes and loads it once a run.
class CityScene : public engine::Component {
public:
    bool dontDestoy = false;
    static inline engine::RunLocal<bool> hasLoadCity;
    static void CheckCityScene();
    static void Describe(engine::Type<CityScene>& type);
    void Start() override;
};

/// Merges the static scenery under it into batches.
class BatchScene : public engine::Component {
public:
    bool dontDestoy = false;
    void ClearPre();
    static void Describe(engine::Type<BatchScene>& type);
    void Start() override;
};

/// Keeps its object across scene changes.
class Dontde : public engine::Component {
public:
    void sas();
    static void Describe(engine::Type<Dontde>& type);
    void Start() override;
};
