/*
 * Runs the vehicle showroom, its strips of purchasable items, the badges that mark affordable
 * things, and the placeholders that turn into decorations. Garage keeps one index, nowCar, and
 * FreashPage redraws the page from that vehicle's record, so code that changes the index, the
 * level or the lock calls it afterwards. Purchases go through a dialog that answers by method
 * name, and the answering method checks state and money again before it charges. Item buttons
 * never touch the Garage directly: they post a bus message with themselves as sender, and Garage
 * stores the choice and asks for the vehicle's surface to be redrawn. The badges work by polling
 * the same records on a timer.
 */
#include "shell/garage.h"

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "services/game_data/gde_data_manager.h"
#include "services/message_bus/notification_center.h"
#include "shell/daily_bonus.h"
#include "shell/dialogs.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "shell/unlock_panel.h"
#include "ui/small_widgets.h"
#include "ui/ui_tween.h"

// Reachable by name:
//   Garage::OnLeft, OnRight, PaintClick, WheelClick, UpgradeClick, BoardClick, OnClickUpdate,
//   BuyCar, Play, OnBack                                  buttons
//   Garage::UpgradeYes, BuyCarYes, GoShop                 dialog answers
//   Garage::ChangeColor, ChangeWheel, ChangeBoard         bus messages from the item buttons
//   ItemBuyButton::OnClick; BuyYes, WatchBuyOk, GoShop    its button; dialog answers
//   ItemSkinGroup::Creart0 .. Creart3                     authoring

using GameDataEditor::GDECarData;
using GameDataEditor::GDEItemData;

namespace {
constexpr float kFadeSpeed = 2;
constexpr const char* kNotEnoughCash = "Not enough cash!\nDo you want to buy some?";
constexpr const char* kItemNotEnoughCash = "Not enough cash!\nDo you wanna buy some?";
/// The full bars of the speed and handling sliders.
constexpr float kSpeedBar = 100;
// The result is a share of the full bar: handling 45 with 3 a level at level 3 is 54, and 54 / 90
// fills 0.6 of the slider.
constexpr float kHandlingBar = 90;
const engine::Color kGrey{0.5f, 0.5f, 0.5f, 1};
// ShowTab hides every name here except the chosen one. A new tab's banner must be added, or it
// stays up when another tab opens.
constexpr const char* kBanners[] = {"PaintBanner", "WheelBanner", "UpgradeButton", "BoardBanner"};
/// The buttons that turn grey while the side rails are chosen, and their tint then.
constexpr const char* kGreyedByBoard[] = {"PaintButton", "UpgradeButton"};
const engine::Color kBoardGrey{0.5f, 0.5f, 0.5f, 1};

// Objects are looked up by name on each call, and a name that is not found, or that has no
// graphic, is skipped.
void TintGreyedByBoard(const engine::Color& tint) {
    for (const char* name : kGreyedByBoard)
        if (auto* o = engine::Engine::Current().Find(name))
            if (auto* image = o->GetComponent<engine::Graphic>()) image->SetColor(tint);
}

auto User() { return Main::Sington().GetUserData(); }

void SetSlider(const engine::Ref<engine::Slider>& s, float value) {
    if (s) s->SetValue(value);
}
}  // namespace

// ---- Garage ----

