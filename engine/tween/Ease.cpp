// Names of the easing curves, for messages and test output.
#include "engine/tween/Ease.h"

namespace engine {

// Turns a curve into its name by using the enum value as an index, so the table must keep the
// order of Ease.
const char* EaseName(Ease e) {
    static constexpr const char* kNames[kEaseCount] = {
        "Linear",    "InSine",     "OutSine",     "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
        "InCubic",   "OutCubic",   "InOutCubic",  "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
        "OutQuint",  "InOutQuint", "InExpo",      "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
        "InOutCirc", "InBack",     "OutBack",     "InOutBack", "InElastic", "OutElastic", "InOutElastic",
        "InBounce",  "OutBounce",  "InOutBounce",
    };
    int i = static_cast<int>(e);
    // A value cast from outside the enum's range gives "Unknown" instead of reading past the
    // table.
    return i >= 0 && i < kEaseCount ? kNames[i] : "Unknown";
}

}  // namespace engine
