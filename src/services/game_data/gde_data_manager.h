#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/value.h"

namespace services {

/// The game-data runtime: the data text resource as item key -> fields, with each item's
/// schema under "_gdeSchema", and the saved field values in the settings store (integers,
/// floats and strings as such, booleans as 1 or 0, record references as the item's key).
class GDEDataManager {
public:
    using FieldDict = engine::Value;  ///< An object of field name to value.

    /// Loads the text resource; false (and no items) when it is missing or broken.
    static bool Init(std::string_view dataFileName, bool encrypted = false);
    static bool IsInitialised();
    /// Item key -> field dictionary.
    static const std::map<std::string, FieldDict, std::less<>>& DataDictionary();
    static const FieldDict* Get(std::string_view key);
    /// The item keys of a schema, in the data file's order.
    static std::vector<std::string> GetAllDataKeysBySchema(std::string_view schema);

    static int GetInt(std::string_view key, int fallback);
    static float GetFloat(std::string_view key, float fallback);
    static std::string GetString(std::string_view key, std::string_view fallback);
    /// True only when the saved integer equals 1.
    static bool GetBool(std::string_view key, bool fallback);
    static engine::Color GetColor(std::string_view key, const engine::Color& fallback);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string value);
    static void SetBool(std::string_view key, bool value);
    static void SetColor(std::string_view key, const engine::Color& value);
    static void ResetToDefault(std::string_view key);
    static bool HasSaved(std::string_view key);
};

}  // namespace services
