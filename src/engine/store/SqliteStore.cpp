#include "engine/store/SqliteStore.h"

#include <fcntl.h>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <mutex>
#include <thread>
#include <utility>

#include "engine/core/Log.h"

namespace sw {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using Value = SqliteStore::Value;
using Rows = SqliteStore::Rows;

// Schema version kept in PRAGMA user_version; a store table with another version is not ours.
constexpr int kSchemaVersion = 1;
constexpr const char* kCreateTable =
    "CREATE TABLE store(key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";
constexpr const char* kUpsert =
    "INSERT INTO store(key, type, value) VALUES(?1, ?2, ?3) "
    "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value";

constexpr const char* kTypeInt = "int";
constexpr const char* kTypeFloat = "float";
constexpr const char* kTypeText = "text";

// How long opening waits for a file another program holds locked (once, at start).
constexpr int kOpenBusyMs = 1000;
// The writer thread's wait for a busy file before it backs off and tries again.
constexpr int kWriterBusyMs = 250;
// Commits on the caller's connection after which the writer checkpoints the log.
constexpr int kCommitsPerCheckpoint = 256;
// A busy file is only reported as a problem once the writes have waited this long.
constexpr auto kTransientGrace = std::chrono::seconds(1);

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

// Binds key, type and value to an upsert statement.
int bindRow(sqlite3_stmt* stmt, std::string_view key, const Value& value) {
    int rc = sqlite3_bind_text64(stmt, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
    if (rc != SQLITE_OK)
        return rc;
    if (const auto* i = std::get_if<int32_t>(&value)) {
        rc = sqlite3_bind_text(stmt, 2, kTypeInt, -1, SQLITE_STATIC);
        return rc == SQLITE_OK ? sqlite3_bind_int64(stmt, 3, *i) : rc;
    }
    if (const auto* f = std::get_if<float>(&value)) {
        rc = sqlite3_bind_text(stmt, 2, kTypeFloat, -1, SQLITE_STATIC);
        return rc == SQLITE_OK ? sqlite3_bind_double(stmt, 3, static_cast<double>(*f)) : rc;
    }
    const auto& t = std::get<std::string>(value);
    rc = sqlite3_bind_text(stmt, 2, kTypeText, -1, SQLITE_STATIC);
    return rc == SQLITE_OK
               ? sqlite3_bind_text64(stmt, 3, t.data(), t.size(), SQLITE_STATIC, SQLITE_UTF8)
               : rc;
}

// Steps a bound upsert and resets it for the next use.
int stepRow(sqlite3_stmt* stmt, std::string_view key, const Value& value) {
    int rc = bindRow(stmt, key, value);
    if (rc == SQLITE_OK)
        rc = sqlite3_step(stmt);
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Errors that mean the file itself is not a usable store (as opposed to a busy or full disk).
bool fileIsBad(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT ||
           rc == SQLITE_IOERR_SHORT_READ;  // a truncated file, on some versions
}

bool transient(int rc) {
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Runs one statement; the first column of the first row goes to *firstText.
int run(sqlite3* db, const char* sql, std::string* firstText = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(stmt);
        if (rc == SQLITE_ROW && firstText)
            *firstText = std::string(columnText(stmt, 0));
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            rc = SQLITE_OK;
    }
    sqlite3_finalize(stmt);
    return rc;
}

std::string utcStamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    gmtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%dT%H%M%SZ", &tm);
    return buf;
}

fs::path sidePath(const fs::path& path, const std::string& suffix) {
    fs::path p = path;
    p += suffix;
    return p;
}

// A free name "<path>.corrupt-<UTC time>[-n]".
fs::path asideName(const fs::path& path) {
    std::error_code ec;
    const std::string stamp = ".corrupt-" + utcStamp();
    fs::path aside = sidePath(path, stamp);
    for (int n = 2; fs::exists(aside, ec) || fs::exists(sidePath(aside, "-wal"), ec); ++n)
        aside = sidePath(path, stamp + "-" + std::to_string(n));
    return aside;
}

// Why a write to the store failed, in words for the player.
std::string describeWriteFailure(int rc, const std::string& message, const fs::path& path) {
    const int primary = rc & 0xff;
    const std::string file = path.filename().string();
    if (primary == SQLITE_FULL)
        return "the disk is full";
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED)
        return file + " is locked by another program";
    if (primary == SQLITE_READONLY || primary == SQLITE_CANTOPEN || primary == SQLITE_PERM ||
        primary == SQLITE_AUTH) {
        const fs::path dir = path.has_parent_path() ? path.parent_path() : fs::path(".");
        if (::access(dir.c_str(), W_OK) != 0)
            return "the folder " + dir.string() + " is read-only";
        return file + " is read-only";
    }
    return file + " cannot be written (" + message + ")";
}

sqlite3* openConnection(const std::string& name, int flags, int& rc) {
    sqlite3* db = nullptr;
    rc = sqlite3_open_v2(name.c_str(), &db, flags, nullptr);
    if (db)
        sqlite3_extended_result_codes(db, 1);
    return db;
}

}  // namespace

