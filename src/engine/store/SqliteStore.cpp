#include "engine/store/SqliteStore.h"

#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <optional>

#include "engine/core/Log.h"

namespace sw {
namespace {

namespace fs = std::filesystem;

// Schema version kept in PRAGMA user_version; a store table with another version is not ours.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeText = "text";

using Value = std::variant<int32_t, float, std::string>;

// Resets a statement (and drops its bindings) when a read or write is done with it.
struct StatementReset {
    sqlite3_stmt* stmt;
    ~StatementReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

int bindKey(sqlite3_stmt* stmt, std::string_view key) {
    return sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

std::string_view columnText(sqlite3_stmt* stmt, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, column));
    return text ? std::string_view(text, static_cast<size_t>(sqlite3_column_bytes(stmt, column)))
                : std::string_view();
}

// The value of a row, or nothing when the row does not hold a sane value of its declared type
// (e.g. text in an int slot or an integer beyond 32 bits): such a row reads as the default.
std::optional<Value> decode(sqlite3_stmt* stmt, int typeColumn, int valueColumn) {
    const std::string_view type = columnText(stmt, typeColumn);
    const int storage = sqlite3_column_type(stmt, valueColumn);
    if (type == kTypeInt) {
        if (storage != SQLITE_INTEGER)
            return std::nullopt;
        const sqlite3_int64 v = sqlite3_column_int64(stmt, valueColumn);
        if (v < std::numeric_limits<int32_t>::min() || v > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return Value(static_cast<int32_t>(v));
    }
    if (type == kTypeFloat) {
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER)
            return std::nullopt;
        const double v = sqlite3_column_double(stmt, valueColumn);
        if (!std::isfinite(v) || std::fabs(v) > FLT_MAX)
            return std::nullopt;
        return Value(static_cast<float>(v));
    }
    if (type == kTypeText) {
        if (storage != SQLITE_TEXT)
            return std::nullopt;
        return Value(std::string(columnText(stmt, valueColumn)));
    }
    return std::nullopt;
}

// Errors that mean the file itself is not a usable store (as opposed to a busy or full disk).
bool fileIsBad(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path sidePath(const fs::path& path, const char* suffix) {
    fs::path p = path;
    p += suffix;
    return p;
}

}  // namespace

fs::path SqliteStore::defaultDirectory() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && fs::path(xdg).is_absolute())
        return fs::path(xdg) / "sitework";
    const char* home = std::getenv("HOME");
    if (!home || !*home) {
        if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir)
            home = pw->pw_dir;
    }
    if (home && *home)
        return fs::path(home) / ".local" / "share" / "sitework";
    Log::warning("store: no home directory; keeping the saves in the working directory");
    return fs::current_path() / "sitework-data";
}

std::unique_ptr<SqliteStore> SqliteStore::openInDirectory(const fs::path& directory) {
    return std::make_unique<SqliteStore>(directory / kFileName);
}

SqliteStore::SqliteStore(const fs::path& path) : path_(path) {
    OpenResult result = openFile();
    if (result == OpenResult::Unusable) {
        // setFileAside() has moved the old file away (or failed, then the file stays untouched).
        result = setAside_.empty() ? OpenResult::Failed : openFile();
    }
    if (result == OpenResult::Ok) {
        persistent_ = true;
        return;
    }
    Log::error("store: cannot use ", path_.string(),
               "; progress is kept in memory only for this run");
    if (!openMemory())
        Log::error("store: cannot open even an in-memory database");
}

SqliteStore::~SqliteStore() {
    closeDb();
}

