#pragma once
// The KeyValueStore on an SQLite file: one table of typed keys, in WAL mode.
//
// Every write is its own committed transaction with synchronous=NORMAL, so it survives a crash
// of the app (not necessarily a power loss); flush() checkpoints the log, which syncs it and
// the database file to the device. A file that is not a readable store (not SQLite, damaged,
// another schema) is moved aside as "<name>.corrupt-<UTC time>" (its log beside it) and an empty
// store is started; a file that cannot be opened at all leaves the store working in memory.
// Nothing here throws or aborts on a bad file.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

namespace sw {

class SqliteStore : public KeyValueStore {
public:
    // The file name of the store inside its data directory.
    static constexpr const char* kFileName = "saves.db";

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
    // False when the file could not be used and the store lives in memory for this run.
    bool persistent() const { return persistent_; }
    // Where an unreadable file was moved to at open (empty when none was).
    const std::filesystem::path& setAsidePath() const { return setAside_; }

    int readInt(std::string_view key, int missing = 0) const override;
    void writeInt(std::string_view key, int value) override;
    float readFloat(std::string_view key, float missing = 0.0f) const override;
    void writeFloat(std::string_view key, float value) override;
    std::string readText(std::string_view key, std::string_view missing = "") const override;
    void writeText(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void flush() override;
    std::vector<StoreEntry> entries() const override;

private:
    enum class OpenResult { Ok, Unusable, Failed };
    OpenResult openFile();
    bool openMemory();
    bool prepareStatements();
    void closeDb();
    void setFileAside(const std::string& reason);
    // Binds the key to the read statement and steps it; true when a row is ready.
    bool findRow(std::string_view key) const;
    void write(std::string_view key, const char* type,
               const std::function<int(sqlite3_stmt*)>& bind);

    std::filesystem::path path_;
    std::filesystem::path setAside_;
    bool persistent_ = false;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* read_ = nullptr;
    sqlite3_stmt* write_ = nullptr;
    sqlite3_stmt* has_ = nullptr;
    sqlite3_stmt* all_ = nullptr;
};

}  // namespace sw
