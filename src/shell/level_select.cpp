/*
 * Builds the paged level grid, lets the player swipe through it, and starts or skips levels.
 * LevelSelect::Start chooses the page of the current level, has LevelListMaker clone one icon per
 * level record, and fills each LevelIcon from its record. Paging meets in the swiper's nowPage:
 * drags, flicks and the arrow buttons only change that number, and SelectType1::Update slides the
 * content towards it. An icon tap or a rewarded skip stores the level number in the user data
 * before the scene loads, so the number is there for the scene that opens.
 */
#include "shell/level_select.h"

#include <algorithm>
#include <cmath>

#include "ads/sdk_manager.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/text.h"
#include "gameplay/data/main.h"
#include "services/audio/audio_manager.h"
#include "shell/scene_changes.h"
#include "shell/sound_setting.h"
#include "shell/time_manager.h"

// Reachable by name (buttons):
//   LevelIcon::OnClick, LevelSelect::Back, LevelTurnPage::TurnPage

namespace {
/// The most icons one list is made with.
constexpr int kMaxIcons = 1000000;
/// Key prefix of the level records: "level12".
constexpr size_t kLevelKeyPrefix = 5;
/// The swiper's reference screen width, in pixels.
constexpr float kReferenceWidth = 800;

// Gives null when the object has a plain transform, so callers test the result before they place
// anything.
engine::RectTransform* Rect(engine::SceneObject& o) { return dynamic_cast<engine::RectTransform*>(&o.GetTransform()); }
}  // namespace

// ---- List maker ----

void LevelListMaker::Describe(engine::Type<LevelListMaker>& type) {
    // The strings are the names that buttons and other lookups by name use, so renaming a member
    // in C++ does not rename it there.
    type.Field("copyLevel", &LevelListMaker::copyLevel)
        .Field("pagebg", &LevelListMaker::pagebg)
        .Field("tileX", &LevelListMaker::tileX)
        .Field("tileY", &LevelListMaker::tileY)
        .Field("tileXDistance", &LevelListMaker::tileXDistance)
        .Field("tileYDistance", &LevelListMaker::tileYDistance)
        .Field("pageDistance", &LevelListMaker::pageDistance)
        .Field("OffectX", &LevelListMaker::OffectX)
        .Field("positionOffset", &LevelListMaker::positionOffset)
        .Field("useYDir", &LevelListMaker::useYDir)
        .Field("makeNumber", &LevelListMaker::makeNumber)
        .Field("autoMaker", &LevelListMaker::autoMaker)
        .Field("freashPosition", &LevelListMaker::freashPosition)
        .State("list", &LevelListMaker::list)
        .Method("MakeList", &LevelListMaker::MakeList)
        .Method("FreashPosition", &LevelListMaker::FreashPosition)
        .Method("GetLevelPage", &LevelListMaker::GetLevelPage);
}

void LevelListMaker::OnCreate() {
    // Off by default, because LevelSelect and SceneSelect call MakeList themselves with the number
    // of their records.
    if (autoMaker) MakeList(makeNumber);
}

int LevelListMaker::GetLevelPage(int nowlevel) const {
    int per = std::max(1, GetPageCountPer());
    // Whole-number division towards zero, so levels 0 and 1 both open the first page.
    return (nowlevel - 1) / per;
}

// Clones the template under its own parent until number icons exist, then lays them out and
// destroys the templates. The returned reference is the member list itself, so a later call
// changes what the caller holds.
std::vector<engine::Ref<engine::SceneObject>>& LevelListMaker::MakeList(int number) {
    list.clear();
    if (!copyLevel) return list;
    auto& game = GetEngine();
    engine::SceneObject& icon = *copyLevel;
    engine::Transform* parent = icon.GetTransform().Parent();
    // At least 1, because the page test below divides by it.
    int per = std::max(1, GetPageCountPer());
    int page = 0;
    for (int k = 0; k < kMaxIcons; ++k) {
        engine::SceneObject& copy = game.Clone(icon, parent);
        copy.GetTransform().SetLocalScale(icon.GetTransform().LocalScale());
        copy.SetName(icon.Name() + "_" + std::to_string(k));
        list.emplace_back(&copy);
        // The count is tested after the clone, so even number 0 gives one icon. Ending here,
        // before the background step, also keeps a full last page from getting an empty page
        // behind it: with 10 icons at 10 per page, k = 9 stops before page 1 is made.
        if (k + 1 >= number) {
            FreashPosition();
            game.Destroy(icon);
            if (pagebg) game.Destroy(*pagebg);
            break;
        }
        // True once for each page, since page goes up right after. At 10 per page, k = 0 makes
        // background 0 (1 / 10 = 0) and k = 9 makes background 1 (10 / 10 = 1), just before that
        // page's first icon.
        if (pagebg && page == (k + 1) / per) {
            engine::SceneObject& bg = *pagebg;
            engine::SceneObject& back = game.Clone(bg, bg.GetTransform().Parent());
            back.GetTransform().SetLocalScale(bg.GetTransform().LocalScale());
            back.SetName(bg.Name() + "_" + std::to_string(page));
            float at = pageDistance * static_cast<float>(page);
            if (auto* r = Rect(back)) r->SetAnchoredPosition(useYDir ? engine::Vec2(0, at) : engine::Vec2(at, 0));
            // First among the siblings, so the background is drawn behind icons that share its
            // parent.
            back.GetTransform().SetAsFirstSibling();
            ++page;
        }
    }
    return list;
}

