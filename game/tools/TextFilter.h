// Text that came from outside (a level handed in, a stored value, the bytes
// of a damaged save) on its way into a message for the log or the screen:
// only printable ASCII passes, everything else (a NUL that would cut the
// message short, escape sequences, bytes that are not text) shows as '?', and
// a long text is cut, so a message always reads as a whole.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace App::Tools {

class TextFilter {
  public:
    static constexpr size_t DefaultLimit = 300;

    // `text` with every byte outside printable ASCII as '?', cut after
    // `limit` characters with "..." added.
    static std::string Printable(std::string_view text, size_t limit = DefaultLimit);
};

}  // namespace App::Tools
