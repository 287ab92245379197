/*
 * Plays local video files into an image, fits pictures into an area and runs a test panel for both
 * playback and muting. PromotVideoPlayer::SetVideoFilePath stores a path and calls PlayVideo,
 * which shows the placeholder and starts the engine's player; FreshState later puts the player's
 * frame in the image and switches the looks that depend on having a path. PromotVideoAspectAdjust
 * works apart from that: FreshImageSize takes a source size and an area and resizes the target
 * rectangle. MedaiPlayerTestDemo scans a folder and loads files through videoPlayer, while speed,
 * loop, mute and pause go straight to scrMedia, so both must lead to the same engine player to act
 * on one video.
 */
#include "promotion/promot_video_player.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/video_player.h"
#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/transform.h"
#include "engine/widgets/graphic.h"
#include "engine/widgets/rect_transform.h"
#include "engine/widgets/selectable.h"
#include "engine/widgets/text.h"
#include "promotion/promot_cache.h"
#include "promotion/promot_debug.h"
#include "promotion/promot_detail_fill_item.h"
#include "ui/looping_tweens.h"

namespace fs = std::filesystem;

namespace PromotSystem {

namespace {

// The value is used as an index, so the name table must hold an entry for each mode, in numeric
// order.
const char* ModeName(engine::VideoAudioOutputMode mode) {
    return engine::EnumNames<engine::VideoAudioOutputMode>::names[static_cast<int>(mode)];
}

/// Checks that the player can be muted through audio sources, logging why not.
bool CanMute(engine::VideoPlayer* player) {
    if (!player) {
        PromotDebug::LogError(" -> Null videoCtrl gameobject ");
        return false;
    }
    auto mode = player->audioOutputMode;
    // Muting here means setting the mute flag of audio sources, so modes that send sound elsewhere
    // are refused. None passes too, as it has no sound to silence.
    if (mode != engine::VideoAudioOutputMode::None && mode != engine::VideoAudioOutputMode::AudioSource) {
        PromotDebug::LogError(player->Object().Name() + " -> Error videoCtrl.audioOutputMode of " + ModeName(mode),
                              player);
        return false;
    }
    return true;
}

/// The engine's black picture.
const std::shared_ptr<const engine::Picture>& BlackPicture() {
    // Made on the first call and shared from then on. The pointer stays the same, which lets
    // SetTexture see that black is already shown.
    static const auto black = std::make_shared<const engine::Picture>(engine::Picture{1, 1, {0, 0, 0, 255}});
    return black;
}

}  // namespace

// The two groups always get opposite values: with available false, the first pair is switched off
// and the unAvailable pair on.
void PromotVideoPlayerStates::SetTargetState(bool available) {
    PromotDetailFillItem::SetEnable(availableBehaviours, available);
    PromotDetailFillItem::SetActive(availableItems, available);
    PromotDetailFillItem::SetEnable(unAvailableBehaviours, !available);
    PromotDetailFillItem::SetActive(unAvailableItems, !available);
}

void PromotVideoPlayerStates::Describe(engine::Type<PromotVideoPlayerStates>& type) {
    type.Field("availableBehaviours", &PromotVideoPlayerStates::availableBehaviours)
        .Field("unAvailableBehaviours", &PromotVideoPlayerStates::unAvailableBehaviours)
        .Field("availableItems", &PromotVideoPlayerStates::availableItems)
        .Field("unAvailableItems", &PromotVideoPlayerStates::unAvailableItems)
        .Method("SetTargetState", &PromotVideoPlayerStates::SetTargetState);
}

void PromotVideoPlayer::mute(bool value) {
    if (_mute != value) _mute = value;
    // Runs even if the value has not changed, so setting the same value again brings newly
    // assigned audio sources into line. Without a player _mute is still kept, and OnCreate applies
    // it.
    SetMute(videoCtrl.Get(), _mute);
}

bool PromotVideoPlayer::isPlaying() const { return videoCtrl && videoCtrl->isPlaying(); }

// Writes to the audio sources only and leaves _mute alone. A direct call, such as the one from
// MedaiPlayerTestDemo, therefore lasts until a PromotVideoPlayer on the same player next applies
// its own _mute.
void PromotVideoPlayer::SetMute(engine::VideoPlayer* videoPlayer, bool flag) {
    if (!CanMute(videoPlayer)) return;
    for (int track = 0; track < videoPlayer->controlledAudioTrackCount(); ++track)
        if (engine::AudioSource* source = videoPlayer->GetTargetAudioSource(track)) source->mute = flag;
}

// Answers for the first track that has a source: if track 0 is muted and track 1 is not, the
// result is true. False can also mean that there is no source or that the player cannot be muted
// this way.
bool PromotVideoPlayer::GetMute(engine::VideoPlayer* videoPlayer) {
    if (!CanMute(videoPlayer)) return false;
    for (int track = 0; track < videoPlayer->controlledAudioTrackCount(); ++track)
        if (engine::AudioSource* source = videoPlayer->GetTargetAudioSource(track)) return source->mute;
    return false;
}

void PromotVideoPlayer::OnCreate() {
    // Applied even when the component is disabled, and before playOnAwake is set, so the saved
    // mute state is in place first.
    SetMute(videoCtrl.Get(), _mute);
    if (IsEnabled()) {
        if (videoCtrl) videoCtrl->playOnAwake = true;
        FreshState();
    }
}

void PromotVideoPlayer::SetTexture(const std::shared_ptr<const engine::Picture>& picture) {
    // Compares pointers, so the image is touched only when the picture object changes. shown_ also
    // keeps that picture alive, so its address cannot be reused by another one. Without an image
    // shown_ stays as it was, and an image set later still gets its picture.
    if (!videoRawImage || !picture || picture == shown_) return;
    shown_ = picture;
    videoRawImage->SetPicture(picture);
}

void PromotVideoPlayer::FreshState() {
    // Only fills a gap: a placeholder that has already been set is kept.
    if (!empty_VideoTexture) empty_VideoTexture = BlackPicture();
    bool available = !videoFilePath.empty();
    // The conditional yields a temporary pointer, and binding it to a const reference keeps it
    // valid to the end of the method.
    const auto& frame = videoCtrl ? videoCtrl->texture() : nullptr;
    // The frame is shown only with a path set, the player playing and a frame present; a player
    // that is playing but has no frame yet still shows the placeholder.
    SetTexture(available && videoCtrl && videoCtrl->isPlaying() && frame ? frame : empty_VideoTexture);
    for (const auto& look : playerState)
        if (look) look->SetTargetState(available);
}

// Setting the path that is already loaded does not restart it, because PlayVideo compares it with
// preVideoFilePath.
void PromotVideoPlayer::SetVideoFilePath(const std::string& path) {
    videoFilePath = path;
    PlayVideo();
}

void PromotVideoPlayer::PlayVideo() {
    // Comes before the early returns, so the looks and the picture are brought up to date even
    // when the path has not changed.
    FreshState();
    if (videoFilePath.empty()) {
        // Clearing the remembered path lets the same file start again later: a.mp4, then empty,
        // then a.mp4 plays it twice.
        preVideoFilePath = videoFilePath;
        if (videoCtrl) videoCtrl->Stop();
        SetTexture(empty_VideoTexture);
        return;
    }
    if (videoFilePath == preVideoFilePath) return;
    if (loadFaceAnimation) loadFaceAnimation->StartTween();
    // The player may still be running the previous video, whose frame FreshState has just shown;
    // this hides it while the new one loads.
    SetTexture(empty_VideoTexture);
    if (videoCtrl) {
        videoCtrl->url = "file://" + videoFilePath;
        videoCtrl->Play();
    }
    // Written last, since the comparison above needs the path of the previous call.
    preVideoFilePath = videoFilePath;
}

// The mute property goes through the setter and so reaches the audio sources; writing the _mute
// field alone does not.
void PromotVideoPlayer::Describe(engine::Type<PromotVideoPlayer>& type) {
    type.Property("mute", static_cast<bool (PromotVideoPlayer::*)() const>(&PromotVideoPlayer::mute),
                  static_cast<void (PromotVideoPlayer::*)(bool)>(&PromotVideoPlayer::mute))
        .Field("_mute", &PromotVideoPlayer::_mute)
        .State("preVideoFilePath", &PromotVideoPlayer::preVideoFilePath)
        .Field("videoFilePath", &PromotVideoPlayer::videoFilePath)
        .Field("loadFaceAnimation", &PromotVideoPlayer::loadFaceAnimation)
        .Field("videoRawImage", &PromotVideoPlayer::videoRawImage)
        .Field("videoCtrl", &PromotVideoPlayer::videoCtrl)
        .Field("playerState", &PromotVideoPlayer::playerState)
        .Method("SetVideoFilePath", &PromotVideoPlayer::SetVideoFilePath)
        .Method("PlayVideo", &PromotVideoPlayer::PlayVideo)
        .Method("FreshState", &PromotVideoPlayer::FreshState)
        .Method("FreshMuteState", &PromotVideoPlayer::FreshMuteState)
        .Method("isPlaying", &PromotVideoPlayer::isPlaying);
}

}  // namespace PromotSystem

