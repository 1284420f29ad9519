// The level screen's frames as the renderer composes them: on a time level
// the clock's text changes once a second while every other draw holds still.
// The frames after each change must be composed again and reach SDL only
// with what follows the picture, not with every draw of the screen; and a
// later frame with the same draws as the frame of the change shows the same
// pixels (that the pixels are those of the draws made one by one is shown
// in the renderer's own tests).
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/Renderer.h"
#include "engine/ui/Text.h"
#include "game/component/game/GameTime.h"
#include "game/scenes/LevelScene.h"
#include "tests/game/LevelSceneFixture.h"

namespace level_scene_test {
namespace {

std::string Screen(engine::Renderer& renderer) {
    SDL_Surface* s = renderer.ReadPixels();
    EXPECT_NE(s, nullptr);
    if (!s) return {};
    std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
    SDL_FreeSurface(s);
    return bytes;
}

bool SameDraws(const std::vector<engine::DrawRecord>& a, const std::vector<engine::DrawRecord>& b) {
    auto same = [](const engine::DrawRecord& p, const engine::DrawRecord& q) {
        return p.textureId == q.textureId && p.dst.x == q.dst.x && p.dst.y == q.dst.y && p.dst.w == q.dst.w &&
               p.dst.h == q.dst.h && p.tint == q.tint && p.angle == q.angle && p.src.x == q.src.x &&
               p.src.y == q.src.y && p.src.w == q.src.w && p.src.h == q.src.h &&
               p.vertices.size() == q.vertices.size();
    };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), same);
}

TEST(LevelFrameCompose, ATickingClockIsComposedAgainAfterEachChange) {
    LevelSceneRun run(540, 960);
    run.HandIn(LevelJson(6, 7, 5, {{"type", 1}, {"time", 300}, {"available", {6, 7, 8, 9, 10, 11, 12, 13}}}));
    run.runner.LoadScene(App::Scenes::LevelScene::kName);
    ASSERT_TRUE(run.RunUntilPlaying(15));
    engine::SceneObject* clock = nullptr;
    for (auto& o : run.runner.engine().Objects())
        if (o->GetComponent<App::Component::Game::GameTime>() && o->ActiveInHierarchy()) clock = o.get();
    ASSERT_NE(clock, nullptr);
    const engine::Text* clockText = clock->GetComponent<engine::Text>();
    ASSERT_NE(clockText, nullptr);
    auto& renderer = run.runner.engine().Get<engine::Renderer>();
    // Let the board's entrance settle before the clock is watched.
    run.runner.Frames(120);

    std::vector<engine::DrawRecord> drawn, drawnAtChange;
    std::string shown = clockText->GetText(), screenAtChange;
    int changes = 0, sinceChange = 0, compared = 0, drawnOneByOne = 0;
    std::string firstOneByOne;
    for (int frame = 0; frame < 4 * 60; ++frame) {
        drawn.clear();
        renderer.RecordDraws(&drawn);
        run.runner.Frames(1);
        renderer.RecordDraws(nullptr);
        if (clockText->GetText() != shown) {
            shown = clockText->GetText();
            ++changes;
            sinceChange = 0;
            // The picture does not stand for the new text: this frame makes it again.
            screenAtChange = Screen(renderer);
            drawnAtChange = drawn;
            continue;
        }
        // The frame of a change and the next one may make the picture anew.
        if (++sinceChange < 2) continue;
        // The picture stands for the still screen, and only what follows it reaches SDL.
        const bool composed = renderer.ComposedDraws() >= drawn.size() / 2 &&
                              renderer.IssuedDraws() == drawn.size() - renderer.ComposedDraws();
        if (!composed && ++drawnOneByOne == 1)
            firstOneByOne = "frame " + std::to_string(frame) + " (clock " + shown +
                            "): " + std::to_string(renderer.IssuedDraws()) + " of " +
                            std::to_string(drawn.size()) + " draws issued, " +
                            std::to_string(renderer.ComposedDraws()) + " composed";
        if (sinceChange == 3 && SameDraws(drawn, drawnAtChange)) {
            // The same draws give the same pixels, whichever picture stands for them.
            ++compared;
            EXPECT_TRUE(Screen(renderer) == screenAtChange) << "the composed frame's pixels differ";
        }
    }
    EXPECT_EQ(drawnOneByOne, 0) << "frames of a still screen drawn one by one, the first " << firstOneByOne;
    EXPECT_GE(changes, 3) << "the clock ticks on";
    EXPECT_GE(compared, 1) << "no later frame repeated the draws of a frame of a change";
}

}  // namespace
}  // namespace level_scene_test
