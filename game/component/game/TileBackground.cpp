// Laying out the board frame piece by piece.
#include "game/component/game/TileBackground.h"

#include <algorithm>
#include <string>

#include "engine/render/SpriteRenderer.h"

namespace App::Component::Game {

// Turns a grid of cell values into sprite pieces parented to this object and answers where a
// cell's centre lies. SetData fixes the cell size and centring offsets, announces the area, then
// walks the cells and places pieces through Instance at the point PositionOf gives. The static
// lookups read those same fields through the board registered here, so they match a grid only once
// SetData has run for it.
void TileBackground::Awake() {
    _board.Set(this);
    _size = tileSize;
}

// Reads the size copied by Awake or the last SetData, not the live setting, so changing tileSize
// between layouts does not move lookups away from pieces already placed.
float TileBackground::CellSize() {
    const TileBackground* board = _board.Get();
    return board ? board->_size : 1.0f;
}

float TileBackground::DeltaX() {
    const TileBackground* board = _board.Get();
    return board ? board->_deltaX : 0.0f;
}

float TileBackground::DeltaY() {
    const TileBackground* board = _board.Get();
    return board ? board->_deltaY : 0.0f;
}

void TileBackground::UseBoardSprites() {
    const float side = tileSize * 1.5f;
    // Name, order and side are captured by value because the templates outlive this call. The side
    // is therefore fixed now: set tileSize first, or call this again after changing it.
    auto piece = [side](std::string name, int order) -> Template {
        return [name, order, side]() -> engine::SceneObject* {
            auto* obj = engine::SceneObject::Create(name);
            auto* r =
                obj->AddComponent<engine::SpriteRenderer>("Sprites/Board/" + name, engine::Vec2{side, side});
            r->sortingLayer = "Background";
            r->orderInLayer = order;
            return obj;
        };
    };
    center = piece("center", 0);
    top = piece("top", 1);
    bottom = piece("bottom", 1);
    left = piece("left", 1);
    right = piece("right", 1);
    topLeft = piece("top_left", 2);
    topRight = piece("top_right", 2);
    bottomLeft = piece("bottom_left", 2);
    bottomRight = piece("bottom_right", 2);
    topLeftIn = piece("top_left_in", 2);
    topRightIn = piece("top_right_in", 2);
    bottomLeftIn = piece("bottom_left_in", 2);
    bottomRightIn = piece("bottom_right_in", 2);
}

engine::Vec2 TileBackground::GetPosition(int x, int y) {
    if (const TileBackground* board = _board.Get()) return board->PositionOf(x, y);
    // With no board the cell size is 1 and there is no offset, so cell (2, 1) lies at (2.5, -1.5).
    const float size = CellSize();
    return {size * static_cast<float>(x) + size * 0.5f, -size * static_cast<float>(y) - size * 0.5f};
}

engine::Vec2 TileBackground::PositionOf(int x, int y) const {
    return {_deltaX + _size * static_cast<float>(x) + _size * 0.5f,
            -_size * static_cast<float>(y) - _size * 0.5f - _deltaY};
}

void TileBackground::Instance(const Template& obj, engine::Vec2 pos) {
    // A piece without a template is simply not drawn: a frame may leave out
    // kinds it has no art for.
    if (!obj) return;
    engine::SceneObject* piece = obj();
    if (!piece) return;
    piece->SetParent(Object(), false);
    piece->SetPosition({pos.x, pos.y, 0});
}

void TileBackground::SetData(const std::vector<std::vector<int>>& tiles) {
    // The cell size is taken again here so that a setting changed after
    // creation still lays out what PositionOf reports.
    _size = tileSize;
    const int columns = static_cast<int>(tiles.size());
    // The first column sets the row count for the whole walk; a shorter column is padded by the
    // bounds test in `inside`, which reads its missing cells as absent.
    const int rows = columns > 0 ? static_cast<int>(tiles[0].size()) : 0;
    const int a = std::max(columns, 3);
    const int b = std::max(rows, 3);
    // Half the unused width goes on each side. With 2 columns of size 1 the area is 3 wide and the
    // offset 0.5, so the centres fall at 1 and 2, even about the middle at 1.5.
    _deltaX = tileSize * static_cast<float>(a - columns) * 0.5f;
    _deltaY = tileSize * static_cast<float>(b - rows) * 0.5f;
    // Raised after the size and offsets are set, so a listener asking for cell positions already
    // gets the new layout; the pieces do not exist yet.
    OnSize(tileSize * static_cast<float>(a), tileSize * static_cast<float>(b));

    auto inside = [&](int c, int r) {
        return c >= 0 && r >= 0 && c < columns && r < static_cast<int>(tiles[static_cast<size_t>(c)].size());
    };
    auto value = [&](int c, int r) { return tiles[static_cast<size_t>(c)][static_cast<size_t>(r)]; };
    auto present = [&](int c, int r) { return inside(c, r) && value(c, r) != 0; };
    auto filled = [&](int c, int r) { return inside(c, r) && value(c, r) > 0; };
    auto empty = [&](int c, int r) { return inside(c, r) && value(c, r) == 0; };
    // Off the grid counts as absent but not as empty: the outer rim gets edges, while inner
    // corners need a real gap cell.
    auto absent = [&](int c, int r) { return !present(c, r); };

    for (int j = 0; j < columns; ++j) {
        for (int i = 0; i < rows; ++i) {
            const engine::Vec2 p = PositionOf(j, i);
            // Inner corners are tested on every cell, gap or not: they round
            // off the corner of a gap that has tiles on two sides.
            if (filled(j + 1, i) && filled(j, i + 1) && empty(j + 1, i + 1)) Instance(topLeftIn, p);
            if (filled(j + 1, i) && filled(j, i - 1) && empty(j + 1, i - 1)) Instance(bottomLeftIn, p);
            if (filled(j - 1, i) && filled(j, i + 1) && empty(j - 1, i + 1)) Instance(topRightIn, p);
            if (filled(j - 1, i) && filled(j, i - 1) && empty(j - 1, i - 1)) Instance(bottomRightIn, p);
            if (!present(j, i)) continue;
            Instance(center, p);
            if (absent(j - 1, i)) Instance(left, p);
            if (absent(j + 1, i)) Instance(right, p);
            if (absent(j, i - 1)) Instance(top, p);
            if (absent(j, i + 1)) Instance(bottom, p);
            // An outer corner needs both sides and the diagonal absent. A lone cell gets its
            // centre, four edges and four corners, nine pieces in all.
            if (absent(j - 1, i) && absent(j, i - 1) && absent(j - 1, i - 1)) Instance(topLeft, p);
            if (absent(j - 1, i) && absent(j, i + 1) && absent(j - 1, i + 1)) Instance(bottomLeft, p);
            if (absent(j + 1, i) && absent(j, i - 1) && absent(j + 1, i - 1)) Instance(topRight, p);
            if (absent(j + 1, i) && absent(j, i + 1) && absent(j + 1, i + 1)) Instance(bottomRight, p);
        }
    }
}

}  // namespace App::Component::Game