using PromotSystem::PromotDebug;
using PromotSystem::PromotVideoPlayer;

// Takes the size from the first source that is set: the player, then the raw image, then the
// sprite. A player or raw image that is set but has no picture yet gives nullopt and does not fall
// through to the next one.
std::optional<engine::Vec2> PromotVideoAspectAdjust::sourceTexture() const {
    if (videoPlayer) {
        const auto& picture = videoPlayer->texture();
        if (!picture || picture->Empty()) return std::nullopt;
        return engine::Vec2(static_cast<float>(picture->width), static_cast<float>(picture->height));
    }
    if (videoImage) {
        if (const auto& p = videoImage->RuntimePicture(); p && !p->Empty())
            return engine::Vec2(static_cast<float>(p->width), static_cast<float>(p->height));
        if (const auto& t = videoImage->RuntimeTexture())
            return engine::Vec2(static_cast<float>(t->Width()), static_cast<float>(t->Height()));
        return std::nullopt;
    }
    if (spriteImage && !spriteImage->sprite.empty()) {
        // Only asks the cache for the sprite. Without a cache or an entry the size is unknown, and
        // FreshImageSize keeps its earlier one.
        if (auto* cache = GetEngine().TryGet<engine::TextureCache>())
            if (auto t = cache->Find(spriteImage->sprite))
                return engine::Vec2(static_cast<float>(t->Width()), static_cast<float>(t->Height()));
    }
    return std::nullopt;
}

