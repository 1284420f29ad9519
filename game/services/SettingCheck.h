// The settings the game keeps as keys of the key-value store, and the check
// of their kinds. The store answers a value of another kind than asked for
// (a store edited by hand, or left by another program) with the caller's
// default, and the caller's next write replaces it: without a report the
// player's setting would be gone without a word. So every reader of a
// setting asks here first, and a value of the wrong kind is reported on
// stderr as an unreadable progress is, naming the key, what it holds and
// what is used instead.
//
// The volumes (MusicManager) and the launch count (DataProvider) are checked
// where they are read, before they are written again; the rest of the keys
// once when the data store loads (`CheckAll`).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/data/KeyValueStore.h"

namespace App::Services {

class SettingCheck {
  public:
    using Kind = engine::KeyValueStore::Kind;

    // A key and the kind the game stores under it.
    struct Setting {
        std::string key;
        Kind kind;
        std::string usedInstead;  // what a reader takes when the value is unusable
    };

    // The report on `key` when it holds a value of another kind than `kind`
    // (also written to stderr), or nullopt when it is of that kind or absent.
    static std::optional<std::string> WrongKind(const engine::KeyValueStore& store, const std::string& key,
                                                Kind kind, const std::string& usedInstead);
    // Reports a value that has the right kind but cannot be used as it is
    // ("is 5, more than 1"), on stderr; answers the report.
    static std::string Unusable(const std::string& key, const std::string& why,
                                const std::string& usedInstead);
    // The keys not checked by their own readers, each checked once.
    static std::vector<std::string> CheckAll(const engine::KeyValueStore& store);
    static const std::vector<Setting>& Settings();

    // "a text (\"loud\")", "an integer (3)", "a floating-point number (0.5)".
    static std::string Describe(const engine::KeyValueStore& store, const std::string& key);
    static const char* NameOf(Kind kind);
};

}  // namespace App::Services