void Garage::Describe(engine::Type<Garage>& type) {
    // Dialog answers and bus messages reach these methods through the registered strings. A
    // renamed method needs the same change here, in the AddInfo calls and in the observer list in
    // Start.
    type.Base<SDKComponent>()
        .State("nowCar", &Garage::nowCar)
        .State("carShows", &Garage::carShows)
        .Field("busSpace", &Garage::busSpace)
        .Field("leftButton", &Garage::leftButton)
        .Field("rightButton", &Garage::rightButton)
        .Field("lrSprite", &Garage::lrSprite)
        .Field("blackColor", &Garage::blackColor)
        .Field("paints", &Garage::paints)
        .Field("wheels", &Garage::wheels)
        .Field("borads", &Garage::borads)
        .Field("speedLevel", &Garage::speedLevel)
        .Field("speedMaxLevel", &Garage::speedMaxLevel)
        .Field("handlLevel", &Garage::handlLevel)
        .Field("handlMaxLevel", &Garage::handlMaxLevel)
        .Field("upDateNeedMoney", &Garage::upDateNeedMoney)
        .State("isnowPageLock", &Garage::isnowPageLock)
        .Field("unlockPanel", &Garage::unlockPanel)
        .Field("daily", &Garage::daily)
        .Field("views", &Garage::views)
        .Method("OnLeft", &Garage::OnLeft)
        .Method("OnRight", &Garage::OnRight)
        .Method("PaintClick", &Garage::PaintClick)
        .Method("WheelClick", &Garage::WheelClick)
        .Method("UpgradeClick", &Garage::UpgradeClick)
        .Method("BoardClick", &Garage::BoardClick)
        .Method("OnClickUpdate", &Garage::OnClickUpdate)
        .Method("UpgradeYes", &Garage::UpgradeYes)
        .Method("BuyCar", &Garage::BuyCar)
        .Method("BuyCarYes", &Garage::BuyCarYes)
        .Method("BuyVehicleSuccess", &Garage::BuyVehicleSuccess)
        .Method("GoShop", &Garage::GoShop)
        .Method("Play", &Garage::Play)
        .Method("OnBack", &Garage::OnBack)
        .Method("FreashPage", &Garage::FreashPage)
        .Method("ChangeColor", &Garage::ChangeColor)
        .Method("ChangeWheel", &Garage::ChangeWheel)
        .Method("ChangeBoard", &Garage::ChangeBoard);
}

// Loads the records, builds one show model for each, then draws the page. The order matters:
// FreashPage needs both cars and carShows filled and nowCar settled.
void Garage::Start() {
    cars = GDEDataExtensions::GetDataList<GDECarData>();
    auto& game = GetEngine();
    std::string chosen = User()->nowcar();
    // A stored vehicle that the data does not have shows the first.
    nowCar = 0;
    for (size_t i = 0; i < cars.size(); ++i) {
        engine::SceneObject* show = game.Instantiate("ShowBus/" + cars[i]->toshow(), busSpace.Get());
        if (show) {
            engine::Transform& t = show->GetTransform();
            t.SetParent(busSpace.Get(), false);
        }
        // An entry is added even when no model could be made, so that carShows[i] belongs to
        // cars[i]. FreashPage indexes both lists with nowCar.
        carShows.emplace_back(show);
        if (cars[i]->Key == chosen) nowCar = static_cast<int>(i);
    }
    FreashPage();
    PaintClick();
    auto& bus = services::NotificationCenter::DefaultCenter();
    // Each message name is also the name of the method registered in Describe that handles it.
    for (const char* m : {"ChangeColor", "ChangeWheel", "ChangeBoard"}) bus.AddObserver(*this, m);
    if (daily && !DailyBonusCtrl::IsGot()) daily->SetActive(true);
}

// Ends the subscriptions made in Start, so that the bus does not keep an observer that is gone.
void Garage::OnDestroy() { services::NotificationCenter::DefaultCenter().RemoveObserver(*this); }

// Gives null when there are no vehicles or the index is out of range; callers test for that before
// they use the record.
std::shared_ptr<GDECarData> Garage::GetNowCar() const {
    if (nowCar < 0 || nowCar >= static_cast<int>(cars.size())) return nullptr;
    return cars[static_cast<size_t>(nowCar)];
}

void Garage::SetArrow(engine::SceneObject* arrow, bool canPress) {
    if (!arrow) return;
    if (auto* image = arrow->GetComponent<engine::Image>()) {
        image->SetColor(canPress ? engine::kWhite : blackColor);
        // Index 1 is the arrow that can be pressed and 0 the end of the list. With fewer sprites
        // than that, the old sprite stays and only the colour and the button change.
        size_t i = canPress ? 1 : 0;
        if (i < lrSprite.size()) image->SetSprite(lrSprite[i]);
    }
    if (auto* b = arrow->GetComponent<engine::Button>()) b->SetEnabled(canPress);
}

