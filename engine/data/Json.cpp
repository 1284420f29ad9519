// Parsing, the repeated-key check and the error messages of the JSON helpers.
#include "engine/data/Json.h"

#include <set>

namespace engine {

namespace {

std::string MessageOf(const std::string& path, const std::string& reason) {
    return path.empty() ? reason : path + ": " + reason;
}

// The length of the UTF-8 sequence that starts `text` at `i`, or 0 when the
// bytes there are not one.
size_t Utf8Length(std::string_view text, size_t i) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(text[k]); };
    const unsigned char lead = byte(i);
    size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 ? 2 : 0;
    if (lead >= 0xF8 || i + length > text.size()) return 0;
    for (size_t k = 1; k < length; ++k)
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
    // Overlong forms, surrogates and code points past U+10FFFF.
    if (length == 3 && ((lead == 0xE0 && byte(i + 1) < 0xA0) || (lead == 0xED && byte(i + 1) > 0x9F)))
        return 0;
    if (length == 4 && ((lead == 0xF0 && byte(i + 1) < 0x90) || (lead == 0xF4 && byte(i + 1) > 0x8F)))
        return 0;
    return length;
}

// Text taken from the input can hold anything; what goes into a message keeps
// its printable characters (any language) and shows every control character
// and every byte that is not UTF-8 as '?', so a message is never cut short or
// garbled where it is shown.
std::string Printable(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            out += static_cast<char>(c);
            ++i;
        } else if (size_t length = c >= 0x80 ? Utf8Length(text, i) : 0; length > 0) {
            out.append(text.substr(i, length));
            i += length;
        } else {
            out += '?';
            ++i;
        }
    }
    return out;
}

// A key of the input for a message: as a JSON string, which escapes every
// control character but DEL and replaces every byte that is not UTF-8.
std::string Quoted(const std::string& key) {
    return Printable(Json::Value(key).dump(-1, ' ', false, Json::Value::error_handler_t::replace));
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the
// rest is what a person needs. They may quote the bytes read last.
std::string WithoutTag(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return Printable(text);
}

}  // namespace

JsonError::JsonError(std::string path, std::string reason)
    : std::runtime_error(MessageOf(path, reason)), _path(std::move(path)), _reason(std::move(reason)) {}

JsonError JsonError::Within(const std::string& step) const {
    std::string path = step;
    if (!_path.empty()) path += (_path.front() == '[' ? "" : ".") + _path;
    return JsonError(path, _reason);
}

namespace Json {

Value Parse(std::string_view text) {
    try {
        return Value::parse(text.begin(), text.end());
    } catch (const nlohmann::ordered_json::exception& e) {
        throw JsonError("", WithoutTag(e.what()));
    }
}

Value ParseStrict(std::string_view text) {
    // The parser reports each key as it meets it; a stack of open objects and
    // arrays remembers the keys seen so far and where we are, for the message.
    struct Open {
        bool object;
        std::set<std::string> keys;
        std::string key;
        size_t index = 0;
    };
    std::vector<Open> open;
    auto pathOf = [&open]() {
        std::string path;
        for (size_t i = 0; i + 1 < open.size(); ++i) {
            if (open[i].object)
                path += (path.empty() ? "" : ".") + Printable(open[i].key);
            else
                path += "[" + std::to_string(open[i].index) + "]";
        }
        return path;
    };
    auto valueDone = [&open]() {
        if (!open.empty() && !open.back().object) ++open.back().index;
    };
    using Event = Value::parse_event_t;
    Value::parser_callback_t check = [&](int, Event event, Value& parsed) {
        switch (event) {
            case Event::object_start:
                open.push_back({true, {}, {}, 0});
                break;
            case Event::array_start:
                open.push_back({false, {}, {}, 0});
                break;
            case Event::key: {
                const auto& key = parsed.get_ref<const std::string&>();
                if (!open.back().keys.insert(key).second)
                    throw JsonError(pathOf(), "the key " + Quoted(key) + " appears twice");
                open.back().key = key;
                break;
            }
            case Event::object_end:
            case Event::array_end:
                open.pop_back();
                valueDone();
                break;
            case Event::value:
                valueDone();
                break;
        }
        return true;
    };
    try {
        return Value::parse(text.begin(), text.end(), check);
    } catch (const nlohmann::ordered_json::exception& e) {
        throw JsonError("", WithoutTag(e.what()));
    }
}

std::string Dump(const Value& value) {
    try {
        return value.dump();
    } catch (const nlohmann::ordered_json::exception& e) {
        throw JsonError("", WithoutTag(e.what()));
    }
}

namespace detail {

std::string Describe(const Value& j) {
    switch (j.type()) {
        case Value::value_t::object:
            return "an object";
        case Value::value_t::array:
            return "an array";
        case Value::value_t::null:
            return "null";
        default:
            break;
    }
    std::string shown = j.dump(-1, ' ', false, Value::error_handler_t::replace);
    // Cut on a character, not inside one; DEL is not escaped by the writer.
    shown = shown.size() > 40 ? Printable(shown.substr(0, 37)) + "..." : Printable(shown);
    const char* kind = j.is_string() ? "a string" : j.is_boolean() ? "a boolean" : "a number";
    return std::string(kind) + " (" + shown + ")";
}

void Expected(const char* what, const Value& j) {
    throw JsonError("", std::string("expected ") + what + ", got " + Describe(j));
}

void ExpectObject(const Value& j) {
    if (!j.is_object()) Expected("an object", j);
}

double Widen(float value) {
    char buffer[32];
    auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    double wide = value;
    std::from_chars(buffer, written.ptr, wide);
    return wide;
}

}  // namespace detail
}  // namespace Json
}  // namespace engine
