// One tile on the board: its slot and value, the reaction to a tap (glow and
// a short squeeze), its growing into view, shrinking away, the hint wobble,
// and its score when it is removed. Tiles are made from templates, kept in
// pools and reused; the board places them, gives them values and listens to
// the three class-wide events.
//
// Values are those of the board's slots: a pattern of "0" and "1" (an
// ordinary tile, drawn by the TileChip on the same object), "joker" or "bomb".
#pragma once

#include <functional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Collider2D.h"
#include "engine/input/IPointerHandler.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenSequence.h"

namespace App::Component::Game {

class TileChip;

class Tile : public engine::Component, public engine::IPointerHandler {
  public:
    // How a tile scores when removed: nothing, as a single tile, as a pair.
    enum class TypeList { Empty = 0, Simple = 1, Pair = 2 };

    // A template: makes a fresh, inactive copy of a tile design.
    using Template = std::function<engine::SceneObject*()>;

    // The game's tile designs for a cell of `cell` world units: a light face
    // with faint dots and one dark chip per "0" of the pattern (tileSize 3, 4
    // or 5), the gold joker and the bomb. Each has its glow, a collider and,
    // for the ordinary designs, the chip set.
    static Template Design(int tileSize, float cell);
    static Template JokerDesign(float cell);
    static Template BombDesign(float cell);

    using ClickAction = void(Tile* tile);
    using HideAction = void(Tile* tile);
    using ScoreAction = void(Tile* tile, int score);
    // Every tap of a tile.
    static inline engine::Event<ClickAction> OnClick;
    // A tile has finished hiding.
    static inline engine::Event<HideAction> OnHide;
    // A removed tile has scored.
    static inline engine::Event<ScoreAction> OnScore;

    // Setting: the selection glow.
    engine::Ref<engine::SceneObject> glow;

    int number = 0;
    std::string value;
    TypeList typeScore = TypeList::Empty;

    void SetValue(int tileNumber, const std::string& tileValue);
    bool IsJoker() const { return value == "joker"; }
    bool IsBomb() const { return value == "bomb"; }
    bool IsChips() const { return !IsJoker() && !IsBomb(); }
    // The chip set of an ordinary tile's design, if it has one.
    TileChip* Chips() const;

    void ToggleGlow(bool isOnValue);
    void Unselect() { ToggleGlow(false); }
    bool IsGlowing() const { return _isOn; }

    // Starts the hint: after `waitTime` seconds the tile wobbles, then again
    // every `_hintDelay` seconds plus the wobble's own 0.7 s, until stopped.
    void StartHint(float waitTime);
    // Stops the hint and snaps the tile back to full size and no rotation.
    void StopHint();
    bool IsHinting() const { return _hintRoutine.IsRunning(); }

    // A wrong pick, shown without sound: the tile shakes sideways and its
    // face flashes `wrongColor` (0.35 s), then stands where it stood.
    void ShowWrong();
    bool IsShowingWrong() const { return _wrongShake.IsActive() || _wrongFlash.IsActive(); }
    // Setting: the flash's tint of the face (the palette's warm red).
    engine::Color wrongColor = engine::Color::Hex(0xEF5A45);
    // Setting: the face's tint at rest (the board theme's), which the flash
    // starts from and returns to. A tile is reused from its pool for many
    // values, so this is the only record of how its face should look.
    engine::Color faceColor = engine::Color::White();

    // Timed sequences, run on the tile (StartCoroutine) so that they end with it.
    engine::Task Show(float delay);
    // A Show under way (or still waiting for its delay) ends at once: full
    // size and tappable.
    void ShowNow();
    engine::Task Hide();
    engine::Task Hint(float waitTime);

    // Scores the tile as its typeScore says (through the game manager), then
    // starts hiding it.
    void Drop();

    void OnPointerDown(const engine::PointerEventData& data) override;
    bool HandlesPointerEvent(engine::PointerEvent e) const override {
        return e == engine::PointerEvent::Down;
    }

  protected:
    void Awake() override;

  private:
    // The collider takes presses only while the tile is in view: from the
    // start of its growth to the start of its hiding. A tile shrunk to
    // nothing would otherwise cover every point of the world.
    void SetTappable(bool tappable);
    // Ends a wrong-pick shake and flash, the tile back at its place and in its face colour.
    void StopWrong();
    void Tint(float redness);

    float _hintDelay = 2.0f;
    bool _isOn = false;
    engine::TweenSequence _clickSequence;
    engine::TweenSequence _hintSequence;
    engine::Tween _showTween;
    engine::TweenSequence _wrongShake;
    engine::TweenSequence _wrongFlash;
    engine::Vec3 _wrongHome{};
    engine::Coroutine _hintRoutine;
    engine::Ref<engine::Collider2D> _collider;
};

}  // namespace App::Component::Game
