/*
 * Shows one card per map and lets the player choose, buy or unlock a map by video.
 * SceneSelect::Start makes and loads the cards, then posts "FreashSceneChoose"; each card compares
 * its key with nowScene in the user data, and the chosen one updates the preview and buy buttons
 * and answers with "FreashInfo", from which SceneSelect learns its card. Taps and purchases follow
 * the same path: they store the choice first and post afterwards, so nowScene is the single source
 * of the choice.
 */
#include "shell/map_select.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/scene/engine.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "services/message_bus/notification_center.h"
#include "services/tween/tween.h"
#include "shell/dialogs.h"
#include "shell/level_select.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "ui/ui_tween.h"

// Reachable by name:
//   SceneButton::OnClick, OnBuy, WhyNoAd            card buttons
//   SceneButton::BuyYes, GoShop                     dialog answers
//   SceneButton::FreashSceneChoose                  bus message: every card re-reads the choice
//   SceneSelect::OnBack, OnNext, Sake; FreashInfo   buttons; bus message from the chosen card
//   UnlockAnimate::Play1, Play2                     timed calls

using GameDataEditor::GDESceneDataData;

namespace {
constexpr float kFadeSpeed = 2;
/// Where unlock buttons of cards not chosen wait.
const engine::Vec3 kParked{0, -100000, 0};
// The card's picture also turns half transparent; the large preview below is only darkened.
const engine::Color kLockedCard{0.5f, 0.5f, 0.5f, 0.5f};
const engine::Color kLockedPreview{0.5f, 0.5f, 0.5f, 1};

std::string Upper(std::string s) {
    // The unsigned char matters: toupper is undefined for negative values, which plain char can
    // hold for bytes above 127.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return s;
}

// The sender goes along with the name, because SceneSelect::FreashInfo reads from it which card
// was chosen.
void Post(engine::Component* sender, const char* name) {
    services::NotificationCenter::DefaultCenter().PostNotification(sender, name);
}
}  // namespace

// ---- Card ----

void SceneButton::Describe(engine::Type<SceneButton>& type) {
    type.Base<SDKComponent>()
        .Field("sceneName", &SceneButton::sceneName)
        .Field("needCoin", &SceneButton::needCoin)
        .Field("view", &SceneButton::view)
        .Field("lockImage", &SceneButton::lockImage)
        .Field("outLine", &SceneButton::outLine)
        .Field("buyButton", &SceneButton::buyButton)
        .Field("buyButton2", &SceneButton::buyButton2)
        .Method("LoadData", &SceneButton::LoadData)
        .Method("OnClick", &SceneButton::OnClick)
        .Method("OnBuy", &SceneButton::OnBuy)
        .Method("BuyYes", &SceneButton::BuyYes)
        .Method("WhyNoAd", &SceneButton::WhyNoAd)
        .Method("GoShop", &SceneButton::GoShop)
        .Method("OnRewardAdCompleted", &SceneButton::OnRewardAdCompleted)
        .Method("FreashSceneChoose", &SceneButton::FreashSceneChoose);
}

void SceneButton::OnCreate() { services::NotificationCenter::DefaultCenter().AddObserver(*this, "FreashSceneChoose"); }

// Undoes the registration from OnCreate, so that the centre does not keep a card that is gone.
void SceneButton::OnDestroy() { services::NotificationCenter::DefaultCenter().RemoveObserver(*this); }

// Fills the card from its record, and runs again after an unlock to redraw it. With an unknown key
// data is null, and the card then ignores taps, purchases and choice messages.
void SceneButton::LoadData(const std::string& key) {
    // Unlocked passes data->Key, which belongs to the record replaced here, so key must not be
    // read after this line.
    data = GDEDataExtensions::TryGetCustom<GDESceneDataData>(key);
    if (!data) return;
    if (view) {
        view->SetSprite("Icon/" + data->viewImage());
        view->SetColor(data->isunlcok() ? engine::kWhite : kLockedCard);
    }
    if (needCoin) needCoin->SetText(std::to_string(data->money()));
    if (sceneName) sceneName->SetText(Upper(data->sceneShowName()));
    bool locked = !data->isunlcok();
    if (lockImage) lockImage->Object().SetActive(locked);
    for (auto* b : {buyButton.Get(), buyButton2.Get()}) {
        if (!b) continue;
        b->SetActive(locked);
        // Out of the card, so that the scene can place them freely.
        if (auto* parent = GetTransform().Parent()) b->GetTransform().SetParent(parent);
    }
}

