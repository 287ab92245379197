#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/scene/subsystem.h"

struct SDL_Window;

namespace engine {

class Engine;

/// There is no display, or it cannot give us OpenGL ES 3.
class DisplayUnavailable : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    /// Draws into an invisible surface: tests, screenshots, machines without a display.
    bool offscreen = false;
    bool vsync = true;
    std::string title = "Kerbside";
};

/// The game's window and its OpenGL ES 3 context. It turns the device's events into the
/// engine's input, pause, focus and quit; Alt+Enter toggles full screen.
class Window : public Subsystem {
public:
    /// Throws DisplayUnavailable with one plain sentence.
    Window(Engine& engine, WindowSettings settings);
    ~Window() override;

    static Window* Current();

    /// Drawable size in pixels.
    int Width() const { return width_; }
    int Height() const { return height_; }
    bool IsOffscreen() const { return settings_.offscreen; }
    bool IsFullscreen() const { return fullscreen_; }
    void SetFullscreen(bool on);
    /// Resizes the window (or the offscreen surface).
    void Resize(int width, int height);
    /// The frame drawn so far, RGBA rows from the bottom.
    std::vector<uint8_t> ReadPixels() const;
    /// Hands the next frame's pixels (as ReadPixels gives them) to `receive`, once it is
    /// complete and just before it is shown.
    void CaptureNextFrame(std::function<void(std::vector<uint8_t>)> receive) { capture_ = std::move(receive); }

    /// Whether the screen may blank while the game runs: never (kNeverSleep) or as the
    /// system's own setting says (kSystemSetting).
    static constexpr int kNeverSleep = -1;
    static constexpr int kSystemSetting = -2;
    void SetSleepTimeout(int timeout);
    int SleepTimeout() const { return sleepTimeout_; }

    void FrameStart() override;
    void Present() override;

private:
    /// Refreshes a second, where the display does not say.
    static constexpr int kDefaultRefreshRate = 60;
    void UpdateSize();
    void PaceFrames();
    Engine& engine_;
    WindowSettings settings_;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    int width_ = 0, height_ = 0;
    bool fullscreen_ = false;
    int windowedWidth_ = 0, windowedHeight_ = 0;  ///< The size to go back to from full screen.
    int sleepTimeout_ = kSystemSetting;
    std::function<void(std::vector<uint8_t>)> capture_;
    std::chrono::steady_clock::time_point lastPresent_{};
};

}  // namespace engine