// Places the icons page by page, row by row, from their index alone, so it can be run again at any
// time. With the default sizes, icon 12 is page 1, row 0, column 2, at x = 1280 + 20 = 1300 and y
// = 0, before positionOffset is added.
void LevelListMaker::FreashPosition() {
    size_t i = 0;
    for (int q = 0; i < list.size(); ++q) {
        for (int r = 0; r < tileY && i < list.size(); ++r) {
            for (int c = 0; c < tileX && i < list.size(); ++c, ++i) {
                // The index still advances for a missing icon, so its cell stays empty and the
                // later ones keep their places.
                if (!list[i]) continue;
                auto* rect = Rect(*list[i]);
                if (!rect) continue;
                float fq = static_cast<float>(q), fr = static_cast<float>(r), fc = static_cast<float>(c);
                engine::Vec2 p =
                    useYDir ? engine::Vec2(tileXDistance * fc, pageDistance * fq + tileYDistance * fr)
                            : engine::Vec2(pageDistance * fq + tileXDistance * fc + OffectX * fr, tileYDistance * fr);
                rect->SetAnchoredPosition(positionOffset + p);
            }
        }
    }
}

void LevelListMaker::Update() {
    // While the flag is set the grid is laid out again each frame, so changed distances show at
    // once.
    if (freashPosition && !list.empty()) FreashPosition();
}

// ---- Icon ----

void LevelIcon::Describe(engine::Type<LevelIcon>& type) {
    type.Field("levelText", &LevelIcon::levelText)
        .Field("lockimage", &LevelIcon::lockimage)
        .Field("star", &LevelIcon::star)
        .Field("stars", &LevelIcon::stars)
        .Field("lightStar", &LevelIcon::lightStar)
        .Field("darkStar", &LevelIcon::darkStar)
        .State("level", &LevelIcon::level)
        .State("starCount", &LevelIcon::starCount)
        .State("islock", &LevelIcon::islock)
        .Method("SetLock", &LevelIcon::SetLock)
        .Method("SetUnLock", &LevelIcon::SetUnLock)
        .Method("OnClick", &LevelIcon::OnClick);
}

void LevelIcon::SetLock() {
    islock = true;
    if (lockimage) lockimage->Object().SetActive(true);
    // Scale 0 hides the whole star row without touching the single star images.
    if (star) star->GetTransform().SetLocalScale(engine::Vec3(0));
    if (levelText) levelText->SetEnabled(false);
}

// Reads level and starCount, so both must be set before this call.
void LevelIcon::SetUnLock() {
    islock = false;
    if (lockimage) lockimage->SetEnabled(false);
    if (star) star->GetTransform().SetLocalScale(engine::Vec3(1));
    if (levelText) {
        levelText->SetEnabled(true);
        levelText->SetText(std::to_string(level));
    }
    // The first starCount images are lit: a count of 2 lights stars 0 and 1 and darkens the rest.
    // A count above the number of images lights them all.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetSprite(static_cast<int>(i) < starCount ? lightStar : darkStar);
}

void LevelIcon::OnClick() {
    SoundSetting::PlaySoundDelay("Menu_Click01", 0);
    // Tested after the sound, so a locked icon still clicks but leaves the current level as it
    // was.
    if (islock) return;
    Main::Sington().GetUserData()->set_nowlevel(level);
    Loading::LoadScene("ingame", "Loading");
}

// ---- Swiper ----