// The writer thread: commits the queue of writes the caller could not commit at once (a busy
// file, a failed write), retrying with a back-off, and runs the checkpoints. It owns its own
// connection. Log lines of the thread are handed to the main thread (the log is not
// thread-safe) through drainLog().
class SqliteStore::Writer {
public:
    explicit Writer(fs::path path) : path_(std::move(path)), thread_([this] { loop(); }) {}

    ~Writer() {
        {
            std::lock_guard lock(m_);
            stop_ = true;
            deadline_ = Clock::now() + kCloseWait;
            ++checkpointsWanted_;
            durableWanted_ = true;
        }
        wake_.notify_all();
        thread_.join();
        drainLog();
    }

    // True while nothing is queued or being committed: the caller may commit directly, since
    // only the caller adds to the queue.
    bool idle() {
        std::lock_guard lock(m_);
        return queue_.empty() && !committing_;
    }

    void enqueue(std::string_view key, Value value) {
        {
            std::lock_guard lock(m_);
            queue_.insert_or_assign(std::string(key), std::move(value));
        }
        wake_.notify_all();
    }

    // durable: a checkpoint that syncs everything (flush); else a passive one to keep the
    // log short.
    void requestCheckpoint(bool durable) {
        {
            std::lock_guard lock(m_);
            ++checkpointsWanted_;
            durableWanted_ = durableWanted_ || durable;
        }
        wake_.notify_all();
    }

    bool waitIdle(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_);
        const uint64_t target = ++checkpointsWanted_;
        durableWanted_ = true;
        wake_.notify_all();
        return done_.wait_for(lock, timeout, [&] {
            return queue_.empty() && !committing_ && checkpointsDone_ >= target;
        });
    }

    // The current write problem, once it is worth showing: at once for a full disk or a
    // read-only file, after kTransientGrace for a busy file.
    std::string failure() const {
        std::lock_guard lock(m_);
        if (failure_.empty())
            return {};
        if (failureTransient_ && Clock::now() - failingSince_ < kTransientGrace)
            return {};
        return failure_;
    }

    void drainLog() {
        std::vector<std::pair<LogLevel, std::string>> lines;
        {
            std::lock_guard lock(m_);
            lines.swap(log_);
        }
        for (auto& [level, line] : lines)
            Log::write(level, line);
    }

