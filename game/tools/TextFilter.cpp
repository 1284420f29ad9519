// Filtering outside text for messages.
#include "game/tools/TextFilter.h"

namespace App::Tools {

// Cuts before it filters, so however long the input is, no more than `limit` bytes are examined
// and the reservation covers the dots.
std::string TextFilter::Printable(std::string_view text, size_t limit) {
    std::string out;
    const bool cut = text.size() > limit;
    if (cut) text = text.substr(0, limit);
    out.reserve(text.size() + 3);
    for (unsigned char c : text) out += (c >= 0x20 && c < 0x7F) ? static_cast<char>(c) : '?';
    if (cut) out += "...";
    return out;
}

}  // namespace App::Tools
