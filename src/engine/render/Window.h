#pragma once
// The SDL2 window with its GL context (3.3 core or ES 3.0, loaded through libepoxy). It pumps
// SDL events, hands every event to the input layer's callback and handles the window-level ones
// itself: quit, resize, fullscreen toggle (F11 or Alt+Enter) and the screenshot key (F12).

#include <SDL.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/render/WindowOptions.h"

namespace sw {

// A window's place and size on the desktop, in screen points.
struct WindowRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
};

class Window {
public:
    // Creates the window and its context and makes the context current. Check ok(): a failure
    // is logged and leaves a window that cannot render.
    explicit Window(const WindowOptions& options);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    bool ok() const { return context_ != nullptr; }
    const std::string& error() const { return error_; }
    // The failure was a driver without the GL version the renderer needs; error() then names
    // what was found and what is needed, and is not logged by the window (the caller reports
    // it once, as the reason the program stops).
    bool glTooOld() const { return glTooOld_; }
    bool isGles() const { return gles_; }
    // "OpenGL 4.5 core (llvmpipe ...)" style description of the context actually created.
    std::string contextDescription() const;

    // Every SDL event goes here first (the input layer).
    using EventCallback = std::function<void(const SDL_Event&)>;
    void setEventCallback(EventCallback cb) { eventCallback_ = std::move(cb); }
    // Called when F12 is pressed; the renderer's screenshot goes here.
    void setScreenshotCallback(std::function<void()> cb) { screenshotCallback_ = std::move(cb); }

    // Pumps all pending events. Returns false once the window was asked to close.
    bool pollEvents();
    bool quitRequested() const { return quitRequested_; }

    // Size of the framebuffer in pixels (differs from the window size on high-DPI screens).
    int drawableWidth() const { return drawableW_; }
    int drawableHeight() const { return drawableH_; }
    // Window size in screen points; pointer events come in these units.
    int width() const { return windowW_; }
    int height() const { return windowH_; }

    // Where the window was and how big while it was last not fullscreen (what a later run
    // restores), in screen points.
    WindowRect windowedRect() const { return windowed_; }
    // The window's icon: RGBA pixels, top row first.
    void setIcon(const std::vector<uint8_t>& rgba, int width, int height);

    void setFullscreen(bool on);
    bool fullscreen() const { return fullscreen_; }
    void toggleFullscreen() { setFullscreen(!fullscreen_); }

    // Shows the frame that was drawn.
    void swap();
    // Sleeps so that frames are at least 1/maxFps apart, then returns the seconds since the
    // previous call (the frame time to feed the engine).
    float waitForNextFrame();
    void setMaxFps(int fps) { maxFps_ = fps; }

    SDL_Window* sdlWindow() const { return window_; }

private:
    void updateSizes();
    void noteWindowedRect();
    // Why no usable context could be made: what the system offers against what is needed.
    std::string describeMissingGl(const char* reason);
    void handleWindowEvent(const SDL_Event& e);

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    std::string error_;
    bool gles_ = false;
    bool glTooOld_ = false;
    bool fullscreen_ = false;
    bool quitRequested_ = false;
    bool sdlVideoStarted_ = false;
    int drawableW_ = 0, drawableH_ = 0;
    int windowW_ = 0, windowH_ = 0;
    WindowRect windowed_;
    int maxFps_ = 60;
    uint64_t lastFrameCounter_ = 0;
    EventCallback eventCallback_;
    std::function<void()> screenshotCallback_;
};

}  // namespace sw
