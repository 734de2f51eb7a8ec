// The store on files it cannot use as they are: damaged, unreadable, read-only, locked, on a
// full disk, busy; and the one-game-per-folder lock.

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "FaultyVfs.h"
#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/DataDirLock.h"
#include "engine/store/SqliteStore.h"

using namespace sw;
using namespace std::chrono_literals;

namespace {

// A store file holding these values, checkpointed and closed.
const std::map<std::string, int> kSaved = {{"coin1", 1500}, {"levelno", 3}, {"unlocklevelno", 4}};

void makeStore(const fs::path& file) {
    SqliteStore s(file);
    for (const auto& [key, value] : kSaved)
        s.writeInt(key, value);
    s.writeText("signTime", "2026/12/23");
}

// "key=value;" for every entry, the way the tests compare what a store read.
std::string entriesText(const KeyValueStore& s) {
    std::string out;
    for (const auto& e : s.entries()) {
        out += e.key + "=";
        std::visit(
            [&](const auto& v) {
                if constexpr (std::is_same_v<std::decay_t<decltype(v)>, std::string>)
                    out += v;
                else
                    out += std::to_string(v);
            },
            e.value);
        out += ";";
    }
    return out;
}

const std::string kSavedText = "coin1=1500;levelno=3;signTime=2026/12/23;unlocklevelno=4;";

// Runs body as a user other than the files' owner and returns its report: as root, in a child
// process that drops to "nobody" (permission bits then apply to it); otherwise in-process.
std::string asOtherUser(const std::function<std::string()>& body) {
    if (geteuid() != 0)
        return body();
    int fds[2];
    if (pipe(fds) != 0)
        return "pipe failed";
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        std::string report = "cannot drop to nobody";
        if (setgid(65534) == 0 && setuid(65534) == 0)
            report = body();
        (void)!write(fds[1], report.data(), report.size());
        _exit(0);
    }
    close(fds[1]);
    std::string report;
    char buf[4096];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;)
        report.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(child, &status, 0);
    return report;
}

}  // namespace

// Rows of a damaged file that can still be read are kept in the new store, and the file is set
// aside with its bytes intact.
TEST(SqliteStore, DamagedFileHasItsReadableRowsSalvaged) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> damage;
    };
    const Case cases[] = {
        {"truncated", [](const fs::path& p) { fs::resize_file(p, fs::file_size(p) / 2 + 100); }},
        {"a page in the middle overwritten",
         [](const fs::path& p) {
             std::string bytes = fileBytes(p);
             const size_t page = 4096, middle = (bytes.size() / page / 2) * page;
             bytes.replace(middle, page, std::string(page, '\xff'));
             writeBytes(p, bytes);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratchDir();
        const fs::path file = dir / "saves.db";
        {
            SqliteStore s(file);
            for (int i = 0; i < 2000; ++i)
                s.writeText("key" + std::to_string(i), std::to_string(i) + std::string(200, 'v'));
        }
        c.damage(file);
        const std::string damaged = fileBytes(file);

        LogCapture log;
        size_t salvaged = 0;
        {
            SqliteStore s(file);
            EXPECT_TRUE(s.persistent());
            salvaged = s.salvagedKeys().size();
            EXPECT_GT(salvaged, 50u);
            EXPECT_LT(salvaged, 2000u);
            for (const auto& e : s.entries())
                EXPECT_EQ(std::get<std::string>(e.value).substr(0, e.key.size() - 3),
                          e.key.substr(3));
            EXPECT_TRUE(log.contains("salvaged " + std::to_string(salvaged)));
            const auto copies = corruptCopies(dir);
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_TRUE(fileBytes(copies[0]) == damaged) << "the copy differs from the file";
        }
        // The salvaged rows were written to the new file.
        SqliteStore again(file);
        EXPECT_TRUE(again.setAsidePath().empty());
        EXPECT_EQ(again.entries().size(), salvaged);
    }
}

TEST(SqliteStore, OrphanLogIsSetAsideRatherThanDropped) {
    const fs::path dir = scratchDir();
    writeBytes(dir / "saves.db-wal", "a log whose database is gone");
    LogCapture log;
    SqliteStore s(dir / "saves.db");
    EXPECT_TRUE(s.persistent());
    std::vector<fs::path> logs;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name.rfind("saves.db.corrupt-", 0) == 0 && name.ends_with("-wal"))
            logs.push_back(e.path());
    }
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(fileBytes(logs[0]), "a log whose database is gone");
    EXPECT_TRUE(log.contains("has no database"));
}

