// The small markup a text may carry: <b>bold</b> and <color=#rrggbb> or
// <color=#rrggbbaa>coloured</color>, nested. Anything else that looks like a
// tag is shown as written. Unclosed tags run to the end; a stray closing tag
// is shown as written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class RichText {
  public:
    struct Run {
        std::string text;
        bool bold = false;
        std::optional<Color> color;
        bool operator==(const Run&) const = default;
    };

    static std::vector<Run> Parse(const std::string& text, bool bold = false);
    // The text without its markup.
    static std::string Strip(const std::string& text);
    // Number of characters shown (UTF-8 code points outside the markup).
    static size_t VisibleLength(const std::string& text);
    // The first `visible` characters shown, with every tag met on the way
    // kept whole (a tag is never cut in the middle).
    static std::string Prefix(const std::string& text, size_t visible);
    // The length in bytes of the tag starting at text[at], or 0 when none starts there.
    static size_t TagLength(const std::string& text, size_t at);
    static std::optional<Color> ParseHexColor(const std::string& hex);
};

}  // namespace engine
