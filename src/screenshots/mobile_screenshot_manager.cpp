/*
 * Captures the screen or chosen cameras into picture files, offers the result to the popup and
 * feeds the gallery. A screen capture takes the lock, freezes time for the popup and reads the
 * pixels in a routine at the end of the frame; a camera capture does its work within the call.
 * Both then pass through DealScreenShot for size and logo and TextureToFile for the file. The
 * lock, inProcess, admits one capture at a time and is released by the closing popup, or at once
 * if the popup does not take the picture. File names are time stamps, and the gallery's order
 * rests on that.
 */
#include "screenshots/mobile_screenshot_manager.h"

#include <algorithm>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>

#include <fmt/format.h>

#include "engine/core/log.h"
#include "engine/core/text.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/engine.h"
#include "engine/system/window.h"
#include "engine/widgets/selectable.h"
#include "screenshots/mobile_screenshot_auto_show.h"
#include "screenshots/mobile_screenshot_scroll_view.h"
#include "screenshots/texture_utility.h"
#include "shell/time_manager.h"

// Reachable by name: GetScreenshot (from a button, with its object), ClearAllScreenshots,
// Show (page index), Hide.

namespace MobileScreenshot {

namespace fs = std::filesystem;

namespace {

constexpr int kJpegQuality = 100;
/// Captures within one second get "_01", "_02", ... after the time, which sorts them newest
/// first after the plain name.
constexpr int kMaxSameSecond = 99;

// The template instantiated when the scene holds no manager.
const char* const kTemplate = "MobileScreenshotManager";

bool HasPictureExtension(const fs::path& p) {
    // Lower case first, so that "A.JPG" counts as a picture too.
    std::string ext = engine::ToLowerAscii(p.extension().string());
    return ext == ".jpg" || ext == ".png";
}

/// The folder can be made and read.
bool TryFolder(const std::string& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec) return false;
    // The call above succeeds for a folder that already exists, even one that cannot be listed, so
    // opening it is a test of its own.
    fs::directory_iterator it(folder, ec);
    return !ec;
}

engine::Button* ButtonOf(engine::SceneObject* o) { return o ? o->GetComponent<engine::Button>() : nullptr; }

std::tm LocalNow() {
    auto& engine = engine::Engine::Current();
    return engine.GetClock().LocalDate();
}

}  // namespace

const std::vector<std::string>& MobileScreenshotManager::invalidCharList() {
    static const std::vector<std::string> list = {"\\", "/", ":", "*", "?", "\"", "|", "<", ">"};
    return list;
}

// Tries the remembered manager, then one in the scene, then a new one from the template. Null
// comes back when the template or its component cannot be had, so callers must test the result.
MobileScreenshotManager* MobileScreenshotManager::Instance() {
    engine::Ref<MobileScreenshotManager>& instance = _instance.Get();
    if (instance) return instance.Get();
    auto& engine = engine::Engine::Current();
    if (auto* found = engine.FindObjectOfType<MobileScreenshotManager>()) {
        instance = engine::Ref<MobileScreenshotManager>(found);
        return found;
    }
    engine::SceneObject* made = engine.Instantiate(kTemplate);
    auto* manager = made ? made->GetComponentInChildren<MobileScreenshotManager>(true) : nullptr;
    if (!manager) return nullptr;
    instance = engine::Ref<MobileScreenshotManager>(manager);
    // Init may also run from OnCreate; its flag turns the second call into nothing.
    manager->Init();
    return manager;
}

void MobileScreenshotManager::OnCreate() { Init(); }

void MobileScreenshotManager::Init() {
    // The target size below is overwritten with its fitted value, so a second pass would fit an
    // already fitted size and also hide an open gallery or popup.
    if (initFlag) return;
    if (scrollViewCanvas) scrollViewCanvas->Object().SetActive(false);
    if (screenshotAutoShow) screenshotAutoShow->Object().SetActive(false);
    screenshotTargetSize = TextureUtility::GetFitScreenshotSize(screenshotTargetSize);
    initFlag = true;
}

// ---- Folder and names ----