private:
    void log(LogLevel level, std::string line) {
        std::lock_guard lock(m_);
        log_.emplace_back(level, std::move(line));
    }

    bool connect() {
        if (db_)
            return true;
        int rc = SQLITE_OK;
        db_ = openConnection(path_.string(), SQLITE_OPEN_READWRITE, rc);
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db_, kWriterBusyMs);
            rc = run(db_, "PRAGMA synchronous = NORMAL");
        }
        if (rc == SQLITE_OK)
            rc = sqlite3_prepare_v3(db_, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &upsert_, nullptr);
        if (rc == SQLITE_OK)
            return true;
        lastError_ = rc;
        lastMessage_ = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_finalize(upsert_);
        upsert_ = nullptr;
        sqlite3_close_v2(db_);
        db_ = nullptr;
        return false;
    }

    // One transaction for the whole batch, so the file moves from one state of the store to
    // a later one.
    int commit(const std::map<std::string, Value, std::less<>>& batch) {
        if (!connect())
            return lastError_;
        int rc = run(db_, "BEGIN IMMEDIATE");
        for (auto it = batch.begin(); rc == SQLITE_OK && it != batch.end(); ++it)
            rc = stepRow(upsert_, it->first, it->second);
        if (rc == SQLITE_OK)
            rc = run(db_, "COMMIT");
        if (rc != SQLITE_OK) {
            lastMessage_ = sqlite3_errmsg(db_);
            if (!sqlite3_get_autocommit(db_))
                run(db_, "ROLLBACK");
        }
        return rc;
    }

    // A durable checkpoint syncs the log, copies it into the database file and syncs that
    // file; it is tried again when readers or a writer hold it up, and if it stays blocked a
    // passive checkpoint still syncs the log.
    void checkpoint(bool durable) {
        if (!connect())
            return;
        auto step = [this](const char* sql, bool& blocked) {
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
        if (durable) {
            for (int attempt = 0; attempt < 5; ++attempt) {
                rc = step("PRAGMA wal_checkpoint(TRUNCATE)", blocked);
                if (!transient(rc) && !blocked)
                    break;
                sqlite3_sleep(10);
            }
        }
        if (!durable || transient(rc) || blocked)
            rc = step("PRAGMA wal_checkpoint(PASSIVE)", blocked);
        if (durable && blocked)
            log(LogLevel::Warning,
                "store: the checkpoint was blocked; the saves are not yet synced");
        else if (rc != SQLITE_ROW && rc != SQLITE_DONE && rc != SQLITE_OK)
            log(LogLevel::Error, std::string("store: checkpoint failed: ") + sqlite3_errmsg(db_));
    }

    void loop() {
        std::unique_lock lock(m_);
        auto backoff = std::chrono::milliseconds(20);
        for (;;) {
            wake_.wait(lock, [&] {
                return stop_ || !queue_.empty() || checkpointsWanted_ != checkpointsDone_;
            });
            if (!queue_.empty()) {
                std::map<std::string, Value, std::less<>> batch;
                batch.swap(queue_);
                committing_ = true;
                lock.unlock();
                const int rc = commit(batch);
                lock.lock();
                committing_ = false;
                if (rc == SQLITE_OK) {
                    if (!failure_.empty())
                        log_.emplace_back(LogLevel::Info, "store: writing works again");
                    failure_.clear();
                    backoff = std::chrono::milliseconds(20);
                    done_.notify_all();
                    continue;
                }
                // Back into the queue, unless the caller has written the key again since.
                for (auto& [key, value] : batch)
                    queue_.try_emplace(key, std::move(value));
                if (failure_.empty()) {
                    failingSince_ = Clock::now();
                    log_.emplace_back(LogLevel::Error, "store: writing " + path_.string() +
                                                           " failed (" + lastMessage_ +
                                                           "); retrying");
                }
                failure_ = describeWriteFailure(rc, lastMessage_, path_);
                failureTransient_ = transient(rc);
                if (stop_ && Clock::now() >= deadline_) {
                    log_.emplace_back(LogLevel::Error,
                                      "store: " + std::to_string(queue_.size()) +
                                          " saved values could not be written before closing");
                    queue_.clear();
                    break;
                }
                const auto until =
                    stop_ ? std::min(Clock::now() + backoff, deadline_) : Clock::now() + backoff;
                wake_.wait_until(lock, until, [&] { return stop_ && Clock::now() >= deadline_; });
                backoff = std::min(backoff * 2, std::chrono::milliseconds(1000));
                continue;
            }
            if (checkpointsWanted_ != checkpointsDone_) {
                const uint64_t target = checkpointsWanted_;
                const bool durable = durableWanted_;
                durableWanted_ = false;
                lock.unlock();
                checkpoint(durable);
                lock.lock();
                checkpointsDone_ = target;
                done_.notify_all();
                continue;
            }
            if (stop_)
                break;
        }
        done_.notify_all();
        lock.unlock();
        sqlite3_finalize(upsert_);
        if (db_)
            sqlite3_close_v2(db_);
    }

    const fs::path path_;
    mutable std::mutex m_;
    std::condition_variable wake_, done_;
    std::map<std::string, Value, std::less<>> queue_;
    bool committing_ = false;
    uint64_t checkpointsWanted_ = 0, checkpointsDone_ = 0;
    bool durableWanted_ = false;
    bool stop_ = false;
    Clock::time_point deadline_{};
    std::string failure_;
    bool failureTransient_ = false;
    Clock::time_point failingSince_{};
    std::vector<std::pair<LogLevel, std::string>> log_;
    // Used by the thread only.
    sqlite3* db_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    int lastError_ = SQLITE_OK;
    std::string lastMessage_;
    std::thread thread_;  // last: starts once everything above is set up
};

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
    open();
    if (persistent_) {
        writer_ = std::make_unique<Writer>(path_);
        return;
    }
    if (write_)
        sqlite3_finalize(write_);
    write_ = nullptr;
    if (db_)
        sqlite3_close_v2(db_);
    db_ = nullptr;
    Log::error("store: ", problem_, "; progress is kept in memory only for this run");
    problem_ = "progress will not be kept: " + problem_;
}

