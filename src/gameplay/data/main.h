/*
 * Gives the game typed access to its data: Main holds the player's record and coin balance, and
 * GDEDataExtensions builds and searches records of a type T. A typed list starts from the type
 * name, which gives the schema, then its keys, then one new record for each key. The list
 * overloads of TryGetCustom work differently: they search records already loaded and hand back the
 * shared entry, not a new one.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"
#include "gameplay/data/gde_records.h"
#include "services/game_data/gde_data_manager.h"

/// The data accessor: loads the game data once a run and hands out the player record (kept)
/// and fresh level records.
class Main : public engine::Component {
public:
    static Main& Sington();

    std::shared_ptr<GameDataEditor::GDEUserDataData> GetUserData();
    std::shared_ptr<GameDataEditor::GDELevelDataData> GetNowLevelData(int levelIndex);
    /// Adds to the player's balance, which stays between 0 and the largest it can hold.
    static void AddMoney(long long coins);
    /// `coins` brought into the balance's range.
    static int SaturatedCoins(long long coins);
    const std::map<std::string, engine::Value, std::less<>>& GetGameDate();

    void OnCreate() override;

private:
    std::shared_ptr<GameDataEditor::GDEUserDataData> _userData;
    static inline engine::RunLocal<engine::Ref<Main>> _mainSington;
};

/// Static helpers over the game-data runtime.
class GDEDataExtensions : public engine::Component {
public:
    // True until the first load attempt of the run; InitGDEDataManager clears it.
    static inline engine::RunLocal<bool> initDataFlag{true};

    static void InitGDEDataManager();
    static const std::map<std::string, engine::Value, std::less<>>& GetDataDictionary();
    static std::vector<std::string> GetKeysList(const std::string& schema);
    /// The schema of T from its type name: "GDECarData" -> "Car".
    template <class T>
    static std::vector<std::string> GetKeysList() {
        return GetKeysList(SchemaOf(engine::ClassNameOf(typeid(T))));
    }
    template <class T>
    static std::vector<std::string> GetKeysList(const std::vector<std::shared_ptr<T>>& items) {
        std::vector<std::string> keys;
        // A null record gives an empty key, so the keys stay at the same positions as the items.
        for (const auto& i : items) keys.push_back(i ? i->Key : std::string());
        return keys;
    }
    static std::string SchemaOf(const std::string& typeName);

    template <class T>
    static std::vector<std::shared_ptr<T>> GetDataList() {
        // Picks the overload that takes keys, because GetKeysList<T>() returns a vector of strings
        // and not a schema name.
        return GetDataList<T>(GetKeysList<T>());
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetDataList(const std::string& schema) {
        return GetDataList<T>(GetKeysList(schema));
    }
    template <class T>
    static std::vector<std::shared_ptr<T>> GetDataList(const std::vector<std::string>& keys) {
        std::vector<std::shared_ptr<T>> out;
        // A key whose record fails to load is left out, so the result can be shorter than keys and
        // its positions may not match.
        for (const auto& k : keys)
            if (auto r = TryGetCustom<T>(k)) out.push_back(std::move(r));
        return out;
    }

    /// A fresh record of the item, also for a key the data file lacks.
    template <class T>
    static bool TryGetCustom(const std::string& key, std::shared_ptr<T>& out) {
        try {
            InitGDEDataManager();
            auto record = std::make_shared<T>();
            // Set before loading, so if loading throws, out holds a partly filled record although
            // the call returns false. Check the result before using out.
            out = record;
            // The data file's entry is the starting point where there is one; otherwise the record
            // is filled from saved data alone. This is why success does not prove that the key is
            // in the data file.
            if (const auto* dict = services::GDEDataManager::Get(key))
                record->LoadFromDict(key, dict);
            else
                record->LoadFromSavedData(key);
            return true;
        } catch (const std::exception& e) {
            // A load that throws ends here as a log line and false, and the overload below turns
            // that into null.
            engine::LogError(e.what());
            return false;
        }
    }
    template <class T>
    static std::shared_ptr<T> TryGetCustom(const std::string& key) {
        std::shared_ptr<T> r;
        return TryGetCustom(key, r) ? r : nullptr;
    }
    template <class T>
    static bool TryGetCustom(const std::vector<std::shared_ptr<T>>& list, const std::string& key,
                             std::shared_ptr<T>& out) {
        int i = GetElementIndex(list, key);
        // On a miss out keeps what the caller had in it.
        if (i < 0) return false;
        out = list[static_cast<size_t>(i)];
        return true;
    }
    template <class T>
    static std::shared_ptr<T> TryGetCustom(const std::vector<std::shared_ptr<T>>& list, const std::string& key) {
        std::shared_ptr<T> r;
        return TryGetCustom(list, key, r) ? r : nullptr;
    }

    template <class T>
    static int GetElementIndex(const std::vector<std::shared_ptr<T>>& list, const std::string& key) {
        // An empty key is refused up front, since it can name no record.
        if (key.empty()) {
            engine::LogError("Data Key is null");
            return -1;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            // Null and keyless entries are logged and passed over, so one bad entry does not hide
            // a match further on.
            if (!list[i] || list[i]->Key.empty()) {
                engine::LogError("Error : list[" + std::to_string(i) + "] is null!");
                continue;
            }
            // The first match wins when two entries share a key.
            if (list[i]->Key == key) return static_cast<int>(i);
        }
        return -1;
    }
    template <class T>
    static int GetElementIndex(const std::vector<std::shared_ptr<T>>& list, const std::shared_ptr<T>& record) {
        // A null or keyless record becomes an empty key, which the overload above logs and answers
        // with -1.
        return GetElementIndex(list, IsNullOrEmpty(record) ? std::string() : record->Key);
    }

    template <class T>
    static bool IsNullOrEmpty(const std::shared_ptr<T>& record) {
        return !record || record->Key.empty();
    }
    static bool ExistKey(const std::string& key);
};