std::string MobileScreenshotManager::ScreenshotFolderFor(engine::Platform platform, const std::string& dataFolder,
                                                         const std::string& picturesFolder,
                                                         const std::string& productName) {
    std::string sep = FolderSeparatedStr(dataFolder);
    std::string product = RemoveInvlidFileNameChar(productName);
    auto withSep = [](std::string f, const std::string& s) {
        if (f.size() < s.size() || f.compare(f.size() - s.size(), s.size(), s) != 0) f += s;
        return f;
    };
    if (platform == engine::Platform::Android) {
        // The application's own data folder on a phone lies under ".../Android/data/<id>/files";
        // the shared picture folder sits beside "Android".
        std::string folder = dataFolder;
        // For "/storage/emulated/0/Android/data/id/files" the head is "/storage/emulated/0/" and
        // the folder becomes "/storage/emulated/0/Pictures/Screenshots", followed by "/", the
        // product name and "/". Without "Android" in the path, the product folder goes directly
        // into the data folder.
        size_t k = dataFolder.find("Android");
        if (k != std::string::npos) {
            std::string head = dataFolder.substr(0, k);
            std::string s = FolderSeparatedStr(head);
            folder = head + "Pictures" + s + "Screenshots";
        }
        return withSep(withSep(folder, sep) + product, sep);
    }
    // The desktop keeps pictures in the user's picture folder, under one named for the game.
    return withSep(picturesFolder, FolderSeparatedStr(picturesFolder));
}

// Worked out once and remembered for the run, so the folder test and its log line are not repeated
// for each picture. The result ends in a separator, and GetFullFileName relies on that when it
// appends the name directly.
std::string MobileScreenshotManager::GetScreenshotFolder() {
    std::string& resolved = targetSaveFolderPath.Get();
    if (!resolved.empty()) return resolved;
    auto& engine = engine::Engine::Current();
    const auto& config = engine.Config();
    std::string base = config.folders.data.string();
    std::string folder =
        ScreenshotFolderFor(engine.GetPlatform(), base, config.folders.pictures.string(), config.productName);
    if (!TryFolder(folder)) {
        engine::LogError("ScreenShot --> Save Folder:" + folder +
                         " Access Denied! --> Use Self persistentDataPath Folder:" + base);
        // The fallback is the data folder itself, which also holds other files;
        // LoadScreenshotPaths therefore filters by extension.
        folder = base + FolderSeparatedStr(base);
    }
    engine::LogInfo("ScreenShot Folder: " + folder);
    resolved = folder;
    return resolved;
}

// One "/" anywhere decides for "/", and a path without any gives a backslash. An empty path is
// judged by the data folder instead.
std::string MobileScreenshotManager::FolderSeparatedStr(const std::string& path) {
    std::string p = path.empty() ? engine::Engine::Current().Config().folders.data.string() : path;
    return p.find('/') != std::string::npos ? "/" : "\\";
}

std::string MobileScreenshotManager::RemoveInvlidFileNameChar(std::string filename) {
    for (const auto& bad : invalidCharList()) {
        // The position stays put after an erase, because the next character has moved into the
        // gap: "a::b" becomes "ab" in two steps.
        size_t at = 0;
        while ((at = filename.find(bad, at)) != std::string::npos) filename.erase(at, bad.size());
    }
    return filename;
}

std::string MobileScreenshotManager::GetFullFileName(const std::string& formatStr) {
    // An empty format or "jpg" gives .jpg and any other text .png. The extension then selects the
    // encoder in TextureToFile.
    std::string extension = formatStr.empty() || formatStr == "jpg" ? ".jpg" : ".png";
    std::tm t = LocalNow();
    // tm_year counts from 1900 and tm_mon from 0, hence the additions. Zero padding gives each
    // part a fixed width, so text order is time order: 5 March 2024, 09:07:03 becomes
    // 20240305090703.
    std::string stamp = fmt::format("{:04}{:02}{:02}{:02}{:02}{:02}", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                                    t.tm_hour, t.tm_min, t.tm_sec);
    std::string folder = GetScreenshotFolder();
    std::string path = folder + stamp + extension;
    std::error_code ec;
    // Stops at the first free name. If all of them are taken, the "_99" name is returned, and
    // saving replaces that file.
    for (int n = 1; fs::exists(path, ec) && n <= kMaxSameSecond; ++n)
        path = fmt::format("{}{}_{:02}{}", folder, stamp, n, extension);
    return path;
}

