#pragma once

#include <map>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/run_local.h"
#include "engine/scene/component.h"
#include "engine/scene/event.h"
#include "engine/scene/type.h"
#include "engine/widgets/pointer.h"
#include "services/tween/ease.h"

namespace engine {
class Button;
class Image;
class Toggle;
}  // namespace engine
class UITween;

/// Grows a button while it is pressed.
class ButtonScaleTween : public engine::PointerHandler {
public:
    engine::Vec3 scaleTarget{1.1f, 1.1f, 1.1f};
    float tweenTime = 0.3f;  ///< Seconds of real time.
    tween::Ease ease = tween::Ease::OutExpo;
    engine::Vec3 oldScale{1, 1, 1};

    unsigned Handles() const override { return kDown | kUp | kExit; }
    void OnPointerDown(engine::PointerEvent&) override { ScaleTo(scaleTarget); }
    void OnPointerUp(engine::PointerEvent&) override { ScaleTo(oldScale); }
    void OnPointerExit(engine::PointerEvent&) override { ScaleTo(oldScale); }
    static void Describe(engine::Type<ButtonScaleTween>& type);

private:
    void ScaleTo(const engine::Vec3& scale);
};

/// Cycles its text through phrases, fading each in.
class ChangeText : public engine::Component {
public:
    std::vector<std::string> strs;
    int nowIndex = 0;
    float changetime = 2;  ///< Seconds of game time.

    void Change();
    static void Describe(engine::Type<ChangeText>& type);
    void Start() override;
};

/// One picture switcher of a named group; the group shows one member active at a time.
class ChangeImage : public engine::Component {
public:
    static inline engine::RunLocal<std::map<std::string, std::vector<engine::Ref<ChangeImage>>>> allChangeImage;
    std::string TypeName;
    engine::Ref<engine::Image> _image;
    std::string ImageName;
    std::string ActivateImage;
    std::string NoActivateImage;
    bool isActivate = false;
    engine::Event ClickEvent;

    static void ChangeImageState(const std::string& typeName, const std::string& showName);
    static void AddChangeImage(const std::string& group, ChangeImage& member);
    void AddToGroupChangeImage();
    void SetImage(bool state);

    static void Describe(engine::Type<ChangeImage>& type);
    void OnCreate() override;
    void Start() override;

private:
    engine::Ref<engine::Button> button;
    engine::Ref<UITween> UiAnimation;
};

/// A button with a normal and a selected picture.
class TwoStateButton : public engine::Component {
public:
    std::string buttonName;
    std::vector<std::string> icons;  ///< 0 normal, 1 selected.
    bool isHide = true;

    void ChangeToNormal();
    void ChangeToSelect();
    void ChangeTo(int id);
    static void Describe(engine::Type<TwoStateButton>& type);

private:
    void ShowIcon(int id);
};

/// Shows one of two pictures as its toggle is on or off.
class ONOFF : public engine::Component {
public:
    engine::Ref<engine::Image> on;
    engine::Ref<engine::Image> off;

    static void Describe(engine::Type<ONOFF>& type);
    void Start() override;
    void Update() override;

private:
    engine::Ref<engine::Toggle> toggle;
};

/// Holds a tween for the authors; nothing at run time reads it.
class TweenSaver : public engine::Component {
public:
    engine::Ref<UITween> tween;
    static void Describe(engine::Type<TweenSaver>& type);
};