// Looks the rectangle up once and again only if the component sits on another object than the
// cached rectangle. Without that check, a swapped image would leave the old object being resized.
template <class C>
engine::RectTransform* PromotVideoAspectAdjust::CheckAndGetRectTransform(engine::Ref<engine::RectTransform>& cached,
                                                                         C* component) {
    if (!component) return nullptr;
    if (!cached || &cached->Object() != &component->Object())
        cached = engine::Ref<engine::RectTransform>(component->template GetComponent<engine::RectTransform>());
    return cached.Get();
}

// The player only supplies a size; what gets resized is the raw image or, without one, the sprite
// image. Both share one cache slot, which the object check above makes possible.
engine::RectTransform* PromotVideoAspectAdjust::adjustTargetRect() {
    if (videoImage) return CheckAndGetRectTransform(_adjustTargetRect, videoImage.Get());
    return CheckAndGetRectTransform(_adjustTargetRect, spriteImage.Get());
}

void PromotVideoAspectAdjust::FreshImageSize() {
    // Without a rectangle the stored limitAreaSize is used, and likewise videoSourceSize when no
    // source size is known.
    if (limitAreaRect) limitAreaSize = limitAreaRect->Size();
    if (auto size = sourceTexture()) videoSourceSize = *size;
    // A source without area (none known, or a zero-sized picture) cannot be fitted.
    if (videoSourceSize.x <= 0 || videoSourceSize.y <= 0) return;
    // Example for the modes below: an area of 400 x 200 and a source of 800 x 800 give sx = 0.5
    // and sy = 0.25.
    float sx = limitAreaSize.x / videoSourceSize.x, sy = limitAreaSize.y / videoSourceSize.y;
    sizeScale = {sx, sy, 1};
    float s;
    switch (adjustType) {
        case AspectAdjustType::FitVertically:
            s = sy;
            break;
        case AspectAdjustType::FitHorizontally:
            s = sx;
            break;
        case AspectAdjustType::FitInside:
            // The smaller factor keeps the whole picture within the area: 0.25 gives 200 x 200.
            s = std::min(sx, sy);
            break;
        case AspectAdjustType::FitOutside:
            // The larger factor covers the area and may reach beyond it: 0.5 gives 400 x 400.
            s = std::max(sx, sy);
            break;
        default:
            // The mean of both factors: 0.375 gives 300 x 300. NoScaling lands here as well, but
            // its s is not used.
            s = (sx + sy) / 2;
            break;
    }
    if (adjustType == AspectAdjustType::NoScaling) {
        // Each axis has its own factor, so the result is the area itself, 400 x 200 in the
        // example, and the aspect ratio is not kept. sizeScale.z stays 1.
        targetSize = {std::ceil(videoSourceSize.x * sx), std::ceil(videoSourceSize.y * sy)};
    } else {
        sizeScale.z = s;
        // One factor for both axes keeps the aspect ratio. Rounding up gives whole units and never
        // less than the exact size.
        targetSize = {std::ceil(videoSourceSize.x * s), std::ceil(videoSourceSize.y * s)};
    }
    // Axis 0 is the width and axis 1 the height. Without a target the computed sizes are still
    // stored in the fields.
    if (engine::RectTransform* rect = adjustTargetRect()) {
        rect->SetSizeWithCurrentAnchors(0, targetSize.x);
        rect->SetSizeWithCurrentAnchors(1, targetSize.y);
    }
}

