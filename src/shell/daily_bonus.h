#pragma once

#include <optional>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Animator;
class AudioSource;
class Image;
class Text;
}  // namespace engine

/// One cell of the login bonus.
class DayItem : public engine::Component {
public:
    engine::Ref<engine::Text> day;
    engine::Ref<engine::Image> image;     ///< The open look.
    engine::Ref<engine::Image> hasImage;  ///< The collected look.
    engine::Ref<engine::Text> money;
    int coins = 0;
    bool hideMoney = false;
    engine::Color todayColor{1, 1, 1, 1};
    std::string sound;  ///< The collect sound's clip.
    engine::Ref<engine::Animator> showAnimator;
    engine::Ref<engine::AudioSource> getCoinsAudio;
    /// Runs in the frame the coins are paid, so that paying and marking the day are saved together.
    std::function<void()> onPaid;

    void SetToHasGet();
    void SetToNoGet() {}
    void ShowAnimate();
    void PlayGetCoins();
    void PlaySound();

    static void Describe(engine::Type<DayItem>& type);
    void OnCreate() override;
};

/// The login bonus window: five day cells walked through on consecutive days.
class DailyBonusCtrl : public engine::Component {
public:
    static constexpr const char* kCellKey = "DailyBouns";
    static constexpr const char* kDayKey = "NowDay";
    /// The whole date of the last collection (days since 1970-01-01), beside the day of the year.
    static constexpr const char* kDateKey = "DailyBounsDate";

    std::vector<engine::Ref<DayItem>> list;
    int days = 5;
    engine::Ref<engine::SceneObject> closeButton;
    /// The backdrop that holds the garage's buttons while the window is up.
    engine::Ref<engine::Image> dim;

    /// Today's bonus has been collected.
    static bool IsGot();
    /// The day of the year of the game's clock, as the saved day holds it.
    static int Today();
    /// Today as a whole date (days since 1970-01-01).
    static long long TodayDate();
    /// The whole date of the last collection, or none.
    static std::optional<long long> LastDate();
    void ShowWindow();
    void FreashData();
    void ShowCloseButton();
    void Close();
    /// Ends the moment after the window shows in which a click still reaches the garage.
    void BlockClicks();

    static void Describe(engine::Type<DailyBonusCtrl>& type);
    void Start() override;
};