SqliteStore::~SqliteStore() {
    writer_.reset();  // commits what is queued and checkpoints (bounded by kCloseWait)
    sqlite3_finalize(write_);
    if (db_)
        sqlite3_close_v2(db_);
}

// Reads every row of an opened file after checking it; `why` says what went wrong and `rc`
// holds the failing result code.
SqliteStore::Check SqliteStore::readFile(sqlite3* db, Rows& rows, std::string& why, int& rc) {
    auto fail = [&] {
        why = sqlite3_errmsg(db);
        return fileIsBad(rc) ? Check::Corrupt : Check::Failed;
    };
    std::string text;
    if ((rc = run(db, "PRAGMA quick_check", &text)) != SQLITE_OK)
        return fail();
    if (text != "ok") {
        why = "integrity check failed: " + text;
        return Check::Corrupt;
    }
    std::string tables, version, columns;
    if ((rc = run(db, "SELECT count(*) FROM sqlite_schema", &tables)) != SQLITE_OK)
        return fail();
    if (tables == "0")
        return Check::Ok;
    if ((rc = run(db, "PRAGMA user_version", &version)) != SQLITE_OK)
        return fail();
    if ((rc = run(db,
                  "SELECT group_concat(name, ',') FROM "
                  "(SELECT name FROM pragma_table_info('store') ORDER BY cid)",
                  &columns)) != SQLITE_OK)
        return fail();
    if (version != std::to_string(kSchemaVersion) || columns != "key,type,value") {
        why = "not a store of this game (schema version '" + version + "', columns '" + columns +
              "')";
        return Check::Foreign;
    }
    sqlite3_stmt* all = nullptr;
    rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM store ORDER BY key", -1, &all,
                            nullptr);
    while (rc == SQLITE_OK && (rc = sqlite3_step(all)) == SQLITE_ROW) {
        rc = SQLITE_OK;
        rows.insert_or_assign(std::string(columnText(all, 0)), decode(all, 1, 2));
    }
    sqlite3_finalize(all);
    if (rc != SQLITE_DONE)
        return fail();
    rc = SQLITE_OK;
    return Check::Ok;
}

// Reads the rows of a damaged store table that can still be read: from the first key up to
// the damage and from the last key back down to it.
void SqliteStore::salvage(sqlite3* db, Rows& rows) {
    // A file shorter than its header says is refused as a whole unless the schema checks are
    // relaxed; this connection only reads, and is closed right after.
    run(db, "PRAGMA writable_schema = ON");
    for (const char* sql : {"SELECT key, type, value FROM store ORDER BY key",
                            "SELECT key, type, value FROM store ORDER BY key DESC"}) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK) {
            while (sqlite3_step(stmt) == SQLITE_ROW) {
                if (auto value = decode(stmt, 1, 2))
                    rows.try_emplace(std::string(columnText(stmt, 0)), std::move(value));
            }
        }
        sqlite3_finalize(stmt);
    }
}