// Takes the area from this object and the images from its first child only. Without children the
// image references stay as they are, and videoPlayer is not touched in either case.
void PromotVideoAspectAdjust::Reset() {
    limitAreaRect = GetComponent<engine::RectTransform>();
    engine::Transform& own = Object().GetTransform();
    if (own.ChildCount() == 0) return;
    engine::SceneObject& first = own.Child(0).Object();
    videoImage = first.GetComponent<engine::RawImage>();
    spriteImage = first.GetComponent<engine::Image>();
}

void PromotVideoAspectAdjust::Describe(engine::Type<PromotVideoAspectAdjust>& type) {
    type.Field("adjustType", &PromotVideoAspectAdjust::adjustType)
        .State("limitAreaSize", &PromotVideoAspectAdjust::limitAreaSize)
        .Field("videoSourceSize", &PromotVideoAspectAdjust::videoSourceSize)
        .State("sizeScale", &PromotVideoAspectAdjust::sizeScale)
        .State("targetSize", &PromotVideoAspectAdjust::targetSize)
        .Field("limitAreaRect", &PromotVideoAspectAdjust::limitAreaRect)
        .Field("videoPlayer", &PromotVideoAspectAdjust::videoPlayer)
        .Field("videoImage", &PromotVideoAspectAdjust::videoImage)
        .Field("spriteImage", &PromotVideoAspectAdjust::spriteImage)
        .Method("FreshImageSize", &PromotVideoAspectAdjust::FreshImageSize)
        .Method("Reset", &PromotVideoAspectAdjust::Reset);
}

double MedaiPlayerTestDemo::Now() const { return GetEngine().GetClock().RealTimeSinceStartup(); }

