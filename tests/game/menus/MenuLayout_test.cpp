// Every text of every menu page and dialog fits its box and overlaps no other text of the same
// page, on a 1280 x 720 screen and on a wide phone's 2400 x 1080.

#include <functional>

#include "MenuFixture.h"
#include "engine/ui/Rect.h"
#include "engine/ui/Text.h"
#include "game/menus/ModeSelection.h"

namespace {

// Edges of a rectangle in screen coordinates, y growing upwards. The comparisons are strict, so
// boxes that merely share an edge do not overlap, and an inverted box (x0 above x1) overlaps
// nothing.
struct Box {
    float x0, y0, x1, y1;
    bool overlaps(const Box& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};

// One row of the test's table. A null `open` means that starting the scene is enough to show the
// surface; `name` only labels failures.
struct Surface {
    const char* name;
    int scene;
    std::function<void(menutest::MenuFixture&)> open;  // shows the surface
    std::vector<std::string> roots;                    // whose texts are checked together
    std::vector<std::string> skip;                     // nested dialogs drawn over the surface
};

// True for the object at `path` itself and for its descendants. The added slash keeps siblings
// with a longer name out: "Locks/Lock2" covers "Locks/Lock2/Text" but not "Locks/Lock20".
bool under(const sw::GameObject& g, const std::string& path) {
    const std::string p = g.path();
    return p == path || p.rfind(path + "/", 0) == 0;
}

struct Layout : menutest::MenuFixture {
    // Screen box of the glyphs a text draws.
    static Box inkOf(const sw::Text& t, const sw::TextLayout& l) {
        sw::Vector3 c[4];
        t.rectTransform().getWorldCorners(c);
        // Starts inside out so that the first glyph sets all four edges. A text that draws no
        // glyphs keeps this inverted box and so cannot overlap another.
        Box b{1e9f, 1e9f, -1e9f, -1e9f};
        for (const sw::LaidOutGlyph& g : l.glyphs) {
            b.x0 = std::min(b.x0, c[1].x + g.x0);
            b.x1 = std::max(b.x1, c[1].x + g.x1);
            // Glyph y runs downwards from corner 1 while screen y runs upwards, so the glyph's y1
            // gives the lower edge. With the corner at 700 and a glyph from 10 to 30, the box
            // spans 670 to 690.
            b.y0 = std::min(b.y0, c[1].y - g.y1);
            b.y1 = std::max(b.y1, c[1].y - g.y0);
        }
        return b;
    }

