/*
 * Tests the key-value store at three levels: the contract shared by the memory and SQLite
 * implementations, the SQLite store's handling of files on disk, and the static Store facade. The
 * contract tests work through the KeyValueStore interface, on whichever implementation SetUp
 * created. The SQLite tests mostly prepare a saves.db in a scratch folder, open a store on it, and
 * then check the values read, the files left beside it and the captured log. Where persistence
 * matters, a second store on the same path reads what the first one left.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <limits>
#include <memory>
#include <string>

#include "StoreTestSupport.h"
#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/SqliteStore.h"
#include "engine/store/Store.h"

using namespace sw;

// The contract every store keeps, run on both implementations.
class StoreContract : public testing::TestWithParam<const char*> {
protected:
    // The parameter is a C string, so it is turned into a std::string to compare the text rather
    // than the pointers. Any value other than "memory" selects SQLite.
    void SetUp() override {
        if (std::string(GetParam()) == "memory")
            store = std::make_unique<MemoryStore>();
        else
            store = SqliteStore::openInDirectory(scratchDir());
    }
    std::unique_ptr<KeyValueStore> store;
};

TEST_P(StoreContract, TypedValuesAndDefaults) {
    KeyValueStore& s = *store;
    EXPECT_EQ(s.readInt("levelno"), 0);
    EXPECT_EQ(s.readInt("levelno", 7), 7);
    EXPECT_EQ(s.readFloat("f", 1.5f), 1.5f);
    EXPECT_EQ(s.readText("t"), "");
    EXPECT_EQ(s.readText("t", "fallback"), "fallback");
    // Reading with a default must not create the key.
    EXPECT_FALSE(s.hasKey("levelno"));

    s.writeInt("levelno", 31);
    // The extremes of int catch a store that narrows or clamps on the way through.
    s.writeInt("min", std::numeric_limits<int>::min());
    s.writeInt("max", std::numeric_limits<int>::max());
    s.writeFloat("f", -0.25f);
    s.writeFloat("big", FLT_MAX);
    s.writeText("t", "true,false,钞票");
    s.writeText("empty", "");
    EXPECT_EQ(s.readInt("levelno"), 31);
    EXPECT_EQ(s.readInt("min"), std::numeric_limits<int>::min());
    EXPECT_EQ(s.readInt("max"), std::numeric_limits<int>::max());
    EXPECT_EQ(s.readFloat("f"), -0.25f);
    EXPECT_EQ(s.readFloat("big"), FLT_MAX);
    EXPECT_EQ(s.readText("t"), "true,false,钞票");
    // An empty text is a stored value, not a missing one, so the default "x" is not used.
    EXPECT_EQ(s.readText("empty", "x"), "");
    EXPECT_TRUE(s.hasKey("levelno"));
    EXPECT_TRUE(s.hasKey("empty"));

    // Overwriting replaces the value and, with another type, the type.
    s.writeInt("levelno", -1);
    EXPECT_EQ(s.readInt("levelno"), -1);
    s.writeText("levelno", "3");
    // The text "3" is not parsed as a number: the key now holds text, so the int read gives 9.
    EXPECT_EQ(s.readInt("levelno", 9), 9);
    EXPECT_EQ(s.readText("levelno"), "3");
}

// Types are not converted even where nothing would be lost: the int 5 does not read as 5.0f, nor
// the text "12" as 12.
TEST_P(StoreContract, ReadingAnotherTypeGivesTheDefault) {
    KeyValueStore& s = *store;
    s.writeInt("i", 5);
    s.writeFloat("f", 2.5f);
    s.writeText("t", "12");
    EXPECT_EQ(s.readFloat("i", -1.0f), -1.0f);
    EXPECT_EQ(s.readText("i", "d"), "d");
    EXPECT_EQ(s.readInt("f", -1), -1);
    EXPECT_EQ(s.readText("f", "d"), "d");
    EXPECT_EQ(s.readInt("t", -1), -1);
    EXPECT_EQ(s.readFloat("t", -1.0f), -1.0f);
    // A non-finite float is no sane value and reads as the default.
    s.writeFloat("inf", std::numeric_limits<float>::infinity());
    // SQLite cannot hold a NaN and stores NULL in its place, so reading the default is a rule both
    // implementations can keep.
    s.writeFloat("nan", std::nanf(""));
    EXPECT_EQ(s.readFloat("inf", 4.0f), 4.0f);
    EXPECT_EQ(s.readFloat("nan", 4.0f), 4.0f);
}

TEST_P(StoreContract, KeysAndTextsAreStoredVerbatim) {
    KeyValueStore& s = *store;
    // The key with a NUL gives its length, 3 + 1 + 6 = 10, because a std::string built from the
    // bare literal would end at "nul".
    const std::string keys[] = {"it's",
                                "\"quoted\"",
                                "a'); DROP TABLE store; --",
                                "%_*",
                                "unLockOfGG3",
                                std::string("nul\0inside", 10),
                                " spaced key ",
                                "addMoneyByGG2026/12/23"};
    // Each key gets its own number, 1 to 8, and the second loop counts again from 0. Two keys
    // treated as one would show up as a wrong value.
    int n = 0;
    for (const auto& key : keys)
        s.writeInt(key, ++n);
    s.writeText("sql", "'); DELETE FROM store; --");
    n = 0;
    for (const auto& key : keys)
        EXPECT_EQ(s.readInt(key), ++n) << key;
    EXPECT_EQ(s.readText("sql"), "'); DELETE FROM store; --");
    EXPECT_FALSE(s.hasKey("nul"));  // the key is not cut at the NUL
    EXPECT_FALSE(s.hasKey("%"));    // no pattern matching

    const auto entries = s.entries();
    // The extra entry is "sql". The strict comparison below requires ascending order and also
    // rules out duplicate keys.
    ASSERT_EQ(entries.size(), std::size(keys) + 1);
    for (size_t i = 1; i < entries.size(); ++i)
        EXPECT_LT(entries[i - 1].key, entries[i].key);
    // Without this flag the loop would pass silently if the entry were missing.
    bool sawSql = false;
    for (const auto& e : entries) {
        if (e.key != "sql")
            continue;
        sawSql = true;
        EXPECT_EQ(e.type(), StoreType::Text);
        EXPECT_EQ(std::get<std::string>(e.value), "'); DELETE FROM store; --");
    }
    EXPECT_TRUE(sawSql);
}

INSTANTIATE_TEST_SUITE_P(Both, StoreContract, testing::Values("memory", "sqlite"));

TEST(SqliteStore, PersistsAcrossReopenWithDurableFlush) {
    const fs::path dir = scratchDir() / "nested" / "data";  // created on open
    {
        // The scope destroys the first store, so the values checked below have to come from the
        // file.
        auto s = SqliteStore::openInDirectory(dir);
        EXPECT_TRUE(s->persistent());
        s->writeInt("coin1", 1500);
        s->writeFloat("f", 0.125f);
        s->writeText("signTime", "2026/12/23");
        s->flush();
        s->writeInt("coin1", 1600);  // after the flush: still committed
    }
    auto s = SqliteStore::openInDirectory(dir);
    EXPECT_TRUE(s->persistent());
    EXPECT_EQ(s->path(), dir / "saves.db");
    EXPECT_EQ(s->readInt("coin1"), 1600);
    EXPECT_EQ(s->readFloat("f"), 0.125f);
    EXPECT_EQ(s->readText("signTime"), "2026/12/23");
    // coin1 was written twice but counts as one entry.
    EXPECT_EQ(s->entries().size(), 3u);
}

// SIGKILL lets the child run no destructor and no flush, so whatever is found afterwards was
// already handed to the system when writeInt returned. This covers the death of the process, not a
// power cut.
TEST(SqliteStore, CommittedWritesSurviveSigkill) {
    const fs::path dir = scratchDir();
    int pipeFds[2];
    ASSERT_EQ(pipe(pipeFds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // Writes keys without end, reporting each one after its write returned.
        close(pipeFds[0]);
        auto s = SqliteStore::openInDirectory(dir);
        for (int i = 0;; ++i) {
            s->writeInt("k" + std::to_string(i), i);
            // The index is sent only after writeInt returned, so each number the parent reads
            // stands for a finished write. Once the parent stops reading, a full pipe blocks the
            // child here.
            if (write(pipeFds[1], &i, sizeof i) != sizeof i)
                _exit(1);
        }
    }
    // The parent has to close its own write end; otherwise a child that died early would leave
    // read() waiting for an end of file that cannot come.
    close(pipeFds[1]);
    int last = -1;
    int got;
    // Stops once index 200 has arrived, which is 201 keys, 0 to 200. The child may be further
    // ahead by then; only reported keys are checked.
    while (last < 200 && read(pipeFds[0], &got, sizeof got) == sizeof got)
        last = got;
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(pipeFds[0]);
    // Confirms that the signal ended the child, not its own _exit(1) after a failed pipe write.
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(last, 200);

    auto s = SqliteStore::openInDirectory(dir);
    EXPECT_TRUE(s->setAsidePath().empty());
    // A lost key reads as -1, which equals no index.
    for (int i = 0; i <= last; ++i)
        ASSERT_EQ(s->readInt("k" + std::to_string(i), -1), i) << i;
}

// Files that are not a usable store: each is moved aside with its bytes intact and the store
// starts empty and usable.
TEST(SqliteStore, UnusableFileIsSetAsideAndStoreStartsEmpty) {
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> make;
    };
    const Case cases[] = {
        {"garbage", [](const fs::path& p) { writeBytes(p, std::string(5000, '\x5a')); }},
        {"text", [](const fs::path& p) { writeBytes(p, "coin1=99999\n"); }},
        {"garbage with a log beside it",
         [](const fs::path& p) {
             writeBytes(p, std::string(4096, '\x01'));
             writeBytes(sidePath(p, "-wal"), "log bytes");
         }},
        {"foreign schema",
         [](const fs::path& p) {
             // A valid SQLite database that has no store table, so checking that the file opens is
             // not enough to accept it.
             execOnFile(p, "CREATE TABLE other(a, b); INSERT INTO other VALUES(1, 2)");
         }},
        {"store table of another version",
         [](const fs::path& p) {
             // Here the table has the right name, and the user_version differs from the store's
             // own.
             execOnFile(p,
                        "CREATE TABLE store(key TEXT PRIMARY KEY, type TEXT, value); "
                        "PRAGMA user_version = 7");
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The folder name comes from the test and the process id, so each case gets the same path
        // again; scratchDir() empties it, which keeps one case's copies out of the next one's
        // count.
        const fs::path dir = scratchDir();
        const fs::path file = dir / "saves.db";
        c.make(file);
        const std::string original = fileBytes(file);

        // The capture has to exist before the store, since the message is logged while the file is
        // being opened.
        LogCapture log;
        SqliteStore s(file);
        EXPECT_TRUE(s.persistent());
        EXPECT_TRUE(s.entries().empty());
        EXPECT_EQ(s.readInt("coin1"), 0);
        EXPECT_TRUE(log.contains("unusable"));

        const auto copies = corruptCopies(dir);
        ASSERT_EQ(copies.size(), 1u);
        EXPECT_EQ(copies[0], s.setAsidePath());
        EXPECT_EQ(fileBytes(copies[0]), original);
        // A log that belonged to the old file stays with it rather than meeting the new one.
        if (std::string(c.name) == "garbage with a log beside it") {
            EXPECT_EQ(fileBytes(sidePath(copies[0], "-wal")), "log bytes");
        }

        // The fresh store works and persists.
        s.writeInt("coin1", 5);
        // The first store is still open when the second one reads the file, so the value must be
        // written out by now.
        s.flush();
        SqliteStore again(file);
        EXPECT_EQ(again.readInt("coin1"), 5);
        // Still one copy: the replacement file was accepted on reopening, not set aside in turn.
        EXPECT_EQ(corruptCopies(dir).size(), 1u);
    }
}

TEST(SqliteStore, AbsurdStoredValuesReadAsDefault) {
    // Opening and closing a store once creates the table that the raw inserts below rely on.
    const fs::path file = scratchDir() / "saves.db";
    { SqliteStore s(file); }
    // Each row but the last pairs a type name with a value that does not match it, or an unknown
    // type name. 5000000000 is above the int limit of 2147483647, and 1e300 is above the float
    // limit of about 3.4e38.
    execOnFile(file,
               "INSERT INTO store VALUES('textInInt', 'int', 'abc');"
               "INSERT INTO store VALUES('hugeInt', 'int', 5000000000);"
               "INSERT INTO store VALUES('realInInt', 'int', 1.5);"
               "INSERT INTO store VALUES('hugeFloat', 'float', 1e300);"
               "INSERT INTO store VALUES('textInFloat', 'float', 'x');"
               "INSERT INTO store VALUES('intInFloat', 'float', 3);"
               "INSERT INTO store VALUES('intInText', 'text', 3);"
               "INSERT INTO store VALUES('nullValue', 'int', NULL);"
               "INSERT INTO store VALUES('oddType', 'bool', 1);"
               "INSERT INTO store VALUES('good', 'int', 42);");
    LogCapture log;
    SqliteStore s(file);
    EXPECT_TRUE(s.setAsidePath().empty());  // a sane file with odd rows is kept
    for (const char* key : {"textInInt", "hugeInt", "realInInt", "nullValue", "oddType"})
        EXPECT_EQ(s.readInt(key, -7), -7) << key;
    EXPECT_EQ(s.readFloat("hugeFloat", -7.0f), -7.0f);
    EXPECT_EQ(s.readFloat("textInFloat", -7.0f), -7.0f);
    // The one mismatch that is accepted: a whole number in a float row reads as 3.0, while a
    // number in a text row still gives the default.
    EXPECT_EQ(s.readFloat("intInFloat", -7.0f), 3.0f);
    EXPECT_EQ(s.readText("intInText", "d"), "d");
    EXPECT_EQ(s.readInt("good"), 42);
    // The row exists although its value cannot be read, so hasKey() and a read that gives the
    // default can disagree.
    EXPECT_TRUE(s.hasKey("textInInt"));
    // The dump lists only what reads as a value.
    const auto entries = s.entries();
    // Ten rows went in; the eight that read as defaults are left out.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].key, "good");
    EXPECT_EQ(entries[1].key, "intInFloat");
}

TEST(SqliteStore, DefaultDirectoryFollowsXdg) {
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // Copied because setenv() can invalidate the pointer getenv() returned. Afterwards oldXdg only
    // tells whether the variable was set, so that an unset one is removed again rather than left
    // empty.
    const std::string saved = oldXdg ? oldXdg : "";
    setenv("XDG_DATA_HOME", "/srv/xdg", 1);
    EXPECT_EQ(SqliteStore::defaultDirectory(), fs::path("/srv/xdg/sitework"));
    setenv("XDG_DATA_HOME", "relative/ignored", 1);  // relative paths are invalid for XDG
    const fs::path home = std::getenv("HOME") ? std::getenv("HOME") : "";
    // Without HOME there is no expected path to compare with, so this check is skipped.
    if (!home.empty()) {
        EXPECT_EQ(SqliteStore::defaultDirectory(), home / ".local/share/sitework");
    }
    if (oldXdg)
        setenv("XDG_DATA_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_DATA_HOME");
}

TEST(Store, FacadeUsesInstalledStoreAndRestoresThePrevious) {
    auto first = std::make_unique<MemoryStore>();
    // Ownership moves into the ScopedStore, so the address is kept to recognise the same object
    // later.
    KeyValueStore* firstPtr = first.get();
    ScopedStore outer(std::move(first));
    Store::writeInt("coin1", 3);
    {
        ScopedStore inner(std::make_unique<MemoryStore>());
        // The inner store hides the outer one completely: coin1 reads 0, not the 3 stored outside.
        EXPECT_EQ(Store::readInt("coin1"), 0);
        Store::writeText("signTime", "x");
    }
    // Leaving the inner scope must bring back the very same object, with its data and without the
    // inner store's signTime.
    EXPECT_EQ(&Store::instance(), firstPtr);
    EXPECT_EQ(Store::readInt("coin1"), 3);
    EXPECT_FALSE(Store::hasKey("signTime"));
    ASSERT_EQ(Store::entries().size(), 1u);
}

TEST(SqliteStore, UnusablePlacesNeverCrashTheStartup) {
    const fs::path dir = scratchDir();
    {
        // A folder where the file should be: moved aside, a fresh file takes its place.
        fs::create_directories(dir / "saves.db" / "inside");
        SqliteStore s(dir / "saves.db");
        EXPECT_TRUE(s.persistent());
        // The folder is moved with its contents, not deleted to make room.
        EXPECT_TRUE(fs::is_directory(s.setAsidePath() / "inside"));
    }
    {
        // A data directory that cannot be created: the run carries on in memory.
        writeBytes(dir / "plainfile", "x");
        LogCapture log;
        // A path below a regular file cannot be created by any user, root included, so this case
        // does not depend on permissions.
        auto s = SqliteStore::openInDirectory(dir / "plainfile" / "data");
        EXPECT_FALSE(s->persistent());
        EXPECT_TRUE(log.contains("in memory"));
        s->writeInt("coin1", 20);
        // With no file behind the store, flush() must still return and leave the value readable.
        s->flush();
        EXPECT_EQ(s->readInt("coin1"), 20);
        // The file that stood in the way is left as it was.
        EXPECT_EQ(fileBytes(dir / "plainfile"), "x");
    }
}
