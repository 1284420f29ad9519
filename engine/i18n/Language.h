// The languages the game is written in, and their two-letter codes.
#pragma once

#include <optional>
#include <string_view>

namespace engine {

enum class Language { English, Russian };

inline constexpr std::string_view LanguageCode(Language language) {
    return language == Language::Russian ? "ru" : "en";
}

// "en" or "ru" (any letter case); nullopt for every other code.
inline std::optional<Language> LanguageFromCode(std::string_view code) {
    auto is = [code](std::string_view want) {
        if (code.size() != want.size()) return false;
        for (size_t i = 0; i < code.size(); ++i)
            if ((code[i] | 0x20) != want[i]) return false;
        return true;
    };
    if (is("en")) return Language::English;
    if (is("ru")) return Language::Russian;
    return std::nullopt;
}

}  // namespace engine