// Redraws everything that depends on the shown vehicle: arrows, model, lock panel, item strips,
// price and sliders. It also rebuilds the strips, so item buttons from before the call are
// replaced. With no vehicle it leaves the page as it is.
void Garage::FreashPage() {
    auto car = GetNowCar();
    if (!car) return;
    int last = static_cast<int>(cars.size()) - 1;
    // With a single vehicle, index 0 is both first and last, so both arrows are turned off.
    SetArrow(leftButton.Get(), nowCar != 0);
    SetArrow(rightButton.Get(), nowCar != last);
    for (auto& show : carShows)
        if (show) show->SetActive(false);
    if (auto& show = carShows[static_cast<size_t>(nowCar)]) show->SetActive(true);
    // isnowPageLock remembers whether the lock panel is up, so the tween runs only when the state
    // changes: paging from one locked vehicle to another does not replay it. The camera reset is
    // posted on every refresh of a locked vehicle.
    if (!car->isunlcok()) {
        if (!isnowPageLock) {
            UITween::ShowTween("CarLock");
            isnowPageLock = true;
        }
        services::NotificationCenter::DefaultCenter().PostNotification(this, "ResetCamera");
    } else if (isnowPageLock) {
        UITween::HideTween("CarLock");
        isnowPageLock = false;
    }
    if (unlockPanel) {
        // The panel keeps this callback and may run it after the scene has gone, so it holds a Ref
        // and tests it instead of capturing a bare this.
        engine::Ref<Garage> self(this);
        unlockPanel->SetUnlockData(*car, [self] {
            if (self) self->BuyVehicleSuccess();
        });
    }
    if (paints) paints->CreatList(car->paint_list);
    if (wheels) wheels->CreatList(car->wheel_list);
    if (borads) borads->CreatList(car->borad_list);
    if (upDateNeedMoney) upDateNeedMoney->SetText(std::to_string(car->upDateMoney()));
    if (car->nowLevel() >= kTopLevel)
        UITween::HideTween("UpgradeButton2");
    else
        UITween::ShowTween("UpgradeButton2");
    float level = static_cast<float>(car->nowLevel()), top = static_cast<float>(kTopLevel);
    // The current bar uses the level reached and the other bar the top level. With speed 40 and 5
    // a level at level 2, the bars show 50 / 100 = 0.5 and, at level 5, 65 / 100 = 0.65.
    SetSlider(speedLevel, (car->speed() + car->speedAdd() * level) / kSpeedBar);
    SetSlider(speedMaxLevel, (car->speed() + car->speedAdd() * top) / kSpeedBar);
    SetSlider(handlLevel, (car->handl() + car->handlAdd() * level) / kHandlingBar);
    SetSlider(handlMaxLevel, (car->handl() + car->handlAdd() * top) / kHandlingBar);
}

void Garage::OnLeft() {
    nowCar = std::max(nowCar - 1, 0);
    FreashPage();
}

void Garage::OnRight() {
    // The inner max keeps the index at 0 when the list is empty. With three vehicles, pressing
    // right on index 2 gives min(3, 2) = 2, so paging stops at the end and does not wrap.
    nowCar = std::min(nowCar + 1, std::max(0, static_cast<int>(cars.size()) - 1));
    FreashPage();
}

// Shows one tab: its banner, its button image and its child of views, which is matched by name.
// The tab string must therefore equal the child's name exactly, capitals included.
void Garage::ShowTab(const char* banner, const char* tab) {
    // Each tab hides every other tab's banner, so that two never overlap.
    for (const char* b : kBanners)
        if (std::string_view(b) != banner) UITween::HideTween(b);
    UITween::ShowTween(banner);
    ChangeImage::ChangeImageState("Garage", tab);
    if (views)
        for (auto* view : views->Children()) view->SetActive(view->Name() == tab);
    // Leaving the side rails gives the greyed buttons their colour back.
    TintGreyedByBoard(engine::kWhite);
}

void Garage::PaintClick() { ShowTab("PaintBanner", "Paint"); }
void Garage::WheelClick() { ShowTab("WheelBanner", "Wheel"); }
void Garage::UpgradeClick() { ShowTab("UpgradeButton", "UpGrade"); }
void Garage::BoardClick() {
    ShowTab("BoardBanner", "Board");
    // Must come after ShowTab, which ends by setting these same buttons to white.
    TintGreyedByBoard(kBoardGrey);
}

void Garage::OnClickUpdate() {
    InfoWindowsCtrl::AddInfo(&Object(), "Do you wanna upgrade this vehicle?", "UpgradeYes", false, "");
}

