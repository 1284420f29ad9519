// The typing effect: a tween that writes `target` into a text character by
// character over `duration` seconds. Markup tags are written whole as they are
// reached, so the text never shows half a tag. Typing starts from what the
// text already shows when that is the beginning of the target, else from
// nothing. The tween's target is the text: it dies with it.
#pragma once

#include <string>

#include "engine/tween/Tween.h"

namespace engine {

class Text;

Tween TypeText(Text* text, std::string target, float duration);

}  // namespace engine
