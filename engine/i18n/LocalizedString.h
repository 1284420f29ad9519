// A localized text asset: the path of a text in the string tables and the
// arguments for its placeholders. It holds no text of its own; asking for
// its text gives the current language's version.
#pragma once

#include <string>
#include <vector>

#include "engine/i18n/FormatArg.h"

namespace engine {

class LocalizedString {
  public:
    LocalizedString() = default;
    LocalizedString(std::string path, std::vector<FormatArg> arguments = {})  // NOLINT: implicit from a path
        : _path(std::move(path)), _arguments(std::move(arguments)) {}

    const std::string& Path() const { return _path; }
    bool IsEmpty() const { return _path.empty(); }
    const std::vector<FormatArg>& Arguments() const { return _arguments; }
    void SetArguments(std::vector<FormatArg> arguments) { _arguments = std::move(arguments); }

    // Whether the string tables have a text for the path.
    bool Exists() const;
    // The text in the current language with the arguments filled in.
    std::string GetLocalizedString() const;

    bool operator==(const LocalizedString&) const = default;

  private:
    std::string _path;
    std::vector<FormatArg> _arguments;
};

}  // namespace engine