bool SqliteStore::startWriting(sqlite3* db, bool fresh, std::string& why) {
    int rc = SQLITE_OK;
    if (fresh) {
        // One transaction, so a crash cannot leave a table without its version mark.
        const std::string setVersion = "PRAGMA user_version = " + std::to_string(kSchemaVersion);
        for (const char* sql : {"BEGIN IMMEDIATE", kCreateTable, setVersion.c_str(), "COMMIT"}) {
            if ((rc = run(db, sql)) != SQLITE_OK)
                break;
        }
        if (rc != SQLITE_OK && !sqlite3_get_autocommit(db))
            run(db, "ROLLBACK");
    }
    std::string mode;
    if (rc == SQLITE_OK)
        rc = run(db, "PRAGMA journal_mode = WAL", &mode);
    if (rc == SQLITE_OK) {
        // Commits survive an app crash; the writer's checkpoints sync to the device. Without
        // WAL every commit is synced, which is slower but as safe.
        if (mode != "wal")
            Log::warning("store: WAL mode unavailable (", mode, "); every commit is synced");
        rc = run(db, mode == "wal" ? "PRAGMA synchronous = NORMAL" : "PRAGMA synchronous = FULL");
    }
    // Checkpoints sync to the device: they run on the writer thread, never here.
    if (rc == SQLITE_OK)
        rc = run(db, "PRAGMA wal_autocheckpoint = 0");
    if (rc == SQLITE_OK)
        rc = sqlite3_prepare_v3(db, kUpsert, -1, SQLITE_PREPARE_PERSISTENT, &write_, nullptr);
    if (rc != SQLITE_OK) {
        why = describeWriteFailure(rc, sqlite3_errmsg(db), path_);
        return false;
    }
    // The caller never waits for the file: a busy file sends the write to the writer thread.
    sqlite3_busy_timeout(db, 0);
    return true;
}

// Reads the file through a connection that never writes, after the normal open could not
// use it; the run then plays on in memory. False when nothing could be read.
bool SqliteStore::readWithoutWriting(const std::string& reason) {
    const struct {
        std::string name;
        int flags;
    } attempts[] = {
        {path_.string(), SQLITE_OPEN_READONLY},
        // Ignores locks and the log: the last resort for a locked file, or for one whose log
        // cannot be opened in a read-only folder.
        {"file:" + path_.string() + "?immutable=1", SQLITE_OPEN_READONLY | SQLITE_OPEN_URI},
    };
    for (const auto& a : attempts) {
        int rc = SQLITE_OK;
        sqlite3* db = openConnection(a.name, a.flags, rc);
        Rows rows;
        Check check = Check::Failed;
        std::string why;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(db, kOpenBusyMs);
            check = readFile(db, rows, why, rc);
            if (check == Check::Corrupt)
                salvage(db, rows);
        }
        if (db)
            sqlite3_close_v2(db);
        if (check == Check::Failed)
            continue;
        if (check == Check::Foreign)
            rows.clear();
        values_ = std::move(rows);
        problem_ = reason;
        if (check != Check::Ok)
            problem_ += " and " + path_.filename().string() + " is unusable (" + why + ")";
        Log::error("store: ", path_.string(), ": ", problem_, "; read ", values_.size(),
                   " saved values");
        return true;
    }
    return false;
}

void SqliteStore::setOrphanLogAside() {
    std::error_code ec;
    const fs::path wal = sidePath(path_, "-wal");
    if (fs::exists(path_, ec) || !fs::exists(wal, ec))
        return;
    // A log without its database cannot be applied to anything; keep it for whoever wants to
    // look at it rather than let a new database drop it.
    const fs::path aside = sidePath(asideName(path_), "-wal");
    fs::rename(wal, aside, ec);
    if (ec) {
        Log::error("store: ", wal.string(),
                   " has no database and cannot be moved aside: ", ec.message());
        return;
    }
    fs::remove(sidePath(path_, "-shm"), ec);
    Log::error("store: ", wal.string(), " has no database beside it; moved to ", aside.string());
}

