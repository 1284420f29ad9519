// JSON for plain records: level files, catalogues and the saved progress.
//
// A record type declares its fields once with
//
//     struct Booster { std::string key; int price = 10; std::vector<int> tiers; };
//     ENGINE_JSON_RECORD(Booster, key, price, tiers)   // in Booster's namespace
//
// and is then read with `Json::FromJson<Booster>(text)` and written with
// `Json::ToJson(booster)`. The rules are those of the game's content:
//   - a key missing from the text keeps the value the constructor gave;
//   - keys the record does not know are ignored;
//   - the writer is compact and puts the fields in declaration order;
//   - a value of the wrong kind is an error naming the field's path
//     ("levels[2].tileSize: expected an integer, got a string ("4")"), and so
//     is text that is not JSON (with line and column) or a root that is not
//     an object.
// Records nest, and vectors of records, strings and numbers work as fields.
// `FromJsonStrict` also refuses an object that names one key twice: a saved
// record like that was not written by us and cannot be trusted.
//
// Numbers: an integer field takes a JSON integer, or a number with no
// fraction (4.0), within the field's range; an enum field the same, within
// its underlying type (an enum of a record declares one: `enum Types : int`);
// a float field takes any number within its range. Floats are written in their shortest exact form (0.2, not
// 0.20000000298023224) and read back to the same float. A non-finite float
// cannot be written (JSON has no such number) and text that is not valid
// UTF-8 cannot either; both raise `JsonError` rather than write something
// that would not read back.
#pragma once

#include <charconv>
#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

// What is wrong with a JSON text: where (a path of fields and indices, empty
// for the whole text) and why.
class JsonError : public std::runtime_error {
  public:
    JsonError(std::string path, std::string reason);
    const std::string& Path() const { return _path; }
    const std::string& Reason() const { return _reason; }
    // The same error seen from the enclosing object (`key`) or array ("[3]").
    JsonError Within(const std::string& step) const;

  private:
    std::string _path;
    std::string _reason;
};

namespace Json {

using Value = nlohmann::ordered_json;

// Parses a JSON text, keeping the order of object keys; throws JsonError.
Value Parse(std::string_view text);
// As Parse, and also refuses an object with a repeated key.
Value ParseStrict(std::string_view text);
// Compact text of a value; throws JsonError for text that is not UTF-8.
std::string Dump(const Value& value);

namespace detail {

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

// "a string (\"x\")", "an array", ... for messages.
std::string Describe(const Value& j);
[[noreturn]] void Expected(const char* what, const Value& j);
void ExpectObject(const Value& j);
// The double whose shortest decimal form is the float's shortest form.
double Widen(float value);

template <class T>
Value Write(const T& value) {
    if constexpr (std::is_same_v<T, float>) {
        if (!std::isfinite(value)) throw JsonError("", "cannot write a non-finite number");
        return Value(Widen(value));
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!std::isfinite(value)) throw JsonError("", "cannot write a non-finite number");
        return Value(static_cast<double>(value));
    } else if constexpr (IsVector<T>::value && !std::is_same_v<T, std::vector<bool>>) {
        Value array = Value::array();
        for (size_t i = 0; i < value.size(); ++i) {
            try {
                array.push_back(Write(value[i]));
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
        }
        return array;
    } else {
        return Value(value);
    }
}

template <class T>
void ReadInteger(const Value& j, T& out) {
    using Limits = std::numeric_limits<T>;
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(Limits::max())) Expected("an integer within range", j);
        out = static_cast<T>(v);
    } else if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        if (v < 0 && !Limits::is_signed) Expected("a non-negative integer", j);
        if (Limits::is_signed &&
            (v < static_cast<std::int64_t>(Limits::min()) || v > static_cast<std::int64_t>(Limits::max())))
            Expected("an integer within range", j);
        out = static_cast<T>(v);
    } else if (j.is_number_float()) {
        const double v = j.get<double>();
        if (std::floor(v) != v) Expected("an integer", j);
        if (v < 0 && !Limits::is_signed) Expected("a non-negative integer", j);
        // The bounds as exact powers of two: the largest 64-bit integer has
        // no double of its own and rounds up to 2^63, which must be refused.
        const double upper = std::ldexp(1.0, Limits::digits);
        const double lower = Limits::is_signed ? -upper : 0.0;
        if (!(v >= lower && v < upper)) Expected("an integer within range", j);
        out = static_cast<T>(v);
    } else {
        Expected("an integer", j);
    }
}

