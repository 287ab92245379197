#pragma once

#include <string>
#include <vector>

#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Text;
}  // namespace engine

class CarParkGameRule;

/// The level's heads-up display: clock, goods count, info line, best-time hint, and the
/// pause, win and fail panels.
class CarParkUICtrl : public engine::Component {
public:
    engine::Ref<CarParkGameRule> gameRule;
    engine::Ref<engine::Text> gameTimeText;
    engine::Ref<engine::Text> goodText;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::SceneObject> pause, win, fail;
    engine::Ref<engine::Text> failReason;  ///< Why the level was lost, on the fail panel.
    engine::Ref<engine::Text> starBonue, timeBonus, totalBonus;
    engine::Ref<engine::Text> starInfo, timeInfo;
    engine::Ref<engine::Text> bestTime;
    engine::Ref<engine::SceneObject> blackmask;
    bool isShowFail = false;
    std::vector<engine::Ref<engine::SceneObject>> ctrls;

    void ShowInfo(const std::string& info);
    void OpenFail();
    /// Words the fail panel, until it opens.
    void SetFailReason(const std::string& reason);
    void OpenWin();
    void SetWinInfo(int starB, int timeB, const std::string& starsinfoB, const std::string& timeinfoB);
    void OpenPause();
    void ClosePause();
    void FreashGoodData(const std::string& info);
    void FreashCtrl();
    /// mm:ss of whole minutes and seconds; 75.9 gives "01:15".
    static std::string GetTimeString(float mtime);
    /// The clock's form: the minutes and seconds of a time span, hours left out.
    static std::string ClockString(float seconds);

    static void Describe(engine::Type<CarParkUICtrl>& type);

    void Start() override;
    void Update() override;

private:
    int pauseOpenings_ = 0;  ///< A closing panel is put away only if not opened again meanwhile.
};
