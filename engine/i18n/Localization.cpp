// String tables, language choice and text formatting.
#include "engine/i18n/Localization.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "engine/data/Device.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Resources.h"

namespace engine {

namespace {

// Looks texts up by key in per-language tables and fills in their placeholders. Get and Has go
// through Table, which calls Load the first time a language is asked for and keeps the result in
// _tables. Format passes the text from Get to FormatText, which writes the arguments for the
// current language. Problems found in a table or text go through Report instead of stopping the
// lookup. Numbers are first written with '.', which becomes ',' for Russian as the last step.
std::string WithDecimalSeparator(std::string text, Language language) {
    if (language == Language::Russian)
        for (char& c : text)
            if (c == '.') c = ',';
    return text;
}

// T stays float or double up to std::to_chars, since the number of digits needed to read a value
// back depends on the type.
template <class T>
std::string Shortest(T value, Language language) {
    // std::to_chars would write its own "nan" and "inf", so these names are chosen before it runs.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value > 0 ? "Infinity" : "-Infinity";
    if (value == 0) value = 0;  // no "-0"
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return WithDecimalSeparator(std::string(buffer, ec == std::errc() ? end : buffer), language);
}

}  // namespace

// Sets the field directly, so restoring the remembered choice neither writes it back nor raises
// OnLanguageChanged. A stored value that is no known code leaves the default, English.
Localization::Localization() {
    if (auto remembered = LanguageFromCode(Prefs().GetString(kLanguageKey))) _language = *remembered;
}

void Localization::SetLanguage(Language language) {
    const std::string code(LanguageCode(language));
    // Stored before the early return below: choosing English while English is already current must
    // still be remembered if the store does not hold "en" yet.
    if (Prefs().GetString(kLanguageKey) != code) Prefs().SetString(kLanguageKey, code);
    if (language == _language) return;
    // The field changes before the event goes out, so a listener that calls Get already receives
    // the new language.
    _language = language;
    OnLanguageChanged(language);
}

bool Localization::SetLanguage(std::string_view code) {
    auto language = LanguageFromCode(code);
    if (!language) return false;
    SetLanguage(*language);
    return true;
}

void Localization::SelectSystemLanguage() {
    // An unsupported system code gives nullopt, which never equals Russian and so selects English.
    SetLanguage(LanguageFromCode(Device::SystemLanguage()) == Language::Russian ? Language::Russian
                                                                                : Language::English);
}

// The result is a view into the caller's text and must not outlive it. A path shorter than the
// prefix is fine, because substr stops at the end.
std::string_view Localization::KeyOf(std::string_view path) {
    if (path.substr(0, kPathPrefix.size()) == kPathPrefix) path.remove_prefix(kPathPrefix.size());
    return path;
}

void Localization::Report(std::string message) {
    std::fprintf(stderr, "localization: %s\n", message.c_str());
    _problems.push_back(std::move(message));
}

void Localization::ReportOnce(const std::string& key, const std::string& message) {
    if (_reported.insert(key).second) Report(message);
}

// The reference stays valid when another language is loaded later, because std::map does not move
// its entries; Get relies on this while it consults the English table.
const std::map<std::string, std::string>& Localization::Table(Language language) {
    if (!_tables.count(language)) Load(language);
    return _tables[language];
}

void Localization::Load(Language language) {
    // Creates the entry even if no file turns up, so Table does not try to load the language
    // again.
    auto& table = _tables[language];
    const std::string code(LanguageCode(language));
    const std::string suffix = "." + code;
    std::map<std::string, std::string> origin;  // key → file that gave it
    bool any = false;
    for (const TextResource& res : Resources::LoadAllTexts("Localization")) {
        // For "en" this accepts "en" and "achievements.en", but not "broken", which lacks the dot,
        // nor a bare ".en".
        const bool mine = res.name == code ||
                          (res.name.size() > suffix.size() &&
                           res.name.compare(res.name.size() - suffix.size(), suffix.size(), suffix) == 0);
        if (!mine) continue;
        // Set before parsing, so a file that is present but broken is not also reported as a
        // missing table.
        any = true;
        const std::string file = res.path + ".json";
        // A repeated key inside one file is invisible after parsing: the
        // reader keeps one of them. The keys are counted as they are read.
        size_t entries = 0;
        nlohmann::json doc;
        try {
            doc = nlohmann::json::parse(
                res.text, [&entries](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                    // Depth 1 holds the keys of the outermost object; keys of nested objects are
                    // not counted. {"a":"x","a":"y"} counts 2 entries while doc.size() is 1.
                    if (depth == 1 && event == nlohmann::json::parse_event_t::key) ++entries;
                    return true;
                });
        } catch (const nlohmann::json::parse_error& e) {
            Report(file + " is not valid JSON: " + e.what());
            continue;
        }
        if (!doc.is_object()) {
            Report(file + " must hold one object of key → text");
            continue;
        }
        if (entries != doc.size()) Report(file + " gives some keys more than once; one of each is kept");
        for (auto& [key, value] : doc.items()) {
            if (!value.is_string()) {
                Report(file + ": the value of '" + key + "' is not a string");
                continue;
            }
            // emplace leaves an existing key alone, so between files the one read first wins.
            auto [it, added] = table.emplace(key, value.get<std::string>());
            if (added) {
                origin[key] = file;
            } else {
                Report(file + ": '" + key + "' is already given by " + origin[key] + "; that one is kept");
            }
        }
    }
    if (!any)
        Report("no string table for '" + code + "' in " + (Resources::Root() / "Localization").string());
}

bool Localization::Has(std::string_view path) {
    const std::string key(KeyOf(path));
    return Table(_language).count(key) || Table(Language::English).count(key);
}

std::string Localization::Get(std::string_view path) {
    const std::string key(KeyOf(path));
    const auto& table = Table(_language);
    if (auto it = table.find(key); it != table.end()) return it->second;
    const std::string code(LanguageCode(_language));
    if (_language != Language::English) {
        const auto& english = Table(Language::English);
        if (auto it = english.find(key); it != english.end()) {
            // The language code is part of the report key, so the same gap is reported separately
            // for each language.
            ReportOnce(code + ":" + key, "no " + code + " text for '" + key + "'; showing the English one");
            return it->second;
        }
    }
    ReportOnce(code + ":" + key, "no text for '" + std::string(path) + "'");
    return std::string(path);
}

std::string Localization::Format(std::string_view path, const std::vector<FormatArg>& args) {
    return FormatText(Get(path), args, KeyOf(path));
}

// Copies the pattern in one pass. Inserted arguments are not scanned again, so an argument
// containing "{0}" appears as written. With 5 as the argument, "{{{0}}}" gives "{5}": the first
// pair becomes a brace, then the placeholder is filled, then the last pair becomes a brace.
std::string Localization::FormatText(std::string_view pattern, const std::vector<FormatArg>& args,
                                     std::string_view source) {
    std::string out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        if ((c == '{' || c == '}') && i + 1 < pattern.size() && pattern[i + 1] == c) {
            out += c;
            ++i;
            continue;
        }
        if (c == '{') {
            size_t close = pattern.find('}', i);
            std::string_view inside =
                close == std::string_view::npos ? "" : pattern.substr(i + 1, close - i - 1);
            size_t index = 0;
            auto [end, ec] = std::from_chars(inside.data(), inside.data() + inside.size(), index);
            // The whole inside must be a number. "{name}", "{}", "{0 }" and a brace that is never
            // closed fail here and are copied as plain text.
            if (!inside.empty() && ec == std::errc() && end == inside.data() + inside.size()) {
                if (index < args.size()) {
                    out += args[index].ToString(_language);
                } else {
                    ReportOnce("args:" + std::string(source) + ":" + std::to_string(index),
                               "'" + std::string(source) + "' wants argument {" + std::to_string(index) +
                                   "} but has " + std::to_string(args.size()));
                    // The placeholder itself stays in the output, so the gap can be seen on
                    // screen.
                    out += pattern.substr(i, close - i + 1);
                }
                i = close;
                continue;
            }
        }
        out += c;
    }
    return out;
}

std::string Localization::ShortestDouble(double value, Language language) {
    return Shortest(value, language);
}

std::string Localization::ShortestFloat(float value, Language language) {
    return Shortest(value, language);
}

std::string Localization::FormatNumber(double value, int decimals, Language language) {
    if (!std::isfinite(value)) return Shortest(value, language);
    decimals = std::clamp(decimals, 0, 15);
    // Halves round away from zero (2.25 → 2.3), as people round by hand.
    const double scale = std::pow(10.0, decimals);
    // Rounded before writing because std::to_chars works from the exact binary value and sends the
    // tie 2.25 to 2.2. Here 2.25 * 10 = 22.5 rounds to 23, giving 2.3.
    double rounded = std::round(value * scale) / scale;
    // Drops the sign of a negative zero: -0.04 with one decimal would otherwise read "-0.0".
    if (rounded == 0) rounded = 0;
    // A double has at most 309 digits before the point; with a sign, the point and 15 decimals
    // that makes 326 characters.
    char buffer[400];
    auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    return WithDecimalSeparator(std::string(buffer, ec == std::errc() ? end : buffer), language);
}

}  // namespace engine