// Runs on every card for each change of choice. All cards share the same two button spots, so each
// card that is not chosen moves its own buttons away.
void SceneButton::FreashSceneChoose(const services::Notification&) {
    if (!data) return;
    auto& game = GetEngine();
    bool chosen = Main::Sington().GetUserData()->nowScene() == data->Key;
    if (outLine) outLine->Object().SetActive(chosen);
    if (!chosen) {
        for (auto* b : {buyButton.Get(), buyButton2.Get()})
            if (b) b->GetTransform().SetPosition(kParked);
        return;
    }
    Post(this, "FreashInfo");
    auto place = [&game](engine::SceneObject* button, const char* at) {
        // If the scene has no object of that name, the button stays where it is.
        engine::SceneObject* spot = game.Find(at);
        if (button && spot) button->GetTransform().SetPosition(spot->GetTransform().Position());
    };
    place(buyButton.Get(), "BuyPosition1");
    place(buyButton2.Get(), "BuyPosition2");
    // The preview takes the sprite the card already shows, so LoadData must have run before.
    if (auto* preview = game.FindObjectOfType<MapViewInfo>())
        preview->Show(view ? view->GetSprite() : std::string(), Upper(data->sceneShowName()), !data->isunlcok());
    if (data->isunlcok())
        UITween::HideTween("LockMapButton");
    else
        UITween::ShowTween("LockMapButton");
}

// The first tap chooses a map, and a second tap on the chosen, unlocked map goes on to the garage.
void SceneButton::OnClick() {
    if (!data) return;
    auto user = Main::Sington().GetUserData();
    // Compared before nowScene is changed below; the other way round, the first tap on any
    // unlocked map would leave at once.
    if (data->isunlcok() && user->nowScene() == data->Key) Loading::LoadScene("Garage", "Loading");
    user->set_nowScene(data->Key);
    Post(this, "FreashSceneChoose");
}

// The dialog gets its answer as a method name, so "BuyYes" must match the name in Describe.
void SceneButton::OnBuy() { InfoWindowsCtrl::AddInfo(&Object(), "Do you wanna unlock this MAP?", "BuyYes", false, ""); }

// Shared end of both ways to unlock; the callers have checked that data is set. The flag is set
// before LoadData, which reads it to drop the lock and the buttons, and the choice is stored
// before the message that makes the cards read it.
void SceneButton::Unlocked() {
    data->set_isunlcok(true);
    Main::Sington().GetUserData()->set_nowScene(data->Key);
    LoadData(data->Key);
    SoundSetting::PlaySoundDelay("Buy", 0);
    Post(this, "FreashSceneChoose");
}

void SceneButton::BuyYes() {
    // A second yes for a map already unlocked stops here, so the price is not taken twice.
    if (!data || data->isunlcok()) return;
    auto user = Main::Sington().GetUserData();
    // Having exactly the price is enough: 500 coins for a map of 500 leave 0. With less, nothing
    // is taken and the dialog leads to the shop.
    if (user->money() < data->money()) {
        InfoWindowsCtrl::AddInfo(&Object(), "Not enough cash!\nDo you wanna buy some?", "GoShop", false, "");
        return;
    }
    user->set_money(user->money() - data->money());
    Unlocked();
}

// The video replaces the price, so the money stays untouched.
void SceneButton::OnRewardAdCompleted() {
    if (data) Unlocked();
}

void SceneButton::WhyNoAd() { InfoWindowsCtrl::AddInfo(&Object(), InfoWindowsCtrl::notAdCheckinternet, "", true, ""); }

void SceneButton::GoShop() { ChangeScene::StartChange("Shop", kFadeSpeed); }

// ---- Selector ----

void SceneSelect::Describe(engine::Type<SceneSelect>& type) {
    type.Field("sceneCreator", &SceneSelect::sceneCreator)
        .State("nowButton", &SceneSelect::nowButton)
        .Field("info", &SceneSelect::info)
        .Method("OnBack", &SceneSelect::OnBack)
        .Method("OnNext", &SceneSelect::OnNext)
        .Method("Sake", &SceneSelect::Sake)
        .Method("FreashInfo", &SceneSelect::FreashInfo);
}

