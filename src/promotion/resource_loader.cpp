/*
 * Takes a downloaded resource from raw bytes to a checked, cached file and, on request, a decoded
 * picture. SetData is the gate: it sets Success only for bytes that match the record's digest, and
 * GetFilePath and GetSprite do their lookups and decoding only in that state. Bytes live either in
 * memory or in the cache file, and readers handle both. The list helpers treat two loaders as the
 * same when their resource ids are equal.
 */
#include "promotion/resource_loader.h"

#include "engine/core/text.h"
#include "engine/render/picture.h"
#include "engine/system/digest.h"
#include "engine/system/http.h"
#include "promotion/promot_cache.h"
#include "promotion/promot_debug.h"

namespace PromotSystem {

namespace {

/// Pictures from a server are decoded only when they are PNG or JPEG.
bool IsPngOrJpeg(const std::vector<uint8_t>& b) {
    static constexpr uint8_t kPng[] = {0x89, 'P', 'N', 'G'};
    // The size is tested before the bytes are read, so empty or very short input is refused
    // instead of being read past its end.
    if (b.size() >= 4 && std::equal(std::begin(kPng), std::end(kPng), b.begin())) return true;
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

}  // namespace

const char* StateName(PromotResourceInfoLoaderState state) {
    switch (state) {
        case PromotResourceInfoLoaderState::None:
            return "None";
        case PromotResourceInfoLoaderState::InRequesting:
            return "InRequesting";
        case PromotResourceInfoLoaderState::Success:
            return "Success";
        case PromotResourceInfoLoaderState::Failed:
            return "Failed";
        case PromotResourceInfoLoaderState::DelayInRequesting:
            return "DelayInRequesting";
    }
    // Reached only by a value outside the enumeration, such as a number cast to it.
    return "None";
}

PromotResourceInfoLoader::PromotResourceInfoLoader(PromotResponseBodyResourceInfo resource)
    : resourceInfo(std::move(resource)) {}

std::string PromotResourceInfoLoader::ToString() const {
    std::string id = resourceInfo.resource_id.empty() ? "Null Resource Info" : resourceInfo.resource_id;
    return "(" + id + "," + StateName(state) + ")";
}

// Lets one loader object serve another resource. The old bytes, picture and path must all go, or
// GetSprite would return the previous resource's picture. The failures and retryAt fields are left
// as they are.
void PromotResourceInfoLoader::ResetInfo(PromotResponseBodyResourceInfo resource) {
    data.clear();
    hasData = false;
    _sprite.reset();
    _filePath.clear();
    resourceInfo = std::move(resource);
    state = PromotResourceInfoLoaderState::None;
}

// Only the expected digest is lowered, so the comparison relies on Md5Hex giving lowercase digits.
// An empty expected digest never matches.
bool PromotResourceInfoLoader::CheckMd5(std::span<const uint8_t> bytes, const std::string& md5) {
    std::string computed = engine::Md5Hex(bytes);
    // Hexadecimal digits are one number whatever their case.
    if (!md5.empty() && computed == engine::ToLowerAscii(md5)) return true;
    PromotDebug::LogError("FileMD5:" + md5 + ", current md5 " + computed);
    return false;
}

void PromotResourceInfoLoader::SetData(std::vector<uint8_t> bytes, bool) {
    if (!bytes.empty() && !resourceInfo.md5.empty() && CheckMd5(bytes, resourceInfo.md5)) {
        data = std::move(bytes);
        hasData = true;
        std::string file = resourceInfo.GetCacheFileName();
        // The bytes are already in the member because the save reads them from there. When no path
        // comes back the state still becomes Success and the bytes stay in memory for GetSprite.
        // The swap below frees the buffer's storage, which clear() would keep.
        _filePath = file.empty() ? "" : PromotCache::SaveFileToCachesDir(file, data, false);
        // Once the file is cached the bytes are read from it when needed, not kept.
        if (!_filePath.empty()) std::vector<uint8_t>().swap(data);
        state = PromotResourceInfoLoaderState::Success;
        return;
    }
    // Empty bytes, a record without a digest and a digest mismatch all end here.
    PromotDebug::LogError("Error Data File MD5" + resourceInfo.ToString());
    data.clear();
    hasData = false;
    state = PromotResourceInfoLoaderState::Failed;
}

std::string PromotResourceInfoLoader::GetCachesDirFilePath() const {
    return PromotCache::CheckCachesDirFileExitPath(resourceInfo.GetCacheFileName());
}

// The path is looked up in the cache only after success and while none is known. An empty answer
// is not final: the next call looks again.
std::string PromotResourceInfoLoader::GetFilePath() {
    if (_filePath.empty() && state == PromotResourceInfoLoaderState::Success) {
        if (hasData && data.empty() && _filePath.empty()) {
            PromotDebug::Log("Data Load Error with empty");
        } else {
            _filePath = GetCachesDirFilePath();
        }
    }
    return _filePath;
}

// Decodes on the first call after success and then hands out the same shared picture.
std::shared_ptr<const engine::Picture> PromotResourceInfoLoader::GetSprite() {
    if (_sprite || state != PromotResourceInfoLoaderState::Success) return _sprite;
    std::vector<uint8_t> cached;
    if (data.empty() && !_filePath.empty()) engine::ReadLocalFile(_filePath, cached);
    // Both choices are existing vectors of one type, so the reference binds to one of them without
    // copying the bytes.
    const std::vector<uint8_t>& bytes = data.empty() ? cached : data;
    // Missing bytes leave the state at Success, so a later call tries the read again. Bytes that
    // cannot be decoded, below, turn the loader to Failed.
    if (bytes.empty()) {
        PromotDebug::Log("Data Load Error with empty");
        return nullptr;
    }
    std::optional<engine::Picture> picture;
    if (IsPngOrJpeg(bytes)) picture = engine::DecodePicture(bytes);
    if (!picture || picture->Empty()) {
        PromotDebug::LogError(resourceInfo.url + "except :the picture cannot be read");
        data.clear();
        hasData = false;
        state = PromotResourceInfoLoaderState::Failed;
        return nullptr;
    }
    _sprite = std::make_shared<const engine::Picture>(std::move(*picture));
    return _sprite;
}

// Returns the first match, or -1 when there is none. Entries are dereferenced unchecked, so the
// list must hold no null pointers.
int PromotResourceInfoLoader::IndexOf(const List& list, const PromotResponseBodyResourceInfo& resource) {
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i]->resourceInfo.resource_id == resource.resource_id) return static_cast<int>(i);
    return -1;
}