void SelectType1::Describe(engine::Type<SelectType1>& type) {
    type.Base<PageSelect>()
        .Field("rectTransfrom", &SelectType1::rectTransfrom)
        .Field("moveX", &SelectType1::moveX)
        .Field("moveY", &SelectType1::moveY)
        .Field("fixLimit", &SelectType1::fixLimit)
        .Field("pageDistance", &SelectType1::pageDistance)
        .Field("moveScale", &SelectType1::moveScale)
        .Field("moveSpeed", &SelectType1::moveSpeed)
        .Field("movePageByDragSpeed", &SelectType1::movePageByDragSpeed)
        .State("screenScale", &SelectType1::screenScale)
        .State("oldAnchoredPosition", &SelectType1::oldAnchoredPosition)
        .State("oldPage", &SelectType1::oldPage)
        .State("vec", &SelectType1::vec)
        .State("draging", &SelectType1::draging);
}

void SelectType1::OnCreate() {
    int width = engine::Input::Get().ScreenWidth();
    // Turns pixels into reference units, so a swipe over the same share of the screen moves the
    // pages equally far. A width of 1600 gives 0.5; an unknown width leaves the movement unscaled.
    screenScale = width > 0 ? kReferenceWidth / static_cast<float>(width) : 1;
    // The starting position is page 0, and every page offset is measured from it.
    if (rectTransfrom) oldAnchoredPosition = rectTransfrom->AnchoredPosition();
}

// Keeps the page in 0 to maxPage - 1. The inner max keeps the upper bound from falling below the
// lower one when there are no pages.
void SelectType1::ClampPage() { nowPage = std::clamp(nowPage, 0, std::max(0, maxPage - 1)); }

// Remembered so that OnEndDrag can tell whether the drag itself has already changed the page.
void SelectType1::OnPointerDown(engine::PointerEvent&) { oldPage = nowPage; }

void SelectType1::OnPointerUp(engine::PointerEvent&) {}

void SelectType1::OnDrag(engine::PointerEvent& e) {
    if (!rectTransfrom) return;
    engine::Vec2 offset = rectTransfrom->AnchoredPosition() - oldAnchoredPosition;
    // Round halves to the even page, as the snapping does.
    if (moveX) nowPage = -static_cast<int>(std::nearbyint(offset.x / pageDistance));
    if (moveY) nowPage = -static_cast<int>(std::nearbyint(offset.y / pageDistance));
    ClampPage();
    engine::Vec2 move = e.delta * moveScale * screenScale;
    engine::Vec2 p = rectTransfrom->AnchoredPosition();
    if (moveX) p.x += move.x;
    if (moveY) p.y += move.y;
    if (fixLimit) {
        // Page 0 sits at offset 0 and the last page at the most negative one: three pages of 1280
        // allow offsets from -2560 to 0.
        float lowest = -pageDistance * static_cast<float>(maxPage - 1);
        engine::Vec2 o = p - oldAnchoredPosition;
        if (moveX) o.x = std::clamp(o.x, lowest, 0.0f);
        if (moveY) o.y = std::clamp(o.y, lowest, 0.0f);
        p = oldAnchoredPosition + o;
    }
    rectTransfrom->SetAnchoredPosition(p);
    draging = e.dragging;
    // The last movement stays stored, unscaled, as the flick speed for OnEndDrag.
    vec = e.delta;
}

void SelectType1::OnEndDrag(engine::PointerEvent&) {
    draging = false;
    // A drag that went past the halfway mark has already turned the page, and a flick on top of it
    // would skip one.
    if (nowPage != oldPage) return;
    // A fast move right or up goes back a page, a fast move left or down goes forward. With the
    // limit at 50, a last delta of -60 on page 1 gives page 2, while exactly 50 changes nothing.
    auto flick = [this](float delta) {
        if (delta > movePageByDragSpeed) --nowPage;
        if (delta < -movePageByDragSpeed) ++nowPage;
    };
    if (moveX) flick(vec.x);
    if (moveY) flick(vec.y);
    ClampPage();
}

void SelectType1::Update() {
    // While the finger drags, OnDrag owns the position; easing here would pull against it.
    if (draging || !rectTransfrom) return;
    float at = static_cast<float>(nowPage) * pageDistance;
    engine::Vec2 target =
        moveY && !moveX ? oldAnchoredPosition - engine::Vec2(0, at) : oldAnchoredPosition - engine::Vec2(at, 0);
    // Share of the remaining way covered this frame: speed 5 and a frame of 0.02 s give 0.1. The
    // cap at 1 keeps a long frame from overshooting the page.
    float k = std::clamp(moveSpeed * GetEngine().GetClock().DeltaTime(), 0.0f, 1.0f);
    engine::Vec2 p = rectTransfrom->AnchoredPosition();
    rectTransfrom->SetAnchoredPosition(p + (target - p) * k);
}

