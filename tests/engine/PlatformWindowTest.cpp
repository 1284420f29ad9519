// The platform with a real window, where there is a display (for example
// under `xvfb-run`); skipped where there is none. Full screen and back must
// leave the frames drawn at the window's size: without a window manager SDL
// kept the full-screen size as the window's, and every screen was laid out
// and drawn for the whole display inside the small window.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/ui/UiSystem.h"

using namespace engine;

namespace {

bool HasDisplay() {
    return std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr;
}

TEST(PlatformWindow, FullScreenAndBackDrawsAtTheWindowsSizeAgain) {
    if (!HasDisplay()) GTEST_SKIP() << "no display to open a window on (run under xvfb-run)";
    Engine engine(EngineOptions{.virtualClock = true, .headless = false});
    auto& platform = engine.Get<Platform>();
    ASSERT_FALSE(platform.Headless());
    auto& ui = engine.Get<UiSystem>();
    Vec2 seen{};
    Subscription resized = UiSystem::OnScreenResized.Subscribe([&](Vec2 size) { seen = size; });
    auto frames = [&] {
        for (int i = 0; i < 10; ++i) engine.Step(1.0f / 60);
    };
    frames();
    const Vec2 windowed = platform.OutputSize();
    ASSERT_GT(windowed.x, 0);

    for (int round = 0; round < 2; ++round) {
        platform.ToggleFullscreen();
        frames();
        EXPECT_TRUE(SDL_GetWindowFlags(platform.Window()) & SDL_WINDOW_FULLSCREEN_DESKTOP);
        platform.ToggleFullscreen();
        frames();
        int w = 0, h = 0;
        SDL_GetWindowSize(platform.Window(), &w, &h);
        const float scale = platform.DpiScale();
        EXPECT_EQ(platform.OutputSize(), windowed) << "round " << round;
        EXPECT_EQ(ui.ScreenSize(), windowed);
        EXPECT_EQ(static_cast<float>(w) * scale, windowed.x);
        EXPECT_EQ(static_cast<float>(h) * scale, windowed.y);
        EXPECT_EQ(seen, windowed) << "the screens were told of the size they are back at";
    }
}

}  // namespace
