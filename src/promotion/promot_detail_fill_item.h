#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "promotion/promot_records.h"
#include "promotion/resource_loader.h"

namespace engine {
class Image;
class RawImage;
class RectTransform;
class Text;
}  // namespace engine

namespace PromotSystem {

/// The view of one promoted game: its name, rating, installs, price, download button, store
/// badges, pictures and videos. Every promotion surface is made of these.
class PromotDetailFillItem : public engine::Component {
public:
    /// Raised with the view that was clicked.
    using PromotClickEvent = engine::Event;
    struct PromotPlatformTypeFlags {
        PromotPlatformType platformType = PromotPlatformType::Android;
        std::vector<engine::Ref<engine::SceneObject>> platformFlags;
        static void Describe(engine::Type<PromotPlatformTypeFlags>& type);
    };
    /// A picture or video slot bound to the loader of the game's resource of its kind.
    struct DetailResourceInfo {
        PromotResourceType resourceType = PromotResourceType::Icon;
        LoaderPtr infoLoader;
        virtual ~DetailResourceInfo() = default;
        /// True once the slot's download has succeeded.
        virtual bool CheckInfo(PromotDetailFillItem& owner);
    };
    struct ImageInfo : DetailResourceInfo {
        engine::Ref<engine::RawImage> image;
        /// True when a picture was newly set.
        bool CheckInfo(PromotDetailFillItem& owner) override;
        static void Describe(engine::Type<ImageInfo>& type);
    };
    struct VideoInfo : DetailResourceInfo {
        std::string preVideo;
        std::string nowVideo;
        /// Raised with the cached video's path, or "".
        using VideoStateChangeEvent = engine::Event;
        VideoStateChangeEvent stateChangeEvent;
        bool hasInited = false;
        bool CheckInfo(PromotDetailFillItem& owner) override;
        static void Describe(engine::Type<VideoInfo>& type);
    };

    PromotClickEvent onClickEvent;  ///< With this view.
    std::vector<PromotPlatformTypeFlags> platformFlags;
    std::vector<engine::Ref<engine::SceneObject>> randomShowItems;
    std::vector<ImageInfo> imageInfos;
    std::vector<VideoInfo> videoInfos;
    engine::Ref<engine::Image> rating_value;
    engine::Ref<engine::Text> gameName;
    engine::Ref<engine::Text> rating_ValueText;
    engine::Ref<engine::Text> rating_Count;
    engine::Ref<engine::Text> install;
    engine::Ref<engine::Text> price;
    std::vector<engine::Ref<engine::SceneObject>> payforDownLoadButtons;
    std::vector<engine::Ref<engine::SceneObject>> freeDownLoadButtons;
    std::vector<std::string> resource_ids;
    PromotGame gameInfo;

    engine::RectTransform* rectTransform();

    void FillInfo(const PromotGame& info);
    void ReFillInfo() { FillInfo(gameInfo); }
    void ClearInfo();
    void UpdateResourceIds();
    void SetDownLoadButtons(bool isFree);
    void SetRandomShowItems();

    void InvokeClickEvent();
    void OpenPromotItem();
    void SendClickPromotEvent();
    void SendDisplayedPromotEvent() { SendDisplayedPromotEvent(false); }
    void SendDisplayedPromotEvent(bool checkSendCondition);

    static void SetActive(engine::SceneObject* object, bool flag);
    static void SetActive(const std::vector<engine::Ref<engine::SceneObject>>& objects, bool flag);
    static void SetActive(engine::Component* component, bool flag) {
        if (component) SetActive(&component->Object(), flag);
    }
    static void SetEnable(engine::Component* component, bool flag);
    template <class C>
    static void SetEnable(const std::vector<engine::Ref<C>>& list, bool flag) {
        for (const auto& c : list) SetEnable(c.Get(), flag);
    }
    static void FillInfo(engine::Text* label, const std::string& text);
    static void FillInfo(engine::Image* image, float fillAmount);
    static void SetPlatformType(const std::vector<PromotPlatformTypeFlags>& list, PromotPlatformType targetType);

    static void Describe(engine::Type<PromotDetailFillItem>& type);

protected:
    void Update() override;

private:
    void CheckAll();
    /// An index in 0..count-1 drawn the client's way.
    int RandomIndex(size_t count);
    /// A failed download is tried again after the manager's delay.
    void RetryLater(const LoaderPtr& loader);
    engine::Ref<engine::RectTransform> _rectTransform;
};

}  // namespace PromotSystem