// Runs when the player says yes, some time after the question was asked, so the level and the
// money are checked here and not when the dialog opens. Having exactly the price is enough: 500
// coins against a price of 500 leaves 0.
void Garage::UpgradeYes() {
    auto car = GetNowCar();
    if (!car || car->nowLevel() >= kTopLevel) return;
    auto user = User();
    if (user->money() < car->upDateMoney()) {
        InfoWindowsCtrl::AddInfo(&Object(), kNotEnoughCash, "GoShop", false, "");
        return;
    }
    // The price is taken before the level rises, so the amount charged is the one compared above
    // even if the price depends on the level.
    user->set_money(user->money() - car->upDateMoney());
    car->set_nowLevel(car->nowLevel() + 1);
    FreashPage();
    SoundSetting::PlaySoundDelay("upgrade", 0);
}

void Garage::BuyCar() { InfoWindowsCtrl::AddInfo(&Object(), "Do you wanna buy this vehicle?", "BuyCarYes", false, ""); }

void Garage::BuyCarYes() {
    auto car = GetNowCar();
    // A vehicle already unlocked ends here, so a repeated yes does not charge twice.
    if (!car || car->isunlcok()) return;
    auto user = User();
    if (user->money() < car->money()) {
        InfoWindowsCtrl::AddInfo(&Object(), kNotEnoughCash, "GoShop", false, "");
        return;
    }
    user->set_money(user->money() - car->money());
    BuyVehicleSuccess();
}

// The common end of both ways to unlock a vehicle: BuyCarYes after it has taken the money, and the
// unlock panel's callback. It takes no money itself, so a caller that sells the vehicle must
// charge first.
void Garage::BuyVehicleSuccess() {
    if (auto car = GetNowCar()) car->set_isunlcok(true);
    FreashPage();
    SoundSetting::PlaySoundDelay("Buy", 0);
}

// The reward lifts the shown vehicle straight to the top level, whatever level it had, and takes
// no coins.
void Garage::OnRewardAdCompleted() {
    if (auto car = GetNowCar()) car->set_nowLevel(kTopLevel);
    FreashPage();
    SoundSetting::PlaySoundDelay("upgrade", 0);
}

void Garage::GoShop() { ChangeScene::StartChange("Shop", kFadeSpeed); }

void Garage::Play() {
    auto car = GetNowCar();
    // The lock panel covers Play, but not yet while it grows in: a quick key would get past it.
    if (!car || !car->isunlcok()) return;
    // Start reads this key back to open the garage on the same vehicle. Only an unlocked vehicle
    // gets this far, so paging past a locked one does not change the stored choice.
    User()->set_nowcar(car->Key);
    ChangeScene::StartChange("LevelSelect", kFadeSpeed);
}

void Garage::OnBack() { ChangeScene::StartChange("Cover", kFadeSpeed); }

// The chosen item comes from the message's sender, so a post from anything but an ItemBuyButton is
// ignored. The paint is stored before the redraw message goes out, so that listeners find the new
// value in the record.
void Garage::ChangeColor(const services::Notification& n) {
    auto* item = dynamic_cast<ItemBuyButton*>(n.sender.Get());
    auto car = GetNowCar();
    if (!item || !car) return;
    car->set_nowpaint(item->data);
    services::NotificationCenter::DefaultCenter().PostNotification(this, "FreashPartyBusSurface");
    SoundSetting::PlaySoundDelay("Paint", 0);
}

void Garage::ChangeWheel(const services::Notification& n) {
    auto* item = dynamic_cast<ItemBuyButton*>(n.sender.Get());
    auto car = GetNowCar();
    if (!item || !car) return;
    car->set_nowwheel(item->data);
    services::NotificationCenter::DefaultCenter().PostNotification(this, "FreashPartyBusSurface");
    SoundSetting::PlaySoundDelay("WheelUpdate", 0);
}

// Stores nothing on the vehicle. An item button posts this only once its own record is unlocked,
// so what remains is to ask for the redraw and play the sound.
void Garage::ChangeBoard(const services::Notification&) {
    services::NotificationCenter::DefaultCenter().PostNotification(this, "FreashPartyBusSurface");
    SoundSetting::PlaySoundDelay("WheelUpdate", 0);
}

// ---- Item buttons ----

