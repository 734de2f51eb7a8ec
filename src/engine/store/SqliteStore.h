#pragma once
// The KeyValueStore on an SQLite file: one table of typed keys, in WAL mode.
//
// Reads are served from memory: the file is read once, when the store opens. A write updates
// memory at once and is then committed to the file on the calling thread, without waiting for
// anything (no fsync, no busy wait: tens of microseconds). When the file is busy or the write
// fails, the write joins a queue that the store's writer thread commits, retrying with a
// back-off, so the caller never waits on the disk; later writes queue behind it, so the file
// always holds the store's exact state at some moment (writes are neither torn nor reordered).
// flush() asks the writer thread for a checkpoint, which syncs the log and the database to the
// device; the destructor waits, at most kCloseWait, for the queue and that checkpoint.
//
// Opening never throws or aborts:
// - a file that opens and fails the checks (not SQLite, damaged, another schema) is corrupt:
//   the rows that can still be read are salvaged into a fresh store and the file is moved
//   aside as "<name>.corrupt-<UTC time>" (its log beside it);
// - a log ("-wal") without its database is set aside the same way;
// - a file that cannot be opened (no permission) is left as it is and the run keeps its
//   progress in memory; a file that can be read but not written (read-only file or folder, a
//   full disk, a lock held by another program) is read, and the run plays on with it in
//   memory. problem() says so, for the screen.

#include <chrono>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sw {

class SqliteStore : public KeyValueStore {
public:
    // The file name of the store inside its data directory.
    static constexpr const char* kFileName = "saves.db";
    // How long closing waits for queued writes and the final checkpoint.
    static constexpr std::chrono::milliseconds kCloseWait{2000};

    // The user's data directory: $XDG_DATA_HOME/sitework, else ~/.local/share/sitework.
    static std::filesystem::path defaultDirectory();

    // Opens (or creates) the store file at `path`, creating its directory.
    explicit SqliteStore(const std::filesystem::path& path);
    // Opens the store in `directory` (kFileName inside it).
    static std::unique_ptr<SqliteStore> openInDirectory(const std::filesystem::path& directory);
    ~SqliteStore() override;
    SqliteStore(const SqliteStore&) = delete;
    SqliteStore& operator=(const SqliteStore&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // True when writes go to the file; false when the run keeps its progress in memory only.
    bool persistent() const { return persistent_; }
    // Where a corrupt file was moved to at open (empty when none was).
    const std::filesystem::path& setAsidePath() const { return setAside_; }
    // Keys recovered from a corrupt file at open.
    const std::vector<std::string>& salvagedKeys() const { return salvaged_; }

    int readInt(std::string_view key, int missing = 0) const override;
    std::optional<int> intValue(std::string_view key) const override;
    void writeInt(std::string_view key, int value) override;
    float readFloat(std::string_view key, float missing = 0.0f) const override;
    void writeFloat(std::string_view key, float value) override;
    std::string readText(std::string_view key, std::string_view missing = "") const override;
    void writeText(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void flush() override;
    std::vector<StoreEntry> entries() const override;
    std::string problem() const override;

    // Flushes and waits until every write so far is committed and checkpointed; false when
    // that did not happen within `timeout` (the writes stay queued).
    bool waitUntilSaved(std::chrono::milliseconds timeout);

    using Value = std::variant<int32_t, float, std::string>;
    // Rows read from a file: a key with no value holds no sane value of its declared type.
    using Rows = std::map<std::string, std::optional<Value>, std::less<>>;

private:
    class Writer;
    // Ok: a store of ours (or empty). Corrupt: opens but damaged. Foreign: opens, another
    // schema. Failed: cannot be read now (busy, no permission, I/O).
    enum class Check { Ok, Corrupt, Foreign, Failed };

    void open();
    Check readFile(sqlite3* db, Rows& rows, std::string& why, int& rc);
    bool readWithoutWriting(const std::string& reason);
    bool startWriting(sqlite3* db, bool fresh, std::string& why);
    void salvage(sqlite3* db, Rows& rows);
    bool setFileAside(const std::string& reason);
    void setOrphanLogAside();
    void put(std::string_view key, Value value);
    bool commitNow(std::string_view key, const Value& value);

    std::filesystem::path path_;
    std::filesystem::path setAside_;
    std::vector<std::string> salvaged_;
    bool persistent_ = false;
    std::string problem_;  // why nothing will be kept this run (empty while saving)
    Rows values_;
    sqlite3* db_ = nullptr;           // the caller's connection (writes that need no wait)
    sqlite3_stmt* write_ = nullptr;   // its upsert statement
    int commitsSinceCheckpoint_ = 0;  // commits on db_ since the writer last checkpointed
    std::unique_ptr<Writer> writer_;
};

}  // namespace sw
