// The persistent key-value store: named strings, integers and floats kept for
// the player between runs (settings, navigation state, the saved progress).
//
// The values live in one SQLite table (key, kind, value) in `store.db` of the
// data folder, with a write-ahead journal; every write is its own transaction,
// so a crash loses at most the write in flight and never the file. All values
// are also held in memory: reads never touch the disk, and a write that the
// disk refuses (full, read-only) still holds for the rest of the run. Such a
// failure is reported on stderr and never stops the game.
//
// A file that cannot be opened or is not a sound database is moved aside to
// `store.db.corrupt-<timestamp>` (never deleted, so the player's data can still
// be rescued by hand), reported on stderr and through `Problem()`, and the game
// goes on with a fresh store. If even a fresh file cannot be made, the store
// keeps working in memory for this run.
//
// A value asked for with another kind than it was stored with answers the
// caller's default, as if it were absent.
#pragma once

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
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
    // Each answers false when the file refused the write (the value still
    // holds in memory for this run, and the failure is reported).
    bool SetString(const std::string& key, const std::string& value);
    bool SetInt(const std::string& key, int value);
    bool SetFloat(const std::string& key, float value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    // The first problem met with the file (could not open it, moved a corrupt
    // one aside, a write that failed), as reported on stderr; empty while all
    // is well.
    std::optional<std::string> Problem() const;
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
    bool Write(const std::string& key, const Value& value);
    bool Execute(const char* sql, std::string& error);
    void Report(const std::string& message);

    std::filesystem::path _file;
    sqlite3* _db = nullptr;
    bool _persistent = false;
    std::map<std::string, Value> _values;
    std::optional<std::string> _problem;
    mutable std::mutex _mutex;
};

// The store of the current engine.
KeyValueStore& Prefs();

}  // namespace engine