void MedaiPlayerTestDemo::Start() {
    for (size_t i = 0; i < buttons.size(); ++i) {
        engine::Button* button = buttons[i].Get();
        if (!button) continue;
        engine::Ref<MedaiPlayerTestDemo> self(this);
        // Holds the position, not a file name, so a button plays whatever the latest scan put at
        // that place.
        int index = static_cast<int>(i);
        button->onClick.AddListener([self, index] {
            if (self) self->OnPlayVideoButtonClick(index);
        });
        if (auto* label = button->GetComponentInChildren<engine::Text>()) label->SetText(std::to_string(i));
    }
    // This scan replaces the numbers just written on the buttons with file names or "Null". It
    // runs before the listeners are added, so filling the folder field cannot start a second scan
    // through them.
    ChangeToCacheDir();
    if (scrMedia) scrMedia->loopPointReached.AddListener([] {});
    engine::Ref<MedaiPlayerTestDemo> self(this);
    if (folderInputField) {
        folderInputField->SetText(videoFolder);
        folderInputField->onEndEdit.AddListener([self](std::span<const engine::Value> args) {
            if (self && !args.empty()) self->FoldEndEditor(args[0].AsString());
        });
    }
    if (videoFileInputField) {
        videoFileInputField->SetText(currentVideoName);
        videoFileInputField->onEndEdit.AddListener([self](std::span<const engine::Value> args) {
            if (self && !args.empty()) self->FileEndEditor(args[0].AsString());
        });
    }
    if (videoSoundMute) {
        // Takes the state from the player, without raising the change event that would write it
        // back.
        videoSoundMute->SetIsOnWithoutNotify(PromotVideoPlayer::GetMute(scrMedia.Get()));
        videoSoundMute->onValueChanged.AddListener([self](std::span<const engine::Value> args) {
            if (self && !args.empty()) self->ChangeMuteState(args[0].AsBool());
        });
    }
}

void MedaiPlayerTestDemo::FoldEndEditor(const std::string& text) { ScanVideoFile(text); }
// Only remembers the name; loading is left to LoadVideo.
void MedaiPlayerTestDemo::FileEndEditor(const std::string& text) { currentVideoName = text; }

void MedaiPlayerTestDemo::ScanVideoFile(const std::string& folder) {
    videoFolder = folder;
    std::string root = folder;
    // Drops one trailing slash for the scan, while videoFolder keeps the text as given. A lone "/"
    // becomes empty and is not scanned.
    if (root.ends_with('/')) root.pop_back();
    // Cleared before the folder is checked, so a folder that does not exist leaves an empty list
    // and not the previous one.
    videoFiles.clear();
    std::error_code ec;
    if (!root.empty() && fs::is_directory(root, ec)) {
        // The error_code versions report failures without throwing. If moving on to the next entry
        // fails, the loop ends and the files found so far are kept.
        for (fs::recursive_directory_iterator it(root, fs::directory_options::skip_permission_denied, ec), end;
             !ec && it != end; it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            std::string name = it->path().filename().string();
            // The last dot counts: clip.old.mp4 has the extension mp4. Names without a dot are
            // skipped.
            auto dot = name.rfind('.');
            if (dot == std::string::npos) continue;
            std::string ext = name.substr(dot + 1);
            // Lower-casing lets A.MP4 match, so videoFormats must hold lower-case extensions
            // without the dot. The unsigned char matters because tolower is undefined for negative
            // values.
            std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
            // Paths are stored relative to the root, such as sub/a.mp4, because LoadVideo puts the
            // folder in front again.
            if (std::find(videoFormats.begin(), videoFormats.end(), ext) != videoFormats.end())
                videoFiles.push_back(fs::relative(it->path(), root, ec).string());
        }
        // Directory order is unspecified; sorting gives the buttons a stable order. It compares
        // text, so 10.mp4 comes before 2.mp4.
        std::sort(videoFiles.begin(), videoFiles.end());
    }
    engine::LogError("ScanVideoFile: " + std::to_string(videoFiles.size()) + " in Folder" + root + "->" +
                     engine::ShortestText(static_cast<float>(Now())));
    // Buttons beyond the last file read "Null". Files beyond the last button stay in the list but
    // have no button.
    for (size_t i = 0; i < buttons.size(); ++i) {
        if (buttons[i])
            if (auto* label = buttons[i]->GetComponentInChildren<engine::Text>())
                label->SetText(i < videoFiles.size() ? videoFiles[i] : "Null");
    }
    if (folderInputField) folderInputField->SetText(videoFolder);
}