// The order matters: cards without data ignore the choice message, and "FreashInfo" needs its
// observer before the chosen card answers.
void SceneSelect::Start() {
    auto keys = GDEDataExtensions::GetKeysList<GDESceneDataData>();
    if (sceneCreator) {
        // The maker can return more cards than there are keys, as it makes one even for 0, so the
        // loop checks both sizes.
        auto& cards = sceneCreator->MakeList(static_cast<int>(keys.size()));
        for (size_t i = 0; i < cards.size() && i < keys.size(); ++i)
            if (auto* card = cards[i] ? cards[i]->GetComponent<SceneButton>() : nullptr) card->LoadData(keys[i]);
    }
    services::NotificationCenter::DefaultCenter().AddObserver(*this, "FreashInfo");
    Post(this, "FreashSceneChoose");
}

void SceneSelect::OnDestroy() { services::NotificationCenter::DefaultCenter().RemoveObserver(*this); }

void SceneSelect::FreashInfo(const services::Notification& n) {
    auto* card = dynamic_cast<SceneButton*>(n.sender.Get());
    // A sender that is not a card leaves the current card and its text as they were.
    if (!card) return;
    nowButton = engine::Ref<SceneButton>(card);
    if (info && card->data) info->SetText(card->data->info());
}

void SceneSelect::OnBack() { ChangeScene::StartChange("Cover", kFadeSpeed); }

void SceneSelect::OnNext() { Loading::LoadScene("Garage", "Loading"); }

// Pops the parts of the chosen card. Nothing happens before the first "FreashInfo" has set
// nowButton, or on a card without the component.
void SceneSelect::Sake() {
    if (!nowButton) return;
    if (auto* pop = nowButton->GetComponent<UnlockAnimate>()) pop->shake();
}

// ---- Preview ----

void MapViewInfo::Describe(engine::Type<MapViewInfo>& type) {
    type.Field("name", &MapViewInfo::name)
        .Field("view", &MapViewInfo::view)
        .Field("lockImage", &MapViewInfo::lockImage);
}

// Keeps no state of its own: the chosen card passes picture, name and lock together at each
// change.
void MapViewInfo::Show(const std::string& image, const std::string& map, bool lockmap) {
    engine::LogInfo("ggg");
    if (name) name->SetText(map);
    if (view) {
        view->SetSprite(image);
        view->SetColor(lockmap ? kLockedPreview : engine::kWhite);
    }
    if (lockImage) lockImage->SetEnabled(lockmap);
}

// ---- Pop ----

void UnlockAnimate::Describe(engine::Type<UnlockAnimate>& type) {
    type.Field("list", &UnlockAnimate::list)
        .State("s1", &UnlockAnimate::s1)
        .State("s2", &UnlockAnimate::s2)
        .Method("shake", &UnlockAnimate::shake)
        .Method("Play1", &UnlockAnimate::Play1)
        .Method("Play2", &UnlockAnimate::Play2);
}

// Keeps the full sizes before any pop shrinks the parts. A missing part keeps the default scale of
// 1.
void UnlockAnimate::Start() {
    if (list.size() > 0 && list[0]) s1 = list[0]->LocalScale();
    if (list.size() > 1 && list[1]) s2 = list[1]->LocalScale();
}

// The second part pops at once and the first follows 0.1 s later. Invoke finds Play1 by the name
// given in Describe.
void UnlockAnimate::shake() {
    Play2();
    Invoke("Play1", 0.1f);
}

// Drops the part to half its size and springs it back in 0.5 s, swinging past the full size on the
// way. It starts from the stored scale and not the current one, so repeated calls do not shrink
// the part further.
void UnlockAnimate::Pop(size_t part, const engine::Vec3& scale) {
    if (part >= list.size() || !list[part]) return;
    engine::Transform& t = *list[part];
    t.SetLocalScale(scale * 0.5f);
    tween::Service::Get().Scale(t, scale, 0.5f).SetEase(tween::Ease::OutElastic);
}

void UnlockAnimate::Play1() { Pop(0, s1); }
void UnlockAnimate::Play2() { Pop(1, s2); }
