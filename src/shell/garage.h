#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ads/sdk_component.h"
#include "engine/core/math.h"
#include "engine/core/run_local.h"

namespace engine {
class Image;
class RectTransform;
class Slider;
class Text;
class Transform;
}  // namespace engine
namespace services {
struct Notification;
}  // namespace services
namespace GameDataEditor {
class GDECarData;
class GDEItemData;
class GDEUserDataData;
}  // namespace GameDataEditor
class ItemListCtrl;
class UnlockTypePanel;

/// The showroom: page through the vehicles, buy, upgrade, paint and re-wheel them.
class Garage : public SDKComponent {
public:
    static constexpr int kTopLevel = 5;

    int nowCar = 0;
    std::vector<std::shared_ptr<GameDataEditor::GDECarData>> cars;
    std::vector<engine::Ref<engine::SceneObject>> carShows;
    engine::Ref<engine::Transform> busSpace;
    engine::Ref<engine::SceneObject> leftButton;
    engine::Ref<engine::SceneObject> rightButton;
    std::vector<std::string> lrSprite;  ///< [0] the end of the list, [1] an arrow to press.
    engine::Color blackColor{0, 0, 0, 1};
    engine::Ref<ItemListCtrl> paints;
    engine::Ref<ItemListCtrl> wheels;
    engine::Ref<ItemListCtrl> borads;
    engine::Ref<engine::Slider> speedLevel;
    engine::Ref<engine::Slider> speedMaxLevel;
    engine::Ref<engine::Slider> handlLevel;
    engine::Ref<engine::Slider> handlMaxLevel;
    engine::Ref<engine::Text> upDateNeedMoney;
    bool isnowPageLock = false;
    engine::Ref<UnlockTypePanel> unlockPanel;
    engine::Ref<engine::SceneObject> daily;
    /// One child a tab, named as the tab: the shown tab's child alone is active, so its view
    /// of the vehicle (a camera place) takes over.
    engine::Ref<engine::SceneObject> views;

    void OnLeft();
    void OnRight();
    void PaintClick();
    void WheelClick();
    void UpgradeClick();
    void BoardClick();
    void OnClickUpdate();
    void UpgradeYes();
    void BuyCar();
    void BuyCarYes();
    void BuyVehicleSuccess();
    void GoShop();
    void Play();
    void OnBack();
    std::shared_ptr<GameDataEditor::GDECarData> GetNowCar() const;
    void FreashPage();

    void ChangeColor(const services::Notification& n);
    void ChangeWheel(const services::Notification& n);
    void ChangeBoard(const services::Notification& n);
    void OnRewardAdCompleted() override;

    static void Describe(engine::Type<Garage>& type);
    void Start() override;
    void OnDestroy() override;

private:
    void ShowTab(const char* banner, const char* tab);
    void SetArrow(engine::SceneObject* arrow, bool canPress);
};

/// One item of a strip: a paint, a wheel set or a side rail, bought once, then chosen.
class ItemBuyButton : public engine::Component {
public:
    enum class ItemType { wheel = 0, paint = 1, board = 2 };

    engine::Ref<engine::Image> paintColor;  ///< The swatch or icon.
    engine::Ref<engine::Image> button;
    engine::Ref<engine::Image> carlock;
    engine::Ref<engine::Text> needmoney;
    std::shared_ptr<GameDataEditor::GDEItemData> data;
    ItemType type = ItemType::paint;

    void LoadData(std::shared_ptr<GameDataEditor::GDEItemData> record);
    void OnClick();
    void BuyYes();
    void WatchBuyOk();
    void GoShop();

    static void Describe(engine::Type<ItemBuyButton>& type);

private:
    void ShowUnlocked();
    void ShowLocked();
    void Choose();
    void Unlock();
};

/// Builds a strip of item buttons from a template.
class ItemListCtrl : public engine::Component {
public:
    engine::Ref<engine::RectTransform> plane;  ///< The strip's content.
    engine::Ref<engine::SceneObject> copyobj;  ///< The item template, an inactive child.
    float dis = 59.5f;                         ///< Spacing of the items.
    std::vector<engine::Ref<engine::SceneObject>> list;

    void CreatList(const std::vector<std::shared_ptr<GameDataEditor::GDEItemData>>& items);

    static void Describe(engine::Type<ItemListCtrl>& type);
    void Start() override;
};

/// Lights badges on the garage tabs while something there is affordable.
class GarageUnlockCheck : public engine::Component {
public:
    engine::Ref<Garage> targetGarage;
    engine::Ref<engine::SceneObject> paintUnlockAvailable;
    engine::Ref<engine::SceneObject> tyreUnlockAvailable;
    engine::Ref<engine::SceneObject> upgradeAvailable;
    float freshInterval = 0.2f;  ///< Seconds of game time.
    float freshLeftTime = 0;
    int preCoinCount = -1;
    std::shared_ptr<GameDataEditor::GDEUserDataData> userData;
    std::shared_ptr<GameDataEditor::GDECarData> preCarData;

    void FreshState();
    static bool CheckUpgrade(const GameDataEditor::GDECarData& targetCar, int coinCount);
    static bool CheckItemUnlock(const std::vector<std::shared_ptr<GameDataEditor::GDEItemData>>& itemList,
                                int coinCount);

    static void Describe(engine::Type<GarageUnlockCheck>& type);
    void Update() override;
};

/// One skin set of decorations: what a placeholder may become, and how likely anything is.
struct ItemSkinMember {
    std::string skinName;
    std::vector<std::string> skinList;  ///< Object templates.
    float density = 1;                  ///< Probability of placing anything.

    std::string GetNewItem() const;
    static void Describe(engine::Type<ItemSkinMember>& type);
};

/// A decoration placeholder: becomes a random template of the map's skin set, or nothing.
class ItemSkin : public engine::Component {
public:
    std::string type = "Tree";  ///< The skin set, under "Skin/".
    std::vector<ItemSkinMember> skinList;
    static inline engine::RunLocal<engine::Ref<ItemSkin>> loadSkinItem;

    void ChangeSkin(int index);

    static void Describe(engine::Type<ItemSkin>& type);
    void Start() override;
};

/// The group of placed decorations, re-skinned all at once.
class ItemSkinGroup : public engine::Component {
public:
    void Creart0() { ChangeAll(0); }
    void Creart1() { ChangeAll(1); }
    void Creart2() { ChangeAll(2); }
    void Creart3() { ChangeAll(3); }

    static void Describe(engine::Type<ItemSkinGroup>& type);

private:
    void ChangeAll(int index);
};

/// Holds the upgrade panel's object for the scene.
class GrageUpgrade : public engine::Component {
public:
    engine::Ref<engine::SceneObject> upgradeobj;
    static void Describe(engine::Type<GrageUpgrade>& type);
};
