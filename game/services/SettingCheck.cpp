// Settings of the wrong kind, reported instead of replaced without a word.
#include "game/services/SettingCheck.h"

#include <charconv>
#include <cstdio>

#include "game/tools/TextFilter.h"

namespace App::Services {

namespace {

// Without a precision, to_chars picks the shortest digits that read back as the same float,
// whatever the locale: 0.5 gives "0.5", where std::to_string would give "0.500000".
std::string FloatText(float value) {
    char text[32];
    auto written = std::to_chars(text, text + sizeof text, value);
    // to_chars writes no terminating NUL, so the end of the text comes from the returned pointer.
    return std::string(text, written.ptr);
}

}  // namespace

const char* SettingCheck::NameOf(Kind kind) {
    switch (kind) {
        case Kind::String:
            return "a text";
        case Kind::Int:
            return "an integer";
        case Kind::Float:
            return "a floating-point number";
    }
    // Reached only by a kind that has no case above.
    return "a value";
}

std::string SettingCheck::Describe(const engine::KeyValueStore& store, const std::string& key) {
    auto kind = store.KindOf(key);
    // An absent key has no kind, so this must come before the dereference below.
    if (!kind) return "nothing";
    switch (*kind) {
        case Kind::String:
            // Each case calls the getter of the stored kind, since asking for another kind would
            // show the caller's default instead of the value.
            return std::string(NameOf(*kind)) + " (\"" +
                   Tools::TextFilter::Printable(store.GetString(key), 60) + "\")";
        case Kind::Int:
            return std::string(NameOf(*kind)) + " (" + std::to_string(store.GetInt(key)) + ")";
        case Kind::Float:
            return std::string(NameOf(*kind)) + " (" + FloatText(store.GetFloat(key)) + ")";
    }
    return "a value";
}

// Only reads the store, so a wrong value stays there and is reported again on the next call.
std::optional<std::string> SettingCheck::WrongKind(const engine::KeyValueStore& store, const std::string& key,
                                                   Kind kind, const std::string& usedInstead) {
    auto stored = store.KindOf(key);
    // An absent key is no fault: a setting never written yet passes silently.
    if (!stored || *stored == kind) return std::nullopt;
    // With "gift_time" holding the integer 3, this reads: the setting "gift_time" is stored as an
    // integer (3), not as a text; no gift taken is used instead.
    std::string report = "the setting \"" + key + "\" is stored as " + Describe(store, key) + ", not as " +
                         NameOf(kind) + "; " + usedInstead + " is used instead";
    std::fprintf(stderr, "pairhunt: %s\n", report.c_str());
    return report;
}

// The caller has already judged the value; `why` follows the key after one space, so it must start
// with a verb.
std::string SettingCheck::Unusable(const std::string& key, const std::string& why,
                                   const std::string& usedInstead) {
    std::string report = "the setting \"" + key + "\" " + why + "; " + usedInstead + " is used instead";
    std::fprintf(stderr, "pairhunt: %s\n", report.c_str());
    return report;
}

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. `usedInstead` is only wording for the report: changing it here doesn't change what a
// reader falls back to.
const std::vector<SettingCheck::Setting>& SettingCheck::Settings() {
    static const std::vector<Setting> settings = {
        {"next_level_id", Kind::Int, "no level"},         {"open_level_id", Kind::Int, "no level"},
        {"last_level_page", Kind::Int, "the first page"}, {"select_freeze", Kind::Int, "the default choice"},
        {"select_help", Kind::Int, "the default choice"}, {"select_x2", Kind::Int, "the default choice"},
        {"tutorial_search", Kind::Int, "not seen"},       {"tutorial_time", Kind::Int, "not seen"},
        {"tutorial_fail", Kind::Int, "not seen"},         {"tutorial_bonus", Kind::Int, "not seen"},
        {"tutorial_freeze", Kind::Int, "not seen"},       {"tutorial_help", Kind::Int, "not seen"},
        {"tutorial_x2", Kind::Int, "not seen"},           {"gift_day", Kind::Int, "no gift taken"},
        {"gift_time", Kind::String, "no gift taken"},
    };
    return settings;
}

// Reports come in table order, and the list is empty when no key holds a wrong kind.
std::vector<std::string> SettingCheck::CheckAll(const engine::KeyValueStore& store) {
    std::vector<std::string> reports;
    for (const auto& setting : Settings())
        if (auto report = WrongKind(store, setting.key, setting.kind, setting.usedInstead))
            reports.push_back(std::move(*report));
    return reports;
}

}  // namespace App::Services