    // Measures the texts under every root first and compares them afterwards, so texts of
    // different roots are checked against each other too. The failed ASSERT for a missing root
    // leaves only this method; the test goes on with the next surface.
    void check(const Surface& s) {
        std::vector<std::pair<std::string, Box>> inks;
        for (const std::string& root : s.roots) {
            sw::GameObject* r = find(root);
            ASSERT_NE(r, nullptr) << root << " is not shown";
            for (sw::Text* t : r->getComponentsInChildren<sw::Text>()) {
                const sw::GameObject& g = t->gameObject();
                // Texts of a skipped dialog are drawn on top of the surface on purpose and would
                // be reported as overlaps. Such dialogs have a row of their own in the table.
                if (t->text.empty() ||
                    std::any_of(s.skip.begin(), s.skip.end(),
                                [&](const std::string& p) { return under(g, p); }))
                    continue;
                int pixels = 0;
                const sw::TextLayout l = t->currentLayout(&pixels);
                EXPECT_TRUE(l.fits) << g.path() << " \"" << t->text << "\" does not fit";
                // A box lower than two lines is meant for one line.
                if (t->rectTransform().rect().height < 2.0f * t->fontSize) {
                    EXPECT_EQ(l.lineCount, 1) << g.path() << " \"" << t->text << "\" wraps";
                }
                // Shrinking to fit is for the odd long text, not for a box that is too small.
                const float scale = static_cast<float>(sw::Screen::height()) / 720.0f;
                // A size of 40 on a 1080 high screen scales to 60 pixels and may shrink to 44
                // (0.75 * 60 - 1). The one pixel leaves room for `pixels` being a whole number.
                EXPECT_GE(pixels, 0.75f * t->fontSize * scale - 1)
                    << g.path() << " \"" << t->text << "\" shrinks to " << pixels << " px";
                inks.push_back({g.path(), inkOf(*t, l)});
            }
        }
        // Without a single text the pair loop below would pass without having compared anything.
        EXPECT_GT(inks.size(), 0u);
        // Starting j at i + 1 compares each pair once and no text with itself.
        for (size_t i = 0; i < inks.size(); ++i)
            for (size_t j = i + 1; j < inks.size(); ++j)
                EXPECT_FALSE(inks[i].second.overlaps(inks[j].second))
                    << inks[i].first << " overlaps " << inks[j].first;
    }
};

// The 30 frames give whatever the tap opens time to appear before the next tap or the measuring.
void tapTo(menutest::MenuFixture& f, const char* path) {
    f.tap(path);
    f.frames(30);
}

}  // namespace

TEST_F(Layout, MenuTextsFitTheirBoxesAndDoNotOverlapOnBothScreens) {
    const Surface surfaces[] = {
        {"main menu", 0, nullptr, {"Canvas/MainMenu", "Canvas/FreeCoins"}, {}},
        {"splash", 0, [](menutest::MenuFixture& f) { f.start(0, 1, true); }, {"Canvas/Splash"}, {}},
        {"sign-in",
         0,
         [](menutest::MenuFixture& f) { tapTo(f, "Canvas/MainMenu/SignButton"); },
         {"Canvas/SignManager/Window"},
         {}},
        {"shop",
         0,
         [](menutest::MenuFixture& f) { tapTo(f, "Canvas/MainMenu/ShopButton"); },
         {"Canvas/ShopManager/Window"},
         {}},
        {"buy",
         0,
         [](menutest::MenuFixture& f) {
             // The purchase dialog belongs to the shop and is reached by way of an item's button,
             // so the shop has to be open first.
             tapTo(f, "Canvas/MainMenu/ShopButton");
             tapTo(f, "Canvas/ShopManager/Window/Item3/Button");
         },
         {"Canvas/ShopManager/BuyPanel/Box"},
         {}},
        {"skin earned",
         0,
         [](menutest::MenuFixture& f) {
             tapTo(f, "Canvas/MainMenu/ShopButton");
             // Plays the host's part: the reward message for skin 1 brings up the panel without a
             // video being watched.
             f.hostSays("ShopManager", "haveSkinByGGHandler", "1");
         },
         {"Canvas/ShopManager/HavePanel/Box"},
         {}},
        {"settings",
         0,
         [](menutest::MenuFixture& f) { tapTo(f, "Canvas/MainMenu/Links/Settings"); },
         {"Canvas/Settings/Window"},
         {}},
        {"exit",
         0,
         [](menutest::MenuFixture& f) {
             // The dialog is switched on directly through the menu's own reference to it, so no
             // exit input has to be simulated.
             f.component<game::MainMenuScipt>("Canvas/MainMenu").ExitDialoge->setActive(true);
         },
         {"Canvas/ExitDialoge/Box"},
         {}},
        {"modes", 1, nullptr, {"Canvas/ModeSelection"}, {"Canvas/ModeSelection/Free/Lock"}},
        {"free-mode lock", 1, nullptr, {"Canvas/ModeSelection/Free/Lock"}, {}},
        {"free-mode unlock",
         1,
         [](menutest::MenuFixture& f) { tapTo(f, "Canvas/ModeSelection/Free/Lock"); },
         {"Canvas/ModeSelection/UnlockPop/Box"},
         {}},
        {"loading",
         1,
         [](menutest::MenuFixture& f) {
             // Only free mode shows the loading screen. Two frames are enough to lay it out, while
             // the bar is still far from full and the gameplay scene has not replaced it.
             auto& mode = f.component<game::ModeSelection>("Canvas/ModeSelection");
             mode.Free();
             mode.Play();
             f.frames(2);
         },
         {"Canvas/Loading"},
         {}},
        {"levels",
         2,
         nullptr,
         {"Canvas/LevelSelectionScript"},
         {"Canvas/LevelSelectionScript/Locks"}},
        {"level unlock",
         2,
         [](menutest::MenuFixture& f) { tapTo(f, "Canvas/LevelSelectionScript/Locks/Lock2"); },
         {"Canvas/LevelSelectionScript/UnlockPop/Box"},
         {}},
        {"locked level",
         2,
         [](menutest::MenuFixture& f) {
             // Starts the scene again in advert mode 0, replacing the mode 1 start made by the
             // loop below. The same tap on the lock then opens LockDialog, where mode 1 opens
             // UnlockPop.
             f.start(2, 0);
             tapTo(f, "Canvas/LevelSelectionScript/Locks/Lock2");
         },
         {"Canvas/LevelSelectionScript/LockDialog/Box"},
         {}},
    };
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2400, 1080}}) {
        for (const Surface& s : surfaces) {
            SCOPED_TRACE(std::string(s.name) + " at " + std::to_string(w) + "x" +
                         std::to_string(h));
            // Both sizes are set before the scene starts, so that it is built for the new screen
            // and the text corners are in its pixels.
            sw::Screen::setSize(w, h);
            sw::Camera::setScreenSize(w, h);
            // Advert mode 1 is needed by the lock rows: in mode 0 free mode is not locked and its
            // Lock object would not be found.
            start(s.scene, 1);
            if (s.open)
                s.open(*this);
            frames(2);
            check(s);
        }
    }
}
