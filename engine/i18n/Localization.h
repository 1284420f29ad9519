// The game's texts in English and Russian.
//
// Each language has string tables in assets/Localization: `<code>.json` and
// any `<name>.<code>.json` beside it (en.json, achievements.en.json, ...),
// each a flat JSON object of key → text. A text is addressed by a path such
// as "Localization/booster.type.x2": the "Localization/" prefix names the
// table folder and the rest is the key; a bare key works too.
//
// The current language is remembered across runs in the key-value store
// ("engine.language"); with nothing stored the game starts in English (the
// game itself switches to the system language on its very first run). A
// change of language raises `OnLanguageChanged`, and every `LocalizedText`
// re-renders.
//
// A key missing from the current language falls back to the English text,
// and a key missing everywhere shows its path, so a gap is visible on screen
// but never fatal; each gap is reported once on stderr. A broken table (not
// JSON, not an object, a value that is not a string, a key given twice) is
// reported naming the file, and its good entries are still used.
//
// Texts take arguments in {0}, {1}, ... placeholders; "{{" and "}}" stand for
// literal braces. Numbers are written per language: a decimal point in
// English, a decimal comma in Russian, no digit grouping.
#pragma once

#include <concepts>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Event.h"
#include "engine/i18n/FormatArg.h"
#include "engine/i18n/Language.h"

namespace engine {

class Localization : public Service {
  public:
    using LanguageChanged = void(Language);
    static inline Event<LanguageChanged> OnLanguageChanged;

    static constexpr const char* kLanguageKey = "engine.language";
    static constexpr std::string_view kPathPrefix = "Localization/";

    Localization();
    static Localization& Instance() { return Engine::Current().Get<Localization>(); }

    Language CurrentLanguage() const { return _language; }
    std::string_view CurrentCode() const { return LanguageCode(_language); }
    void SetLanguage(Language language);
    // "en" or "ru"; any other code keeps the current language and answers false.
    bool SetLanguage(std::string_view code);
    // The system's language when it is Russian, English otherwise.
    void SelectSystemLanguage();

    // Whether the current language or English has a text for `path`.
    bool Has(std::string_view path);
    std::string Get(std::string_view path);
    std::string Format(std::string_view path, const std::vector<FormatArg>& args);
    template <class... A>
    requires(sizeof...(A) > 0 && (std::constructible_from<FormatArg, A> && ...)) std::string
        Format(std::string_view path, A&&... args) {
        return Format(path, std::vector<FormatArg>{FormatArg(std::forward<A>(args))...});
    }

    // Fills the placeholders of `pattern`; `source` names it in reports.
    std::string FormatText(std::string_view pattern, const std::vector<FormatArg>& args,
                           std::string_view source = {});

    // Numbers in the current language: the shortest form that reads back the
    // same value (2.5, 100, 0.1), or a fixed count of decimals (2.0).
    // A float is written as a float, so 0.1f reads 0.1, not 0.10000000149011612.
    template <class T>
    requires std::is_arithmetic_v<T> std::string FormatNumber(T value)
    const { return FormatNumber(value, _language); }
    std::string FormatNumber(double value, int decimals) const {
        return FormatNumber(value, decimals, _language);
    }
    template <class T>
    requires std::is_arithmetic_v<T>
    static std::string FormatNumber(T value, Language language) {
        if constexpr (std::is_same_v<T, float>)
            return ShortestFloat(value, language);
        else
            return ShortestDouble(static_cast<double>(value), language);
    }
    static std::string FormatNumber(double value, int decimals, Language language);

    // The key a path addresses ("Localization/a.b" → "a.b").
    static std::string_view KeyOf(std::string_view path);

    // Every key → text of a language's tables, loaded on first use.
    const std::map<std::string, std::string>& Table(Language language);
    // What was wrong with the tables loaded so far (also said on stderr).
    const std::vector<std::string>& Problems() const { return _problems; }

  private:
    static std::string ShortestFloat(float value, Language language);
    static std::string ShortestDouble(double value, Language language);
    void Load(Language language);
    void Report(std::string message);
    void ReportOnce(const std::string& key, const std::string& message);

    Language _language = Language::English;
    std::map<Language, std::map<std::string, std::string>> _tables;
    std::vector<std::string> _problems;
    std::set<std::string> _reported;
};

}  // namespace engine