void ItemBuyButton::Describe(engine::Type<ItemBuyButton>& type) {
    type.Field("paintColor", &ItemBuyButton::paintColor)
        .Field("button", &ItemBuyButton::button)
        .Field("carlock", &ItemBuyButton::carlock)
        .Field("needmoney", &ItemBuyButton::needmoney)
        .Field("type", &ItemBuyButton::type)
        .Method("OnClick", &ItemBuyButton::OnClick)
        .Method("BuyYes", &ItemBuyButton::BuyYes)
        .Method("WatchBuyOk", &ItemBuyButton::WatchBuyOk)
        .Method("GoShop", &ItemBuyButton::GoShop);
}

// Ties the button to a record and draws it as locked or unlocked. A null record leaves the look as
// it was, and the click and purchase methods then do nothing to it.
void ItemBuyButton::LoadData(std::shared_ptr<GDEItemData> record) {
    data = std::move(record);
    if (!data) return;
    if (needmoney) needmoney->SetText(std::to_string(data->money()));
    if (data->isunlcok())
        ShowUnlocked();
    else
        ShowLocked();
}

// Expects data to be set; LoadData, BuyYes and WatchBuyOk all test it before they lead here. White
// is set on the icons because the image's colour is multiplied into the sprite and would otherwise
// tint it.
void ItemBuyButton::ShowUnlocked() {
    if (paintColor) {
        switch (type) {
            case ItemType::paint:
                paintColor->SetColor(data->paintcolor());
                break;
            case ItemType::wheel:
                paintColor->SetSprite("Icon/" + data->icon());
                paintColor->SetNativeSize();
                paintColor->SetColor(engine::kWhite);
                break;
            case ItemType::board:
                paintColor->SetSprite("Icon/Installed");
                paintColor->SetNativeSize();
                paintColor->SetColor(engine::kWhite);
                break;
        }
    }
    if (button) button->SetColor(engine::kWhite);
    if (carlock) carlock->Object().SetActive(false);
    if (needmoney) needmoney->Object().SetActive(false);
}

void ItemBuyButton::ShowLocked() {
    if (paintColor) {
        switch (type) {
            case ItemType::paint: {
                engine::Color c = data->paintcolor();
                // A locked paint shows its own colour at half brightness, fully opaque: a red of
                // 0.8 becomes 0.4.
                paintColor->SetColor({c.r * 0.5f, c.g * 0.5f, c.b * 0.5f, 1});
                break;
            }
            case ItemType::wheel:
                paintColor->SetSprite("Icon/" + data->icon());
                paintColor->SetNativeSize();
                break;
            case ItemType::board:
                // The side rail keeps the template's own sprite while locked; ShowUnlocked swaps
                // in the "Installed" icon.
                paintColor->SetNativeSize();
                break;
        }
    }
    if (button) button->SetColor(kGrey);
    if (carlock) carlock->Object().SetActive(true);
    if (needmoney) needmoney->Object().SetActive(true);
}

// An item already unlocked is chosen at once. A locked one opens a question with two answers by
// name: BuyYes, which charges coins, and WatchBuyOk, which does not.
void ItemBuyButton::OnClick() {
    SoundSetting::PlaySoundDelay("Menu_Click01", 0);
    if (!data) return;
    if (data->isunlcok()) {
        Choose();
        return;
    }
    const char* question = type == ItemType::paint   ? "Do you wanna unlock this paint?"
                           : type == ItemType::wheel ? "Do you wanna unlock this tyre?"
                                                     : "Do you wanna unlock this side rail?";
    WatchAdToUnlockItem::AddInfo(&Object(), question, std::to_string(data->money()), "BuyYes", "WatchBuyOk");
}

void ItemBuyButton::Choose() {
    const char* message = type == ItemType::paint   ? "ChangeColor"
                          : type == ItemType::wheel ? "ChangeWheel"
                                                    : "ChangeBoard";
    services::NotificationCenter::DefaultCenter().PostNotification(this, message);
}

// Marks the record before it calls Choose, so that whoever handles the message sees the item as
// unlocked. Buying an item therefore also puts it on.
void ItemBuyButton::Unlock() {
    data->set_isunlcok(true);
    ShowUnlocked();
    Choose();
    SoundSetting::PlaySoundDelay("Buy", 0);
}

void ItemBuyButton::BuyYes() {
    if (!data || data->isunlcok()) return;
    auto user = User();
    if (user->money() < data->money()) {
        // "OnClick" is the answer for no: the item is still locked, so declining the shop brings
        // back the unlock question with its other way to get the item.
        InfoWindowsCtrl::AddInfo(&Object(), kItemNotEnoughCash, "GoShop", false, "OnClick");
        return;
    }
    user->set_money(user->money() - data->money());
    Unlock();
}

