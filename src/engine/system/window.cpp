#include "engine/system/window.h"

#include <GLES3/gl3.h>
#include <SDL2/SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/scene/engine.h"

namespace engine {

namespace {
Window* current = nullptr;
}

Window* Window::Current() { return current; }

Window::Window(Engine& engine, WindowSettings settings) : engine_(engine), settings_(std::move(settings)) {
    if (settings_.offscreen) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    } else {
        // A desktop game draws in an X or Wayland session, never straight on a console.
        std::string drivers;
        if (const char* d = std::getenv("WAYLAND_DISPLAY"); d && *d) drivers = "wayland";
        if (const char* d = std::getenv("DISPLAY"); d && *d) drivers += drivers.empty() ? "x11" : ",x11";
        if (drivers.empty()) throw DisplayUnavailable("Kerbside needs a display to draw on, and none could be opened.");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.c_str());
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        throw DisplayUnavailable("Kerbside needs a display to draw on, and none could be opened.");
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings_.offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(settings_.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, settings_.width,
                               settings_.height, flags);
    if (!window_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DisplayUnavailable("Kerbside needs a display to draw on, and none could be opened.");
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        throw DisplayUnavailable("Kerbside needs OpenGL ES 3, which this display does not offer.");
    }
    SDL_GL_MakeCurrent(window_, context_);
    if (settings_.vsync && !settings_.offscreen) SDL_GL_SetSwapInterval(1);
    current = this;
    if (settings_.fullscreen) SetFullscreen(true);
    UpdateSize();
    LogInfo(std::string("Drawing with ") + reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
}

Window::~Window() {
    if (current == this) current = nullptr;
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::UpdateSize() {
    if (settings_.offscreen) {
        SDL_GetWindowSize(window_, &width_, &height_);
    } else {
        SDL_GL_GetDrawableSize(window_, &width_, &height_);
    }
    if (auto* input = engine_.TryGet<Input>()) input->SetScreenSize(width_, height_);
}

void Window::SetFullscreen(bool on) {
    if (settings_.offscreen || on == fullscreen_) return;
    if (on) {
        SDL_GetWindowSize(window_, &windowedWidth_, &windowedHeight_);
        // The window itself covers the screen first: without a window manager (a bare X
        // server) nothing else would resize it, and the game would draw a screen's worth into
        // a window's worth.
        SDL_Rect screen;
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &screen) == 0) {
            SDL_SetWindowPosition(window_, screen.x, screen.y);
            SDL_SetWindowSize(window_, screen.w, screen.h);
        }
        SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
    } else {
        SDL_SetWindowFullscreen(window_, 0);
        SDL_SetWindowSize(window_, windowedWidth_, windowedHeight_);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    fullscreen_ = on;
    UpdateSize();
}

void Window::Resize(int width, int height) {
    SDL_SetWindowSize(window_, width, height);
    UpdateSize();
}

std::vector<uint8_t> Window::ReadPixels() const {
    std::vector<uint8_t> pixels(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

void Window::FrameStart() {
    Input* input = engine_.TryGet<Input>();
    // The input may come after the window, and a full-screen switch settles a few events
    // later: every frame is laid out for the size the window has now.
    UpdateSize();
    // Mouse positions in window points; drawing is in pixels.
    int ww = 1, wh = 1;
    SDL_GetWindowSize(window_, &ww, &wh);
    float sx = static_cast<float>(width_) / static_cast<float>(std::max(ww, 1));
    float sy = static_cast<float>(height_) / static_cast<float>(std::max(wh, 1));
    auto toPixels = [&](int x, int y) {
        return Vec2(static_cast<float>(x) * sx, static_cast<float>(height_) - static_cast<float>(y) * sy);
    };
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                engine_.RequestQuit();
                break;
            case SDL_KEYDOWN:
            case SDL_KEYUP: {
                bool down = e.type == SDL_KEYDOWN;
                if (down && e.key.keysym.sym == SDLK_RETURN && (e.key.keysym.mod & KMOD_ALT)) {
                    if (!e.key.repeat) SetFullscreen(!fullscreen_);
                    break;
                }
                if (e.key.repeat) break;
                if (input) input->QueueKey(SDL_GetKeyName(e.key.keysym.sym), down);
                break;
            }
            case SDL_TEXTINPUT:
                if (input) input->QueueText(e.text.text);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (input && e.button.button == SDL_BUTTON_LEFT)
                    input->QueuePointer(0, toPixels(e.button.x, e.button.y), e.type == SDL_MOUSEBUTTONDOWN);
                break;
            case SDL_MOUSEMOTION:
                if (input) input->QueuePointerMove(0, toPixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                if (input) input->QueueScroll(static_cast<float>(e.wheel.y));
                break;
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION: {
                if (!input) break;
                // Touches count from 1; the mouse is pointer 0.
                int id = 1 + static_cast<int>(e.tfinger.fingerId % 1000);
                Vec2 p(e.tfinger.x * static_cast<float>(width_), (1 - e.tfinger.y) * static_cast<float>(height_));
                if (e.type == SDL_FINGERMOTION)
                    input->QueuePointerMove(id, p);
                else
                    input->QueuePointer(id, p, e.type == SDL_FINGERDOWN);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                        UpdateSize();
                        break;
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        if (input) input->ReleaseAll();
                        engine_.SetFocused(false);
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        engine_.SetFocused(true);
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        engine_.SetPaused(true);
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        engine_.SetPaused(false);
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
}

void Window::Present() {
    if (capture_) {
        auto receive = std::move(capture_);
        capture_ = nullptr;
        receive(ReadPixels());
    }
    SDL_GL_SwapWindow(window_);
    // Nothing paces an invisible surface: wait for the frame, so frames cannot pile up and
    // a frame's time is what drawing it took.
    if (settings_.offscreen) {
        glFinish();
        return;
    }
    PaceFrames();
}

void Window::PaceFrames() {
    // A swap that does not wait for the screen (no vertical sync: a CPU renderer, a virtual
    // screen) would draw as fast as the processor allows. No frame is shown much before the
    // screen's next refresh would show it. A swap that does wait is never held: the screen's
    // true rate may be a little above the one it reports, and waiting on top of the swap's
    // own wait would miss refreshes.
    using Clock = std::chrono::steady_clock;
    constexpr double kEarlyShare = 0.96;
    SDL_DisplayMode mode;
    int rate =
        SDL_GetCurrentDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &mode) == 0 && mode.refresh_rate > 0
            ? mode.refresh_rate
            : kDefaultRefreshRate;
    auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kEarlyShare / rate));
    auto now = Clock::now();
    auto due = lastPresent_ + period;
    // Behind by more than a frame (a long frame, the first one): start counting afresh.
    if (now >= due || due - now > period) {
        lastPresent_ = now;
        return;
    }
    std::this_thread::sleep_until(due);
    lastPresent_ = due;
}

void Window::SetSleepTimeout(int timeout) {
    sleepTimeout_ = timeout == kNeverSleep ? kNeverSleep : kSystemSetting;
    if (settings_.offscreen) return;  // Nothing on screen to keep awake.
    if (sleepTimeout_ == kNeverSleep)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

}  // namespace engine
