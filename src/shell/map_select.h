#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/sdk_component.h"

namespace engine {
class Image;
class Text;
class Transform;
}  // namespace engine
namespace services {
struct Notification;
}  // namespace services
namespace GameDataEditor {
class GDESceneDataData;
}  // namespace GameDataEditor
class LevelListMaker;

/// One map card: its picture, name and price; a tap chooses it.
class SceneButton : public SDKComponent {
public:
    std::shared_ptr<GameDataEditor::GDESceneDataData> data;
    engine::Ref<engine::Text> sceneName;
    engine::Ref<engine::Text> needCoin;
    engine::Ref<engine::Image> view;
    engine::Ref<engine::Image> lockImage;
    engine::Ref<engine::Image> outLine;
    engine::Ref<engine::SceneObject> buyButton;
    engine::Ref<engine::SceneObject> buyButton2;

    void LoadData(const std::string& key);
    void OnClick();
    void OnBuy();
    void BuyYes();
    void WhyNoAd();
    void GoShop();
    void FreashSceneChoose(const services::Notification&);
    void OnRewardAdCompleted() override;

    static void Describe(engine::Type<SceneButton>& type);
    void OnCreate() override;
    void OnDestroy() override;

private:
    void Unlocked();
};

/// The map cards: one per map, the chosen one's description, back to the title or on.
class SceneSelect : public engine::Component {
public:
    engine::Ref<LevelListMaker> sceneCreator;
    engine::Ref<SceneButton> nowButton;
    engine::Ref<engine::Text> info;

    void OnBack();
    void OnNext();
    void Sake();
    void FreashInfo(const services::Notification& n);

    static void Describe(engine::Type<SceneSelect>& type);
    void Start() override;
    void OnDestroy() override;
};

/// The large preview of the chosen map.
class MapViewInfo : public engine::Component {
public:
    engine::Ref<engine::Text> name;
    engine::Ref<engine::Image> view;
    engine::Ref<engine::Image> lockImage;

    void Show(const std::string& image, const std::string& map, bool lockmap);

    static void Describe(engine::Type<MapViewInfo>& type);
};

/// Makes a card's two parts pop.
class UnlockAnimate : public engine::Component {
public:
    std::vector<engine::Ref<engine::Transform>> list;
    engine::Vec3 s1{1}, s2{1};

    void shake();
    void Play1();
    void Play2();

    static void Describe(engine::Type<UnlockAnimate>& type);
    void Start() override;

private:
    void Pop(size_t part, const engine::Vec3& scale);
};
