// The score bar of the level screen: it fills towards the level's top score
// (its `maxScore`, or 1.1 × the third star threshold when the level gives
// none) and carries the three star marks at the thresholds' places along it.
// Each new score moves the bar over `stepTime` seconds on the game clock; a
// score beyond the top keeps the bar full. When the board announces a star,
// a star flies from the tile tapped last to its mark, which then lights up.
#pragma once

#include <array>
#include <functional>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"
#include "game/component/common/Pool.h"
#include "game/entity/Level.h"

namespace engine {
class Slider;
}

namespace App::Component::Game {

class ScoreSlider : public engine::Component {
  public:
    // Settings: the three marks (each with a StarImage and a rectangle
    // transform), the pool of flying stars (each with a Fly), and the seconds
    // the bar takes to a new score.
    std::array<engine::Ref<engine::SceneObject>, 3> stars;
    engine::Ref<App::Component::Common::Pool> starPool;
    float stepTime = 0.5f;

    // The game's flying star: a gold star on a user-interface element with
    // its fly effect, made inactive (a pool hands it out).
    static std::function<engine::SceneObject*()> StarDesign();

    // Scales the bar to the level and places the marks.
    void SetLevel(const App::Entity::Level& level);
    // Moves the bar to `score`.
    void SetScore(int score);
    // Flies a star from the world point `position` to mark `star` (0-based) and lights it.
    void AddStar(int star, engine::Vec2 position);

    // The bar's top for a level.
    static float MaxScore(const App::Entity::Level& level);

  protected:
    void Awake() override;
    void OnEnable() override;

  private:
    engine::Task ShowAddStar(int n, engine::Vec2 position);

    engine::Ref<engine::SceneObject> _effectCanvas;
    engine::Tween _fadeTween;
    engine::Ref<engine::Slider> _slider;
    static constexpr float _maxScoreFactor = 1.1f;
    std::vector<int> _scores;
};

}  // namespace App::Component::Game
