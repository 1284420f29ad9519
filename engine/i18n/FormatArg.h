// One argument of a localized text: a string, or a number that is written the
// way the language writes numbers when the text is made (2.5 in English, 2,5
// in Russian), so a text re-made after a change of language follows it.
#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <variant>

#include "engine/i18n/Language.h"

namespace engine {

class FormatArg {
  public:
    FormatArg(std::string s) : _value(std::move(s)) {}             // NOLINT: implicit, like a string
    FormatArg(const char* s) : _value(std::string(s ? s : "")) {}  // NOLINT
    FormatArg(std::string_view s) : _value(std::string(s)) {}      // NOLINT
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
        : _value(static_cast<long long>(v)) {}  // NOLINT
    FormatArg(float v) : _value(v) {}           // NOLINT
    FormatArg(double v) : _value(v) {}          // NOLINT

    std::string ToString(Language language) const;
    bool operator==(const FormatArg&) const = default;

  private:
    std::variant<std::string, long long, float, double> _value;
};

}  // namespace engine
