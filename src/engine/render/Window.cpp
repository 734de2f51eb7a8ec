/*
 * Brings up SDL video, a window and a GL context in that order, and the destructor undoes them in
 * reverse. A failing step stores its reason and returns early with context_ null, which is what
 * ok() tests. While running, pollEvents() passes each event to the input callback before acting on
 * it here, swap() shows the picture, and waitForNextFrame() paces and times the frames. Resizes
 * and fullscreen switches both refresh the cached sizes through updateSizes().
 */
#include "engine/render/Window.h"

#include <dlfcn.h>
#include <epoxy/gl.h>
#include <link.h>

#include <algorithm>
#include <cstring>

#include "engine/core/Log.h"

namespace sw {

namespace {

// Keeps the GL driver libraries mapped for the rest of the run. Closing and reopening a window
// (switching between GL and GLES, tests) then reuses the loaded driver instead of loading it
// again, and leak reports about the driver's own allocations still name their library.
void pinGlDriver() {
    static bool pinned = false;
    if (pinned)
        return;
    pinned = true;
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            const char* name = info->dlpi_name;
            if (!name || !*name)
                return 0;
            for (const char* key : {"mesa", "_dri", "gallium", "LLVM", "libEGL", "libGL"}) {
                if (std::strstr(name, key)) {
                    // Takes a reference that is never dropped: the library stays mapped.
                    dlopen(name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
                    // One match is enough: a name such as libEGL_mesa.so.0 contains two of the
                    // keys and would otherwise be opened twice.
                    break;
                }
            }
            return 0;
        },
        nullptr);
}

}  // namespace

Window::Window(const WindowOptions& options) : gles_(options.gles), maxFps_(options.maxFps) {
    if (options.offscreen)
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error_ = std::string("SDL video init failed: ") + SDL_GetError();
        Log::error(error_);
        return;
    }
    sdlVideoStarted_ = true;

    // GL attributes are global to SDL and outlive a window, so without this reset a second window
    // would inherit the first one's multisampling. They are set before SDL_CreateWindow(), which
    // picks the pixel format from them.
    SDL_GL_ResetAttributes();
    if (gles_) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    if (options.msaaSamples > 0) {
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
        SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, options.msaaSamples);
    }

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // A place asked for is kept only while the window's middle lies on a display there is now
    // (a monitor may have gone since it was remembered).
    bool placeOk = false;
    if (options.positioned) {
        // With x 1900 and width 1280 the middle is at 2540. A single display spanning 0 to 1920
        // fails the test and the window is centred; a second one spanning 1920 to 3840 accepts it
        // if the height fits too.
        const int midX = options.x + options.width / 2, midY = options.y + options.height / 2;
        for (int d = 0; d < SDL_GetNumVideoDisplays() && !placeOk; ++d) {
            SDL_Rect b;
            placeOk = SDL_GetDisplayUsableBounds(d, &b) == 0 && midX >= b.x && midX < b.x + b.w &&
                      midY >= b.y && midY < b.y + b.h;
        }
    }
    const int x = placeOk ? options.x : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    const int y = placeOk ? options.y : static_cast<int>(SDL_WINDOWPOS_CENTERED);
    window_ = SDL_CreateWindow(options.title.c_str(), x, y, options.width, options.height, flags);
    if (!window_) {
        error_ = std::string("SDL_CreateWindow failed: ") + SDL_GetError();
        Log::error(error_);
        return;
    }
    fullscreen_ = options.fullscreen;
    windowed_ = {x, y, options.width, options.height};
    // Replaces the requested values, which may be the centring constant, with the place and size
    // the window really got.
    if (!fullscreen_)
        noteWindowedRect();
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error_ = describeMissingGl(SDL_GetError());
        glTooOld_ = true;
        return;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // A driver may hand out an older context than asked for.
    const int version = epoxy_gl_version();
    // epoxy gives the version as ten times major plus minor, so 3.3 is 33. The second test rejects
    // the wrong kind of context: a desktop one when gles_ is true (both sides true), an ES one
    // when it is false (both sides false).
    if (version < (gles_ ? 30 : 33) || epoxy_is_desktop_gl() == gles_) {
        // The strings can be queried only while the context is current, so this comes before the
        // deletion. Clearing context_ then makes ok() false and keeps the destructor from deleting
        // it again.
        const std::string got = contextDescription();
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
        error_ = describeMissingGl(("only " + got + " was given").c_str());
        glTooOld_ = true;
        return;
    }
    // Has to follow context creation: the driver is loaded by then, and RTLD_NOLOAD finds only
    // libraries that already are.
    pinGlDriver();
    // Vsync is a wish: under some servers it cannot be switched on, so waitForNextFrame() caps
    // the rate itself.
    if (SDL_GL_SetSwapInterval(options.vsync ? 1 : 0) != 0 && options.vsync)
        Log::info("vsync unavailable; frame rate capped by the loop");
    updateSizes();
    lastFrameCounter_ = SDL_GetPerformanceCounter();
    Log::info("window ", drawableW_, "x", drawableH_, ", ", contextDescription());
}

