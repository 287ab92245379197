/*
 * Declares a house-ad slot base and the concrete slots that answer its two questions, whether a
 * game is ready and which one to show. Callers keep a reference per slot and go through the static
 * helpers: Display reuses or creates the slot and refreshes it at once, Hide deactivates it and
 * Destroy removes it. The banner's Load adds a layout step after Display. From then on the slot's
 * own Update keeps it fresh.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/engine.h"
#include "engine/scene/type.h"
#include "promotion/promot_records.h"
#include "promotion/resource_loader.h"

namespace engine {
class CanvasScaler;
}

namespace PromotSystem {

class PromotDetailFillItem;

enum class PromotBannerType { SmartBanner = 0, Banner = 1 };
// The spelling Botton recurs in BannerPositionName and in the names array below, so a rename has
// to reach all of them.
enum class PromotBannerPosition { Top = 0, Botton = 1 };
const char* BannerTypeName(PromotBannerType type);
const char* BannerPositionName(PromotBannerPosition position);

/// Where and how large the house banner is; the ad facade's banner options are the same record.
struct PromotBannerShowOptions {
    PromotBannerPosition Position = PromotBannerPosition::Top;
    PromotBannerType Size = PromotBannerType::Banner;
    PromotBannerShowOptions() = default;
    // Position comes first here, while Load and SetToTargetLayout take the type first.
    PromotBannerShowOptions(PromotBannerPosition targetPosition, PromotBannerType targetSize)
        : Position(targetPosition), Size(targetSize) {}
};

/// A house-ad slot that shows one ready promoted game at a time and turns to another after a
/// while. While nothing is ready its visible part hides and it polls.
class PromotItem : public engine::Component {
public:
    // Starts true, so a new slot polls until its first successful check.
    bool waitToShow = true;
    // The part shown or hidden with readiness. When empty, only the views are filled or cleared.
    engine::Ref<engine::SceneObject> itemRoot;
    float updateBanenrTimeInterval = 60;  ///< Seconds of real time between games; 0 or less: none.
    // Starts at 0, so with a positive interval the first Update checks at once.
    float updateBanenrTimeLeft = 0;
    // Its gameInfo also tells the next refresh which game to skip.
    engine::Ref<PromotDetailFillItem> detailItem;
    // These repeat the main view's game and have no say in which one is skipped.
    std::vector<engine::Ref<PromotDetailFillItem>> additionDetailItems;

    // The base is never ready, so a slot type that does not override this stays hidden.
    virtual bool IsPromotInfoReady() { return false; }

    /// Activates the slot's placement, creating it from the template named after T when needed.
    template <class T>
    static T* CheckAndCreate(engine::Ref<T>& item);
    template <class T>
    static T* Display(engine::Ref<T>& item) {
        // Null comes back when there is no engine, no template, or no T on the template.
        T* placement = CheckAndCreate(item);
        if (placement) placement->CheckInfoState();
        return placement;
    }
    template <class T>
    static void Hide(const engine::Ref<T>& item) {
        // The object is only deactivated and the reference kept, so Display can bring the same
        // slot back.
        if (item) item->Object().SetActive(false);
    }
    template <class T>
    static void Destroy(engine::Ref<T>& item) {
        if (item) item->GetEngine().Destroy(item->Object());
        // The reference is emptied in every case, so the next CheckAndCreate builds a new slot.
        item = {};
    }

    void CheckInfoState();

    static void Describe(engine::Type<PromotItem>& type);

protected:
    // CheckInfoState calls this only after IsPromotInfoReady has returned true.
    virtual PromotGame GetPromotInfo(const PromotGame& cullItem) { return nullptr; }
    void Update() override;

private:
    void DisplayInfo(const PromotGame& info);
    static void DisplayInfo(PromotDetailFillItem* view, const PromotGame& info);
};

class PromotBanner : public PromotItem {
public:
    struct PromotBannerSizePreset {
        PromotBannerType type = PromotBannerType::Banner;
        float lengthRation = 0.6f;  ///< Width as a part of the canvas's reference width.
        float heightPreset = 100;   ///< Height in canvas units.

        static const PromotBannerSizePreset* GetSizePreset(const std::vector<PromotBannerSizePreset>& list,
                                                           PromotBannerType type);
        engine::Vec2 GetBannerSize(float canvasWidth) const;
        static void Describe(engine::Type<PromotBannerSizePreset>& type);
    };

    // Filled on demand by canvasScaler(); read it through that method, as it may still be empty.
    engine::Ref<engine::CanvasScaler> _canvasScaler;
    // The default differs from the Banner default of a preset, so FreshLayout called before
    // SetToTargetLayout looks for a SmartBanner entry.
    PromotBannerType nowType = PromotBannerType::SmartBanner;
    PromotBannerPosition nowPosition = PromotBannerPosition::Top;
    std::vector<PromotBannerSizePreset> bannerSizeLandscapePreset;
    std::vector<PromotBannerSizePreset> bannerSizePortraitPreset;

    engine::CanvasScaler* canvasScaler();
    static void Load(engine::Ref<PromotBanner>& item, PromotBannerType type, PromotBannerPosition position);
    void SetToTargetLayout(PromotBannerType type, PromotBannerPosition position);
    void FreshLayout();

    bool IsPromotInfoReady() override;
    static void Describe(engine::Type<PromotBanner>& type);

protected:
    PromotGame GetPromotInfo(const PromotGame& cullItem) override;
};

class PromotInterstital : public PromotItem {
public:
    bool IsPromotInfoReady() override;
    static void Describe(engine::Type<PromotInterstital>& type);

protected:
    PromotGame GetPromotInfo(const PromotGame& cullItem) override;
};

class PromotFullScreenInterstital : public PromotItem {
public:
    bool IsPromotInfoReady() override;
    static void Describe(engine::Type<PromotFullScreenInterstital>& type);

protected:
    PromotGame GetPromotInfo(const PromotGame& cullItem) override;
};

class PromotVideo : public PromotItem {
public:
    bool IsPromotInfoReady() override;
    static void Describe(engine::Type<PromotVideo>& type);

protected:
    PromotGame GetPromotInfo(const PromotGame& cullItem) override;
};

/// A slot for games that have every kind of resource it names downloaded.
class PromotItem_UnSpecialItem : public PromotItem {
public:
    // An empty list is never ready. The manager may reorder the entries, so their order carries no
    // meaning.
    std::vector<PromotResourceType> resourceTypes;
    // Shared with any other slot that names the same kinds, and replaced by the manager when
    // resourceTypes changes.
    ReadyGroup targetGroup;

    bool IsPromotInfoReady() override;
    static void Describe(engine::Type<PromotItem_UnSpecialItem>& type);

protected:
    PromotGame GetPromotInfo(const PromotGame& cullItem) override;
};

template <class T>
T* PromotItem::CheckAndCreate(engine::Ref<T>& item) {
    if (item) {
        // Looks only at the object's own flag, so an inactive parent does not trigger a second
        // activation.
        if (!item->Object().IsActiveSelf()) item->Object().SetActive(true);
        return item.Get();
    }
    auto* engine = engine::Engine::CurrentOrNull();
    if (!engine) return nullptr;
    engine::SceneObject* o = engine->Instantiate(engine::ClassNameOf(typeid(T)));
    if (!o) return nullptr;
    T* placement = o->GetComponent<T>();
    if (!placement) {
        // A template without T would otherwise leave a stray object in the scene. The caller's
        // reference stays empty.
        engine->Destroy(*o);
        return nullptr;
    }
    item = engine::Ref<T>(placement);
    // The slot outlives scene changes, as the reference its caller keeps may do too.
    engine->DontDestroyOnLoad(*o);
    o->SetActive(true);
    return placement;
}

}  // namespace PromotSystem

template <>
struct engine::EnumNames<PromotSystem::PromotBannerType> {
    // The order follows the enum values, 0 for SmartBanner and 1 for Banner; a new value needs its
    // name at the same index.
    static constexpr const char* names[] = {"SmartBanner", "Banner"};
};
template <>
struct engine::EnumNames<PromotSystem::PromotBannerPosition> {
    static constexpr const char* names[] = {"Top", "Botton"};
};