void MedaiPlayerTestDemo::ChangeToStreamFolder() { ScanVideoFile(GetEngine().Config().contentDir.string()); }
void MedaiPlayerTestDemo::ChangeToCacheDir() { ScanVideoFile(PromotSystem::PromotCache::CachesDir()); }

void MedaiPlayerTestDemo::OnPlayVideoButtonClick(int index) {
    // There may be more buttons than files, so a click on a "Null" button ends here.
    if (index < 0 || index >= static_cast<int>(videoFiles.size())) return;
    LoadVideo(videoFiles[static_cast<size_t>(index)]);
}

void MedaiPlayerTestDemo::LoadVideo(const std::string& name) {
    currentVideoName = name;
    if (videoFileInputField) videoFileInputField->SetText(name);
    engine::LogInfo("LoadVideo:" + name + " -> " + engine::ShortestText(static_cast<float>(Now())));
    // videoFolder may still end in a slash: "/v/" and "sub/a.mp4" give "/v/sub/a.mp4".
    std::string folder = videoFolder;
    if (folder.ends_with('/')) folder.pop_back();
    if (videoPlayer) videoPlayer->SetVideoFilePath(folder + "/" + name);
}

void MedaiPlayerTestDemo::ChangeMuteState(bool flag) {
    engine::LogError(std::string("ChangeMuteState") + (flag ? "True" : "False") + " -> " +
                     engine::ShortestText(static_cast<float>(Now())));
    PromotVideoPlayer::SetMute(scrMedia.Get(), flag);
    // The label reads the state back from the player, so it shows False if the mute could not be
    // applied.
    RefreshMuteLabel();
}

void MedaiPlayerTestDemo::RefreshMuteLabel() {
    if (infoText)
        infoText->SetText(std::string(" -> mute :") + (PromotVideoPlayer::GetMute(scrMedia.Get()) ? "True" : "False"));
}

void MedaiPlayerTestDemo::NextSpeed() {
    auto it = std::find(speedList.begin(), speedList.end(), currentSpeed);
    if (speedList.empty()) return;
    // Steps to the next speed and wraps round: with {1, 2, 4}, 2 leads to 4 and 4 to 1. A current
    // speed that is not in the list, such as 3, leads to the first. The end test must come first,
    // as the end iterator may not be advanced.
    if (it == speedList.end() || ++it == speedList.end()) it = speedList.begin();
    SetSpeed(*it);
}

void MedaiPlayerTestDemo::NormalSpeed() { SetSpeed(1); }

void MedaiPlayerTestDemo::SetSpeed(float speed) {
    // Remembered even without a player, because NextSpeed and the state text work from this value.
    currentSpeed = speed;
    if (scrMedia) scrMedia->playbackSpeed = speed;
}

void MedaiPlayerTestDemo::ToggleInverseLoop() {
    if (scrMedia) scrMedia->isLooping = !scrMedia->isLooping;
}

void MedaiPlayerTestDemo::Play() {
    if (!scrMedia) return;
    // A paused player is stopped first, so that Play acts on a stopped player and not on a paused
    // one.
    if (scrMedia->isPaused() && !scrMedia->isPlaying()) scrMedia->Stop();
    scrMedia->Play();
}

void MedaiPlayerTestDemo::Pause() {
    if (scrMedia) scrMedia->Pause();
}

void MedaiPlayerTestDemo::Stop() {
    if (scrMedia) scrMedia->Stop();
}

// videoPlayer is not told of the stop and still remembers its path, so LoadVideo with the same
// name does not start it again; Play does.
void MedaiPlayerTestDemo::UnLoad() { Stop(); }