SqliteStore::OpenResult SqliteStore::openFile() {
    std::error_code ec;
    if (path_.has_parent_path()) {
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            Log::error("store: cannot create ", path_.parent_path().string(), ": ", ec.message());
            return OpenResult::Failed;
        }
    }
    const bool existed = fs::exists(path_, ec);
    if (existed && !fs::is_regular_file(path_, ec)) {
        setFileAside("not a regular file");
        return OpenResult::Unusable;
    }

    int rc =
        sqlite3_open_v2(path_.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        closeDb();
        if (existed && ((rc & 0xff) == SQLITE_CANTOPEN || fileIsBad(rc))) {
            setFileAside("cannot be opened: " + message);
            return OpenResult::Unusable;
        }
        Log::error("store: opening ", path_.string(), " failed: ", message);
        return OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_busy_timeout(db_, 2000);
    // Until the file has passed the checks below, closing must not checkpoint a log into it
    // (or delete the log): a bad file is set aside exactly as it was found.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    // Runs one statement on the file; reports whether the file is bad, the open failed for
    // another reason, or it worked (with the first column of the first row in *firstText).
    auto run = [&](const char* sql, std::string* firstText) -> OpenResult {
        sqlite3_stmt* stmt = nullptr;
        int r = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (r == SQLITE_OK) {
            r = sqlite3_step(stmt);
            if (r == SQLITE_ROW && firstText)
                *firstText = std::string(columnText(stmt, 0));
            if (r == SQLITE_ROW || r == SQLITE_DONE)
                r = SQLITE_OK;
        }
        const std::string message = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        if (r == SQLITE_OK)
            return OpenResult::Ok;
        if (fileIsBad(r) || (r & 0xff) == SQLITE_IOERR) {
            // A short read of a truncated file shows as an I/O error on some versions.
            if ((r & 0xff) != SQLITE_IOERR || r == SQLITE_IOERR_SHORT_READ) {
                closeDb();
                setFileAside(message);
                return OpenResult::Unusable;
            }
        }
        Log::error("store: ", path_.string(), ": ", sql, ": ", message);
        closeDb();
        return OpenResult::Failed;
    };

    std::string text;
    if (OpenResult r = run("PRAGMA quick_check", &text); r != OpenResult::Ok)
        return r;
    if (text != "ok") {
        closeDb();
        setFileAside("integrity check failed: " + text);
        return OpenResult::Unusable;
    }
    if (sqlite3_db_readonly(db_, "main") == 1) {
        Log::error("store: ", path_.string(), " is read-only");
        closeDb();
        return OpenResult::Failed;
    }

    // Schema: either an empty database (create ours) or exactly our table at our version.
    std::string tables, version, columns;
    if (OpenResult r = run("SELECT count(*) FROM sqlite_schema", &tables); r != OpenResult::Ok)
        return r;
    if (tables == "0") {
        // One transaction, so a crash cannot leave a table without its version mark.
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        for (const char* sql : {"BEGIN IMMEDIATE", kCreateTable, setVersion.c_str(), "COMMIT"}) {
            if (OpenResult r = run(sql, nullptr); r != OpenResult::Ok)
                return r;
        }
    } else {
        if (OpenResult r = run("PRAGMA user_version", &version); r != OpenResult::Ok)
            return r;
        if (OpenResult r = run("SELECT group_concat(name, ',') FROM "
                               "(SELECT name FROM pragma_table_info('store') ORDER BY cid)",
                               &columns);
            r != OpenResult::Ok)
            return r;
        if (version != std::to_string(kSchemaVersion) || columns != "key,type,value") {
            closeDb();
            setFileAside("not a store of this game (schema version '" + version + "', columns '" +
                         columns + "')");
            return OpenResult::Unusable;
        }
    }

    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    std::string mode;
    if (OpenResult r = run("PRAGMA journal_mode = WAL", &mode); r != OpenResult::Ok)
        return r;
    if (mode == "wal") {
        // Commits survive an app crash; flush() checkpoints for durability on the device.
        if (OpenResult r = run("PRAGMA synchronous = NORMAL", nullptr); r != OpenResult::Ok)
            return r;
    } else {
        Log::warning("store: WAL mode unavailable (", mode, "); every commit is synced");
        if (OpenResult r = run("PRAGMA synchronous = FULL", nullptr); r != OpenResult::Ok)
            return r;
    }

    if (!prepareStatements()) {
        closeDb();
        return OpenResult::Failed;
    }
    return OpenResult::Ok;
}

bool SqliteStore::openMemory() {
    if (sqlite3_open(":memory:", &db_) != SQLITE_OK) {
        closeDb();
        return false;
    }
    if (sqlite3_exec(db_, kCreateTable, nullptr, nullptr, nullptr) != SQLITE_OK ||
        !prepareStatements()) {
        closeDb();
        return false;
    }
    return true;
}

bool SqliteStore::prepareStatements() {
    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&read_, "SELECT type, value FROM store WHERE key = ?1"},
        {&write_,
         "INSERT INTO store(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&has_, "SELECT 1 FROM store WHERE key = ?1"},
        {&all_, "SELECT key, type, value FROM store ORDER BY key"},
    };
    for (const auto& s : statements) {
        if (sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr) !=
            SQLITE_OK) {
            Log::error("store: cannot prepare a statement: ", sqlite3_errmsg(db_));
            return false;
        }
    }
    return true;
}

void SqliteStore::closeDb() {
    for (sqlite3_stmt** stmt : {&read_, &write_, &has_, &all_}) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
}

void SqliteStore::setFileAside(const std::string& reason) {
    std::error_code ec;
    fs::path aside = sidePath(path_, (".corrupt-" + utcStamp()).c_str());
    for (int n = 2; fs::exists(aside, ec); ++n)
        aside = sidePath(path_, (".corrupt-" + utcStamp() + "-" + std::to_string(n)).c_str());
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::error("store: ", path_.string(), " is unusable (", reason,
                   ") and cannot be moved aside: ", ec.message(), "; the file is left untouched");
        return;
    }
    // The log belongs to the old file: keep it beside the copy so the pair stays readable.
    const fs::path wal = sidePath(path_, "-wal");
    if (fs::exists(wal, ec))
        fs::rename(wal, sidePath(aside, "-wal"), ec);
    fs::remove(sidePath(path_, "-shm"), ec);
    setAside_ = aside;
    Log::error("store: ", path_.string(), " is unusable (", reason, "); moved to ", aside.string(),
               " and starting with an empty store");
}

