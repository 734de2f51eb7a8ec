/*
 * Feeds synthetic key and quit events through SDL's own queue into an offscreen window and checks
 * what the callbacks and state queries report. One window serves the whole test, so each step
 * starts from the state the previous one left, fullscreen included.
 */
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <vector>

using namespace sw;

namespace {

// The event is zeroed first, so key.repeat is 0 and it counts as a fresh press; a caller sets
// repeat afterwards to imitate a held key.
SDL_Event keyDown(SDL_Keycode key, Uint16 mod = KMOD_NONE) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.keysym.sym = key;
    e.key.keysym.mod = mod;
    return e;
}

}  // namespace

TEST(Window, HandsEveryEventOnAndHandlesScreenshotFullscreenAndQuit) {
    WindowOptions opts;
    opts.width = 64;
    opts.height = 48;
    opts.offscreen = true;
    Window window(opts);
    ASSERT_TRUE(window.ok()) << window.error();
    EXPECT_GE(window.drawableWidth(), 64);
    EXPECT_GE(window.drawableHeight(), 48);

    std::vector<Uint32> seen;
    int screenshots = 0;
    window.setEventCallback([&](const SDL_Event& e) { seen.push_back(e.type); });
    window.setScreenshotCallback([&] { ++screenshots; });
    window.pollEvents();  // drop the start-up events
    seen.clear();

    // Both keys are queued before a single poll, so one call has to drain the queue: two entries
    // in seen, but one screenshot.
    SDL_Event f12 = keyDown(SDLK_F12);
    SDL_PushEvent(&f12);
    SDL_Event key = keyDown(SDLK_a);
    SDL_PushEvent(&key);
    EXPECT_TRUE(window.pollEvents());
    EXPECT_EQ(screenshots, 1);
    EXPECT_EQ(seen, (std::vector<Uint32>{SDL_KEYDOWN, SDL_KEYDOWN}))
        << "the input layer sees the keys the window handles too";

    // A held key's repeats do not fire the screenshot again.
    SDL_Event repeat = keyDown(SDLK_F12);
    repeat.key.repeat = 1;
    SDL_PushEvent(&repeat);
    window.pollEvents();
    EXPECT_EQ(screenshots, 1);

    // Alt+Enter and F11 toggle fullscreen (the offscreen driver accepts the switch).
    SDL_Event altEnter = keyDown(SDLK_RETURN, KMOD_LALT);
    SDL_PushEvent(&altEnter);
    window.pollEvents();
    EXPECT_TRUE(window.fullscreen());
    SDL_Event f11 = keyDown(SDLK_F11);
    SDL_PushEvent(&f11);
    window.pollEvents();
    EXPECT_FALSE(window.fullscreen());

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
    EXPECT_FALSE(window.pollEvents());
    EXPECT_TRUE(window.quitRequested());
}