void MedaiPlayerTestDemo::Update() {
    if (stateInfoText && scrMedia) {
        const engine::VideoPlayer& m = *scrMedia;
        auto flag = [](bool b) { return std::string(b ? "True" : "False"); };
        const auto& tex = m.texture();
        // The player may have no picture yet, so its size is read only when there is one.
        std::string texture = tex ? " -> texture size " + std::to_string(tex->width) + "." + std::to_string(tex->height)
                                  : " -> texture size  null";
        stateInfoText->SetText(" ->loop " + flag(m.isLooping) + " ->Szie :(" + std::to_string(m.width()) + " , " +
                               std::to_string(m.height()) + ")" + texture +
                               " ->Speed :" + engine::ShortestText(currentSpeed) + " ->Duration :(" +
                               std::to_string(m.frame()) + " / " + std::to_string(m.frameCount()) + ")" +
                               " \n->State :-> isPlaying " + flag(m.isPlaying()) + "-> isPaused " + flag(m.isPaused()) +
                               "-> isPrepared " + flag(m.isPrepared()));
    }
    // Refreshed on each update, so a mute changed elsewhere, for instance through
    // PromotVideoPlayer::mute, shows up too.
    RefreshMuteLabel();
}

// FoldEndEditor and FileEndEditor are not published by name; the listeners added in Start call
// them.
void MedaiPlayerTestDemo::Describe(engine::Type<MedaiPlayerTestDemo>& type) {
    type.Field("folderInputField", &MedaiPlayerTestDemo::folderInputField)
        .Field("videoFileInputField", &MedaiPlayerTestDemo::videoFileInputField)
        .Field("videoFormats", &MedaiPlayerTestDemo::videoFormats)
        .Field("videoFolder", &MedaiPlayerTestDemo::videoFolder)
        .State("videoFiles", &MedaiPlayerTestDemo::videoFiles)
        .Field("infoText", &MedaiPlayerTestDemo::infoText)
        .Field("stateInfoText", &MedaiPlayerTestDemo::stateInfoText)
        .Field("videoSoundMute", &MedaiPlayerTestDemo::videoSoundMute)
        .Field("buttons", &MedaiPlayerTestDemo::buttons)
        .Field("currentSpeed", &MedaiPlayerTestDemo::currentSpeed)
        .Field("speedList", &MedaiPlayerTestDemo::speedList)
        .Field("currentVideoName", &MedaiPlayerTestDemo::currentVideoName)
        .Field("videoPlayer", &MedaiPlayerTestDemo::videoPlayer)
        .Field("scrMedia", &MedaiPlayerTestDemo::scrMedia)
        .Method("ScanVideoFile", &MedaiPlayerTestDemo::ScanVideoFile)
        .Method("ChangeToStreamFolder", &MedaiPlayerTestDemo::ChangeToStreamFolder)
        .Method("ChangeToCacheDir", &MedaiPlayerTestDemo::ChangeToCacheDir)
        .Method("OnPlayVideoButtonClick", &MedaiPlayerTestDemo::OnPlayVideoButtonClick)
        .Method("LoadVideo", &MedaiPlayerTestDemo::LoadVideo)
        .Method("ChangeMuteState", &MedaiPlayerTestDemo::ChangeMuteState)
        .Method("NextSpeed", &MedaiPlayerTestDemo::NextSpeed)
        .Method("NormalSpeed", &MedaiPlayerTestDemo::NormalSpeed)
        .Method("SetSpeed", &MedaiPlayerTestDemo::SetSpeed)
        .Method("ToggleInverseLoop", &MedaiPlayerTestDemo::ToggleInverseLoop)
        .Method("Play", &MedaiPlayerTestDemo::Play)
        .Method("Pause", &MedaiPlayerTestDemo::Pause)
        .Method("Stop", &MedaiPlayerTestDemo::Stop)
        .Method("UnLoad", &MedaiPlayerTestDemo::UnLoad);
}
