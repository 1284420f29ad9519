// The persistent key-value store: named strings, integers and floats kept for
// the player between runs (settings, navigation state, the saved progress).
//
// The values live in one SQLite table (key, kind, value) in `store.db` of the
// data folder, with a write-ahead journal and full synchronous commits. All
// values are also held in memory: reads never touch the disk, and writes are
// taken at once in memory and carried to the file by a worker thread, so no
// frame waits for the disk. The worker writes in order: what is waiting when
// it gets to work goes in one transaction, a burst of writes to one key
// coming down to the latest, so a crash leaves each key at its last or an
// earlier committed value and never a later write without an earlier one.
// A write that the file refuses (full, read-only, or locked by another
// program) is reported once on stderr, holds in memory and is tried again a
// little later, with everything written after it; it never stops the game.
// A refusal has the data folder's caches give their space back first
// (CacheFile), and the save is tried again at once: the progress comes
// before pictures and sounds that can be made again.
// `Flush` waits until the file has what was written (the engine calls it
// before a scene is left; closing the store flushes too).
// Setting a key to the value it holds already writes nothing.
//
// A file that cannot be opened or is not a sound database is moved aside to
// `store.db.corrupt-<timestamp>` (never deleted, so the player's data can still
// be rescued by hand), reported on stderr and through `Problem()`, and the game
// goes on with a fresh store. If even a fresh file cannot be made, the store
// keeps working in memory for this run.
//
// A value asked for with another kind than it was stored with answers the
// caller's default, as if it were absent (`KindOf` tells the caller which
// kind it is, to report it). An integer in the file beyond the range of an
// int (edited by hand) is read as the nearest int and reported on stderr.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>

#include "engine/core/Engine.h"

struct sqlite3;

namespace engine {

class KeyValueStore : public Service {
  public:
    // Opens `<dataDir>/store.db` of the current engine (folders made as
    // needed); with no engine or an empty data folder the store is in memory.
    KeyValueStore();
    // Opens the given file; an empty path means a store in memory only.
    explicit KeyValueStore(std::filesystem::path file);
    ~KeyValueStore() override;
    KeyValueStore(const KeyValueStore&) = delete;
    KeyValueStore& operator=(const KeyValueStore&) = delete;

    std::string GetString(const std::string& key, const std::string& def = "") const;
    int GetInt(const std::string& key, int def = 0) const;
    float GetFloat(const std::string& key, float def = 0) const;
    // Each answers false when the file is refusing writes at the moment (the
    // value still holds in memory and is tried again; the failure is reported).
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    // The kind a key's value holds, or nullopt when it is absent.
    enum class Kind { String, Int, Float };
    std::optional<Kind> KindOf(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // The first problem met with the file (could not open it, moved a corrupt
    // one aside, a write that failed), as reported on stderr; empty while all
    // is well.
    std::optional<std::string> Problem() const;

    // Waits until every write so far is in the file, or until an attempt at
    // writing it has failed; true when the file has them all.
    bool Flush();
    void OnSceneUnload() override;
    // The database file, or an empty path for a store in memory.
    const std::filesystem::path& File() const { return _file; }
    // Whether the values reach a file (false for a store in memory, also after
    // falling back to memory because no file could be made).
    bool IsPersistent() const { return _persistent; }

    // Tests: caps the database at its present size so that any further growth
    // fails the way a full disk does.
    void SimulateDiskFullForTesting();

  private:
    using Value = std::variant<std::string, int, float>;

    bool OpenFile(const std::filesystem::path& file, std::string& error);
    void OpenMemory();
    void Close();
    bool LoadAll(std::string& error);
    void MoveAside(const std::string& why);
    bool Write(const std::string& key, const std::optional<Value>& value);
    bool Execute(const char* sql, std::string& error);
    void Report(const std::string& message);
    void StartWorker();
    void StopWorker();
    void Work();
    // The web build's write path: the pending values committed at once (a
    // no-op natively, where the worker writes them).
    void WriteNow();
    // After an attempt at a batch (with _mutex held): a success ends a spell of
    // failures (a lock reported is said to be over); a refused batch goes back
    // under what was written since, and its failure is reported once (a lock
    // once per spell of locking).
    void Settle(bool ok, bool clearAll, std::map<std::string, std::optional<Value>>& batch,
                const std::string& error, const std::string& failedKey, bool locked);
    // Writes one batch in one transaction; false (with `error`) when refused.
    // A refusal that is not a lock has the data folder's caches give their
    // space back (CacheFile::GiveBackSpace) and is tried once more.
    bool CommitOnce(bool clearAll, const std::map<std::string, std::optional<Value>>& batch,
                    std::string& error, std::string& failedKey, bool& locked);
    bool Commit(bool clearAll, const std::map<std::string, std::optional<Value>>& batch, std::string& error,
                std::string& failedKey, bool& locked);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    bool _persistent = false;
    std::map<std::string, Value> _values;
    std::optional<std::string> _problem;
    mutable std::mutex _mutex;

    // The writes waiting for the worker (none: a deletion), and whether the
    // table is to be emptied first; guarded by _mutex.
    std::map<std::string, std::optional<Value>> _pending;
    bool _pendingClearAll = false;
    bool _writing = false;  // the worker holds a batch
    bool _failing = false;  // the last attempt was refused
    bool _stop = false;
    bool _hurry = false;  // a flush waits: no pause before the next attempt
    bool _reportedLock = false;
    unsigned long long _attempts = 0;
    std::condition_variable _wake, _done;
    std::thread _worker;
    std::mutex _dbMutex;  // the connection, shared by the worker and the rare calls here
};

// The store of the current engine.
KeyValueStore& Prefs();

}  // namespace engine
