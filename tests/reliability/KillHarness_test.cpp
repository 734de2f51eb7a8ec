// Crash safety of the saved store on the real game. The game binary plays scripts that write
// every kind of saved value (integers, floats and texts; the game's money, levels, unlocks,
// rate-us count, sign-in and skin keys) many times a second and is killed with SIGKILL at a
// random moment, again and again on the same data folder. After each kill the file must pass
// SQLite's integrity check and must hold:
// - nothing older than what another process had already read as committed before the kill,
//   and nothing older than what the previous run left (no value is lost or goes back);
// - the state of one moment: every key from the same step of the script as the first key of
//   that step, or from the step before for keys written after it (no write torn or reordered);
// - after a run that quit normally, every write of the run (the closing flush is durable).
// A killed run must also leave the folder free for the next one (its lock dies with it).
//
// CTest stops after a few kills. By hand, for the figures in docs/reliability.md:
//   SITEWORK_KILLS=1000 build/check/tests/test_reliability --gtest_filter='KillHarness.*'
// (SITEWORK_KILL_SEED picks another sequence of moments; SITEWORK_GAME another game binary.)

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace fs = std::filesystem;
using namespace std::chrono_literals;

namespace {

long envLong(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 10) : fallback;
}

// One saved key the script writes at every step s, with the value it writes there.
struct Key {
    std::string name;
    const char* type;  // the store's type word and the save action's field
    std::function<std::string(long s)> value;
};

std::string flagList(int count, int trueAt, int trueAt2 = -1) {
    std::string out;
    for (int i = 0; i < count; ++i)
        out += std::string(i ? "," : "") + (i == trueAt || i == trueAt2 ? "true" : "false");
    return out;
}

// Written in this order at every step; "qa.seq" first, so it names the step.
const std::vector<Key>& keys() {
    static const std::vector<Key> k = {
        {"qa.seq", "int", [](long s) { return std::to_string(s); }},
        {"coin1", "int", [](long s) { return std::to_string(s * 5); }},
        {"levelno", "int", [](long s) { return std::to_string(1 + s % 10); }},
        {"unlocklevelno", "int", [](long s) { return std::to_string(1 + s % 11); }},
        {"rateuscount", "int", [](long s) { return std::to_string(s % 2); }},
        {"signNum", "int", [](long s) { return std::to_string(s % 8); }},
        {"unLockOfGG3", "int", [](long s) { return std::to_string(s % 4); }},
        {"signTime", "text",
         [](long s) {
             return "2026/" + std::to_string(1 + s % 12) + "/" + std::to_string(1 + s % 28);
         }},
        {"skinIsUseGoods", "text",
         [](long s) { return flagList(8, int(s % 4), 4 + int(s / 4 % 4)); }},
        {"isFristComplete", "text", [](long s) { return flagList(10, int(s % 10)); }},
        {"qa.float", "float", [](long s) { return std::to_string(s) + ".5"; }},
        {"qa.text", "text", [](long s) { return "钞票 " + std::to_string(s); }},
    };
    return k;
}

// The value of every key in the file, as text, read without writing anything.
struct Snapshot {
    bool opened = false;
    std::string integrity;
    std::map<std::string, std::string> values;
};

Snapshot readFile(const fs::path& file, bool integrity) {
    Snapshot snap;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return snap;
    }
    sqlite3_busy_timeout(db, 200);
    auto query = [&](const char* sql, const std::function<void(sqlite3_stmt*)>& row) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK)
            return false;
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW)
            row(stmt);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    };
    auto text = [](sqlite3_stmt* s, int c) {
        const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(s, c));
        return t ? std::string(t) : std::string();
    };
    if (integrity)
        query("PRAGMA integrity_check", [&](sqlite3_stmt* s) { snap.integrity += text(s, 0); });
    // A game killed while it created the file leaves it without the table: a sane state.
    std::string tables;
    query("SELECT count(*) FROM sqlite_schema", [&](sqlite3_stmt* s) { tables = text(s, 0); });
    if (tables == "0") {
        snap.opened = true;
        sqlite3_close(db);
        return snap;
    }
    snap.opened = query("SELECT key, value FROM store",
                        [&](sqlite3_stmt* s) { snap.values[text(s, 0)] = text(s, 1); });
    sqlite3_close(db);
    return snap;
}