int PromotResourceInfoLoader::IndexOf(const List& list, const PromotResourceInfoLoader& loader) {
    return IndexOf(list, loader.resourceInfo);
}

bool PromotResourceInfoLoader::Contains(const List& list, const PromotResourceInfoLoader& loader) {
    return IndexOf(list, loader) >= 0;
}

void PromotResourceInfoLoader::AddWithCheck(List& list, std::shared_ptr<PromotResourceInfoLoader> loader) {
    if (!Contains(list, *loader)) list.push_back(std::move(loader));
}

// Removes the first match only. If the list held the last pointer to the loader passed in, that
// reference is dead after the erase, so it is not used again.
bool PromotResourceInfoLoader::RemoveWithCheck(List& list, const PromotResourceInfoLoader& loader) {
    int i = IndexOf(list, loader);
    if (i < 0) return false;
    list.erase(list.begin() + i);
    return true;
}

// Returns the group for this kind, adding an empty one if needed. The reference points into the
// vector: a later call that adds another kind can move the groups and leave it dangling, so use it
// before then.
PromotResourceInfoLoader::List& PromotResourceInfoLoaderArray::GetLoaders(
    std::vector<PromotResourceInfoLoaderArray>& list, PromotResourceType kind) {
    for (auto& a : list)
        if (a.resourceType == kind) return a.loaders;
    list.push_back({kind, {}});
    return list.back().loaders;
}

}  // namespace PromotSystem