// Files that open but cannot be written, or cannot be read at all: never called corrupt, never
// touched; what can be read is played with in memory, and problem() says so for the screen.
TEST(SqliteStore, FilesThatCannotBeWrittenAreReadAndLeftAsTheyAre) {
    struct Case {
        const char* name;
        mode_t fileMode, dirMode;
        bool readable;
        const char* problem;
    };
    const Case cases[] = {
        {"file the player cannot read", 0000, 0777, false, "cannot read"},
        {"read-only file", 0444, 0777, true, "read-only"},
        {"read-only folder", 0666, 0555, true, "read-only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratchDir() / "data";
        const fs::path file = dir / "saves.db";
        makeStore(file);
        const std::string before = fileBytes(file);
        chmod(file.c_str(), c.fileMode);
        chmod(dir.c_str(), c.dirMode);

        const std::string report = asOtherUser([&] {
            SqliteStore s(file);
            std::string r = "persistent=" + std::to_string(s.persistent()) + "\n";
            r += "entries=" + entriesText(s) + "\n";
            r += "problem=" + s.problem() + "\n";
            s.writeInt("coin1", 99);
            r += "after write=" + std::to_string(s.readInt("coin1")) + "\n";
            return r;
        });
        chmod(dir.c_str(), 0755);
        chmod(file.c_str(), 0644);

        EXPECT_NE(report.find("persistent=0\n"), std::string::npos) << report;
        EXPECT_NE(report.find("entries=" + std::string(c.readable ? kSavedText : "") + "\n"),
                  std::string::npos)
            << report;
        EXPECT_NE(report.find(c.problem), std::string::npos) << report;
        EXPECT_NE(report.find("progress will not be kept"), std::string::npos) << report;
        EXPECT_NE(report.find("after write=99\n"), std::string::npos) << report;
        EXPECT_TRUE(fileBytes(file) == before) << "the file was changed";
        EXPECT_TRUE(corruptCopies(dir).empty());
    }
}

TEST(SqliteStore, FileLockedByAnotherProgramIsReadAndLeftAlone) {
    const fs::path file = scratchDir() / "saves.db";
    makeStore(file);
    sqlite3* holder = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(holder,
                           "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; "
                           "UPDATE store SET value = 7 WHERE key = 'levelno';",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    {
        SqliteStore s(file);
        EXPECT_FALSE(s.persistent());
        EXPECT_EQ(entriesText(s), kSavedText);
        EXPECT_NE(s.problem().find("locked by another program"), std::string::npos) << s.problem();
        s.writeInt("levelno", 5);
        EXPECT_EQ(s.readInt("levelno"), 5);
    }
    sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(holder);
    EXPECT_TRUE(corruptCopies(file.parent_path()).empty());
    SqliteStore after(file);
    EXPECT_EQ(entriesText(after), kSavedText);
}

// A disk that is full at start: the saves are read; writes are kept in memory and retried, the
// screen is told, and they reach the file once there is room again.
TEST(SqliteStore, FullDiskKeepsTheGameGoingAndSavesOnceThereIsRoom) {
    testvfs::FaultyVfs::install();
    const fs::path file = scratchDir() / "saves.db";
    makeStore(file);
    testvfs::FaultyVfs::diskFull = true;
    {
        SqliteStore s(file);
        EXPECT_EQ(entriesText(s), kSavedText);
        s.writeInt("coin1", 2000);
        EXPECT_EQ(s.readInt("coin1"), 2000);
        EXPECT_FALSE(s.waitUntilSaved(300ms));
        EXPECT_NE(s.problem().find("the disk is full"), std::string::npos) << s.problem();
        testvfs::FaultyVfs::diskFull = false;
        EXPECT_TRUE(s.waitUntilSaved(10s));
        EXPECT_EQ(s.problem(), "");
    }
    testvfs::FaultyVfs::diskFull = false;
    SqliteStore again(file);
    EXPECT_EQ(again.readInt("coin1"), 2000);
}

// Reads are served from memory, so nothing another program does to the file changes what the
// game reads; a file busy with another writer never holds up a write: it is queued, and
// committed in order once the file is free.
TEST(SqliteStore, ReadsComeFromMemoryAndABusyFileNeverHoldsUpAWrite) {
    const fs::path file = scratchDir() / "saves.db";
    makeStore(file);
    SqliteStore s(file);
    ASSERT_TRUE(s.persistent());

    execOnFile(file, "UPDATE store SET value = 9 WHERE key = 'levelno'");
    EXPECT_EQ(s.readInt("levelno"), 3);

    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE; UPDATE store SET value = 1 WHERE key = 'coin1'",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    for (int i = 1; i <= 100; ++i) {
        s.writeInt("levelno", i);
        s.writeText("signTime", std::to_string(i));
    }
    EXPECT_EQ(s.readInt("levelno"), 100);
    EXPECT_EQ(s.readText("signTime"), "100");
    EXPECT_FALSE(s.waitUntilSaved(50ms));  // still queued behind the other writer
    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);

    EXPECT_TRUE(s.waitUntilSaved(10s));
    EXPECT_EQ(s.problem(), "");
    sqlite3* reader = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &reader), SQLITE_OK);
    sqlite3_stmt* stmt = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(reader,
                                 "SELECT group_concat(key || '=' || value, ';') FROM "
                                 "(SELECT key, value FROM store ORDER BY key)",
                                 -1, &stmt, nullptr),
              SQLITE_OK);
    ASSERT_EQ(sqlite3_step(stmt), SQLITE_ROW);
    // The other program's coin1 and the queued writes, nothing lost either way.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0))),
              "coin1=1;levelno=100;signTime=100;unlocklevelno=4");
    sqlite3_finalize(stmt);
    sqlite3_close(reader);
}

