/*
 * Decides when to ask the player for a store rating, shows the question and runs the star panel
 * that can answer it. Completed level ids gather in the settings store; CheckLevelTrigger compares
 * them with the ids noted at the last ask and sets canShowDialgoNow, which both the level-complete
 * path and the scene-change path read. Showing the box first books the ask, then waits for the
 * player. The closing answers end in OnRatemeDialogClose, which hands control back to the caller
 * of CompleteLevel through its stored callback.
 */
#include "shell/rateme.h"

#include "ads/analytics_event.h"
#include "ads/sdk_manager.h"
#include "ads/store_links.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/settings_store.h"
#include "engine/widgets/graphic.h"
#include "shell/dialogs.h"

// Reachable by name:
//   StarHandler::StarClicked, NeverClicked, MaybeClicked   the star panel's buttons

namespace {
engine::Engine& Game() { return engine::Engine::Current(); }
std::string Flag(bool b) { return b ? "True" : "False"; }
std::string GameTime() { return engine::ShortestText(Game().GetClock().Time()); }
}  // namespace

// ---- Handler ----

void RatemeLevelHandler::Describe(engine::Type<RatemeLevelHandler>& type) {
    using R = RatemeLevelHandler;
    type.Field("showRatemeLevelInterval", &R::showRatemeLevelInterval)
        .Field("showRatemeCountLimit", &R::showRatemeCountLimit)
        .Field("countLimitOnlyCurrentPlay", &R::countLimitOnlyCurrentPlay)
        .Field("countLevelOnlyCurrentPlay", &R::countLevelOnlyCurrentPlay)
        .Field("hasTwoLevel", &R::hasTwoLevel)
        .Field("onlyShowDiaglogAfterGameCompleteMenu", &R::onlyShowDiaglogAfterGameCompleteMenu)
        .State("nowLevelIds", &R::nowLevelIds)
        .State("preLevelIds", &R::preLevelIds)
        .State("canShowDialgoNow", &R::canShowDialgoNow)
        .State("sceneChangeFlagWhileDelay", &R::sceneChangeFlagWhileDelay)
        .Method("CompleteLevelWithoutDialog", &R::CompleteLevelWithoutDialog)
        .Method("ShowRatemeDialogWithCheck", &R::ShowRatemeDialogWithCheck)
        .Method("ShowRatemeDialog", &R::ShowRatemeDialog)
        .Method("OnRatemeDialogClose", &R::OnRatemeDialogClose)
        .Method("CheckLevelTrigger", &R::CheckLevelTrigger)
        .Method("ResetPlayerPrefs", &R::ResetPlayerPrefs)
        .Method("PlayedLevelCount", &R::PlayedLevelCount);
}

// Returns the live handler or builds one from the template; the instance slot is filled in
// OnCreate, not here. Callers must expect null, which is the result when the template can't be
// made or lacks the component.
RatemeLevelHandler* RatemeLevelHandler::GetInstance() {
    if (auto* live = instance->Get()) return live;
    engine::SceneObject* o = Game().Instantiate(kTemplate);
    auto* handler = o ? o->GetComponent<RatemeLevelHandler>() : nullptr;
    if (!handler) {
        engine::LogError("RatemeLevelHandler: the template has no RatemeLevelHandler");
        if (o) Game().Destroy(*o);
        return nullptr;
    }
    o->SetName("RatemeLevelHandler");
    return handler;
}