// ---- Level selection ----

void LevelSelect::Describe(engine::Type<LevelSelect>& type) {
    type.Field("maker", &LevelSelect::maker)
        .Field("pageSelect", &LevelSelect::pageSelect)
        .Method("Back", &LevelSelect::Back);
}

void LevelSelect::Start() {
    auto keys = GDEDataExtensions::GetKeysList<GameDataEditor::GDELevelDataData>();
    if (pageSelect && maker) {
        // Needs only the grid size, so it can run before the icons exist. It counts levels from 1,
        // so the page fits only if the keys are listed in level order.
        pageSelect->nowPage = maker->GetLevelPage(Main::Sington().GetUserData()->nowlevel());
        pageSelect->ClampPage();
    }
    if (!maker) return;
    auto& icons = maker->MakeList(static_cast<int>(keys.size()));
    for (size_t i = 0; i < icons.size() && i < keys.size(); ++i) {
        auto* icon = icons[i] ? icons[i]->GetComponent<LevelIcon>() : nullptr;
        // An icon without the component, or a key without a record, is left as it was cloned.
        if (!icon) continue;
        auto record = GDEDataExtensions::TryGetCustom<GameDataEditor::GDELevelDataData>(keys[i]);
        if (!record) continue;
        const std::string& key = keys[i];
        // The number comes from the key and not from the position in the list: "level12" gives 12.
        // A key with no digits after the prefix gives 0.
        icon->level = key.size() > kLevelKeyPrefix ? std::atoi(key.c_str() + kLevelKeyPrefix) : 0;
        icon->starCount = record->nowStars();
        if (record->isunlcok())
            icon->SetUnLock();
        else
            icon->SetLock();
    }
}

void LevelSelect::Back() { Loading::LoadScene("Garage", "Loading"); }

void LevelTurnPage::Describe(engine::Type<LevelTurnPage>& type) {
    type.Field("pageselect", &LevelTurnPage::pageselect).Method("TurnPage", &LevelTurnPage::TurnPage);
}

// index is a signed step, such as 1 or -1. A step past either end is held at that end, and the
// swiper's Update does the sliding.
void LevelTurnPage::TurnPage(int index) {
    SoundSetting::PlaySoundDelay("Menu_Click01", 0);
    if (!pageselect) return;
    pageselect->nowPage += index;
    pageselect->ClampPage();
}

// ---- In the level ----

void NextLevelIsUnlock::Describe(engine::Type<NextLevelIsUnlock>&) {}

void NextLevelIsUnlock::Start() {
    int next = Main::Sington().GetUserData()->nowlevel() + 1;
    // The key is tested first, so no record is requested beyond the last level, where the object
    // stays visible. The test runs once at the start, so a later unlock does not hide it.
    if (GDEDataExtensions::ExistKey("level" + std::to_string(next)) &&
        Main::Sington().GetNowLevelData(next)->isunlcok())
        Object().SetActive(false);
}

void SkipLevelButton::Describe(engine::Type<SkipLevelButton>& type) {
    type.Base<SDKComponent>().Method("OnClick", &SkipLevelButton::OnClick);
}

void SkipLevelButton::Update() {
    // Written every frame, so the button follows the ad's readiness and any other scale set on it
    // is lost.
    GetTransform().SetLocalScale(engine::Vec3(SDKManager::IsRewardAdReady() ? 1.0f : 0.0f));
}

void SkipLevelButton::OnClick() {
    if (auto* ads = SDKManager::Instance()) ads->WatchRewardAd(this);
}

// Opens the next level without touching the stars of the current one, then reloads the active
// scene with the new number.
void SkipLevelButton::OnRewardAdCompleted() {
    auto user = Main::Sington().GetUserData();
    int next = user->nowlevel() + 1;
    // After the last level there is nothing to skip to, and no record changes.
    if (!GDEDataExtensions::ExistKey("level" + std::to_string(next))) return;
    Main::Sington().GetNowLevelData(next)->set_isunlcok(true);
    user->set_nowlevel(next);
    audio::AudioManager::StopEverything();
    // Back to normal speed, so that the next level does not start with a time scale left over from
    // this one.
    TimeManager::set_scale(1);
    Loading::LoadScene(GetEngine().Scenes().ActiveName(), "Loading");
}
