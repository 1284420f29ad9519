// The board frame and the one authority on where a cell lies in the world.
//
// `SetData` turns a grid of cells ([column][row], values as in a level's
// field: > 0 holds a tile, < 0 is a framed cell without a tile, 0 is a gap)
// into background pieces of thirteen kinds: a cell, four edges, four outer
// corners and four inner corners around gaps. The board area is at least
// 3 × 3 cells; a narrower or shorter board is centred in it. World x grows to
// the right and y upwards; row 0 is the top row. The layout is the
// component's own; the static lookups answer for the board of the current
// engine (the one made last), since only one board exists at a time.
#pragma once

#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"
#include "game/component/common/Pool.h"

namespace App::Component::Game {

class TileBackground : public engine::Component {
  public:
    using Template = App::Component::Common::Pool::Template;
    using SizeAction = void(float width, float height);

    // Raised when a board has been laid out, with the size of the board area.
    static inline engine::Event<SizeAction> OnSize;

    // Settings: the side of a cell in world units and the piece templates.
    float tileSize = 1.0f;
    Template center;
    Template top, bottom, left, right;
    Template topLeft, topRight, bottomLeft, bottomRight;
    Template topLeftIn, topRightIn, bottomLeftIn, bottomRightIn;

    // Fills the thirteen templates with the game's board art, each piece
    // drawn at 1.5 cells around its cell (its rim and corners reach into the
    // neighbours' margin), in the "Background" layer: cells below edges below
    // corners.
    void UseBoardSprites();

    // World centre of cell (x = column, y = row) of the current board.
    static engine::Vec2 GetPosition(int x, int y);
    // The same for this board.
    engine::Vec2 PositionOf(int x, int y) const;
    // Lays out the frame for `tiles`, indexed [column][row].
    void SetData(const std::vector<std::vector<int>>& tiles);

    // The current board's layout (that of a board of size 1 when none exists).
    static float CellSize();
    static float DeltaX();
    static float DeltaY();

  protected:
    void Awake() override;

  private:
    void Instance(const Template& obj, engine::Vec2 pos);

    static inline const engine::Singleton<TileBackground> _board;
    float _size = 1.0f;
    float _deltaX = 0.0f;
    float _deltaY = 0.0f;
};

}  // namespace App::Component::Game