void RatemeLevelHandler::OnCreate() {
    // A second handler removes itself and returns before it touches the settings, so the first
    // one's counts stand.
    if (instance->Get() && instance->Get() != this) {
        GetEngine().Destroy(Object());
        return;
    }
    *instance = engine::Ref<RatemeLevelHandler>(this);
    GetEngine().DontDestroyOnLoad(Object());
    auto& store = GetEngine().Settings();
    // Both resets must come before CheckLevelTrigger, which reads the same keys. Copying the
    // completed list over the old one stops levels from earlier runs counting towards the
    // interval.
    if (countLevelOnlyCurrentPlay) store.SetString(preLevelPrefsKey, store.GetString(nowLevelPrefsKey));
    if (countLimitOnlyCurrentPlay) {
        store.SetInt(nowShowRatemeCountPrefsKey, 0);
        engine::LogInfo("Rest Reteme Count Limit : 0");
    }
    // Remembering the scene now keeps the first Update from taking the starting scene for a
    // change.
    lastScene_ = GetEngine().Scenes().Active();
    CheckLevelTrigger();
}

void RatemeLevelHandler::Update() {
    engine::Scene* active = GetEngine().Scenes().Active();
    if (active == lastScene_) return;
    lastScene_ = active;
    // From here on ShowRatemeDialogWithCheck refuses to open the box, until the next level
    // completion clears the flag.
    sceneChangeFlagWhileDelay = true;
    if (!onlyShowDiaglogAfterGameCompleteMenu && canShowDialgoNow) {
        canShowDialgoNow = false;
        ShowRatemeDialog();
    }
}

std::vector<std::string> RatemeLevelHandler::String2List(const std::string& text) { return String2Array(text); }

