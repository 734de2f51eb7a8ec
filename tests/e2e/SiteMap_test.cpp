// The site map as a tester drives it: the corner map's button opens the full map (the clock
// stops, the HUD and the corner map go), its close button brings the game back.

#include <gtest/gtest.h>

#include <algorithm>

#include "ScriptedRun.h"

using nlohmann::json;

namespace {

bool listed(const json& dump, const std::string& path) {
    const auto& ui = dump["ui"];
    return std::find(ui.begin(), ui.end(), path) != ui.end();
}

}  // namespace

TEST(SiteMap, TheMapButtonOpensTheFullMapAndCloseReturnsToTheGame) {
    auto dir = e2e::scratch("sitemap");
    e2e::RunResult r = e2e::play(dir,
                                 "{\"at\": 0.2, \"do\": \"click\", \"path\": "
                                 "\"Canvas/ObjectiveDialoge/OK\"}\n"
                                 "{\"at\": 0.3, \"do\": \"click\", \"path\": "
                                 "\"Canvas/HowToPlayDialoge/Buttons\"}\n"
                                 "{\"at\": 0.5, \"do\": \"click\", \"path\": "
                                 "\"Canvas/MiniMap/MapButton\"}\n"
                                 "{\"at\": 1.0, \"do\": \"dump\"}\n"
                                 "{\"at\": 2.0, \"do\": \"dump\"}\n"
                                 "{\"at\": 2.1, \"do\": \"click\", \"path\": "
                                 "\"Canvas/FullMap/Close\"}\n"
                                 "{\"at\": 2.5, \"do\": \"dump\"}\n",
                                 {"--level", "1"});
    ASSERT_EQ(r.code, 0);
    ASSERT_GE(r.dumps.size(), 3u);
    const json &open = r.dumps[0], &stillOpen = r.dumps[1], &closed = r.dumps[2];
    EXPECT_EQ(open["timeScale"], 0.0);
    EXPECT_TRUE(listed(open, "Canvas/FullMap/Close"));
    EXPECT_FALSE(listed(open, "Canvas/MiniMap"));
    // The level's clock stood still while the map was open.
    EXPECT_EQ(open["level"]["times"], stillOpen["level"]["times"]);
    EXPECT_EQ(closed["timeScale"], 1.0);
    EXPECT_FALSE(listed(closed, "Canvas/FullMap"));
    EXPECT_TRUE(listed(closed, "Canvas/MiniMap/MapButton"));
}