void ItemBuyButton::WatchBuyOk() {
    if (data) Unlock();
}

void ItemBuyButton::GoShop() { ChangeScene::StartChange("Shop", kFadeSpeed); }

// ---- Strips ----

void ItemListCtrl::Describe(engine::Type<ItemListCtrl>& type) {
    type.Field("plane", &ItemListCtrl::plane)
        .Field("copyobj", &ItemListCtrl::copyobj)
        .Field("dis", &ItemListCtrl::dis)
        .State("list", &ItemListCtrl::list);
}

void ItemListCtrl::Start() {
    if (copyobj) copyobj->SetActive(false);
}

// Replaces the whole strip with one clone of the template for each record. Without a template or a
// content panel the old items are still removed and the strip stays empty.
void ItemListCtrl::CreatList(const std::vector<std::shared_ptr<GDEItemData>>& items) {
    auto& game = GetEngine();
    for (auto& o : list)
        if (o) game.Destroy(*o);
    list.clear();
    if (plane) plane->SetSizeDelta({static_cast<float>(items.size()) * 100, 100});
    if (!copyobj || !plane) return;
    for (size_t i = 0; i < items.size(); ++i) {
        engine::SceneObject& item = game.Clone(*copyobj, plane.Get());
        item.GetTransform().SetLocalScale(engine::Vec3(1));
        // The template is kept inactive by Start, so each clone has to be switched on itself.
        item.SetActive(true);
        if (auto* rect = dynamic_cast<engine::RectTransform*>(&item.GetTransform()))
            rect->SetAnchoredPosition({dis * static_cast<float>(i) + 30, 0});
        // With the default spacing of 59.5 the items sit at x = 30, 89.5 and 149. Each button gets
        // its record here, before it can be clicked.
        if (auto* b = item.GetComponent<ItemBuyButton>()) b->LoadData(items[i]);
        list.emplace_back(&item);
    }
}

// ---- Badges ----

void GarageUnlockCheck::Describe(engine::Type<GarageUnlockCheck>& type) {
    type.Field("targetGarage", &GarageUnlockCheck::targetGarage)
        .Field("paintUnlockAvailable", &GarageUnlockCheck::paintUnlockAvailable)
        .Field("tyreUnlockAvailable", &GarageUnlockCheck::tyreUnlockAvailable)
        .Field("upgradeAvailable", &GarageUnlockCheck::upgradeAvailable)
        .Field("freshInterval", &GarageUnlockCheck::freshInterval)
        .State("freshLeftTime", &GarageUnlockCheck::freshLeftTime)
        .State("preCoinCount", &GarageUnlockCheck::preCoinCount)
        .Method("FreshState", &GarageUnlockCheck::FreshState);
}

void GarageUnlockCheck::Update() {
    // The timer starts at 0, so the first Update refreshes at once. A negative freshInterval
    // leaves the timer below zero after that refresh, and this test then stops the polling.
    if (freshLeftTime < 0) return;
    freshLeftTime -= GetEngine().GetClock().DeltaTime();
    if (freshLeftTime <= 0) FreshState();
}

bool GarageUnlockCheck::CheckUpgrade(const GDECarData& targetCar, int coinCount) {
    return targetCar.nowLevel() != Garage::kTopLevel && coinCount >= targetCar.upDateMoney();
}

// True as soon as one locked item costs no more than the coins held; a price equal to the coins
// counts. Null entries are skipped, and an empty list gives false.
bool GarageUnlockCheck::CheckItemUnlock(const std::vector<std::shared_ptr<GDEItemData>>& itemList, int coinCount) {
    for (const auto& item : itemList)
        if (item && !item->isunlcok() && item->money() <= coinCount) return true;
    return false;
}