// ---- Saving, listing, clearing ----

ScreenshotData::Ptr MobileScreenshotManager::TextureToFile(const std::shared_ptr<engine::Picture>& tex,
                                                           const std::string& path) {
    // This record is returned on failure as well, with an empty path and no picture. Callers
    // recognise a failed save by that, not by null.
    auto record = std::make_shared<ScreenshotData>();
    if (path.empty()) {
        engine::LogInfo("invalid file path");
        return record;
    }
    try {
        if (!tex || tex->Empty()) throw std::runtime_error("there is no picture to save");
        std::error_code ec;
        // An older file of that name goes first; if there is none, that is no error. The code is
        // not looked at, since a real obstacle shows up when writing.
        fs::remove(path, ec);
        // The file's extension decides the format, not the folders on the way to it.
        bool png = engine::ToLowerAscii(fs::path(path).extension().string()) == ".png";
        auto bytes =
            engine::EncodePicture(*tex, png ? engine::PictureFormat::Png : engine::PictureFormat::Jpeg, kJpegQuality);
        if (!bytes) throw std::runtime_error("the picture cannot be encoded");
        std::string sep = FolderSeparatedStr(path);
        // Cutting at the last separator leaves the folder, which may have been deleted since it
        // was resolved.
        size_t cut = path.rfind(sep);
        if (cut != std::string::npos) fs::create_directories(path.substr(0, cut), ec);
        {
            // The stream lives only in this block. When the write fails, it is closed before the
            // handler removes the file, which some systems refuse for an open one.
            std::ofstream out(path, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(bytes->data()), static_cast<std::streamsize>(bytes->size()));
            if (!out) throw std::runtime_error("cannot write " + path);
        }
        engine::LogInfo("Save Screenshot " + path);
        // Set only after the write has passed its check, so a path in the record means that the
        // file was written.
        record->path = path;
        record->tex = tex;
    } catch (const std::exception& e) {
        std::error_code ec;
        fs::remove(path, ec);  // No half-written file is left to list.
        engine::LogError(e.what());
    }
    return record;
}

// An error while reading the folder is logged and the paths gathered up to then are returned,
// possibly none.
std::vector<std::string> MobileScreenshotManager::LoadScreenshotPaths() {
    std::vector<std::string> paths;
    try {
        std::string folder = GetScreenshotFolder();
        fs::create_directories(folder);
        // The fallback folder holds the saved game too: only pictures are screenshots.
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && HasPictureExtension(entry.path())) paths.push_back(entry.path().string());
    } catch (const std::exception& e) {
        engine::LogError(std::string("Search screenshots path error :") + e.what());
    }
    // Descending text order puts the newest stamp first. Within one second "_02" comes before
    // "_01", and both before the plain name, because "_" sorts after ".".
    std::sort(paths.begin(), paths.end(), std::greater<>());
    return paths;
}

void MobileScreenshotManager::ClearAllScreenshots() {
    for (const auto& path : LoadScreenshotPaths()) {
        std::error_code ec;
        // False without an error code means the file was already gone, and the loop goes on. A
        // real error ends it, leaving the remaining files in place.
        if (!fs::remove(path, ec) && ec) {
            engine::LogError("Clear Screenshot Error : " + ec.message());
            break;
        }
    }
    // Only an open gallery has to be emptied here; a closed one is compared with the folder again
    // in Show.
    if (scrollViewCanvas && scrollViewCanvas->Object().IsActive()) {
        dataList.clear();
        scrollViewCanvas->Load(dataList, -1);
    }
    MobileScreenshotBrowerButton::ClearElementCount();
}

// ---- Capture ----

void MobileScreenshotManager::LockScreenshotProcess(engine::SceneObject* evt) {
    // The object is remembered so that the unlock can enable the same button. It may be null, or
    // have no button on it, and then only the flag is set.
    screenshotButton = engine::Ref<engine::SceneObject>(evt);
    if (auto* b = ButtonOf(evt)) b->SetEnabled(false);
    inProcess = true;
}

