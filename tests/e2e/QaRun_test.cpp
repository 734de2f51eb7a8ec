// Whole-game runs through the command line's entry point, as a tester drives them.

#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using e2e::play;
using e2e::RunResult;
using e2e::scratch;
using nlohmann::json;

// Each test hands play a script of JSON lines, which goes through the same option parsing and app
// run as a command line, and checks the exit code that comes back. The first also compares a dump
// from the start of level one with one taken after its clock has run down. The second walks a
// table of faulty scripts and looks for each one's message in the log.
TEST(QaRun, LevelOneRunsOutOfTimeAndTheDumpShowsTheFailure) {
    fs::path dir = scratch("timeout");
    RunResult r =
        play(dir,
             "{\"at\": 0.3, \"do\": \"click\", \"path\": \"Canvas/ObjectiveDialoge/OK\"}\n"
             "{\"at\": 1, \"do\": \"dump\"}\n"
             "{\"at\": 125, \"do\": \"dump\"}\n"
             "{\"at\": 125.1, \"do\": \"quit\"}\n",
             {"--level", "1", "--frame-dt", "0.1"});
    ASSERT_EQ(r.code, 0);
    ASSERT_EQ(r.dumps.size(), 3u);  // two dumps and the closing one
    const json& early = r.dumps[0];
    EXPECT_EQ(early["scene"]["index"], 3);
    EXPECT_EQ(early["store"]["levelno"], 1);
    EXPECT_EQ(early["level"]["totalTasks"], 1);
    EXPECT_EQ(early["timeScale"], 1.0);
    EXPECT_EQ(early["vehicle"]["name"], "DumpTruck");
    EXPECT_GT(early["level"]["times"].get<float>(), 118.0f);
    const json& late = r.dumps[1];
    // The clock ran out: the level end froze the game.
    EXPECT_LT(late["level"]["times"].get<float>(), 0.0f);
    // Script times keep passing while timeScale is 0, so the dump at 125 and the quit at 125.1
    // still happen after the freeze.
    EXPECT_EQ(late["timeScale"], 0.0);
    EXPECT_EQ(late["store"]["levelno"], 1);  // a failure does not advance the level
    // The progress lives in the data directory.
    EXPECT_TRUE(fs::exists(dir / "data" / "saves.db"));
}

TEST(QaRun, ScriptErrorsNameTheLineAndFailTheRun) {
    struct Case {
        const char* script;
        int code;
        const char* message;
    } cases[] = {
        {"{\"at\": 0, \"do\": \"dump\"}\n{\"at\": 1, \"do\": \"jump\"}\n", 2,
         "script line 2: unknown action \"jump\""},
        {"{\"at\": 0, \"do\": \"key\", \"key\": \"NoSuchKey\", \"for\": 1}\n", 2,
         "script line 1: unknown key name"},
        {"\n{\"at\": 0.5, \"do\": \"click\", \"path\": \"Canvas/Nowhere\"}\n", 3,
         "script line 2: no active object at path \"Canvas/Nowhere\""},
        {"{\"at\": 0, \"do\": \"dump\"\n", 2, "script line 1: not a JSON object"},
        {"{\"at\": 0, \"do\": \"drag\", \"path\": \"Canvas\", \"dx\": 1}\n", 2,
         "script line 1: needs a number \"dy\""},
        {"{\"at\": 0.5, \"do\": \"drag\", \"path\": \"Canvas\", \"dx\": 1, \"dy\": 2}\n", 3,
         "script line 1: drag of \"Canvas\" that was not pressed"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        sw::LogCapture log;
        RunResult r = play(scratch("errors" + std::to_string(i++)), c.script);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(log.contains(c.message));
    }
}
