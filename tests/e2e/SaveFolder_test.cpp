// One running game per data folder, and a store that cannot keep the progress says so on
// screen while the game plays on with what it could read.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "ScriptedRun.h"
#include "engine/core/Log.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/SqliteStore.h"

namespace fs = std::filesystem;
using e2e::play;
using e2e::RunResult;
using e2e::scratch;

TEST(SaveFolder, ASecondCopyOnTheSameFolderSaysSoAndStops) {
    const fs::path dir = scratch("second-copy");
    sw::DataDirLock first(dir / "data");  // the copy already running
    ASSERT_EQ(first.state(), sw::DataDirLock::State::Held);
    sw::LogCapture log;
    RunResult r = play(dir, "{\"at\": 0, \"do\": \"dump\"}\n", {"--level", "4"});
    EXPECT_EQ(r.code, 4);
    EXPECT_TRUE(log.contains("another copy of the game is already using the data folder"));
    EXPECT_TRUE(r.dumps.empty());
    EXPECT_FALSE(fs::exists(dir / "data" / "saves.db"));  // it touched nothing
}

TEST(SaveFolder, AStoreThatCannotSaveIsShownOnScreenAndItsValuesArePlayed) {
    const fs::path dir = scratch("locked-store");
    {
        sw::SqliteStore s(dir / "data" / "saves.db");
        s.writeInt("unlocklevelno", 6);
        s.writeInt("coin1", 700);
    }
    // Another program holds the file locked for the whole run.
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open((dir / "data" / "saves.db").c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE;", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder, "SELECT count(*) FROM store", nullptr, nullptr, nullptr),
              SQLITE_OK);
    RunResult r = play(dir, "{\"at\": 0.2, \"do\": \"dump\"}\n");
    sqlite3_close(holder);

    ASSERT_EQ(r.code, 0);
    ASSERT_FALSE(r.dumps.empty());
    const auto& d = r.dumps[0];
    EXPECT_EQ(d["store"]["unlocklevelno"], 6);
    EXPECT_EQ(d["store"]["coin1"], 700);
    ASSERT_TRUE(d["storeProblem"].is_string());
    EXPECT_NE(d["storeProblem"].get<std::string>().find("locked by another program"),
              std::string::npos);
    const auto& ui = d["ui"];
    EXPECT_NE(std::find(ui.begin(), ui.end(), "StoreWarning/Panel/Text"), ui.end()) << ui;

    // A store that saves shows no strip.
    RunResult fine = play(dir, "{\"at\": 0.2, \"do\": \"dump\"}\n");
    ASSERT_FALSE(fine.dumps.empty());
    EXPECT_TRUE(fine.dumps[0]["storeProblem"].is_null());
    const auto& fineUi = fine.dumps[0]["ui"];
    EXPECT_EQ(std::find(fineUi.begin(), fineUi.end(), "StoreWarning/Panel/Text"), fineUi.end());
}
