// The board's flying score label goes back to its pool when it has shown; a
// pool that went away meanwhile must not be reached through the pointer taken
// before the wait (the sanitizer build sees the use after free). And the
// number reads over a light tile as well as over the dark board.
#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "game/component/game/ScoreEffect.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

TEST(GameFieldScoreEffect, ALabelWhosePoolIsGoneIsNotHandedBackToIt) {
    BoardScene scene(5);
    scene.Play(FullLevel(3, 3));
    Tile* tile = scene.TileAt(0);
    ASSERT_NE(tile, nullptr);

    Tile::OnScore(tile, 10);
    engine::Ref<Pool> pool = scene.scorePool;
    engine::SceneObject::Destroy(scene.scorePool->Object());
    scene.Seconds(5);
    EXPECT_FALSE(pool);
}

// Relative luminance of an sRGB colour (WCAG 2).
double Luminance(Uint8 r, Uint8 g, Uint8 b) {
    auto lin = [](Uint8 v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

TEST(ScoreEffect, TheNumberReadsOverALightTile) {
    // The floating score shown over a tile's light face: the pixels round
    // the number's strokes must be dark enough for its gold to read, at a
    // contrast of at least 3:1 (the least for large text).
    engine::Engine e(engine::EngineOptions{.virtualClock = true, .headless = true});
    e.Install(std::make_unique<engine::Platform>(engine::PlatformSettings{.width = 540, .height = 960}));
    auto& renderer = e.Get<engine::Renderer>();
    auto* canvas = engine::SceneObject::Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    auto* face = engine::SceneObject::Create("Face", canvas);
    face->EnsureRect().sizeDelta = {600, 600};
    face->AddComponent<engine::Image>()->color = engine::Color::Hex(0xF4F1EA);  // a tile's ivory
    engine::SceneObject* effect = App::Component::Game::ScoreEffect::Design()();
    effect->SetParent(canvas, false);
    effect->SetActive(true);
    auto* score = effect->GetComponent<App::Component::Game::ScoreEffect>();
    score->StartCoroutine(score->Show(80), "score");
    for (int i = 0; i < 30; ++i) e.Step(1 / 60.0f);  // faded in, risen, counted

    SDL_Surface* s = renderer.ReadPixels();
    ASSERT_NE(s, nullptr);
    // The number stands at the centre, risen 50 canvas units (25 pixels):
    // its strokes and what lies between and right round them.
    double gold = 0, around = 0;
    int golden = 0, rest = 0;
    for (int y = 480 - 25 - 18; y < 480 - 25 + 18; ++y)
        for (int x = 270 - 35; x < 270 + 35; ++x) {
            const Uint8* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + x * 3;
            const double l = Luminance(p[0], p[1], p[2]);
            // Gold: much more red and green than blue.
            if (p[0] > 200 && p[1] > 150 && p[2] < 140) {
                gold += l;
                ++golden;
            } else {
                around += l;
                ++rest;
            }
        }
    SDL_FreeSurface(s);
    ASSERT_GT(golden, 40) << "the number is drawn";
    ASSERT_GT(rest, 0);
    const double contrast = (gold / golden + 0.05) / (around / rest + 0.05);
    EXPECT_GE(contrast, 3.0) << "gold " << gold / golden << " on " << around / rest;
}

}  // namespace
}  // namespace board_test
