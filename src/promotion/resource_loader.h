#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/ref.h"
#include "promotion/promot_records.h"

namespace engine {
class SceneObject;
struct Picture;
}  // namespace engine

namespace PromotSystem {

enum class PromotResourceInfoLoaderState { None = 0, InRequesting = 1, Success = 2, Failed = 3, DelayInRequesting = 4 };
const char* StateName(PromotResourceInfoLoaderState state);

/// Fetches one resource (from the cache when it is there), checks its digest and caches it.
class PromotResourceInfoLoader {
public:
    PromotResourceInfoLoaderState state = PromotResourceInfoLoaderState::None;
    PromotResponseBodyResourceInfo resourceInfo;
    int failures = 0;    ///< Failed downloads in a row.
    double retryAt = 0;  ///< Unscaled seconds: a failed download is not tried again before.

    explicit PromotResourceInfoLoader(PromotResponseBodyResourceInfo resource);

    bool InRequesting() const {
        return state == PromotResourceInfoLoaderState::InRequesting ||
               state == PromotResourceInfoLoaderState::DelayInRequesting;
    }
    std::string ToString() const;

    void ResetInfo(PromotResponseBodyResourceInfo resource);
    /// Takes verified bytes, caching them, or marks the loader failed.
    void SetData(std::vector<uint8_t> bytes, bool cacheFile = true);
    static bool CheckMd5(std::span<const uint8_t> bytes, const std::string& md5);

    std::string GetCachesDirFilePath() const;
    /// The cached file's full path once the download has succeeded, else "".
    std::string GetFilePath();
    /// The picture made from the bytes, once the download has succeeded; none before.
    std::shared_ptr<const engine::Picture> GetSprite();
    const std::vector<uint8_t>& Data() const { return data; }

    using List = std::vector<std::shared_ptr<PromotResourceInfoLoader>>;
    static int IndexOf(const List& list, const PromotResourceInfoLoader& loader);
    static int IndexOf(const List& list, const PromotResponseBodyResourceInfo& resource);
    static bool Contains(const List& list, const PromotResourceInfoLoader& loader);
    static void AddWithCheck(List& list, std::shared_ptr<PromotResourceInfoLoader> loader);
    static bool RemoveWithCheck(List& list, const PromotResourceInfoLoader& loader);

private:
    std::vector<uint8_t> data;
    bool hasData = false;
    std::shared_ptr<const engine::Picture> _sprite;
    std::string _filePath;
};

using LoaderPtr = std::shared_ptr<PromotResourceInfoLoader>;

/// The loaders of one kind of resource.
struct PromotResourceInfoLoaderArray {
    PromotResourceType resourceType = PromotResourceType::Icon;
    PromotResourceInfoLoader::List loaders;

    static PromotResourceInfoLoader::List& GetLoaders(std::vector<PromotResourceInfoLoaderArray>& list,
                                                      PromotResourceType kind);
};

/// The games ready for one set of kinds, shared by every placement that asks for that set.
struct PromotResourceReadyInfo {
    std::vector<PromotResourceType> resourceTypes;  ///< Ascending.
    PromotGameList resourceReadyGames;
};
using ReadyGroup = std::shared_ptr<PromotResourceReadyInfo>;

/// A view's wait for a game list.
struct GetGameInfoRequest {
    engine::Ref<engine::SceneObject> item;
    std::function<void(const PromotGameList*)> callback;  ///< None: nothing more will come.
    int targetIndex = 0;
    PromotResourceInfoLoaderState state = PromotResourceInfoLoaderState::None;

    bool isDone() const { return state == PromotResourceInfoLoaderState::Success; }
    bool InRequesting() const {
        return state == PromotResourceInfoLoaderState::InRequesting ||
               state == PromotResourceInfoLoaderState::DelayInRequesting;
    }
    /// The serve step the manager runs over a list of requests: true when served.
    using InvokRequestMethod = std::function<bool(GetGameInfoRequest&)>;
};
using RequestPtr = std::shared_ptr<GetGameInfoRequest>;

}  // namespace PromotSystem
