// The program's frame loop, which belongs to the platform: on the desktop a
// plain loop, in the browser the page's animation frames (web/WebPlatform.cpp),
// where control must go back to the browser after every frame.
#pragma once

#include <functional>

namespace App {

// Calls `frame` once per frame until it answers false. `paced` keeps a loop
// that has no display refresh to wait on to about 60 frames a second. In the
// browser this never returns: the page's frames go on calling `frame`, and
// whatever the caller holds on its stack stays alive for them.
void RunFrames(const std::function<bool()>& frame, bool paced);

}  // namespace App