template <class T>
void Read(const Value& j, T& out) {
    if constexpr (std::is_same_v<T, std::string>) {
        if (!j.is_string()) Expected("a string", j);
        out = j.get_ref<const std::string&>();
    } else if constexpr (std::is_same_v<T, bool>) {
        if (!j.is_boolean()) Expected("true or false", j);
        out = j.get<bool>();
    } else if constexpr (std::is_integral_v<T>) {
        ReadInteger(j, out);
    } else if constexpr (std::is_enum_v<T>) {
        // As its underlying integer, checked like any integer field; the
        // record's own check says which values it knows. (Every enum of a
        // record declares its underlying type, so each such value is one.)
        std::underlying_type_t<T> raw{};
        ReadInteger(j, raw);
        out = static_cast<T>(raw);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!j.is_number()) Expected("a number", j);
        double v = j.get<double>();
        if (std::abs(v) > static_cast<double>(std::numeric_limits<T>::max()))
            Expected("a number within range", j);
        out = static_cast<T>(v);
    } else if constexpr (IsVector<T>::value) {
        if (!j.is_array()) Expected("an array", j);
        T result;
        result.reserve(j.size());
        for (size_t i = 0; i < j.size(); ++i) {
            typename T::value_type element{};
            try {
                Read(j[i], element);
            } catch (const JsonError& e) {
                throw e.Within("[" + std::to_string(i) + "]");
            }
            result.push_back(std::move(element));
        }
        out = std::move(result);
    } else {
        // Records (through their from_json) and whatever else nlohmann reads.
        try {
            j.get_to(out);
        } catch (const nlohmann::ordered_json::exception& e) {
            throw JsonError("", e.what());
        }
    }
}

template <class T>
void ReadField(const Value& j, const char* key, T& field) {
    auto it = j.find(key);
    if (it == j.end()) return;
    try {
        Read(*it, field);
    } catch (const JsonError& e) {
        throw e.Within(key);
    }
}

template <class T>
void WriteField(Value& j, const char* key, const T& field) {
    try {
        j[key] = Write(field);
    } catch (const JsonError& e) {
        throw e.Within(key);
    }
}

}  // namespace detail

// A record as compact JSON, fields in declaration order.
template <class T>
std::string ToJson(const T& record) {
    return Dump(detail::Write(record));
}

// A record read from JSON text; throws JsonError.
template <class T>
T FromJson(std::string_view text) {
    T record{};
    detail::Read(Parse(text), record);
    return record;
}

// As FromJson, and an object with a repeated key is an error.
template <class T>
T FromJsonStrict(std::string_view text) {
    T record{};
    detail::Read(ParseStrict(text), record);
    return record;
}

// A record read from an already parsed value; throws JsonError.
template <class T>
T FromValue(const Value& value) {
    T record{};
    detail::Read(value, record);
    return record;
}

}  // namespace Json
}  // namespace engine

#define ENGINE_JSON_WRITE_FIELD(field) \
    ::engine::Json::detail::WriteField(engine_json_object, #field, engine_json_t.field);
#define ENGINE_JSON_READ_FIELD(field) \
    ::engine::Json::detail::ReadField(engine_json_j, #field, engine_json_t.field);

// Defines the JSON reader and writer of a record type from its fields, in
// declaration order. Use it in the namespace of the type.
//
// The writer fills a local object and hands it over at the end: when a field
// cannot be written, nlohmann is inside the constructor of the target value,
// which would never free an object already put into it.
#define ENGINE_JSON_RECORD(Type, ...)                                                                        \
    [[maybe_unused]] inline void to_json(nlohmann::ordered_json& engine_json_j, const Type& engine_json_t) { \
        nlohmann::ordered_json engine_json_object = nlohmann::ordered_json::object();                        \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_WRITE_FIELD, __VA_ARGS__))                      \
        engine_json_j = std::move(engine_json_object);                                                       \
    }                                                                                                        \
    [[maybe_unused]] inline void from_json(const nlohmann::ordered_json& engine_json_j,                      \
                                           Type& engine_json_t) {                                            \
        ::engine::Json::detail::ExpectObject(engine_json_j);                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(ENGINE_JSON_READ_FIELD, __VA_ARGS__))                       \
    }