// Called by the popup when it closes, or by CheckAutoShowScreenshotElement when there is no popup
// to wait for. A repeated call changes nothing further.
void MobileScreenshotManager::UnlockScreenshotProcess() {
    if (auto* b = ButtonOf(screenshotButton.Get())) b->SetEnabled(true);
    inProcess = false;
}

void MobileScreenshotManager::PauseForPopup() {
    // Time is held only for a popup that is enabled and wants it, as otherwise no popup would
    // later release the hold.
    if (!screenshotAutoShow || !screenshotAutoShow->enableAutoShow || !screenshotAutoShow->setTimeScale) return;
    // Held, not set: the scale the game wants meanwhile stands once the popup has gone.
    TimeManager::FreezeTime(screenshotAutoShow->Object());
    // Records that the hold was taken before the popup accepted a picture, so that a refusal knows
    // there is something to give back.
    pausedForPopup_ = true;
}

// Decides who ends the capture. If the popup takes the picture, the lock and the time hold stay
// until it closes; if not, both are released here.
void MobileScreenshotManager::CheckAutoShowScreenshotElement(const ScreenshotData::Ptr& data) {
    bool shown = screenshotAutoShow && screenshotAutoShow->ShowWithCheck(data);
    if (!shown) {
        // Nothing to look at (the save failed, or there is no popup): the game runs on as it was.
        if (pausedForPopup_ && screenshotAutoShow) TimeManager::UnFreezeTime(screenshotAutoShow->Object());
        UnlockScreenshotProcess();
    }
    // From here on the hold, if there still is one, belongs to the popup.
    pausedForPopup_ = false;
}

// The callback runs after a failed save too, with a record whose path is empty, so it has to check
// before using the picture.
void MobileScreenshotManager::GetScreenshotResult(const ScreenshotData::Ptr& data) {
    CheckAutoShowScreenshotElement(data);
    if (getScreenshotCallbackAction) getScreenshotCallbackAction(data);
}

void MobileScreenshotManager::GetScreenshot(engine::SceneObject* evt, Callback callback) {
    // A request during a running capture is dropped, and its callback is never called.
    if (inProcess) return;
    LockScreenshotProcess(evt);
    getScreenshotCallbackAction = std::move(callback);
    // Held before the routine waits for the frame to end, so that game time does not run on
    // between the request and the popup.
    PauseForPopup();
    StartRoutine(RenderScreenToTexture([this](const ScreenshotData::Ptr& d) { GetScreenshotResult(d); }));
}

// The form registered under the name "GetScreenshot", for a button that passes its own object and
// needs no callback.
void MobileScreenshotManager::GetScreenshotFromButton(const engine::Ref<engine::SceneObject>& evt) {
    GetScreenshot(evt.Get(), nullptr);
}

engine::Routine MobileScreenshotManager::RenderScreenToTexture(Callback callback) {
    // The frame must be drawn even where frames are drawn only on request.
    if (auto* renderer = engine::Renderer::Find()) renderer->RequestFrame();
    // Only after this point does the window hold the finished frame; reading earlier would miss
    // whatever was still to be drawn.
    co_await engine::EndOfFrame();
    auto picture = std::make_shared<engine::Picture>();
    // Without a window the picture stays empty. Saving then fails, but the callback still runs and
    // releases the lock.
    if (auto* window = engine::Window::Current()) {
        picture->width = window->Width();
        picture->height = window->Height();
        picture->rgba = window->ReadPixels();
        // The screen's alpha is whatever blending left there; a screenshot is opaque.
        for (size_t i = 3; i < picture->rgba.size(); i += 4) picture->rgba[i] = 255;
    }
    auto record = TextureToFile(DealScreenShot(picture), GetFullFileName(pictureFormat));
    currnetScreenshotData = record;
    if (callback) callback(record);
}