TEST(DataDirLock, OneHolderPerFolderAndAKilledHolderFreesIt) {
    const fs::path dir = scratchDir() / "data";
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        DataDirLock lock(dir);
        const char ok = lock.state() == DataDirLock::State::Held ? 'y' : 'n';
        (void)!write(ready[1], &ok, 1);
        pause();
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    EXPECT_EQ(ok, 'y');
    {
        DataDirLock second(dir);
        EXPECT_EQ(second.state(), DataDirLock::State::HeldElsewhere);
        EXPECT_EQ(second.holder(), child);
    }
    kill(child, SIGKILL);
    waitpid(child, nullptr, 0);
    DataDirLock after(dir);
    EXPECT_EQ(after.state(), DataDirLock::State::Held);
    DataDirLock again(dir);  // the same process opening again is a second holder too
    EXPECT_EQ(again.state(), DataDirLock::State::HeldElsewhere);
}

// Quitting while another program keeps the file locked: closing waits its bounded time, then
// gives up and names what was not written, rather than hang the quit.
TEST(SqliteStore, ClosingOnAFileThatStaysBusyGivesUpAndSaysWhatWasNotWritten) {
    const fs::path file = scratchDir() / "saves.db";
    makeStore(file);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &other), SQLITE_OK);
    LogCapture log;
    {
        SqliteStore s(file);
        ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
        s.writeInt("coin1", 4242);
        s.flush();
    }
    EXPECT_TRUE(log.contains("1 saved values could not be written before closing"));
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
    SqliteStore after(file);
    EXPECT_EQ(after.readInt("coin1"), 1500);
}
