#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"
#include "engine/scene/type.h"

namespace engine {
class Image;
class InputField;
class RawImage;
class RectTransform;
class Text;
class Toggle;
class Button;
class VideoPlayer;
struct Picture;
}  // namespace engine

class ColorAniamtion;

namespace PromotSystem {

/// Objects and components that show only while a video is available, or only while none is.
class PromotVideoPlayerStates : public engine::Component {
public:
    std::vector<engine::Ref<engine::Component>> availableBehaviours;
    std::vector<engine::Ref<engine::Component>> unAvailableBehaviours;
    std::vector<engine::Ref<engine::SceneObject>> availableItems;
    std::vector<engine::Ref<engine::SceneObject>> unAvailableItems;

    void SetTargetState(bool available);
    static void Describe(engine::Type<PromotVideoPlayerStates>& type);
};

/// Plays a promoted game's clip from the promotion cache into a raw image; black while there is
/// none or while it is loading. Fed by a detail view's video slot with the cached file's path.
class PromotVideoPlayer : public engine::Component {
public:
    bool _mute = false;
    std::string preVideoFilePath;
    std::string videoFilePath;
    engine::Ref<ColorAniamtion> loadFaceAnimation;
    engine::Ref<engine::RawImage> videoRawImage;
    engine::Ref<engine::VideoPlayer> videoCtrl;
    std::vector<engine::Ref<PromotVideoPlayerStates>> playerState;
    /// The black picture shown while there is no frame; taken on first use.
    std::shared_ptr<const engine::Picture> empty_VideoTexture;

    bool mute() const { return _mute; }
    void mute(bool value);
    void FreshMuteState() { SetMute(videoCtrl.Get(), _mute); }
    bool isPlaying() const;

    void SetVideoFilePath(const std::string& path);
    void PlayVideo();
    void FreshState();

    static void SetMute(engine::VideoPlayer* videoPlayer, bool flag);
    static bool GetMute(engine::VideoPlayer* videoPlayer);

    static void Describe(engine::Type<PromotVideoPlayer>& type);

protected:
    void OnCreate() override;
    void Update() override { FreshState(); }

private:
    /// Shows the frame, or black (no picture) when given none.
    void SetTexture(const std::shared_ptr<const engine::Picture>& picture);
    std::shared_ptr<const engine::Picture> shown_;
};

}  // namespace PromotSystem

enum class AspectAdjustType {
    NoScaling = 0,
    FitVertically = 1,
    FitHorizontally = 2,
    FitInside = 3,
    FitOutside = 4,
    FitBetweenInsideAndOutSide = 5
};

template <>
struct engine::EnumNames<AspectAdjustType> {
    static constexpr const char* names[] = {"NoScaling", "FitVertically", "FitHorizontally",
                                            "FitInside", "FitOutside",    "FitBetweenInsideAndOutSide"};
};

/// Sizes a video's picture inside a limit area by one of six fitting rules, every frame.
class PromotVideoAspectAdjust : public engine::Component {
public:
    AspectAdjustType adjustType = AspectAdjustType::NoScaling;
    engine::Vec2 limitAreaSize{96, 96};
    engine::Vec2 videoSourceSize{100, 100};
    engine::Vec3 sizeScale{1, 1, 1};
    engine::Vec2 targetSize{100, 100};
    engine::Ref<engine::RectTransform> limitAreaRect;
    engine::Ref<engine::RectTransform> _adjustTargetRect;
    engine::Ref<engine::VideoPlayer> videoPlayer;
    engine::Ref<engine::RawImage> videoImage;
    engine::Ref<engine::Image> spriteImage;

    /// Width and height of the picture to fit, when there is one.
    std::optional<engine::Vec2> sourceTexture() const;
    engine::RectTransform* adjustTargetRect();
    /// The rectangle of the component's object, cached in `cached` and looked up again when
    /// the cache belongs to another object.
    template <class C>
    static engine::RectTransform* CheckAndGetRectTransform(engine::Ref<engine::RectTransform>& cached, C* component);
    void FreshImageSize();
    /// What the editor's reset does: the own rectangle as the area, the first child's images.
    void Reset();

    static void Describe(engine::Type<PromotVideoAspectAdjust>& type);

protected:
    void Update() override { FreshImageSize(); }
};

/// The video test panel: lists the clips of a folder, plays one, and shows the player's state.
class MedaiPlayerTestDemo : public engine::Component {
public:
    engine::Ref<engine::InputField> folderInputField;
    engine::Ref<engine::InputField> videoFileInputField;
    std::vector<std::string> videoFormats{"mp4"};
    std::string videoFolder = "/storage/emulated/0/DCIM/Camera/Video";
    std::vector<std::string> videoFiles;
    engine::Ref<engine::Text> infoText;
    engine::Ref<engine::Text> stateInfoText;
    engine::Ref<engine::Toggle> videoSoundMute;
    std::vector<engine::Ref<engine::Button>> buttons;
    float currentSpeed = 1;
    std::vector<float> speedList{0.5f, 1, 2, 4};
    std::string currentVideoName = "Kerbside_Trailer.mp4";
    engine::Ref<PromotSystem::PromotVideoPlayer> videoPlayer;
    engine::Ref<engine::VideoPlayer> scrMedia;

    void ScanVideoFile(const std::string& folder);
    void ChangeToStreamFolder();
    void ChangeToCacheDir();
    void OnPlayVideoButtonClick(int index);
    void LoadVideo(const std::string& name);
    void ChangeMuteState(bool flag);
    void FoldEndEditor(const std::string& text);
    void FileEndEditor(const std::string& text);
    void NextSpeed();
    void NormalSpeed();
    void SetSpeed(float speed);
    void ToggleInverseLoop();
    void Play();
    void Pause();
    void Stop();
    void UnLoad();

    static void Describe(engine::Type<MedaiPlayerTestDemo>& type);

protected:
    void Start() override;
    void Update() override;

private:
    void RefreshMuteLabel();
    double Now() const;
};