bool MobileScreenshotManager::CheckPreloadScreenshotFlag(
    const std::vector<engine::Ref<MobileScreenshotElement>>& preloadList, const ScreenshotData::Ptr& data) const {
    return std::any_of(preloadList.begin(), preloadList.end(), [&](const engine::Ref<MobileScreenshotElement>& e) {
        // Compared by ScreenshotData::Equals rather than by pointer; unset elements are skipped.
        return e && ScreenshotData::Equals(e->data, data);
    });
}

ScreenshotData::Ptr MobileScreenshotManager::GetScreenshot(engine::Camera* targetCamera, engine::SceneObject* evt) {
    // Returns before the lock is taken, so a null camera cannot leave captures blocked.
    if (!targetCamera) return nullptr;
    return GetScreenshot(std::vector<engine::Camera*>{targetCamera}, evt);
}

ScreenshotData::Ptr MobileScreenshotManager::GetScreenshot(const std::vector<engine::Camera*>& targetCameraList,
                                                           engine::SceneObject* evt) {
    // Null means that a capture was already running, whereas a failed save gives a record with an
    // empty path.
    if (inProcess) return nullptr;
    LockScreenshotProcess(evt);
    currnetScreenshotData = CaptureCameraScreenshot(targetCameraList, GetFullFileName(pictureFormat));
    // A refused picture clears inProcess inside this call, so the flag still being set afterwards
    // means that the popup is up.
    CheckAutoShowScreenshotElement(currnetScreenshotData);
    // Only a picture the popup took pauses the game.
    if (inProcess) {
        PauseForPopup();
        // The popup has already accepted, and its Hide releases the hold. Left set, the flag would
        // outlast this capture and mislead the next one.
        pausedForPopup_ = false;
    }
    return currnetScreenshotData;
}

ScreenshotData::Ptr MobileScreenshotManager::CaptureCameraScreenshot(const std::vector<engine::Camera*>& cameraList,
                                                                     const std::string& path) {
    // Without a window both sizes are 0, which the overload below answers with an error and an
    // empty record.
    const engine::Window* window = engine::Window::Current();
    return CaptureCameraScreenshot(cameraList, window ? window->Width() : 0, window ? window->Height() : 0, path);
}

ScreenshotData::Ptr MobileScreenshotManager::CaptureCameraScreenshot(const std::vector<engine::Camera*>& cameraList,
                                                                     int width, int height, const std::string& path) {
    auto* renderer = engine::Renderer::Find();
    if (!renderer || !engine::Window::Current() || width <= 0 || height <= 0) {
        engine::LogError("Screenshot: there is nothing to draw the cameras with");
        return std::make_shared<ScreenshotData>();
    }
    // The cameras share one target and draw in list order, so a later camera draws over what the
    // earlier ones left.
    auto target = std::make_shared<engine::RenderTarget>(width, height);
    for (auto* camera : cameraList) {
        if (!camera) continue;
        camera->SetTarget(target);
        renderer->Render(*camera);
    }
    auto picture = std::make_shared<engine::Picture>(target->Read());
    // Four bytes to a pixel with alpha as the fourth, so starting at 3 and stepping by 4 touches
    // alpha alone and makes the picture opaque.
    for (size_t i = 3; i < picture->rgba.size(); i += 4) picture->rgba[i] = 255;
    // The cameras let go of the shared target only after its pixels have been read.
    for (auto* camera : cameraList)
        if (camera) camera->SetTarget(nullptr);
    return TextureToFile(DealScreenShot(picture), path);
}

std::shared_ptr<engine::Picture> MobileScreenshotManager::DealScreenShot(std::shared_ptr<engine::Picture> source) {
    // An empty picture passes through unchanged, and TextureToFile then reports the failure.
    if (!source || source->Empty()) return source;
    if (limitScreenshotSize)
        source = std::make_shared<engine::Picture>(TextureUtility::ScaleTexture(
            *source, static_cast<int>(screenshotTargetSize.x), static_cast<int>(screenshotTargetSize.y)));
    // The logo goes on after the scaling, so it is placed on the final size and is not shrunk with
    // the picture. A logo that cannot be read is left out and the picture is saved without it.
    if (addLogo && !screenshotLogo.empty()) {
        auto* cache = GetEngine().TryGet<engine::TextureCache>();
        std::optional<engine::Picture> logo = cache ? cache->Read(screenshotLogo) : std::nullopt;
        if (logo)
            return std::make_shared<engine::Picture>(
                TextureUtility::CombineTexture(*source, &*logo, screenshotLogotAnchor, screenshotLogoAlpha));
    }
    return source;
}

