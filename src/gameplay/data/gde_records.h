#pragma once

#include "gameplay/data/gde_record.h"

namespace GameDataEditor {

class GDEItemData;
class GDEUnlockTypeData;

/// The player: coins, the level to play, the chosen vehicle and map. Schema "UserData".
class GDEUserDataData : public GDEDataBase {
public:
    GDEUserDataData() = default;
    explicit GDEUserDataData(std::string key) { Key = std::move(key); }
    void LoadFromDict(const std::string& dataKey, const engine::Value* dict) override;
    void LoadFromSavedData(const std::string& dataKey) override;
    void ResetAll();

    GDE_DECLARE_FIELD(int, money)
    GDE_DECLARE_FIELD(int, nowlevel)
    GDE_DECLARE_FIELD(std::string, nowcar)
    GDE_DECLARE_FIELD(std::string, nowScene)
};

/// A level: unlock flag, map, time limit, star thresholds, stars earned, coins. Schema "LevelData".
class GDELevelDataData : public GDEDataBase {
public:
    GDELevelDataData() = default;
    explicit GDELevelDataData(std::string key) { Key = std::move(key); }
    void LoadFromDict(const std::string& dataKey, const engine::Value* dict) override;
    void LoadFromSavedData(const std::string& dataKey) override;
    void ResetAll();

    GDE_DECLARE_FIELD(bool, isunlcok)
    GDE_DECLARE_FIELD(int, unlockMoney)
    GDE_DECLARE_FIELD(int, hp)
    GDE_DECLARE_FIELD(int, nowStars)
    GDE_DECLARE_FIELD(int, money)
    GDE_DECLARE_FIELD(int, exmoney)
    GDE_DECLARE_FIELD(float, Time)
    GDE_DECLARE_FIELD(float, g3st)
    GDE_DECLARE_FIELD(float, g2st)
    GDE_DECLARE_FIELD(float, g1st)
    GDE_DECLARE_FIELD(float, best)
    GDE_DECLARE_FIELD(std::string, showName)
    GDE_DECLARE_FIELD(std::string, belongscene)
};

/// A paint, wheel set or side rail. Schema "Item".
class GDEItemData : public GDEDataBase {
public:
    GDEItemData() = default;
    explicit GDEItemData(std::string key) { Key = std::move(key); }
    void LoadFromDict(const std::string& dataKey, const engine::Value* dict) override;
    void LoadFromSavedData(const std::string& dataKey) override;
    void ResetAll();

    GDE_DECLARE_FIELD(bool, isunlcok)
    GDE_DECLARE_FIELD(int, money)
    GDE_DECLARE_FIELD(std::string, resouce)
    GDE_DECLARE_FIELD(std::string, icon)
    GDE_DECLARE_FIELD(engine::Color, paintcolor)
};

/// How a vehicle, map or item is unlocked; known by its key. Schema "UnlockType".
class GDEUnlockTypeData : public GDEDataBase {
public:
    GDEUnlockTypeData() = default;
    explicit GDEUnlockTypeData(std::string key) { Key = std::move(key); }
    void LoadFromDict(const std::string& dataKey, const engine::Value* dict) override;
    void LoadFromSavedData(const std::string& dataKey) override;
    void ResetAll();

    GDE_DECLARE_FIELD(std::string, TypeName)
};

/// A vehicle: owned flag, price, upgrades, handling, showroom model, look. Schema "Car".
class GDECarData : public GDEDataBase {
public:
    GDECarData() = default;
    explicit GDECarData(std::string key) { Key = std::move(key); }
    void LoadFromDict(const std::string& dataKey, const engine::Value* dict) override;
    void LoadFromSavedData(const std::string& dataKey) override;
    void ResetAll();

    GDE_DECLARE_FIELD(bool, isunlcok)
    GDE_DECLARE_FIELD(int, money)
    GDE_DECLARE_FIELD(int, nowLanLevel)
    GDE_DECLARE_FIELD(int, nowLevel)
    GDE_DECLARE_FIELD(int, upDateMoney)
    GDE_DECLARE_FIELD(float, speed)
    GDE_DECLARE_FIELD(float, handl)
    GDE_DECLARE_FIELD(float, speedAdd)
    GDE_DECLARE_FIELD(float, handlAdd)
    GDE_DECLARE_FIELD(std::string, toshow)
    GDE_DECLARE_FIELD(std::shared_ptr<GDEItemData>, nowpaint)
    GDE_DECLARE_FIELD(std::shared_ptr<GDEItemData>, nowwheel)
    GDE_DECLARE_FIELD(std::shared_ptr<GDEUnlockTypeData>, unlockType)
    GDE_DECLARE_LIST(GDEItemData, paint_list)
    GDE_DECLARE_LIST(GDEItemData, wheel_list)
    GDE_DECLARE_LIST(GDEItemData, borad_list)
};

/// A map: unlock flag, price, card texts and picture, light, sky and ground. Schema "SceneData".
class GDESceneDataData : public GDEDataBase {
public:
    GDESceneDataData() = default;
    explicit GDESceneDataData(std::string key) { Key = std::move(key); }
    void LoadFromDict(const std::string& dataKey, const engine::Value* dict) override;
    void LoadFromSavedData(const std::string& dataKey) override;
    void ResetAll();

    GDE_DECLARE_FIELD(bool, isunlcok)
    GDE_DECLARE_FIELD(int, TextureIndex)
    GDE_DECLARE_FIELD(int, itemSkin)
    GDE_DECLARE_FIELD(int, money)
    GDE_DECLARE_FIELD(float, light)
    GDE_DECLARE_FIELD(float, skylight)
    GDE_DECLARE_FIELD(float, shadowsStrength)
    GDE_DECLARE_FIELD(std::string, sceneName)
    GDE_DECLARE_FIELD(std::string, skymat)
    GDE_DECLARE_FIELD(std::string, info)
    GDE_DECLARE_FIELD(std::string, sceneShowName)
    GDE_DECLARE_FIELD(std::string, viewImage)
    GDE_DECLARE_FIELD(std::string, roadTexture)
    GDE_DECLARE_FIELD(std::string, cliffTexture)
    GDE_DECLARE_FIELD(std::string, groundTexture)
    GDE_DECLARE_FIELD(std::string, twoTexture)
    GDE_DECLARE_FIELD(std::string, bottomTexture)
    GDE_DECLARE_FIELD(engine::Color, lightColor)
    GDE_DECLARE_FIELD(engine::Color, skyColor)
};

/// The ways a vehicle, map or item is unlocked, compared by name with an unlock record's key.
enum class GDEUnlockTypeDataKeys { None, Coin, WatchAd, CoinAndWatchAd };
const char* NameOf(GDEUnlockTypeDataKeys key);
enum class GDECarDataKeys { None, car1, car2, car3, car4, car5, car6 };

}  // namespace GameDataEditor
