// The JSON helpers' target: a record of every kind of field.
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/data/Json.h"
#include "fuzz/targets/FuzzTargets.h"

namespace fuzz {

namespace {

// Puts one text through the plain and the strict JSON helpers and checks that they agree. Json
// parses it both ways, reads it both ways into a Record, then writes the record, reads it back and
// writes it once more, so a lost or altered value shows up as a difference. SameValues compares
// the written text with the input, which catches a value misread the same way each time.
// CheckPrintable vets error messages, and the level and progress targets use it as well.
struct Inner {
    int goal = 0;
    std::vector<std::string> names;
    bool operator==(const Inner&) const = default;
};
ENGINE_JSON_RECORD(Inner, goal, names)

struct Record {
    // The fixed underlying type lets a Kind hold any int, so a number that names no enumerator is
    // still a defined value.
    enum Kind : int { A = 0, B = 1 };
    std::string key;
    int i = 0;
    unsigned u = 0;
    std::int64_t wide = 0;
    std::uint64_t huge = 0;
    std::int8_t tiny = 0;
    std::uint16_t shortish = 0;
    float f = 0;
    double d = 0;
    bool flag = false;
    Kind kind = A;
    std::vector<int> ints;
    std::vector<float> floats;
    std::vector<Inner> inners;
    Inner inner;
    // Compares field by field. A NaN in a float field would make a record unequal to itself, so
    // the comparisons in Json also rely on the readers yielding none.
    bool operator==(const Record&) const = default;
};
ENGINE_JSON_RECORD(Record, key, i, u, wide, huge, tiny, shortish, f, d, flag, kind, ints, floats, inners,
                   inner)

}  // namespace

std::string CheckPrintable(const std::string& text) {
    try {
        (void)engine::Json::Value(text).dump();  // throws on text that is not UTF-8
    } catch (const std::exception&) {
        // Dumps again with escapes for everything outside ASCII and replacements for bad bytes, so
        // that the report does not throw for the same reason.
        return "not UTF-8: " +
               engine::Json::Value(text).dump(-1, ' ', true, engine::Json::Value::error_handler_t::replace);
    }
    // The unsigned type matters: as a signed char, the bytes of a multi-byte character would be
    // negative and pass for control characters. Tabs and newlines count as control characters
    // here.
    for (unsigned char c : text)
        if (c < 0x20 || c == 0x7F) return "a control character in: " + engine::Json::Value(text).dump();
    return "";
}

namespace {

// Follows the written value, not the input, so a key that only the input has is ignored. The path
// grows on the way down, such as .inners[2].goal, and the first difference ends the search.
std::string Same(const engine::Json::Value& in, const engine::Json::Value& out, const std::string& path) {
    if (out.is_object()) {
        if (!in.is_object()) return path + ": not an object in the text";
        for (auto it = out.begin(); it != out.end(); ++it) {
            auto there = in.find(it.key());
            if (there == in.end()) continue;  // the record's default
            if (auto p = Same(*there, it.value(), path + "." + it.key()); !p.empty()) return p;
        }
        return "";
    }
    if (out.is_array()) {
        if (!in.is_array() || in.size() != out.size()) return path + ": another array";
        for (size_t i = 0; i < out.size(); ++i)
            if (auto p = Same(in[i], out[i], path + "[" + std::to_string(i) + "]"); !p.empty()) return p;
        return "";
    }
    if (out.is_number()) {
        if (!in.is_number()) return path + ": not a number in the text";
        const double a = in.get<double>(), b = out.get<double>();
        // A float field given 0.1 may be written with more digits, so fractions are compared after
        // rounding both sides to single precision. Integers must match as they stand: 300 stored
        // as 44, or 3.7 cut to 3, is reported.
        const bool same = out.is_number_float() ? static_cast<float>(a) == static_cast<float>(b) : a == b;
        return same ? "" : path + ": " + in.dump() + " was read as " + out.dump();
    }
    return in == out ? "" : path + ": " + in.dump() + " was read as " + out.dump();
}

}  // namespace

std::string SameValues(const std::string& input, const std::string& written) {
    return Same(engine::Json::Parse(input), engine::Json::Parse(written), "");
}

std::string Json(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string problem;
    // True means that the read finished. A JsonError is an ordinary refusal and leaves `problem`
    // empty unless its message is unprintable; any other exception fills it. Callers therefore
    // look at both the result and `problem`.
    auto guard = [&](auto read) -> bool {
        try {
            read();
            return true;
        } catch (const engine::JsonError& e) {
            if (auto p = CheckPrintable(e.what()); !p.empty()) problem = "message: " + p;
        } catch (const std::exception& e) {
            problem = std::string("an exception other than JsonError: ") + e.what();
        }
        return false;
    };
    bool parsed = guard([&] { engine::Json::Parse(text); });
    bool strictParsed = guard([&] { engine::Json::ParseStrict(text); });
    if (!problem.empty()) return problem;
    // The opposite is allowed: strict may refuse what plain takes, never the reverse.
    if (strictParsed && !parsed) return "the strict parser took what the plain one refused";

    Record lenient, strict;
    const bool read = guard([&] { lenient = engine::Json::FromJson<Record>(text); });
    const bool readStrict = guard([&] { strict = engine::Json::FromJsonStrict<Record>(text); });
    if (!problem.empty()) return problem;
    if (readStrict && !read) return "the strict reader took what the plain one refused";
    // Looked at only after both reads succeeded, since a refused read leaves its record at the
    // defaults.
    if (readStrict && !(strict == lenient)) return "the two readers disagree";
    if (!read) return "";

    // What was read writes, and reads back as itself, exactly.
    std::string written;
    // From here on even a JsonError is a failure, because the value came from a successful read.
    if (!guard([&] { written = engine::Json::ToJson(lenient); }))
        return "cannot write what was read: " + problem;
    Record back;
    // The strict reader is used so that the writer's output must satisfy the tighter rules too.
    if (!guard([&] { back = engine::Json::FromJsonStrict<Record>(written); }))
        return "cannot read back what was written: " + problem;
    if (!(back == lenient)) return "does not read back as itself: " + written;
    if (auto p = SameValues(text, written); !p.empty()) return "read otherwise than written: " + p;
    if (engine::Json::ToJson(back) != written) return "writes differently the second time: " + written;
    return "";
}

}  // namespace fuzz