engine::Vec2 MobileScreenshotManager::GetFitScreenSize(engine::Vec2 /*initSize*/) {
    const engine::Window* window = engine::Window::Current();
    return window ? engine::Vec2(window->Width(), window->Height()) : engine::Vec2(0);
}

// ---- The gallery ----

void MobileScreenshotManager::Show(int index) {
    // Opening the gallery counts as having seen the new pictures, so the button's count starts
    // again from 0.
    MobileScreenshotBrowerButton::ClearElementCount();
    screenshotFilePathList = LoadScreenshotPaths();
    // Merged whenever the list differs, so files replaced one for one leave no stale records.
    bool same = screenshotFilePathList.size() == dataList.size();
    for (size_t i = 0; same && i < dataList.size(); ++i)
        same = dataList[i] && dataList[i]->path == screenshotFilePathList[i];
    if (!same) {
        // First the records whose file is gone are dropped. Surviving records keep their identity,
        // along with any picture they already hold.
        std::erase_if(dataList, [&](const ScreenshotData::Ptr& d) {
            return !d || std::find(screenshotFilePathList.begin(), screenshotFilePathList.end(), d->path) ==
                             screenshotFilePathList.end();
        });
        // Both lists run in the same order, so one pass fills the gaps. With files D, C, A and
        // records C, B, A, the step above drops B; here position 0 differs and D is inserted,
        // after which C and A match.
        for (size_t i = 0; i < screenshotFilePathList.size(); ++i) {
            if (i >= dataList.size() || dataList[i]->path != screenshotFilePathList[i])
                dataList.insert(dataList.begin() + static_cast<std::ptrdiff_t>(i),
                                std::make_shared<ScreenshotData>(screenshotFilePathList[i]));
        }
    }
    if (!scrollViewCanvas) return;
    // Loaded before it is shown, so the gallery does not appear with its previous content.
    scrollViewCanvas->Load(dataList, index);
    scrollViewCanvas->Object().SetActive(true);
}

void MobileScreenshotManager::Hide() {
    if (!scrollViewCanvas) return;
    scrollViewCanvas->Object().SetActive(false);
    // This sets the scale to 1 outright, unlike the popup's hold, which leaves the scale the game
    // asked for in place.
    if (scrollViewCanvas->setTimeScale) TimeManager::set_scale(1);
}

void MobileScreenshotManager::Reset() { Object().SetName(GetShortTypeName<MobileScreenshotManager>()); }

void MobileScreenshotManager::Describe(engine::Type<MobileScreenshotManager>& type) {
    using M = MobileScreenshotManager;
    // The names in quotes are what callers use, so changing one breaks them. "GetScreenshot" leads
    // to GetScreenshotFromButton, not to one of the overloads with that name.
    type.Field("screenshotAutoShow", &M::screenshotAutoShow)
        .Field("screenshotLogo", &M::screenshotLogo)
        .Field("screenshotLogoAlpha", &M::screenshotLogoAlpha)
        .Field("screenshotLogotAnchor", &M::screenshotLogotAnchor)
        .Field("addLogo", &M::addLogo)
        .Field("limitScreenshotSize", &M::limitScreenshotSize)
        .Field("screenshotTargetSize", &M::screenshotTargetSize)
        .State("screenshotFilePathList", &M::screenshotFilePathList)
        .Field("scrollViewCanvas", &M::scrollViewCanvas)
        .Field("pictureFormat", &M::pictureFormat)
        .State("inProcess", &M::inProcess)
        .State("screenshotButton", &M::screenshotButton)
        .State("initFlag", &M::initFlag)
        .Method("GetScreenshot", &M::GetScreenshotFromButton)
        .Method("ClearAllScreenshots", &M::ClearAllScreenshots)
        .Method("Show", &M::Show)
        .Method("Hide", &M::Hide)
        .Method("Reset", &M::Reset);
}

}  // namespace MobileScreenshot