void GarageUnlockCheck::FreshState() {
    freshLeftTime = freshInterval;
    userData = User();
    // Before Garage::Start has filled its list this is null, which turns the badges off like a
    // locked vehicle does.
    preCarData = targetGarage ? targetGarage->GetNowCar() : nullptr;
    preCoinCount = userData->money();
    bool owned = preCarData && preCarData->isunlcok();
    // This runs several times a second, so the object is touched only when its state has to
    // change.
    auto show = [](const engine::Ref<engine::SceneObject>& badge, bool on) {
        if (badge && badge->IsActiveSelf() != on) badge->SetActive(on);
    };
    show(paintUnlockAvailable, owned && CheckItemUnlock(preCarData->paint_list, preCoinCount));
    show(tyreUnlockAvailable, owned && CheckItemUnlock(preCarData->wheel_list, preCoinCount));
    show(upgradeAvailable, owned && CheckUpgrade(*preCarData, preCoinCount));
}

// ---- Decorations ----

void ItemSkinMember::Describe(engine::Type<ItemSkinMember>& type) {
    type.Field("skinName", &ItemSkinMember::skinName)
        .Field("skinList", &ItemSkinMember::skinList)
        .Field("density", &ItemSkinMember::density);
}

// An empty list gives an empty string, which ChangeSkin takes as nothing to place. The index is
// used without a check, so it relies on Range leaving out its upper bound.
std::string ItemSkinMember::GetNewItem() const {
    if (skinList.empty()) return {};
    int i = engine::Engine::Current().GetRandom().Range(0, static_cast<int>(skinList.size()));
    return skinList[static_cast<size_t>(i)];
}

void ItemSkin::Describe(engine::Type<ItemSkin>& type) {
    type.Field("type", &ItemSkin::type)
        .Field("skinList", &ItemSkin::skinList)
        .Method("ChangeSkin", &ItemSkin::ChangeSkin);
}

// In the garage scene a placeholder changes itself to the first skin. Elsewhere it stays until
// ChangeSkin is called, for example by its ItemSkinGroup.
void ItemSkin::Start() {
    if (GetEngine().Scenes().ActiveName() == "Garage") ChangeSkin(0);
}

// Loads the set named by type, such as "Skin/Tree", and reads the list from that copy, not from
// this placeholder's own skinList. The placeholder is destroyed at the end in every case, even
// when the set is missing or the index is out of range, so it can change only once.
void ItemSkin::ChangeSkin(int index) {
    auto& game = GetEngine();
    engine::SceneObject* set = game.Instantiate("Skin/" + type);
    // Only the set's list is wanted: the copy never starts.
    if (set) set->SetActive(false);
    ItemSkin* skins = set ? set->GetComponent<ItemSkin>() : nullptr;
    *loadSkinItem = engine::Ref<ItemSkin>(skins);
    float r = game.GetRandom().Range(0.0f, 1.0f);
    if (skins && index >= 0 && index < static_cast<int>(skins->skinList.size())) {
        const ItemSkinMember& member = skins->skinList[static_cast<size_t>(index)];
        // With density 0.3, a draw of 0.25 places an object and a draw of 0.6 leaves the spot
        // empty. A density of 1 lets every draw through.
        std::string chosen = r <= member.density ? member.GetNewItem() : std::string();
        engine::Transform& here = GetTransform();
        if (!chosen.empty()) {
            // The new object goes under the placeholder's parent, not under the placeholder,
            // because the placeholder is about to be destroyed. Position, rotation and scale are
            // copied over so that it stands in the same spot.
            if (engine::SceneObject* d = game.Instantiate(chosen, here.Parent())) {
                d->GetTransform().SetPositionAndRotation(here.Position(), here.Rotation());
                d->GetTransform().SetLocalScale(here.LocalScale());
            }
        }
    }
    // The set goes last because member refers to a list inside it.
    if (set) game.Destroy(*set);
    game.Destroy(Object());
}

void ItemSkinGroup::Describe(engine::Type<ItemSkinGroup>& type) {
    type.Method("Creart0", &ItemSkinGroup::Creart0)
        .Method("Creart1", &ItemSkinGroup::Creart1)
        .Method("Creart2", &ItemSkinGroup::Creart2)
        .Method("Creart3", &ItemSkinGroup::Creart3);
}

// The same index is given to every placeholder below this object, and each looks it up in the set
// of its own type. As each one destroys itself, a second call finds only placeholders added since.
void ItemSkinGroup::ChangeAll(int index) {
    for (auto* skin : Object().GetComponentsInChildren<ItemSkin>()) skin->ChangeSkin(index);
}

void GrageUpgrade::Describe(engine::Type<GrageUpgrade>& type) { type.Field("upgradeobj", &GrageUpgrade::upgradeobj); }
