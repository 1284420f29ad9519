// Markup parsing for texts.
#include "engine/ui/RichText.h"

namespace engine {

namespace {

// Splits marked-up text into runs of one style, and measures or cuts it by visible characters.
// Everything rests on one tag test: TagLength finds a candidate and Classify accepts or refuses
// it, and what is refused stays in the text as ordinary characters. Parse tracks nesting with a
// bold depth and a colour stack; Strip joins its runs and VisibleLength counts the result. Prefix
// instead walks the raw text, so its output still carries markup for a later Parse.
size_t CodePointLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xe) return 3;
    if ((lead >> 3) == 0x1e) return 4;
    return 1;  // a broken byte counts as one character
}

enum class TagKind { None, BoldOpen, BoldClose, ColorOpen, ColorClose };

// Matches exactly, lower case and without inner spaces. A colour tag whose value does not parse is
// None, so it shows as text. The last character is dropped unchecked as the '>', so callers must
// pass a tag that ends with it.
TagKind Classify(const std::string& tag, std::optional<Color>* color) {
    if (tag == "<b>") return TagKind::BoldOpen;
    if (tag == "</b>") return TagKind::BoldClose;
    if (tag == "</color>") return TagKind::ColorClose;
    const std::string open = "<color=";
    if (tag.size() > open.size() + 1 && tag.compare(0, open.size(), open) == 0) {
        std::string value = tag.substr(open.size(), tag.size() - open.size() - 1);
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        auto c = RichText::ParseHexColor(value);
        if (!c) return TagKind::None;
        if (color) *color = c;
        return TagKind::ColorOpen;
    }
    return TagKind::None;
}

}  // namespace

// Takes '#' with 6 or 8 digits in either case; names and short forms give nullopt. "#ff8000"
// becomes 1, about 0.502, 0 and alpha 1.
std::optional<Color> RichText::ParseHexColor(const std::string& hex) {
    if (hex.empty() || hex[0] != '#') return std::nullopt;
    std::string digits = hex.substr(1);
    if (digits.size() != 6 && digits.size() != 8) return std::nullopt;
    unsigned v[4] = {0, 0, 0, 255};
    for (size_t i = 0; i < digits.size() / 2; ++i) {
        unsigned byte = 0;
        for (int k = 0; k < 2; ++k) {
            char ch = digits[i * 2 + k];
            int d = (ch >= '0' && ch <= '9')   ? ch - '0'
                    : (ch >= 'a' && ch <= 'f') ? ch - 'a' + 10
                    : (ch >= 'A' && ch <= 'F') ? ch - 'A' + 10
                                               : -1;
            if (d < 0) return std::nullopt;
            byte = byte * 16 + static_cast<unsigned>(d);
        }
        v[i] = byte;
    }
    return Color{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f, v[3] / 255.0f};
}

// Returns 0 for anything that is not a known tag, including a '<' that is never closed.
size_t RichText::TagLength(const std::string& text, size_t at) {
    if (at >= text.size() || text[at] != '<') return 0;
    size_t close = text.find('>', at);
    if (close == std::string::npos) return 0;
    std::string tag = text.substr(at, close - at + 1);
    return Classify(tag, nullptr) == TagKind::None ? 0 : tag.size();
}

std::vector<RichText::Run> RichText::Parse(const std::string& text, bool bold) {
    std::vector<Run> runs;
    int boldDepth = 0;
    std::vector<Color> colors;
    Run current{{}, bold, std::nullopt};
    // Closes the run with the style it was started in, then loads the style now in force. Tags
    // therefore flush twice: before the change to save the old text, and after it to pick up the
    // new style. "a<b>b</b>" gives a plain "a" and a bold "b".
    auto flush = [&] {
        if (!current.text.empty()) runs.push_back(current);
        current.text.clear();
        current.bold = bold || boldDepth > 0;
        current.color = colors.empty() ? std::nullopt : std::optional<Color>(colors.back());
    };
    size_t i = 0;
    while (i < text.size()) {
        size_t len = TagLength(text, i);
        if (len == 0) {
            // Advances a single byte, so in "<<b>" the first '<' is text and the tag behind it is
            // still found.
            current.text += text[i++];
            continue;
        }
        std::optional<Color> color;
        TagKind kind = Classify(text.substr(i, len), &color);
        bool consumed = true;
        switch (kind) {
            case TagKind::BoldOpen:
                flush(), ++boldDepth;
                break;
            case TagKind::BoldClose:
                // A closing tag with nothing open is kept as visible text, and the depth never
                // drops below 0.
                if (boldDepth > 0) {
                    flush();
                    --boldDepth;
                } else {
                    consumed = false;
                }
                break;
            case TagKind::ColorOpen:
                flush(), colors.push_back(*color);
                break;
            case TagKind::ColorClose:
                if (!colors.empty()) {
                    flush();
                    colors.pop_back();
                } else {
                    consumed = false;
                }
                break;
            case TagKind::None:
                consumed = false;
                break;
        }
        if (consumed) {
            flush();
        } else {
            current.text += text.substr(i, len);
        }
        i += len;
    }
    flush();
    return runs;
}

std::string RichText::Strip(const std::string& text) {
    std::string out;
    for (auto& run : Parse(text)) out += run.text;
    return out;
}

size_t RichText::VisibleLength(const std::string& text) {
    size_t n = 0;
    std::string plain = Strip(text);
    // Counts code points, not bytes; a sequence cut off at the end still counts once.
    for (size_t i = 0; i < plain.size(); i += CodePointLength(static_cast<unsigned char>(plain[i]))) ++n;
    return n;
}

std::string RichText::Prefix(const std::string& text, size_t visible) {
    std::string out;
    size_t shown = 0, i = 0;
    while (i < text.size()) {
        // Tags are copied before the limit is tested, so they cost nothing and those right after
        // the last visible character are kept: "<b>ab</b>c" cut at 2 gives "<b>ab</b>". Cut at 1
        // it gives "<b>a", which Parse accepts unclosed.
        if (size_t len = TagLength(text, i)) {
            out.append(text, i, len);
            i += len;
            continue;
        }
        if (shown == visible) break;
        size_t len = std::min(CodePointLength(static_cast<unsigned char>(text[i])), text.size() - i);
        out.append(text, i, len);
        i += len;
        ++shown;
    }
    return out;
}

}  // namespace engine