long seqOf(const Snapshot& s) {
    auto it = s.values.find("qa.seq");
    return it == s.values.end() ? 0 : std::stol(it->second);
}

bool sameValue(const Key& k, const std::string& stored, long s) {
    if (std::string(k.type) == "float")
        return std::stod(stored) == std::stod(k.value(s));
    return stored == k.value(s);
}

// Empty when the snapshot is the state of one moment of the script; else what is wrong.
std::string tornWrites(const Snapshot& snap) {
    const long s = seqOf(snap);
    if (s == 0)
        return {};
    bool older = false;  // a key of step s - 1 was seen: every later key must be too
    for (const Key& k : keys()) {
        auto it = snap.values.find(k.name);
        if (s == 1 && k.name != "qa.seq")
            continue;  // the first step ever: later keys may hold what the game wrote first
        if (it == snap.values.end())
            return k.name + " is missing at step " + std::to_string(s);
        const bool now = sameValue(k, it->second, s);
        const bool before = sameValue(k, it->second, s - 1);
        if (!now && !before)
            return k.name + " = '" + it->second + "' belongs to neither step " + std::to_string(s) +
                   " nor the one before";
        if (now && !before && older)
            return k.name + " is from step " + std::to_string(s) +
                   " though a key written before it is from the step before";
        if (before && !now)
            older = true;
    }
    return {};
}

std::string saveLine(double at, const Key& k, long s) {
    char t[32];
    std::snprintf(t, sizeof t, "%.4f", at);
    const std::string v = k.value(s);
    const std::string value = std::string(k.type) == "text" ? "\"" + v + "\"" : v;
    return std::string("{\"at\": ") + t + ", \"do\": \"save\", \"key\": \"" + k.name + "\", \"" +
           k.type + "\": " + value + "}\n";
}

pid_t spawnGame(const std::vector<std::string>& args, const fs::path& log) {
    std::vector<char*> argv;
    for (const auto& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}

}  // namespace

