// Writing an argument in a language.
#include "engine/i18n/FormatArg.h"

#include "engine/i18n/Localization.h"

namespace engine {

// Writes the held value by its type: strings pass unchanged, integers become plain digits in
// either language, and float and double are handed to Localization::FormatNumber along with the
// language.
std::string FormatArg::ToString(Language language) const {
    struct Visitor {
        Language language;
        std::string operator()(const std::string& s) const { return s; }
        std::string operator()(long long v) const { return std::to_string(v); }
        std::string operator()(float v) const { return Localization::FormatNumber(v, language); }
        std::string operator()(double v) const { return Localization::FormatNumber(v, language); }
    };
    return std::visit(Visitor{language}, _value);
}

}  // namespace engine
