// Parsing, the repeated-key check and the error messages of the JSON helpers.
#include "engine/data/Json.h"

#include <set>

namespace engine {

namespace {

std::string MessageOf(const std::string& path, const std::string& reason) {
    return path.empty() ? reason : path + ": " + reason;
}

// nlohmann's messages start with "[json.exception.parse_error.101] "; the
// rest is what a person needs.
std::string WithoutTag(const char* what) {
    std::string text = what;
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    return text;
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
                path += (path.empty() ? "" : ".") + open[i].key;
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
                    throw JsonError(pathOf(), "the key \"" + key + "\" appears twice");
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
    if (shown.size() > 40) shown = shown.substr(0, 37) + "...";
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