// "a,b" gives two ids, "a," gives "a" and an empty one, and an empty text gives none. An id must
// not hold a comma itself, or it comes back as two.
std::vector<std::string> RatemeLevelHandler::String2Array(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        std::string piece = text.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // An empty first piece is what an empty text reads as.
        if (!(out.empty() && piece.empty() && start == 0)) out.push_back(piece);
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

std::string RatemeLevelHandler::List2String(const std::vector<std::string>& list) {
    std::string out;
    for (size_t i = 0; i < list.size(); ++i) out += (i ? "," : "") + list[i];
    return out;
}

// Repeats don't count, since CompleteLevelWithoutDialog drops them. Reading the store lets this
// work without a live handler.
int RatemeLevelHandler::PlayedLevelCount() {
    return static_cast<int>(String2List(Game().Settings().GetString(nowLevelPrefsKey)).size());
}

// Only the stored keys go; a live handler keeps its lists until CheckLevelTrigger next reads the
// store.
void RatemeLevelHandler::ResetPlayerPrefs() {
    auto& store = Game().Settings();
    for (const char* k : {nowLevelPrefsKey, preLevelPrefsKey, nowShowRatemeCountPrefsKey}) store.DeleteKey(k);
}

bool RatemeLevelHandler::NeverAsk() {
    // With no SDK manager the answer is false, so asking stays allowed.
    auto* ads = SDKManager::Instance();
    return ads && ads->IsRatemeDisabled();
}

void RatemeLevelHandler::CheckLevelTrigger() {
    auto& store = GetEngine().Settings();
    nowLevelIds = String2List(store.GetString(nowLevelPrefsKey));
    preLevelIds = String2List(store.GetString(preLevelPrefsKey));
    int shown = store.GetInt(nowShowRatemeCountPrefsKey, 0);
    bool never = NeverAsk();
    engine::LogInfo("now Ids (" + List2String(nowLevelIds) + " ) --> Old ids ( " + List2String(preLevelIds) +
                    " ) + current Limit : " + std::to_string(shown) +
                    " --> Limit In :" + std::to_string(showRatemeCountLimit));
    engine::LogInfo("Is Diable : " + Flag(never));
    // With an interval of 3 and a limit of 2, 2 old ids and 5 completed ones pass, as 5 >= 2 + 3,
    // while 4 completed ones don't. A shown count of 2 blocks the box however many levels were
    // added.
    canShowDialgoNow = nowLevelIds.size() >= preLevelIds.size() + static_cast<size_t>(showRatemeLevelInterval) &&
                       shown < showRatemeCountLimit && !never;
}

void RatemeLevelHandler::CompleteLevelWithoutDialog(const std::string& levelId) {
    // Cleared before the search for repeats, so finishing an already known level also lifts the
    // block left by a scene change.
    sceneChangeFlagWhileDelay = false;
    for (const auto& id : nowLevelIds) {
        if (id == levelId) {
            engine::LogInfo(" Already have target ID : " + levelId);
            return;
        }
    }
    nowLevelIds.push_back(levelId);
    GetEngine().Settings().SetString(nowLevelPrefsKey, List2String(nowLevelIds));
    CheckLevelTrigger();
}

void RatemeLevelHandler::CompleteLevel(const std::string& levelId, Action callBack) {
    CompleteLevelWithoutDialog(levelId);
    // Stored before either branch, because both can end in OnRatemeDialogClose, which runs it. In
    // the menu mode it may wait for the player's answer; in the other mode it runs at once and
    // Update shows the box at the next scene change.
    onCloseCallBack = std::move(callBack);
    if (onlyShowDiaglogAfterGameCompleteMenu)
        ShowRatemeDialogWithCheck();
    else
        OnRatemeDialogClose();
}

void RatemeLevelHandler::ShowRatemeDialogWithCheck() {
    engine::LogInfo("ShowRateMeDialogWithCheck : " + Flag(sceneChangeFlagWhileDelay) +
                    " canShowDialgoNow : " + Flag(canShowDialgoNow) + " --> " + GameTime());
    if (!sceneChangeFlagWhileDelay && canShowDialgoNow)
        ShowRatemeDialog();
    else
        OnRatemeDialogClose();
}

void RatemeLevelHandler::UpdatePreLevel() {
    auto& store = GetEngine().Settings();
    store.SetString(preLevelPrefsKey, store.GetString(nowLevelPrefsKey));
}

void RatemeLevelHandler::AddShowRateMe() {
    auto& store = GetEngine().Settings();
    store.SetInt(nowShowRatemeCountPrefsKey, store.GetInt(nowShowRatemeCountPrefsKey, 0) + 1);
}

void RatemeLevelHandler::OnShowRateMe() {
    // Both writes go to the store first, then CheckLevelTrigger rereads them. With 5 completed
    // levels and an interval of 3, the next ask waits for 8.
    UpdatePreLevel();
    AddShowRateMe();
    CheckLevelTrigger();
}

void RatemeLevelHandler::ShowRatemeDialog() {
    // Booked before the box opens, so the ask counts against the limit whatever the player
    // answers.
    OnShowRateMe();
    // The buttons are pressed later, so their actions hold a Ref and test it instead of keeping a
    // bare this.
    engine::Ref<RatemeLevelHandler> self(this);
    auto close = [self] {
        if (self) self->OnRatemeDialogClose();
    };
    auto destroyBox = [] {
        if (auto* box = MessageBox::_instance->Get()) box->CloseMessageBox();
    };
    if (hasTwoLevel) {
        std::string product = GetEngine().Config().productName;
        // Yes doesn't run the stored callback yet: it leads on to the star panel, where
        // StarHandler::Close does that. No settles the matter here.
        MessageBox::ShowYesNoDialog(
            "Are you enjoying " + product + " ?", "Yes", [product] { MessageBox::ShowRatepanel(product); }, "No",
            [close, destroyBox] {
                close();
                destroyBox();
            });
        return;
    }
    MessageBox::ShowYesNoDialog(
        "Would you like to rate us?", "Yes",
        [close] {
            close();
            RatemeButton::ShowGameRatePage();
        },
        "No", close);
}

void RatemeLevelHandler::OnRatemeDialogClose() {
    engine::LogInfo("OnRatemeDialogClose : " + GameTime());
    // Taken out of the member before the call, so a second close does nothing, and a callback that
    // starts another CompleteLevel doesn't get its new callback wiped.
    if (auto callback = std::exchange(onCloseCallBack, nullptr)) callback();
}

// ---- Star panel ----

void StarHandler::Describe(engine::Type<StarHandler>& type) {
    type.Field("menuAnalyticsName", &StarHandler::menuAnalyticsName)
        .Field("StarRoot", &StarHandler::StarRoot)
        .Field("SelectedSprite", &StarHandler::SelectedSprite)
        .Field("UnselectedSprite", &StarHandler::UnselectedSprite)
        .Method("StarClicked", &StarHandler::StarClicked)
        .Method("NeverClicked", &StarHandler::NeverClicked)
        .Method("MaybeClicked", &StarHandler::MaybeClicked)
        .Method("HoverStar", &StarHandler::HoverStar)
        .Method("HoverExitStar", &StarHandler::HoverExitStar);
}

void StarHandler::OnEnable() { AnalyticsEvent::LogEventCount(menuAnalyticsName + " display times {0}"); }

void StarHandler::Start() {
    if (!StarRoot) return;
    const auto& stars = StarRoot->Children();
    for (size_t i = 0; i < stars.size(); ++i) {
        if (auto* star = stars[i]->GetComponent<StarButton>()) {
            // The id is the position among all children, not among the stars alone, because
            // ShowStars indexes the same child list.
            star->ID = static_cast<int>(i);
            star->Handler = engine::Ref<StarHandler>(this);
        }
    }
}

// Repaints the children from the first up to and including id, so id 2 changes three. An id past
// the end stops at the last child, and a negative one paints nothing.
void StarHandler::ShowStars(int id, const std::string& sprite) {
    if (!StarRoot) return;
    const auto& stars = StarRoot->Children();
    for (int i = 0; i <= id && i < static_cast<int>(stars.size()); ++i)
        if (auto* image = stars[static_cast<size_t>(i)]->GetComponent<engine::Image>()) image->SetSprite(sprite);
}

void StarHandler::HoverStar(int id) { ShowStars(id, SelectedSprite); }
void StarHandler::HoverExitStar(int id) { ShowStars(id, UnselectedSprite); }

void StarHandler::Count(const char* button) const {
    AnalyticsEvent::LogEventCount(menuAnalyticsName + " " + button + " tap times {0}");
}

void StarHandler::Close() {
    // UnSafeInstance only looks; GetInstance would build a handler just to tell it of a close.
    if (auto* handler = RatemeLevelHandler::UnSafeInstance()) handler->OnRatemeDialogClose();
    if (auto* box = GetComponentInParent<MessageBox>()) box->CloseMessageBox();
}

void StarHandler::StarClicked() {
    // The chosen star isn't recorded: each one leads to the same "ok" count.
    Count("ok");
    RatemeButton::ShowGameRatePage();
    Close();
}

void StarHandler::NeverClicked() {
    Count("never");
    if (auto* ads = SDKManager::Instance())
        if (auto* app = ads->appInfos.Get()) app->SetIsRatemeDisabled(true);
    Close();
}

void StarHandler::MaybeClicked() {
    Count("maybelater");
    Close();
}

void StarButton::Describe(engine::Type<StarButton>& type) {
    type.Base<engine::PointerHandler>().State("ID", &StarButton::ID).State("Handler", &StarButton::Handler);
}

void StarButton::OnPointerEnter(engine::PointerEvent&) {
    // Handler stays empty until StarHandler::Start fills it, and pointer events are ignored until
    // then.
    if (Handler) Handler->HoverStar(ID);
}

void StarButton::OnPointerExit(engine::PointerEvent&) {
    if (Handler) Handler->HoverExitStar(ID);
}

void StarButton::OnPointerClick(engine::PointerEvent&) {
    if (Handler) Handler->StarClicked();
}

// ---- Button ----

void RatemeButton::Describe(engine::Type<RatemeButton>& type) { type.Base<engine::PointerHandler>(); }

void RatemeButton::ShowGameRatePage() {
    if (auto* ads = SDKManager::Instance()) ads->ShowGameRatePage();
}
