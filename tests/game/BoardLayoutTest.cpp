// Where the board stands: the frame's thirteen kinds of pieces for full
// boards, small boards, gaps and diagonal neighbours, the cell centres, the
// size announced to the camera, the camera fitted to the field of the screen,
// and the pools that recycle tiles and effects.
#include <gtest/gtest.h>

#include <map>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiSystem.h"
#include "game/component/game/CameraField.h"
#include "tests/game/BoardFixture.h"

namespace board_test {
namespace {

using App::Component::Game::CameraField;

// The grid of a level field written row by row from the top, as [column][row].
std::vector<std::vector<int>> Grid(int columns, int rows, const std::vector<int>& field) {
    // The outer index is the column, while the field runs row by row, so cell (c, r) is read from
    // r * columns + c. For 3 columns, entry 4 is grid[1][1], the middle of the board. The field
    // must hold at least columns * rows entries, as the reads are unchecked.
    std::vector<std::vector<int>> grid(static_cast<size_t>(columns),
                                       std::vector<int>(static_cast<size_t>(rows)));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            grid[static_cast<size_t>(c)][static_cast<size_t>(r)] =
                field[static_cast<size_t>(r * columns + c)];
    return grid;
}

// Tallies the frame's direct children by name. A kind with no piece gets no entry at all, so
// comparing the result with an expected map fails on an unexpected kind as well as on a wrong
// count.
std::map<std::string, int> PieceCounts(const TileBackground* background) {
    std::map<std::string, int> counts;
    for (auto* piece : background->Object()->Children()) ++counts[piece->Name()];
    return counts;
}

TEST(BoardLayout, TheFrameIsMadeOfThePiecesEachCellNeeds) {
    struct Case {
        const char* name;
        int columns, rows;
        std::vector<int> field;
        std::map<std::string, int> pieces;
    };
    // Each open side of a cell gives one edge piece, which makes the counts easy to derive.
    // Emptying the middle of the 3 x 3 board takes one centre away, 9 to 8, and opens one more
    // side in each direction: the cell below the gap gains a top, so top is 3 + 1 = 4, and
    // likewise for the others.
    const Case cases[] = {
        {"full 3 x 3",
         3,
         3,
         {1, 1, 1, 1, 1, 1, 1, 1, 1},
         {{"center", 9},
          {"top", 3},
          {"bottom", 3},
          {"left", 3},
          {"right", 3},
          {"top_left", 1},
          {"top_right", 1},
          {"bottom_left", 1},
          {"bottom_right", 1}}},
        {"3 x 3 with the middle empty",
         3,
         3,
         {1, 1, 1, 1, 0, 1, 1, 1, 1},
         {{"center", 8},
          {"top", 4},
          {"bottom", 4},
          {"left", 4},
          {"right", 4},
          {"top_left", 1},
          {"top_right", 1},
          {"bottom_left", 1},
          {"bottom_right", 1},
          {"top_left_in", 1},
          {"top_right_in", 1},
          {"bottom_left_in", 1},
          {"bottom_right_in", 1}}},
        // Top-left and bottom-right: no outer corner where they touch, and an
        // inner corner in each of the two empty cells beside them.
        {"two cells touching at a corner",
         2,
         2,
         {1, 0, 0, 1},
         {{"center", 2},
          {"top", 2},
          {"bottom", 2},
          {"left", 2},
          {"right", 2},
          {"top_left", 1},
          {"top_right", 2},
          {"bottom_left", 2},
          {"bottom_right", 1},
          {"top_right_in", 1},
          {"bottom_left_in", 1}}},
        {"a framed cell without a tile counts as a cell",
         2,
         1,
         {1, -1},
         {{"center", 2},
          {"top", 2},
          {"bottom", 2},
          {"left", 1},
          {"right", 1},
          {"top_left", 1},
          {"bottom_left", 1},
          {"top_right", 1},
          {"bottom_right", 1}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new scene for each case, so the count starts from a background that has no pieces yet.
        BoardScene scene;
        scene.background->SetData(Grid(c.columns, c.rows, c.field));
        EXPECT_EQ(PieceCounts(scene.background), c.pieces);
    }
}

TEST(BoardLayout, InnerCornersStandOnTheDiagonalNeighboursOfAGap) {
    BoardScene scene;
    scene.background->SetData(Grid(3, 3, {1, 1, 1, 1, 0, 1, 1, 1, 1}));
    // Column and row of the cell each inner corner must stand on. The gap is at (1, 1), so
    // top_left_in belongs to (0, 0), one column left and one row up.
    const std::map<std::string, std::pair<int, int>> expected = {{"top_left_in", {0, 0}},
                                                                 {"top_right_in", {2, 0}},
                                                                 {"bottom_left_in", {0, 2}},
                                                                 {"bottom_right_in", {2, 2}}};
    for (auto* piece : scene.background->Object()->Children()) {
        auto it = expected.find(piece->Name());
        // Edges, centres and outer corners are passed over. A missing inner corner would also go
        // unnoticed in this loop; the piece counts for the same field in the test above cover
        // that.
        if (it == expected.end()) continue;
        // GetPosition is static and takes no board: its answer depends on the offset left by the
        // latest SetData, so it has to be asked after that call.
        const engine::Vec2 at = TileBackground::GetPosition(it->second.first, it->second.second);
        EXPECT_FLOAT_EQ(piece->Position().x, at.x) << piece->Name();
        EXPECT_FLOAT_EQ(piece->Position().y, at.y) << piece->Name();
    }
}

// A side shorter than three cells is widened to three and the cells are centred in it. For 1 x 5
// the area is 3 wide, the offset is (3 - 1) / 2 = 1 cell, and the first cell's centre lies at 1 +
// 0.5 = 1.5. Five rows need no widening, so y stays at -0.5.
TEST(BoardLayout, CellsAreCentredInABoardAreaOfAtLeastThreeByThree) {
    struct Case {
        int columns, rows;
        float deltaX, deltaY;    // in cells
        float areaW, areaH;      // in cells
        engine::Vec2 firstCell;  // in cells
    };
    const Case cases[] = {
        {3, 3, 0, 0, 3, 3, {0.5f, -0.5f}},
        {2, 2, 0.5f, 0.5f, 3, 3, {1, -1}},
        {1, 5, 1, 0, 3, 5, {1.5f, -0.5f}},
        {6, 4, 0, 0, 6, 4, {0.5f, -0.5f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.columns) + "x" + std::to_string(c.rows));
        BoardScene scene;
        std::vector<std::pair<float, float>> sizes;
        // Subscribed before SetData, because the size is announced during that call and a later
        // listener would miss it.
        engine::Subscription onSize = TileBackground::OnSize.Subscribe([&](float w, float h) {
            sizes.emplace_back(w, h);
            EXPECT_EQ(scene.background->Object()->ChildCount(), 0) << "announced before any piece exists";
        });
        scene.background->SetData(
            Grid(c.columns, c.rows, std::vector<int>(static_cast<size_t>(c.columns * c.rows), 1)));
        // Fatal on failure, since the lines below read sizes[0].
        ASSERT_EQ(sizes.size(), 1u);
        EXPECT_FLOAT_EQ(sizes[0].first, c.areaW * kCell);
        EXPECT_FLOAT_EQ(sizes[0].second, c.areaH * kCell);
        EXPECT_FLOAT_EQ(TileBackground::DeltaX(), c.deltaX * kCell);
        EXPECT_FLOAT_EQ(TileBackground::DeltaY(), c.deltaY * kCell);
        const engine::Vec2 first = TileBackground::GetPosition(0, 0);
        EXPECT_FLOAT_EQ(first.x, c.firstCell.x * kCell);
        EXPECT_FLOAT_EQ(first.y, c.firstCell.y * kCell);
        // Taking the difference of two cells cancels the centring offset, leaving just the step of
        // one column and one row.
        const engine::Vec2 next = TileBackground::GetPosition(1, 1);
        EXPECT_FLOAT_EQ(next.x - first.x, kCell);
        EXPECT_FLOAT_EQ(next.y - first.y, -kCell) << "rows go down";
    }
}

TEST(BoardLayout, APoolHandsOutItsCopiesFirstInFirstOut) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    int made = 0;
    auto* pool = engine::SceneObject::Create("Pool")->AddComponent<Pool>();
    EXPECT_THROW(pool->Get(), std::logic_error) << "no template, nothing to hand out";
    // The running number in the name shows the order of creation. The counter is captured by
    // reference because the pool calls this function again later, whenever it has run empty.
    pool->Generate([&made] { return engine::SceneObject::Create("copy " + std::to_string(made++)); }, 2);
    EXPECT_EQ(made, 2);
    EXPECT_EQ(pool->Size(), 2);
    for (auto* child : pool->Object()->Children()) EXPECT_FALSE(child->ActiveSelf());

    auto* a = pool->Get();
    auto* b = pool->Get();
    EXPECT_EQ(a->Name(), "copy 0");
    EXPECT_EQ(b->Name(), "copy 1");
    EXPECT_TRUE(a->ActiveSelf());
    EXPECT_EQ(a->Parent(), pool->Object());
    auto* c = pool->Get();  // empty: a new copy
    EXPECT_EQ(c->Name(), "copy 2");

    // A copy in use may be moved under another parent; Add has to bring it back under the pool and
    // switch it off.
    auto* elsewhere = engine::SceneObject::Create("elsewhere");
    b->SetParent(elsewhere);
    b->SetLocalPosition({5, 6, 0});
    pool->Add(b);
    pool->Add(b);  // twice: still handed out once
    pool->Add(a);
    EXPECT_EQ(b->Parent(), pool->Object());
    // Since the pool resets no position, whoever takes a copy must place it anew.
    EXPECT_EQ(b->LocalPosition(), engine::Vec3(5, 6, 0)) << "local values are kept";
    EXPECT_FALSE(b->ActiveSelf());
    EXPECT_EQ(pool->Get(), b);
    EXPECT_EQ(pool->Get(), a);
    // Three copies exist by now, so the next one made is number 3. Had the second Add of b
    // counted, b would come out a third time in its place.
    EXPECT_EQ(pool->Get()->Name(), "copy 3");
}

TEST(BoardLayout, APoolFilledBeforeItWakesKeepsItsCopiesAndMakesItsOwnCount) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    auto* o = engine::SceneObject::Create("Pool");
    // Inactive while it is set up, so the pool wakes only after its template and count are in
    // place.
    o->SetActive(false);
    auto* pool = o->AddComponent<Pool>();
    pool->Generate([] { return engine::SceneObject::Create("early"); }, 2);
    pool->obj = [] { return engine::SceneObject::Create("own"); };
    pool->count = 3;
    o->SetActive(true);
    // The 2 early copies plus the 3 made on waking. The early ones stand first in the queue, so
    // Get returns one of them.
    EXPECT_EQ(pool->Size(), 5);
    EXPECT_EQ(pool->Get()->Name(), "early");
}

TEST(BoardLayout, TheCameraFitsTheBoardIntoTheFieldOfTheScreen) {
    struct Case {
        const char* name;
        int boardColumns, boardRows;
        engine::Rect field;  // canvas units, bottom-left origin
    };
    const Case cases[] = {
        {"tall field, wide board: the width decides", 6, 3, {90, 400, 900, 1200}},
        {"wide field, tall board: the height decides", 3, 8, {40, 300, 1000, 900}},
        {"field off the middle", 4, 4, {200, 200, 600, 600}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Engine engine(engine::EngineOptions{.virtualClock = true, .headless = true});
        engine.Install(
            std::make_unique<engine::Platform>(engine::PlatformSettings{.width = 540, .height = 960}));
        auto* canvasObject = engine::SceneObject::Create("Canvas");
        auto* canvas = canvasObject->AddComponent<engine::Canvas>();
        auto* fieldObject = engine::SceneObject::Create("Field", canvasObject);
        auto& rect = fieldObject->EnsureRect();
        // With both anchors and the pivot at the bottom-left corner, the local position is the
        // field's lower left corner and sizeDelta its full size, both in canvas units.
        rect.anchorMin = rect.anchorMax = {0, 0};
        rect.pivot = {0, 0};
        rect.sizeDelta = {c.field.w, c.field.h};
        fieldObject->SetLocalPosition({c.field.x, c.field.y, 0});

        auto* cameraObject = engine::SceneObject::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->SetLocalPosition({0, 0, -10});
        // Kept inactive until both rects are assigned, so the fitting component does not wake
        // without them.
        cameraObject->SetActive(false);
        auto* camera = cameraObject->AddComponent<engine::Camera>();
        auto* fit = cameraObject->AddComponent<CameraField>();
        fit->fieldRect = fieldObject;
        fit->canvasRect = canvasObject;
        cameraObject->SetActive(true);

        // Built after the camera is active, so the camera is already listening when SetData
        // announces the board's size.
        auto* bgObject = engine::SceneObject::Create("Background");
        bgObject->SetActive(false);
        auto* background = bgObject->AddComponent<TileBackground>();
        background->tileSize = 1.5f;
        bgObject->SetActive(true);
        const std::vector<std::vector<int>> cells(static_cast<size_t>(c.boardColumns),
                                                  std::vector<int>(static_cast<size_t>(c.boardRows), 1));
        background->SetData(cells);

        // The area in world units, with the same minimum of three cells a side: 6 x 3 cells give 9
        // by 4.5.
        const float w = 1.5f * static_cast<float>(std::max(c.boardColumns, 3));
        const float h = 1.5f * static_cast<float>(std::max(c.boardRows, 3));
        // Fitting moves the camera in x and y but leaves its depth alone.
        EXPECT_FLOAT_EQ(cameraObject->Position().z, -10);
        // The board area's corners land on the field's edges in the deciding
        // direction and inside them in the other; its centre on the field's centre.
        auto toCanvas = [&](engine::Vec2 world) {
            // World to screen pixels, then pixels to canvas units, so the results compare directly
            // with the field.
            const engine::Vec3 s = camera->WorldToScreenPoint({world.x, world.y, 0});
            return canvas->ScreenToCanvas(s.xy());
        };
        // The board area starts at the world origin and extends right and down, hence the negative
        // y.
        const engine::Vec2 topLeft = toCanvas({0, 0}), bottomRight = toCanvas({w, -h});
        const engine::Vec2 centre = toCanvas({w * 0.5f, -h * 0.5f});
        EXPECT_NEAR(centre.x, c.field.x + c.field.w * 0.5f, 0.5f);
        EXPECT_NEAR(centre.y, c.field.y + c.field.h * 0.5f, 0.5f);
        // Canvas y grows upwards, so the height is top minus bottom.
        const float shownW = bottomRight.x - topLeft.x, shownH = topLeft.y - bottomRight.y;
        // The height limits the fit when the field is relatively wider than the board. For 3 x 8
        // cells, 1000 / 900 is about 1.11 against 4.5 / 12 = 0.375, so the height fills 900 and
        // the width comes to 337.5. The 4 x 4 case has equal ratios and takes the other branch,
        // where both sides come to 600.
        const bool heightDecides = c.field.w / c.field.h > w / h;
        if (heightDecides) {
            EXPECT_NEAR(shownH, c.field.h, 0.5f);
            EXPECT_LE(shownW, c.field.w + 0.5f);
        } else {
            EXPECT_NEAR(shownW, c.field.w, 0.5f);
            EXPECT_LE(shownH, c.field.h + 0.5f);
        }
    }
}

}  // namespace
}  // namespace board_test
