// The window's size, place and fullscreen state remembered in the settings store.

#include <gtest/gtest.h>

#include <memory>

#include "app/WindowState.h"
#include "engine/render/Window.h"
#include "engine/render/WindowOptions.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"

using app::WindowState;

TEST(WindowState, RestoreUsesTheRememberedStateUnlessTheCommandLineSaysOtherwise) {
    struct Case {
        const char* what;
        bool stored;
        int width, height, fullscreen;
        bool sizeGiven, fullscreenGiven;
        int wantW, wantH;
        bool wantFullscreen;
    };
    // The options start from their defaults, so 1280 by 720 means restore left the size alone, as
    // it must on a first run or when a size was given. A given size does not hold back the stored
    // place, and a given fullscreen does not hold back the stored size. Damaged sizes are pulled
    // into range: a width of 0 becomes 320 and a height of 99999 becomes 8192.
    for (Case c : {
             Case{"first run", false, 0, 0, 0, false, false, 1280, 720, false},
             Case{"remembered", true, 1000, 640, 1, false, false, 1000, 640, true},
             Case{"--size wins", true, 1000, 640, 0, true, false, 1280, 720, false},
             Case{"--fullscreen wins", true, 1000, 640, 0, false, true, 1000, 640, true},
             Case{"damaged values", true, 0, 99999, 0, false, false, 320, 8192, false},
         }) {
        // A new empty store for each case keeps one case's values from reaching the next, which
        // the first run depends on.
        sw::ScopedStore store(std::make_unique<sw::MemoryStore>());
        if (c.stored) {
            sw::Store::writeInt(WindowState::kWidth, c.width);
            sw::Store::writeInt(WindowState::kHeight, c.height);
            sw::Store::writeInt(WindowState::kX, 40);
            sw::Store::writeInt(WindowState::kY, 30);
            sw::Store::writeInt(WindowState::kFullscreen, c.fullscreen);
        }
        sw::WindowOptions o;
        o.fullscreen = c.fullscreenGiven;
        WindowState::restore(o, c.sizeGiven, c.fullscreenGiven);
        EXPECT_EQ(o.width, c.wantW) << c.what;
        EXPECT_EQ(o.height, c.wantH) << c.what;
        EXPECT_EQ(o.fullscreen, c.wantFullscreen) << c.what;
        EXPECT_EQ(o.positioned, c.stored) << c.what;
        if (c.stored) {
            EXPECT_EQ(o.x, 40);
            EXPECT_EQ(o.y, 30);
        }
    }
}

TEST(WindowState, AWindowIsRememberedAndComesBackWhereItWas) {
    sw::ScopedStore store(std::make_unique<sw::MemoryStore>());
    {
        // The inner scope destroys the first window before the second opens, so only the store
        // carries its size and place across.
        sw::WindowOptions o;
        o.offscreen = true;
        o.width = 800;
        o.height = 500;
        o.positioned = true;
        o.x = 20;
        o.y = 10;
        sw::Window w(o);
        ASSERT_TRUE(w.ok()) << w.error();
        WindowState::remember(w);
    }
    EXPECT_EQ(sw::Store::readInt(WindowState::kWidth), 800);
    EXPECT_EQ(sw::Store::readInt(WindowState::kHeight), 500);
    EXPECT_EQ(sw::Store::readInt(WindowState::kX), 20);
    EXPECT_EQ(sw::Store::readInt(WindowState::kY), 10);
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(sw::Store::readInt(WindowState::kFullscreen, -1), 0);

    // Only offscreen is set here, so the 800 and the 20 checked below must come from the store.
    sw::WindowOptions again;
    again.offscreen = true;
    WindowState::restore(again, false, false);
    sw::Window w(again);
    ASSERT_TRUE(w.ok()) << w.error();
    EXPECT_EQ(w.windowedRect().x, 20);
    EXPECT_EQ(w.windowedRect().width, 800);
}

TEST(WindowState, APlaceOffEveryDisplayIsNotKept) {
    sw::WindowOptions o;
    o.offscreen = true;
    o.width = 640;
    o.height = 360;
    o.positioned = true;
    o.x = 50000;  // a monitor that is no longer there
    o.y = 50000;
    sw::Window w(o);
    ASSERT_TRUE(w.ok()) << w.error();
    // The exact place depends on the displays, so the test only asks that the window has left
    // 50000 on both axes.
    EXPECT_LT(w.windowedRect().x, 10000);
    EXPECT_LT(w.windowedRect().y, 10000);
}
