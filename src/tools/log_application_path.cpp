/*
 * Backs a panel of button handlers that report the application's folders and copy chosen content
 * files into the cache folder. What the panel has to say goes through AsppendInfo, which adds to
 * the text of infoText or, when that is unset, writes to the log. The copying is a routine started
 * by TryToCacheItem: it spreads over frames, one entry at a time, and checks each path against the
 * content folder before reading it.
 */
#include "tools/log_application_path.h"

#include <filesystem>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_manager.h"
#include "engine/system/folder_opener.h"
#include "engine/system/http.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "promotion/promot_cache.h"

// Reached by name: every button handler below.

namespace fs = std::filesystem;

namespace {

/// The label and its folder, the label padded to one width so the paths line up.
std::string Line(std::string label, const std::string& path) {
    // A shorter label is filled with spaces to 33 characters: " dataPath:" has 10 and gets 23
    // more. A longer one is kept whole, so its path starts further right.
    constexpr size_t kLabelWidth = 33;
    if (label.size() < kLabelWidth) label.append(kLabelWidth - label.size(), ' ');
    return label + path;
}

/// A delivered file's path, when it stays inside the delivered folder.
std::optional<fs::path> Delivered(const fs::path& root, const std::string& entry) {
    std::error_code ec;
    fs::path base = fs::weakly_canonical(root, ec);
    fs::path file = fs::weakly_canonical(root / entry, ec);
    // Compares whole path components after ".." and links are resolved, so a sibling folder whose
    // name merely begins like the root's does not match. With root /game/content, the entry
    // "../save/a.txt" becomes /game/save/a.txt, differs at "content" and yields nullopt. A file
    // that does not exist can still pass; the read reports it later.
    auto [b, f] = std::mismatch(base.begin(), base.end(), file.begin(), file.end());
    if (ec || b != base.end()) return std::nullopt;
    return file;
}

}  // namespace

std::string LogApplicationPath::CachesDir() { return PromotSystem::PromotCache::CachesDir(); }

std::string LogApplicationPath::SaveFileToCachesDir(const std::string& fileName, const std::vector<uint8_t>& data) {
    return PromotSystem::PromotCache::SaveFileToCachesDir(fileName, data, false);
}

void LogApplicationPath::AsppendInfo(const std::string& info) {
    std::string line =
        info + " ->Time  " + engine::ShortestText(static_cast<float>(GetEngine().GetClock().RealTimeSinceStartup()));
    if (!infoText) {
        engine::LogError(line);
        return;
    }
    // The line break comes first, so the text starts with an empty line after
    // LogApplicationPathInfo has cleared it.
    infoText->SetText(infoText->GetText() + "\n" + line);
}

void LogApplicationPath::LogApplicationPathInfo() {
    if (infoText) infoText->SetText("");
    const auto& config = GetEngine().Config();
    AsppendInfo(Line(" Caculate CachesDir:", CachesDir()));
    AsppendInfo(Line(" dataPath:", config.contentDir.string()));
    AsppendInfo(Line(" temporaryCachePath:", config.folders.temporary.string()));
    AsppendInfo(Line(" persistentDataPath:", config.folders.data.string()));
    AsppendInfo(Line(" streamingAssetsPath:", config.contentDir.string()));
}

void LogApplicationPath::OpenCacheFolder() { engine::OpenFolder(CachesDir()); }

void LogApplicationPath::TryToCacheItem() { StartRoutine(WriteItemToCache(ItemPaths)); }

// The list is taken by value: the routine keeps its own copy across its suspensions, whatever
// happens to ItemPaths meanwhile.
engine::Routine LogApplicationPath::WriteItemToCache(std::vector<std::string> items) {
    AsppendInfo("Start ToCache Item Count:" + std::to_string(items.size()));
    const fs::path root = GetEngine().Config().contentDir;
    for (const auto& entry : items) {
        AsppendInfo("WriteItemToCache:  " + entry);
        std::string address = (root / entry).string();
        AsppendInfo("WriteItemToCache:  " + address);
        // Caught per entry, so one failing file is logged and the loop goes on to the next.
        try {
            // A delivered file is read as a file of the game's own; an entry may not leave its folder.
            std::vector<uint8_t> bytes;
            auto file = Delivered(root, entry);
            if (!file || !engine::ReadLocalFile(file->string(), bytes)) {
                AsppendInfo("Cannot read " + address);
            } else if (CachesDir().find(root.string()) != std::string::npos) {
                // Reached when the root's text occurs anywhere in the cache path, as with
                // /game/content and /game/content/cache; nothing is written then.
                AsppendInfo("Ignore Same streamingAssetsPath:");
            } else {
                // Only the last path part is passed on, so "a/icon.png" and "b/icon.png" are both
                // saved as "icon.png".
                AsppendInfo("Write ToCache File :" + SaveFileToCachesDir(fs::path(entry).filename().string(), bytes));
            }
        } catch (const std::exception& e) {
            AsppendInfo(std::string("Write ToCache File Error:") + e.what());
        }
        // Stands after the try block because a handler may not contain co_await; failed entries
        // therefore take a frame too.
        co_await engine::EndOfFrame();
    }
    AsppendInfo("End ToCache Item Count:" + std::to_string(items.size()));
    co_await engine::EndOfFrame();
}

void LogApplicationPath::Reload() {
    if (auto* scene = GetEngine().Scenes().Active()) GetEngine().Scenes().Load(scene->Name());
}

void LogApplicationPath::Quit() { GetEngine().RequestQuit(); }

void LogApplicationPath::Update() {
    if (timeText)
        timeText->SetText(
            engine::Format(timeFormat, static_cast<float>(GetEngine().GetClock().RealTimeSinceStartup())));
}

// These strings are the names handlers are reached by, so changing one breaks whatever refers to
// it. AsppendInfo and WriteItemToCache are not offered by name.
void LogApplicationPath::Describe(engine::Type<LogApplicationPath>& type) {
    type.Field("timeFormat", &LogApplicationPath::timeFormat)
        .Field("timeText", &LogApplicationPath::timeText)
        .Field("infoText", &LogApplicationPath::infoText)
        .Field("ItemPaths", &LogApplicationPath::ItemPaths)
        .Method("LogApplicationPathInfo", &LogApplicationPath::LogApplicationPathInfo)
        .Method("OpenCacheFolder", &LogApplicationPath::OpenCacheFolder)
        .Method("TryToCacheItem", &LogApplicationPath::TryToCacheItem)
        .Method("Reload", &LogApplicationPath::Reload)
        .Method("Quit", &LogApplicationPath::Quit);
}