Window::~Window() {
    // The context goes before the window it was made for, and both before the video subsystem. The
    // tests cover a constructor that stopped early.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    if (sdlVideoStarted_)
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

std::string Window::contextDescription() const {
    if (!context_)
        return "no context";
    auto str = [](GLenum e) {
        const GLubyte* s = glGetString(e);
        return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
    };
    return str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
}

std::string Window::describeMissingGl(const char* reason) {
    const std::string needed =
        gles_ ? "OpenGL ES 3.0" : "OpenGL 3.3 core profile (or OpenGL ES 3.0 with --gles)";
    // What the driver does offer: a context with no version asked for (ES 2 for --gles).
    SDL_GL_ResetAttributes();
    if (gles_) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 2);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    }
    std::string found = "no OpenGL context at all";
    if (SDL_GLContext probe = SDL_GL_CreateContext(window_)) {
        SDL_GL_MakeCurrent(window_, probe);
        auto str = [](GLenum e) {
            const GLubyte* s = glGetString(e);
            return s ? std::string(reinterpret_cast<const char*>(s)) : std::string("?");
        };
        // An ES version string starts with "OpenGL ES" by itself, a desktop one with the bare
        // number, hence the prefix.
        found = (gles_ ? "" : "OpenGL ") + str(GL_VERSION) + " (" + str(GL_RENDERER) + ")";
        SDL_GL_MakeCurrent(window_, nullptr);
        SDL_GL_DeleteContext(probe);
    }
    return "the graphics driver offers " + found + ", but the game needs " + needed + " (" +
           reason + "); update the graphics driver, or run with --headless";
}

void Window::setIcon(const std::vector<uint8_t>& rgba, int width, int height) {
    // The cast comes first so that the whole product is computed in size_t, not int. A 32x32 icon
    // needs 4096 bytes; a shorter buffer is ignored, since SDL would read past its end.
    if (!window_ || rgba.size() < static_cast<size_t>(width) * height * 4)
        return;
    // The surface borrows the caller's pixels without copying them, so freeing it below leaves
    // them alone. A pitch of width * 4 means rows without padding.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(rgba.data()), width, height, 32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!s)
        return;
    SDL_SetWindowIcon(window_, s);
    SDL_FreeSurface(s);
}

void Window::noteWindowedRect() {
    // setFullscreen() sets fullscreen_ before the resize events are polled, so the desktop-sized
    // rectangle does not overwrite the remembered one.
    if (!window_ || fullscreen_)
        return;
    // A maximised window is remembered at its restored size by the desktop; keep the last
    // plain size instead of the maximised one.
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED))
        return;
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.width, &windowed_.height);
}

void Window::updateSizes() {
    if (!window_)
        return;
    SDL_GetWindowSize(window_, &windowW_, &windowH_);
    SDL_GL_GetDrawableSize(window_, &drawableW_, &drawableH_);
    // Some drivers report 0 before the first expose; fall back to the window size.
    if (drawableW_ <= 0 || drawableH_ <= 0) {
        drawableW_ = std::max(1, windowW_);
        drawableH_ = std::max(1, windowH_);
    }
}

void Window::handleWindowEvent(const SDL_Event& e) {
    switch (e.type) {
        case SDL_QUIT:
            quitRequested_ = true;
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                e.window.event == SDL_WINDOWEVENT_RESIZED) {
                updateSizes();
                noteWindowedRect();
            } else if (e.window.event == SDL_WINDOWEVENT_MOVED) {
                noteWindowedRect();
            } else if (e.window.event == SDL_WINDOWEVENT_CLOSE)
                quitRequested_ = true;
            break;
        case SDL_KEYDOWN: {
            // A held key sends repeats, which would flip fullscreen back and forth or take a row
            // of screenshots.
            if (e.key.repeat)
                break;
            SDL_Keycode k = e.key.keysym.sym;
            bool alt = (e.key.keysym.mod & KMOD_ALT) != 0;
            if (k == SDLK_F11 || (alt && (k == SDLK_RETURN || k == SDLK_KP_ENTER)))
                toggleFullscreen();
            else if (k == SDLK_F12 && screenshotCallback_)
                screenshotCallback_();
            break;
        }
        default:
            break;
    }
}

bool Window::pollEvents() {
    SDL_Event e;
    // The callback runs first, so during a resize event it may still see the former sizes. The
    // queue is emptied even after a quit request, and later calls keep returning false because
    // nothing here clears the flag.
    while (SDL_PollEvent(&e)) {
        if (eventCallback_)
            eventCallback_(e);
        handleWindowEvent(e);
    }
    return !quitRequested_;
}

void Window::setFullscreen(bool on) {
    if (!window_)
        return;
    // On failure fullscreen_ keeps its old value, so the next toggle asks for the same change
    // again.
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning("fullscreen switch failed: ", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    updateSizes();
}

void Window::swap() {
    if (window_ && context_)
        SDL_GL_SwapWindow(window_);
}

float Window::waitForNextFrame() {
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    if (maxFps_ > 0) {
        const double minSeconds = 1.0 / maxFps_;
        // At 60 fps minSeconds is 16.67 ms. With 5 ms used, 11.67 ms remain and the delay is cut
        // to 10 whole ms; the last 1.67 ms are under the 2 ms limit, so the loop spins through
        // them. The remainder is measured afresh each round because SDL_Delay() may oversleep.
        for (;;) {
            double elapsed = (SDL_GetPerformanceCounter() - lastFrameCounter_) / freq;
            double left = minSeconds - elapsed;
            if (left <= 0.0)
                break;
            // Sleep most of the remaining time, then spin the last millisecond for accuracy.
            if (left > 0.002)
                SDL_Delay(static_cast<Uint32>((left - 0.001) * 1000.0));
        }
    }
    // Read again after the wait, so the returned time includes it. The next frame counts from
    // here, and a late frame is not made up by shortening later ones.
    uint64_t now = SDL_GetPerformanceCounter();
    float dt = static_cast<float>((now - lastFrameCounter_) / freq);
    lastFrameCounter_ = now;
    return dt;
}

}  // namespace sw
