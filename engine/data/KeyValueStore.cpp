// The key-value store on SQLite: opening (and rescuing) the file, the
// in-memory copy that answers reads, and one transaction per write.
#include "engine/data/KeyValueStore.h"

#include "engine/data/CacheFile.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iostream>
#include <limits>
#include <system_error>

namespace engine {

namespace {

// Joined to the data folder by DefaultFile. The journal names and the moved-aside name are built
// from the full path, so they follow this name.
constexpr const char* kFileName = "store.db";

// An empty path is the signal for a store in memory only. It results when no engine is running or
// when its options name no data folder.
std::filesystem::path DefaultFile() {
    Engine* engine = Engine::TryCurrent();
    if (!engine || engine->Options().dataDir.empty()) return {};
    return engine->Options().dataDir / kFileName;
}

// Errors that come from the surroundings (locks, permissions, the disk) and
// say nothing about the file's contents. A file that fails with one of these
// is left where it is; any other failure means the file is not a store we can
// read.
bool IsEnvironmentError(int code) {
    // Extended result codes keep the primary code in their low byte, so one case covers a whole
    // family. SQLITE_IOERR_READ is 266, and 266 & 0xff gives 10, which is SQLITE_IOERR.
    switch (code & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_IOERR:
        case SQLITE_NOMEM:
        case SQLITE_FULL:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Local time as fifteen characters, such as "20250131-235959", which fits the buffer and holds
// nothing a file name refuses. It has a resolution of one second, so MoveAside still has to look
// for a name already taken.
std::string Timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buffer[32];
    std::strftime(buffer, sizeof buffer, "%Y%m%d-%H%M%S", &local);
    return buffer;
}

// A prepared statement that finalizes itself.
class Statement {
  public:
    // A failed prepare leaves `_stmt` null, which sqlite3_finalize accepts, so the destructor
    // needs no test. Callers check Ok() before they step the statement.
    Statement(sqlite3* db, const char* sql) { _rc = sqlite3_prepare_v2(db, sql, -1, &_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(_stmt); }
    // A copy would finalize the same statement a second time.
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ok() const { return _rc == SQLITE_OK; }
    sqlite3_stmt* get() const { return _stmt; }

  private:
    sqlite3_stmt* _stmt = nullptr;
    int _rc;
};

// These words are written into the `kind` column and compared again by LoadAll. Changing one makes
// the rows already saved under the old word be ignored at the next start.
constexpr const char* kKindString = "string";
constexpr const char* kKindInt = "int";
constexpr const char* kKindFloat = "float";

}  // namespace

KeyValueStore::KeyValueStore() : KeyValueStore(DefaultFile()) {}

// Tries the file first, then a fresh file if the old one is unreadable, and ends in memory if
// neither works, so construction always leaves a store that answers reads and takes writes. The
// worker starts only after OpenFile has succeeded, which is why loading the values needs no lock.
KeyValueStore::KeyValueStore(std::filesystem::path file) : _file(std::move(file)) {
    if (_file.empty()) {
        OpenMemory();
        return;
    }
    std::error_code ec;
    if (_file.has_parent_path()) std::filesystem::create_directories(_file.parent_path(), ec);
    if (ec) {
        Report("cannot create the folder " + _file.parent_path().string() + ": " + ec.message() +
               "; settings and progress are kept in memory for this run only");
        OpenMemory();
        return;
    }
    std::string error;
    if (OpenFile(_file, error)) {
        StartWorker();
        return;
    }
    // The code has to be read from the handle before Close() drops it. The "corrupt:" prefix marks
    // a failed integrity check, where the damage is told in a result row and not by an error code.
    int code = _db ? sqlite3_extended_errcode(_db) : SQLITE_CANTOPEN;
    bool corrupt = error.rfind("corrupt:", 0) == 0 || !IsEnvironmentError(code);
    Close();
    if (corrupt && std::filesystem::exists(_file, ec)) {
        MoveAside(error);
        // If the file is still in its place, the move failed and MoveAside has already reported
        // it. The damaged file is then not opened again, and the store falls through to memory.
        if (!std::filesystem::exists(_file, ec)) {
            std::string again;
            if (OpenFile(_file, again)) {
                StartWorker();
                return;
            }
            Close();
            Report("cannot create a fresh store " + _file.string() + ": " + again +
                   "; settings and progress are kept in memory for this run only");
        }
    } else {
        Report("cannot open the store " + _file.string() + ": " + error +
               "; settings and progress are kept in memory for this run only");
    }
    OpenMemory();
}

// The worker uses `_db`, so it must be joined, with its last batch tried, before the handle is
// closed.
KeyValueStore::~KeyValueStore() {
    StopWorker();
    Close();
}

void KeyValueStore::StartWorker() {
#if defined(ENGINE_WEB)
    // A browser page has no threads to spare: every write is committed at
    // once, on the main loop (WriteNow).
#else
    _worker = std::thread([this] { Work(); });
#endif
}

// Commits the queue on the calling thread in a web build and does nothing elsewhere, where the
// worker does this job. It takes `_mutex` itself, so callers release theirs first.
void KeyValueStore::WriteNow() {
#if defined(ENGINE_WEB)
    std::unique_lock lock(_mutex);
    if (!_db || (_pending.empty() && !_pendingClearAll)) return;
    auto batch = std::exchange(_pending, {});
    bool clearAll = std::exchange(_pendingClearAll, false);
    // The batch now belongs to this call alone, so the commit runs without the lock, and Settle
    // gets it back afterwards.
    lock.unlock();
    std::string error, failedKey;
    bool locked = false;
    bool ok = Commit(clearAll, batch, error, failedKey, locked);
    lock.lock();
    // A refused batch waits for the next write, which tries again.
    Settle(ok, clearAll, batch, error, failedKey, locked);
#endif
}

// Records the outcome of one commit attempt, with `_mutex` held by the caller. `_attempts` counts
// failures as well as successes, because Flush waits for attempts to pass and not for success.
void KeyValueStore::Settle(bool ok, bool clearAll, std::map<std::string, std::optional<Value>>& batch,
                           const std::string& error, const std::string& failedKey, bool locked) {
    ++_attempts;
    if (ok) {
        _failing = false;
        if (_reportedLock) {
            _reportedLock = false;
            std::cerr << "store: " << _file.string()
                      << " is free again; the values kept meanwhile are saved\n";
        }
        return;
    }
    // Back in the queue under what was written since, to go with it next time.
    if (!_pendingClearAll) {
        // try_emplace leaves a key that is already queued alone, so a newer value wins over the
        // one that failed. If "a"=1 was refused and "a"=2 was set meanwhile, 2 stays. When a newer
        // DeleteAll is queued the whole batch is dropped instead, since it would be wiped anyway.
        for (auto& [key, value] : batch) _pending.try_emplace(key, std::move(value));
        _pendingClearAll = clearAll;
    }
    // A run of failures is reported once and not at each retry. A lock that appears during such a
    // run gets one message of its own, and `_reportedLock` then pairs it with the "free again"
    // line on success.
    if (!_failing || (locked && !_reportedLock)) {
        if (locked) {
            _reportedLock = true;
            Report(_file.string() + " is locked by another program (" + error +
                   "); the values are kept in memory and saved when it is free");
        } else {
            Report("cannot save \"" + failedKey + "\" to " + _file.string() + ": " + error +
                   "; the value holds until the game is closed");
        }
    }
    _failing = true;
}

void KeyValueStore::StopWorker() {
#if defined(ENGINE_WEB)
    // One last attempt on the way out, as the worker makes.
    WriteNow();
#else
    // No thread was started for a store in memory, so there is nothing to stop or to lose.
    if (!_worker.joinable()) return;
    {
        // Set under the mutex so that the worker can't test its condition, miss the change and
        // then sleep through the notification.
        std::lock_guard lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _worker.join();
#endif
    std::lock_guard lock(_mutex);
    // The worker has ended, and it puts refused values back into the queue before it returns. What
    // is left here is therefore what never reached the file.
    if (!_pending.empty() || _pendingClearAll)
        Report("closing with " + std::to_string(_pending.size()) + " value(s) that " + _file.string() +
               " did not take; they are lost");
}

// The worker's loop: sleep until something is queued, take the whole queue as one batch, commit it
// unlocked, and settle the result under the lock. Values set during a commit gather in the emptied
// queue and form the next batch. On stopping, a queue that isn't empty is still tried before the
// thread ends.
void KeyValueStore::Work() {
    std::unique_lock lock(_mutex);
    auto delay = std::chrono::milliseconds(250);
    for (;;) {
        _wake.wait(lock, [this] { return _stop || !_pending.empty() || _pendingClearAll; });
        if (_pending.empty() && !_pendingClearAll) return;  // stopping with nothing to write
        auto batch = std::exchange(_pending, {});
        bool clearAll = std::exchange(_pendingClearAll, false);
        // Tells Flush that a batch has left the queue but is not yet settled; an empty queue alone
        // doesn't mean everything is saved.
        _writing = true;
        // SQLite may wait for a lock or for the disk, and getters and setters must not wait with
        // it.
        lock.unlock();
        std::string error, failedKey;
        bool locked = false;
        bool ok = Commit(clearAll, batch, error, failedKey, locked);
        lock.lock();
        _writing = false;
        Settle(ok, clearAll, batch, error, failedKey, locked);
        if (ok) delay = std::chrono::milliseconds(250);
        _done.notify_all();
        if (!ok) {
            // Settle has put the batch back, so StopWorker can count and report it.
            if (_stop) return;
            // Try again later, sooner when someone waits for the file.
            _wake.wait_for(lock, delay, [this] { return _stop || _hurry; });
            _hurry = false;
            // Repeated failures wait 250, 500, 1000, 2000 and then 4000 ms each time. A success
            // sets the delay back to 250.
            delay = std::min(delay * 2, std::chrono::milliseconds(4000));
            if (_stop) {
                // One last attempt on the way out.
                auto last = std::exchange(_pending, {});
                bool lastClear = std::exchange(_pendingClearAll, false);
                lock.unlock();
                std::string e2, k2;
                bool l2 = false;
                if (!Commit(lastClear, last, e2, k2, l2)) {
                    lock.lock();
                    // Put back directly and not through Settle, because no retry follows;
                    // StopWorker reports these values as lost.
                    _pending = std::move(last);
                    _pendingClearAll = lastClear;
                    return;
                }
                lock.lock();
                return;
            }
        }
    }
}

// Runs without `_mutex`, as CommitOnce may block. When no space could be given back, a second try
// would meet the same conditions, so the failure is returned at once.
bool KeyValueStore::Commit(bool clearAll, const std::map<std::string, std::optional<Value>>& batch,
                           std::string& error, std::string& failedKey, bool& locked) {
    if (CommitOnce(clearAll, batch, error, failedKey, locked)) return true;
    // Refused for room (or any reason but a lock): the caches of the data
    // folder give their space back to the save, which is tried again at once.
    if (locked || !_persistent || CacheFile::GiveBackSpace(_file.parent_path()) == 0) return false;
    return CommitOnce(clearAll, batch, error, failedKey, locked);
}

// Writes the batch in one transaction, so the file gets all of it or none. `_dbMutex` guards the
// connection separately from `_mutex`, which guards the values and the queue. On failure `error`,
// `failedKey` and `locked` are filled for Settle.
bool KeyValueStore::CommitOnce(bool clearAll, const std::map<std::string, std::optional<Value>>& batch,
                               std::string& error, std::string& failedKey, bool& locked) {
    std::lock_guard db(_dbMutex);
    if (!_db) return true;
    auto fail = [&](const std::string& key) {
        // The message and code are read before ROLLBACK, since that call replaces them on the
        // connection.
        error = sqlite3_errmsg(_db);
        int code = sqlite3_extended_errcode(_db) & 0xff;
        locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        failedKey = key;
        sqlite3_exec(_db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    };
    // IMMEDIATE asks for the write lock at the start, so another writer shows up here and not
    // halfway through the batch. No transaction is open if this fails, hence no ROLLBACK.
    if (sqlite3_exec(_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) {
        error = sqlite3_errmsg(_db);
        int code = sqlite3_extended_errcode(_db) & 0xff;
        locked = code == SQLITE_BUSY || code == SQLITE_LOCKED;
        failedKey = batch.empty() ? std::string() : batch.begin()->first;
        return false;
    }
    // The clearing comes before the batch because the queued values were set after DeleteAll and
    // must survive it.
    if (clearAll && sqlite3_exec(_db, "DELETE FROM kv", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail("(all keys)");
    Statement insert(_db, "INSERT OR REPLACE INTO kv (key, kind, value) VALUES (?1, ?2, ?3)");
    Statement remove(_db, "DELETE FROM kv WHERE key = ?1");
    if (!insert.Ok() || !remove.Ok()) return fail(batch.empty() ? std::string() : batch.begin()->first);
    for (const auto& [key, value] : batch) {
        // An entry without a value stands for a deleted key. Deleting a row that doesn't exist
        // also ends in SQLITE_DONE, so a key set and removed before any commit is no error.
        sqlite3_stmt* s = value ? insert.get() : remove.get();
        // A statement that has been stepped must be reset before it takes new bindings.
        sqlite3_reset(s);
        sqlite3_clear_bindings(s);
        // The length is passed so that a zero byte inside the text doesn't end it.
        sqlite3_bind_text(s, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) {
            if (auto* text = std::get_if<std::string>(&*value)) {
                sqlite3_bind_text(s, 2, kKindString, -1, SQLITE_STATIC);
                sqlite3_bind_text(s, 3, text->data(), static_cast<int>(text->size()), SQLITE_TRANSIENT);
            } else if (auto* number = std::get_if<int>(&*value)) {
                sqlite3_bind_text(s, 2, kKindInt, -1, SQLITE_STATIC);
                sqlite3_bind_int64(s, 3, *number);
            } else {
                sqlite3_bind_text(s, 2, kKindFloat, -1, SQLITE_STATIC);
                sqlite3_bind_double(s, 3, std::get<float>(*value));
            }
        }
        if (sqlite3_step(s) != SQLITE_DONE) return fail(key);
    }
    // No single key is to blame for a failed COMMIT; the last one of the batch is named so that
    // the message has something to show.
    if (sqlite3_exec(_db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        return fail(batch.empty() ? std::string() : batch.rbegin()->first);
    return true;
}

// Blocks until the queue is on disk or an attempt that includes it has failed, and returns true
// only if everything was saved. It takes `_mutex`, so it can't be called with that held.
bool KeyValueStore::Flush() {
    WriteNow();
    std::unique_lock lock(_mutex);
    if (!_worker.joinable()) return _pending.empty() && !_pendingClearAll;
    if (_pending.empty() && !_pendingClearAll && !_writing) return !_failing;
    // A commit already running took its batch before this call and may lack the newest values, so
    // the one after it must finish too. With `_attempts` at 5, the target is 7 during a commit and
    // 6 otherwise.
    const unsigned long long target = _attempts + (_writing ? 2 : 1);
    // Cuts short the worker's pause between retries, which can be as long as four seconds.
    _hurry = true;
    _wake.notify_all();
    _done.wait(lock, [&] {
        bool idle = _pending.empty() && !_pendingClearAll && !_writing;
        return (idle && !_failing) || (_attempts >= target && _failing) || (idle && _attempts >= target);
    });
    _hurry = false;
    return _pending.empty() && !_pendingClearAll && !_writing && !_failing;
}

void KeyValueStore::OnSceneUnload() {
    // What the left scene wrote is on the disk before the next one begins;
    // a file that refuses writes is not waited for again.
    bool failing;
    {
        // Read in a block of its own, because Flush takes the same mutex.
        std::lock_guard lock(_mutex);
        failing = _failing;
    }
    if (!failing) Flush();
}

// Opens, checks and loads the file. On failure `_db` is left as it is, so that the constructor can
// read the error code from it, and the constructor then calls Close.
bool KeyValueStore::OpenFile(const std::filesystem::path& file, std::string& error) {
    _values.clear();
    int rc = sqlite3_open_v2(file.c_str(), &_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is null if SQLite could not allocate it; the text then comes from the result
        // code.
        error = _db ? sqlite3_errmsg(_db) : sqlite3_errstr(rc);
        return false;
    }
    sqlite3_extended_result_codes(_db, 1);
    // Another copy of the game may hold a lock for a moment; wait a little
    // rather than failing at once. Writes wait on the worker thread, and a
    // lock held longer is tried again later.
    sqlite3_busy_timeout(_db, 200);
    if (!Execute("PRAGMA journal_mode=WAL", error)) return false;
    // With a write-ahead log, FULL syncs the log at each commit, so a committed value survives a
    // loss of power.
    if (!Execute("PRAGMA synchronous=FULL", error)) return false;
    // The `value` column declares no type, so SQLite keeps each value in the type it was bound
    // with. LoadAll relies on this when it compares the type with `kind`.
    if (!Execute("CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, kind TEXT NOT NULL, value)",
                 error))
        return false;
    {
        Statement check(_db, "PRAGMA quick_check");
        if (!check.Ok()) {
            error = sqlite3_errmsg(_db);
            return false;
        }
        int step = sqlite3_step(check.get());
        if (step != SQLITE_ROW) {
            error = sqlite3_errmsg(_db);
            return false;
        }
        const unsigned char* verdict = sqlite3_column_text(check.get(), 0);
        std::string result = verdict ? reinterpret_cast<const char*>(verdict) : "";
        if (result != "ok") {
            // The check lists every damaged page; a few lines tell enough.
            size_t cut = 0;
            // Each pass finds the next line break, so `cut` ends at the third. A result of five
            // lines keeps three and gains " ..."; one of three lines has only two breaks, reaches
            // npos and stays whole.
            for (int line = 0; line < 3 && cut != std::string::npos; ++line) cut = result.find('\n', cut + 1);
            if (cut != std::string::npos) result = result.substr(0, cut) + " ...";
            for (char& ch : result)
                if (ch == '\n') ch = ' ';
            error = "corrupt: the integrity check found: " + result;
            return false;
        }
    }
    if (!LoadAll(error)) return false;
    _persistent = true;
    return true;
}

// Forgets the handle without closing it, so an opened one has to go through Close first. A null
// `_db` is what makes Write and DeleteAll skip the queue.
void KeyValueStore::OpenMemory() {
    _db = nullptr;
    _persistent = false;
    _values.clear();
}

void KeyValueStore::Close() {
    if (_db) sqlite3_close_v2(_db);
    _db = nullptr;
    _persistent = false;
}

// Fills `_values` from the table. A row is taken only if its kind and its column type agree;
// others are skipped with a message and don't fail the load.
bool KeyValueStore::LoadAll(std::string& error) {
    Statement select(_db, "SELECT key, kind, value FROM kv");
    if (!select.Ok()) {
        error = sqlite3_errmsg(_db);
        return false;
    }
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        sqlite3_stmt* s = select.get();
        std::string key(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)),
                        static_cast<size_t>(sqlite3_column_bytes(s, 0)));
        const unsigned char* kindText = sqlite3_column_text(s, 1);
        std::string kind = kindText ? reinterpret_cast<const char*>(kindText) : "";
        int type = sqlite3_column_type(s, 2);
        if (kind == kKindString && (type == SQLITE_TEXT || type == SQLITE_BLOB)) {
            // SQLite may return null for an empty blob, which is why the pointer is tested below.
            const char* text = static_cast<const char*>(sqlite3_column_blob(s, 2));
            int size = sqlite3_column_bytes(s, 2);
            _values[key] = std::string(text ? text : "", static_cast<size_t>(size));
        } else if (kind == kKindInt && type == SQLITE_INTEGER) {
            const sqlite3_int64 stored = sqlite3_column_int64(s, 2);
            // A plain cast could turn a large number into an unrelated one; 3000000000 is read as
            // 2147483647 instead. The row in the file isn't changed.
            const sqlite3_int64 near = std::clamp<sqlite3_int64>(stored, std::numeric_limits<int>::min(),
                                                                 std::numeric_limits<int>::max());
            if (near != stored)
                std::cerr << "store: key \"" << key << "\" in " << _file.string() << " holds " << stored
                          << ", beyond the range of a stored int; it is read as " << near << "\n";
            _values[key] = static_cast<int>(near);
        } else if (kind == kKindFloat && (type == SQLITE_FLOAT || type == SQLITE_INTEGER)) {
            _values[key] = static_cast<float>(sqlite3_column_double(s, 2));
        } else {
            // A row this code never writes (edited by hand?): leave it in the
            // file, but do not guess at its meaning.
            std::cerr << "store: ignoring key \"" << key << "\" in " << _file.string() << ": kind \"" << kind
                      << "\" does not match its value\n";
        }
    }
    // The loop ends at the last row or at an error. After an error the rows read so far are
    // dropped, so that half a store is not taken for the whole.
    if (rc != SQLITE_DONE) {
        error = sqlite3_errmsg(_db);
        _values.clear();
        return false;
    }
    return true;
}

// Renames the file and keeps its contents. The constructor closes the database first, and tells
// success by whether the old path is free afterwards.
void KeyValueStore::MoveAside(const std::string& why) {
    std::string base = _file.string() + ".corrupt-" + Timestamp();
    std::filesystem::path aside = base;
    std::error_code ec;
    // A rename can replace an existing file, so a second rescue within the same second gets "-1",
    // then "-2", after the timestamp.
    for (int n = 1; std::filesystem::exists(aside, ec); ++n) aside = base + "-" + std::to_string(n);
    std::filesystem::rename(_file, aside, ec);
    if (ec) {
        Report("the store " + _file.string() + " is unreadable (" + why + ") and cannot be moved aside (" +
               ec.message() +
               "); it is left untouched and settings and progress are kept in memory for this run only");
        return;
    }
    // The journal files belong to the broken database; keep them with it so
    // that a fresh store does not pick them up.
    for (const char* suffix : {"-wal", "-shm"}) {
        // SQLite finds a journal by the database's name plus the suffix, so the moved files take
        // the new base name with the same endings.
        std::filesystem::path journal = _file.string() + suffix;
        if (std::filesystem::exists(journal, ec))
            std::filesystem::rename(journal, aside.string() + suffix, ec);
    }
    Report("the store " + _file.string() + " is unreadable (" + why + "); it was moved to " + aside.string() +
           " and a fresh store was started");
}

bool KeyValueStore::Execute(const char* sql, std::string& error) {
    char* message = nullptr;
    int rc = sqlite3_exec(_db, sql, nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        // The message is allocated by SQLite and must be released with sqlite3_free, after it has
        // been copied.
        error = message ? message : sqlite3_errstr(rc);
        sqlite3_free(message);
        return false;
    }
    return true;
}

// Doesn't lock, because Settle and StopWorker call it with `_mutex` held. Only the first message
// is kept for Problem(); later ones just go to the error stream.
void KeyValueStore::Report(const std::string& message) {
    std::cerr << "store: " << message << "\n";
    if (!_problem) _problem = message;
}

namespace {

// The same kind and value (a float bit for bit, so -0 is not 0).
template <class Value>
bool Same(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (const float* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        // Comparing bytes also makes a NaN equal to the same NaN. With == it would never match,
        // and setting it again would cause a write each time.
        return std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

}  // namespace

// The one path for setting and deleting, where nullopt deletes. The copy in memory changes at
// once, so a getter sees the new value before it is on disk.
bool KeyValueStore::Write(const std::string& key, const std::optional<Value>& value) {
    {
        std::lock_guard lock(_mutex);
        // What the store holds already (in the file, or on its way there)
        // takes no write: a run that only sets what it read touches no disk.
        auto it = _values.find(key);
        // The kind counts too: over a stored int 5, setting int 5 stops here, while setting float
        // 5 goes on and replaces it.
        if (value ? it != _values.end() && Same(it->second, *value) : it == _values.end()) return !_failing;
        if (value)
            _values[key] = *value;
        else
            _values.erase(key);
        if (!_db) return true;
        // A later change to the same key replaces the queued one, so a batch holds one entry per
        // key. Deletions are queued as well, since the row may exist in the file.
        _pending[key] = value;
    }
    _wake.notify_one();
    WriteNow();
    std::lock_guard lock(_mutex);
    // Tells whether the latest finished attempt failed, not whether this value has been saved.
    // With the worker the commit may still lie ahead; Flush gives the definite answer.
    return !_failing;
}

// The default is returned for a missing key and also for one of another kind; nothing is
// converted. GetInt and GetFloat follow the same rule.
std::string KeyValueStore::GetString(const std::string& key, const std::string& def) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    auto* text = std::get_if<std::string>(&it->second);
    return text ? *text : def;
}

int KeyValueStore::GetInt(const std::string& key, int def) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    auto* number = std::get_if<int>(&it->second);
    return number ? *number : def;
}

float KeyValueStore::GetFloat(const std::string& key, float def) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return def;
    auto* number = std::get_if<float>(&it->second);
    return number ? *number : def;
}

bool KeyValueStore::SetString(const std::string& key, const std::string& value) {
    return Write(key, value);
}

bool KeyValueStore::SetInt(const std::string& key, int value) {
    return Write(key, value);
}

bool KeyValueStore::SetFloat(const std::string& key, float value) {
    return Write(key, value);
}

// Tells apart the two cases in which a getter returns its default: nullopt means there is no such
// key, and a kind means the key holds another type.
std::optional<KeyValueStore::Kind> KeyValueStore::KindOf(const std::string& key) const {
    std::lock_guard lock(_mutex);
    auto it = _values.find(key);
    if (it == _values.end()) return std::nullopt;
    if (std::holds_alternative<int>(it->second)) return Kind::Int;
    if (std::holds_alternative<float>(it->second)) return Kind::Float;
    return Kind::String;
}

bool KeyValueStore::HasKey(const std::string& key) const {
    std::lock_guard lock(_mutex);
    return _values.count(key) > 0;
}

void KeyValueStore::DeleteKey(const std::string& key) {
    Write(key, std::nullopt);
}

void KeyValueStore::DeleteAll() {
    {
        std::lock_guard lock(_mutex);
        _values.clear();
        if (!_db) return;
        // Queued changes are pointless once every row goes. Values set after this call enter the
        // empty queue and are written after the clearing, in the same transaction.
        _pending.clear();
        _pendingClearAll = true;
    }
    _wake.notify_one();
    WriteNow();
}

std::optional<std::string> KeyValueStore::Problem() const {
    std::lock_guard lock(_mutex);
    return _problem;
}

void KeyValueStore::SimulateDiskFullForTesting() {
    // Must come before `_dbMutex` is taken: the worker needs that mutex to commit, and Flush would
    // wait for it forever.
    Flush();
    std::lock_guard lock(_dbMutex);
    if (!_db) return;
    std::string error;
    // Moves the log's contents into the main file, so that the page count below covers all that
    // has been saved.
    Execute("PRAGMA wal_checkpoint(TRUNCATE)", error);
    int pages = 1;
    {
        Statement count(_db, "PRAGMA page_count");
        if (count.Ok() && sqlite3_step(count.get()) == SQLITE_ROW) pages = sqlite3_column_int(count.get(), 0);
    }
    // With the limit at the present size, a write that needs a new page fails as on a full disk,
    // while one that fits into existing pages can still succeed. The limit belongs to this
    // connection and isn't stored in the file.
    std::string sql = "PRAGMA max_page_count=" + std::to_string(pages);
    Execute(sql.c_str(), error);
}

KeyValueStore& Prefs() {
    return Engine::Current().Get<KeyValueStore>();
}

}  // namespace engine