TEST(KillHarness, KilledRunsNeverLoseOrCorruptCommittedValues) {
    // Runs go on until this many were killed (the runs left to quit come on top).
    const long kills = envLong("SITEWORK_KILLS", 4);
    const long seed = envLong("SITEWORK_KILL_SEED", 1);
    const long steps = envLong("SITEWORK_KILL_STEPS", 480);
    // The game binary: this build's, or another one named by SITEWORK_GAME.
    const char* gameEnv = std::getenv("SITEWORK_GAME");
    const std::string game = gameEnv && *gameEnv ? gameEnv : SITEWORK_BINARY;
    const char* base = std::getenv("SITEWORK_TEST_TMP");
    const fs::path dir = fs::path(base ? base : "/tmp") / "kill-harness" / std::to_string(seed);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    const fs::path file = dir / "data" / "saves.db";

    std::mt19937_64 rng(static_cast<uint64_t>(seed));
    long last = 0;           // qa.seq the file held after the previous run
    long killedAtStart = 0;  // before the run's first step was seen committed
    long killed = 0, finished = 0, lost = 0, torn = 0, corrupt = 0, lockedOut = 0;
    long behindTotal = 0, behindMax = 0;
    std::vector<std::string> problems;
    long runs = 0;
    for (long run = 0; killed < kills && run < 4 * kills + 10; ++run, ++runs) {
        // Steps continue from what the file holds, so every value only ever moves forward.
        const long first = last + 1;
        std::string script;
        for (long i = 0; i < steps; ++i)
            for (const Key& k : keys())
                script += saveLine(0.02 + double(i) / 60.0, k, first + i);
        script +=
            "{\"at\": " + std::to_string(0.05 + double(steps) / 60.0) + ", \"do\": \"quit\"}\n";
        std::ofstream(dir / "script.jsonl", std::ios::trunc) << script;

        // Every fifth run is left to finish and quit; of the others one in five is killed
        // during start-up (the store opening), the rest while writing: the moment is drawn
        // once the run's first step is seen committed, so it does not depend on how fast the
        // machine starts the game.
        enum class Kind { StartUp, Writing, Quit };
        const Kind kind = run % 5 == 2                                         ? Kind::Quit
                          : std::uniform_int_distribution<int>(0, 4)(rng) == 0 ? Kind::StartUp
                                                                               : Kind::Writing;
        const auto killAfter = std::chrono::milliseconds(
            std::uniform_int_distribution<long>(0, kind == Kind::StartUp ? 400 : 700)(rng));
        const pid_t pid = spawnGame(
            {game, "--headless", "--scene", "1", "--data-dir", (dir / "data").string(), "--script",
             (dir / "script.jsonl").string(), "--seed", std::to_string(run + 1)},
            dir / "run.log");
        if (pid <= 0) {
            problems.push_back("run " + std::to_string(run) + ": cannot start " + game);
            break;
        }
        long seen = 0;  // the highest step another process read as committed
        const auto started = std::chrono::steady_clock::now();
        auto deadline = kind == Kind::StartUp ? started + killAfter : started + 60s;
        bool armed = kind != Kind::Writing;
        int status = 0;
        bool exited = false;
        while (std::chrono::steady_clock::now() < deadline) {
            if (waitpid(pid, &status, WNOHANG) == pid) {
                exited = true;
                break;
            }
            seen = std::max(seen, seqOf(readFile(file, false)));
            if (!armed && seen >= first) {
                armed = true;
                deadline = std::chrono::steady_clock::now() + killAfter;
            }
            std::this_thread::sleep_for(
                std::chrono::milliseconds(std::uniform_int_distribution<long>(1, 30)(rng)));
        }
        if (!exited) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
        }
        const bool wasKilled = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        if (wasKilled) {
            ++killed;
            killedAtStart += seen < first;
        } else if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
            ++finished;
        } else {
            if (WIFEXITED(status) && WEXITSTATUS(status) == 4)
                ++lockedOut;
            problems.push_back("run " + std::to_string(run) + " ended with status " +
                               std::to_string(status) + " (see " + (dir / "run.log").string() +
                               ")");
            break;
        }

        const Snapshot after = readFile(file, true);
        const long now = seqOf(after);
        if (fs::exists(file) && (!after.opened || after.integrity != "ok")) {
            ++corrupt;
            problems.push_back("run " + std::to_string(run) + ": integrity '" + after.integrity +
                               "'");
        }
        if (now < seen || now < last) {
            ++lost;
            problems.push_back("run " + std::to_string(run) + ": the file holds step " +
                               std::to_string(now) + " after step " +
                               std::to_string(std::max(seen, last)) + " was committed");
        }
        if (!wasKilled && now != first + steps - 1) {
            ++lost;
            problems.push_back("run " + std::to_string(run) + " quit at step " +
                               std::to_string(now) + " of " + std::to_string(first + steps - 1));
        }
        if (std::string t = tornWrites(after); !t.empty()) {
            ++torn;
            problems.push_back("run " + std::to_string(run) + ": " + t);
        }
        for (const auto& e : fs::directory_iterator(dir / "data")) {
            if (e.path().filename().string().find(".corrupt-") != std::string::npos) {
                ++corrupt;
                problems.push_back("run " + std::to_string(run) +
                                   " set the file aside: " + e.path().string());
                fs::remove(e.path());
            }
        }
        if (wasKilled && seen > 0) {
            behindTotal += now - seen;
            behindMax = std::max(behindMax, now - seen);
        }
        last = std::max(last, now);
        if (problems.size() > 20)
            break;
    }
    std::printf(
        "kill harness: %ld runs (%ld killed, %ld of them before their first write was seen; %ld "
        "quit), %ld lost, %ld torn, %ld corrupt, "
        "%ld locked out; %ld steps written in all; a killed file was on average %.1f steps "
        "(at most %ld) past what a reader had seen\n",
        killed + finished, killed, killedAtStart, finished, lost, torn, corrupt, lockedOut, last,
        killed ? double(behindTotal) / double(killed) : 0.0, behindMax);
    for (const auto& p : problems)
        ADD_FAILURE() << p;
    EXPECT_EQ(killed + finished, runs);
    EXPECT_EQ(killed, kills);
    EXPECT_GT(last, 0);
}