void SqliteStore::open() {
    std::error_code ec;
    if (path_.has_parent_path()) {
        fs::create_directories(path_.parent_path(), ec);
        if (ec) {
            problem_ = "cannot create the folder " + path_.parent_path().string() + " (" +
                       ec.message() + ")";
            return;
        }
    }
    setOrphanLogAside();
    if (fs::exists(path_, ec) && !fs::is_regular_file(path_, ec)) {
        if (!setFileAside("not a regular file")) {
            problem_ = path_.string() + " is not a file and cannot be moved aside";
            return;
        }
    }
    const bool existed = fs::exists(path_, ec);
    if (existed) {
        // A file the player may not read is not corrupt: leave it exactly as it is.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            problem_ = "cannot read " + path_.string() + " (" + std::strerror(errno) + ")";
            return;
        }
        ::close(fd);
    }

    int rc = SQLITE_OK;
    db_ = openConnection(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
    std::string why;
    Check check = Check::Failed;
    Rows rows;
    if (rc == SQLITE_OK) {
        sqlite3_busy_timeout(db_, kOpenBusyMs);
        // Until the file has passed the checks, closing must not checkpoint a log into it (or
        // delete the log): a corrupt file is set aside exactly as it was found.
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        check = readFile(db_, rows, why, rc);
    } else {
        why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
    }

    if (check == Check::Ok) {
        values_ = std::move(rows);
        sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        std::string tables;
        run(db_, "SELECT count(*) FROM sqlite_schema", &tables);
        if (sqlite3_db_readonly(db_, "main") == 1) {
            problem_ = path_.filename().string() + " is read-only";
        } else if (std::string writeWhy; !startWriting(db_, tables == "0", writeWhy)) {
            problem_ = writeWhy;
        } else {
            persistent_ = true;
            return;
        }
        Log::error("store: ", path_.string(), ": ", problem_, "; read ", values_.size(),
                   " saved values");
        return;
    }

    if (check == Check::Corrupt || check == Check::Foreign) {
        if (check == Check::Corrupt)
            salvage(db_, rows);
        else
            rows.clear();  // another schema's rows mean something else
        std::erase_if(rows, [](const auto& row) { return !row.second; });
        sqlite3_close_v2(db_);
        db_ = nullptr;
        if (!setFileAside(why)) {
            values_ = std::move(rows);
            problem_ = path_.filename().string() + " is unusable and cannot be replaced";
            return;
        }
        values_ = std::move(rows);
        std::string kept;
        for (const auto& [key, value] : values_) {
            salvaged_.push_back(key);
            kept += (kept.empty() ? "" : ", ") + key;
        }
        db_ = openConnection(path_.string(), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, rc);
        Rows none;
        std::string freshWhy;
        if (rc != SQLITE_OK || readFile(db_, none, freshWhy, rc) != Check::Ok ||
            !startWriting(db_, true, freshWhy)) {
            problem_ = "a new " + path_.filename().string() + " cannot be made (" +
                       (freshWhy.empty() ? std::string(sqlite3_errstr(rc)) : freshWhy) + ")";
            return;
        }
        int saved = SQLITE_OK;
        if (!values_.empty()) {
            saved = run(db_, "BEGIN IMMEDIATE");
            for (auto it = values_.begin(); saved == SQLITE_OK && it != values_.end(); ++it)
                saved = stepRow(write_, it->first, *it->second);
            saved = saved == SQLITE_OK ? run(db_, "COMMIT") : saved;
            if (saved != SQLITE_OK && !sqlite3_get_autocommit(db_))
                run(db_, "ROLLBACK");
        }
        if (saved != SQLITE_OK) {
            problem_ = describeWriteFailure(saved, sqlite3_errmsg(db_), path_);
            return;
        }
        if (check == Check::Corrupt)
            Log::error("store: salvaged ", salvaged_.size(), " saved values from the damaged file",
                       salvaged_.empty() ? "" : ": ", kept);
        persistent_ = true;
        return;
    }

    // Not readable with the normal open: busy, a read-only folder, a full disk, an I/O error.
    const std::string reason = describeWriteFailure(rc, why, path_);
    if (db_) {
        sqlite3_close_v2(db_);
        db_ = nullptr;
    }
    Log::warning("store: opening ", path_.string(), " for writing failed: ", why);
    if (existed && readWithoutWriting(reason))
        return;
    problem_ = existed ? "cannot read " + path_.string() + " (" + why + ")" : reason;
}

