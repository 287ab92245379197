#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class InputField;
class Text;
}  // namespace engine

/// A test panel for the application's folders: lists them, shows a clock, opens the promotion
/// cache, copies chosen delivered files into it, reloads the scene and quits.
class LogApplicationPath : public engine::Component {
public:
    std::string timeFormat = "{0}";  ///< {0}: real seconds since start.
    engine::Ref<engine::Text> timeText;
    engine::Ref<engine::InputField> infoText;
    std::vector<std::string> ItemPaths;  ///< Delivered files, relative to their folder.

    static std::string CachesDir();
    static std::string SaveFileToCachesDir(const std::string& fileName, const std::vector<uint8_t>& data);
    void LogApplicationPathInfo();
    void AsppendInfo(const std::string& info);
    void OpenCacheFolder();
    void TryToCacheItem();
    void Reload();
    void Quit();

    static void Describe(engine::Type<LogApplicationPath>& type);

protected:
    void Update() override;

private:
    engine::Routine WriteItemToCache(std::vector<std::string> items);
};