bool SqliteStore::findRow(std::string_view key) const {
    if (!read_)
        return false;
    if (bindKey(read_, key) != SQLITE_OK)
        return false;
    const int rc = sqlite3_step(read_);
    if (rc == SQLITE_ROW)
        return true;
    if (rc != SQLITE_DONE)
        Log::error("store: reading '", key, "' failed: ", sqlite3_errmsg(db_));
    return false;
}

int SqliteStore::readInt(std::string_view key, int missing) const {
    StatementReset reset{read_};
    if (!findRow(key))
        return missing;
    const auto value = decode(read_, 0, 1);
    const auto* v = value ? std::get_if<int32_t>(&*value) : nullptr;
    return v ? *v : missing;
}

float SqliteStore::readFloat(std::string_view key, float missing) const {
    StatementReset reset{read_};
    if (!findRow(key))
        return missing;
    const auto value = decode(read_, 0, 1);
    const auto* v = value ? std::get_if<float>(&*value) : nullptr;
    return v ? *v : missing;
}

std::string SqliteStore::readText(std::string_view key, std::string_view missing) const {
    StatementReset reset{read_};
    if (!findRow(key))
        return std::string(missing);
    const auto value = decode(read_, 0, 1);
    const auto* v = value ? std::get_if<std::string>(&*value) : nullptr;
    return v ? *v : std::string(missing);
}

bool SqliteStore::hasKey(std::string_view key) const {
    if (!has_)
        return false;
    StatementReset reset{has_};
    if (bindKey(has_, key) != SQLITE_OK)
        return false;
    return sqlite3_step(has_) == SQLITE_ROW;
}

void SqliteStore::write(std::string_view key, const char* type,
                        const std::function<int(sqlite3_stmt*)>& bind) {
    if (!write_)
        return;
    StatementReset reset{write_};
    int rc = bindKey(write_, key);
    if (rc == SQLITE_OK)
        rc = sqlite3_bind_text(write_, 2, type, -1, SQLITE_STATIC);
    if (rc == SQLITE_OK)
        rc = bind(write_);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(write_);
    if (rc != SQLITE_DONE)
        Log::error("store: writing '", key, "' failed: ", sqlite3_errmsg(db_));
}

void SqliteStore::writeInt(std::string_view key, int value) {
    write(key, kTypeInt, [value](sqlite3_stmt* s) { return sqlite3_bind_int64(s, 3, value); });
}

void SqliteStore::writeFloat(std::string_view key, float value) {
    write(key, kTypeFloat, [value](sqlite3_stmt* s) {
        return sqlite3_bind_double(s, 3, static_cast<double>(value));
    });
}

void SqliteStore::writeText(std::string_view key, std::string_view value) {
    write(key, kTypeText, [value](sqlite3_stmt* s) {
        return sqlite3_bind_text64(s, 3, value.data(), value.size(), SQLITE_STATIC, SQLITE_UTF8);
    });
}

void SqliteStore::flush() {
    if (!db_ || !persistent_)
        return;
    // A checkpoint syncs the log, copies it into the database file and syncs that file. A
    // checkpoint that finds the database momentarily locked is tried again; if it stays locked
    // a passive checkpoint still makes the log durable.
    auto checkpoint = [this](const char* sql, bool& blocked) {
        sqlite3_stmt* stmt = nullptr;
        int rc = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr);
        if (rc == SQLITE_OK)
            rc = sqlite3_step(stmt);
        blocked = rc == SQLITE_ROW && sqlite3_column_int(stmt, 0) != 0;
        sqlite3_finalize(stmt);
        return rc;
    };
    bool blocked = false;
    int rc = SQLITE_OK;
    for (int attempt = 0; attempt < 5; ++attempt) {
        rc = checkpoint("PRAGMA wal_checkpoint(TRUNCATE)", blocked);
        if (rc != SQLITE_LOCKED && rc != SQLITE_BUSY && !blocked)
            break;
        sqlite3_sleep(10);
    }
    if (rc == SQLITE_LOCKED || rc == SQLITE_BUSY || blocked)
        rc = checkpoint("PRAGMA wal_checkpoint(PASSIVE)", blocked);
    if (blocked)
        Log::warning("store: the checkpoint was blocked; the saves are not yet synced");
    else if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        Log::error("store: flushing failed: ", sqlite3_errmsg(db_));
}

std::vector<StoreEntry> SqliteStore::entries() const {
    std::vector<StoreEntry> out;
    if (!all_)
        return out;
    StatementReset reset{all_};
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        const std::string key(columnText(all_, 0));
        if (auto value = decode(all_, 1, 2))
            out.push_back(StoreEntry{key, std::move(*value)});
        else
            Log::warning("store: key '", key, "' holds no valid value; it reads as the default");
    }
    if (rc != SQLITE_DONE)
        Log::error("store: listing the keys failed: ", sqlite3_errmsg(db_));
    return out;
}

}  // namespace sw