bool SqliteStore::setFileAside(const std::string& reason) {
    std::error_code ec;
    const fs::path aside = asideName(path_);
    fs::rename(path_, aside, ec);
    if (ec) {
        Log::error("store: ", path_.string(), " is unusable (", reason,
                   ") and cannot be moved aside: ", ec.message(), "; the file is left untouched");
        return false;
    }
    // The log belongs to the old file: keep it beside the copy so the pair stays readable.
    const fs::path wal = sidePath(path_, "-wal");
    if (fs::exists(wal, ec))
        fs::rename(wal, sidePath(aside, "-wal"), ec);
    fs::remove(sidePath(path_, "-shm"), ec);
    setAside_ = aside;
    Log::error("store: ", path_.string(), " is unusable (", reason, "); moved to ", aside.string());
    return true;
}

int SqliteStore::readInt(std::string_view key, int missing) const {
    return intValue(key).value_or(missing);
}

std::optional<int> SqliteStore::intValue(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second)
        return std::nullopt;
    const auto* v = std::get_if<int32_t>(&*it->second);
    return v ? std::optional<int>(*v) : std::nullopt;
}

float SqliteStore::readFloat(std::string_view key, float missing) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second)
        return missing;
    const auto* v = std::get_if<float>(&*it->second);
    return v && std::isfinite(*v) ? *v : missing;
}

std::string SqliteStore::readText(std::string_view key, std::string_view missing) const {
    auto it = values_.find(key);
    if (it == values_.end() || !it->second)
        return std::string(missing);
    const auto* v = std::get_if<std::string>(&*it->second);
    return v ? *v : std::string(missing);
}

bool SqliteStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

std::vector<StoreEntry> SqliteStore::entries() const {
    std::vector<StoreEntry> out;
    for (const auto& [key, value] : values_) {
        if (!value)
            continue;
        if (const auto* f = std::get_if<float>(&*value); f && !std::isfinite(*f))
            continue;
        out.push_back(StoreEntry{key, *value});
    }
    return out;
}

void SqliteStore::writeInt(std::string_view key, int value) {
    put(key, Value(static_cast<int32_t>(value)));
}

void SqliteStore::writeFloat(std::string_view key, float value) {
    put(key, Value(value));
}

void SqliteStore::writeText(std::string_view key, std::string_view value) {
    put(key, Value(std::string(value)));
}

void SqliteStore::put(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        it = values_.emplace(std::string(key), std::nullopt).first;
    it->second = value;
    if (!writer_)
        return;
    writer_->drainLog();
    // Behind queued writes a direct commit would overtake them; otherwise commit at once.
    if (!writer_->idle() || !commitNow(key, value))
        writer_->enqueue(key, std::move(value));
}

bool SqliteStore::commitNow(std::string_view key, const Value& value) {
    if (stepRow(write_, key, value) != SQLITE_OK)
        return false;
    if (++commitsSinceCheckpoint_ >= kCommitsPerCheckpoint) {
        commitsSinceCheckpoint_ = 0;
        writer_->requestCheckpoint(false);
    }
    return true;
}

void SqliteStore::flush() {
    if (!writer_)
        return;
    writer_->drainLog();
    commitsSinceCheckpoint_ = 0;
    writer_->requestCheckpoint(true);
}

bool SqliteStore::waitUntilSaved(std::chrono::milliseconds timeout) {
    if (!writer_)
        return false;
    const bool saved = writer_->waitIdle(timeout);
    writer_->drainLog();
    return saved;
}

std::string SqliteStore::problem() const {
    if (!problem_.empty())
        return problem_;
    if (!writer_)
        return {};
    writer_->drainLog();
    const std::string failure = writer_->failure();
    return failure.empty() ? std::string() : "progress is not being saved now: " + failure;
}

}  // namespace sw
