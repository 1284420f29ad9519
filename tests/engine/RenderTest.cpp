// The renderer on a headless engine: sprite rasterising and caching, refused
// sprite paths, world sprites in a frame (placement, mirroring, turning,
// sorting), passes and clipping, text, screenshots read back from disk, a
// frame's budget of new pictures, large rasters made beside the frames, and
// draws hidden by one over the screen.
// Sprites come from a scratch assets folder that each test fills itself.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) {
    return os << "rgb(" << c.r << "," << c.g << "," << c.b << ")";
}

std::string SquareSvg(const char* fill) {
    return std::string(
               R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)") +
           R"(<rect x="0" y="0" width="64" height="64" fill=")" + fill + R"("/></svg>)";
}

// Left half red, right half blue: shows mirroring and turning.
const char* kHalvesSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
    R"(<rect x="0" y="0" width="32" height="64" fill="#ff0000"/>)"
    R"(<rect x="32" y="0" width="32" height="64" fill="#0000ff"/></svg>)";

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        root = fs::path(::testing::TempDir()) / ("render_" + std::string(info->name()));
        fs::remove_all(root);
        assets = root / "assets";
        fs::create_directories(assets / "Sprites");
        Write("Sprites/red.svg", SquareSvg("#ff0000"));
        Write("Sprites/green.svg", SquareSvg("#00ff00"));
        Write("Sprites/blue.svg", SquareSvg("#0000ff"));
        Write("Sprites/halves.svg", kHalvesSvg);
        engine = std::make_unique<Engine>(EngineOptions{
            .virtualClock = true, .headless = true, .dataDir = root / "data", .assetsDir = assets});
        renderer = &engine->Get<Renderer>();
        renderer->clearColor = Color::Hex(0x000000);
    }
    void TearDown() override {
        engine.reset();
        fs::remove_all(root);
    }

    void Write(const std::string& rel, const std::string& text) {
        fs::create_directories((assets / rel).parent_path());
        std::ofstream(assets / rel, std::ios::binary) << text;
    }

    // A camera at the origin showing 10 world units of height (96 px per unit
    // on the default 540 × 960 output).
    Camera* MakeCamera() {
        auto* o = SceneObject::Create("Main Camera");
        o->SetTag("MainCamera");
        o->SetLocalPosition({0, 0, -10});
        return o->AddComponent<Camera>();
    }
    SpriteRenderer* MakeSprite(const std::string& path, Vec3 pos, Vec2 size) {
        auto* o = SceneObject::Create(path);
        o->SetLocalPosition(pos);
        return o->AddComponent<SpriteRenderer>(path, size);
    }
    // `count` tiles in rows of four, two pictures in turn.
    void MakeGrid(int count) {
        for (int i = 0; i < count; ++i) {
            const int column = i % 4, row = i / 4;
            MakeSprite(i % 2 ? "Sprites/halves" : "Sprites/green",
                       {-2.0f + static_cast<float>(column) * 1.3f, -4.0f + static_cast<float>(row) * 1.3f, 0},
                       {0.8f, 0.8f});
        }
    }
    std::string ScreenBytes() {
        SDL_Surface* s = renderer->ReadPixels();
        std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
        SDL_FreeSurface(s);
        return bytes;
    }
    // The screen as it is equals the same draws made one by one, with no
    // composed picture.
    void ExpectTheScreenOfTheDrawsMadeOneByOne() {
        const std::string shown = ScreenBytes();
        renderer->DropTextures();
        engine->Step(1.0f / 60);
        ASSERT_EQ(renderer->ComposedDraws(), 0u);
        EXPECT_TRUE(shown == ScreenBytes());
    }

    Rgb PixelAt(SDL_Surface* s, int x, int y) {
        const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
        Uint32 v = 0;
        std::memcpy(&v, p, s->format->BytesPerPixel);
        Uint8 r, g, b;
        SDL_GetRGB(v, s->format, &r, &g, &b);
        return {r, g, b};
    }
    Rgb ScreenAt(int x, int y) {
        SDL_Surface* s = renderer->ReadPixels();
        EXPECT_NE(s, nullptr);
        if (!s) return {-1, -1, -1};
        Rgb c = PixelAt(s, x, y);
        SDL_FreeSurface(s);
        return c;
    }
    // Colour of one pixel of a texture, read by drawing it alone over black.
    Rgb TexturePixel(const Texture* t, int x, int y) {
        renderer->AddPass(50, "probe", [t](Renderer& r) {
            r.DrawTexture(t, {0, 0, static_cast<float>(t->w), static_cast<float>(t->h)}, Color::White());
        });
        renderer->RenderFrame();
        renderer->RemovePass("probe");
        return ScreenAt(x, y);
    }

    // Still sprites and one moving over them (also off the screen's edges),
    // then the still part changing: the pixels must be exactly those of the
    // draws made one by one.
    void CheckRepeatedFrames() {
        MakeCamera();
        auto* back = MakeSprite("Sprites/green", {0, 0, 0}, {5, 9});
        for (int i = 0; i < 6; ++i)
            MakeSprite("Sprites/halves", {-1.5f + i * 0.6f, -2.0f + i * 0.7f, 0}, {1.3f, 1.1f});
        auto* mover = MakeSprite("Sprites/red", {0.3f, 0.2f, 0}, {0.8f, 0.8f});
        mover->orderInLayer = 5;
        auto screen = [this] {
            SDL_Surface* s = renderer->ReadPixels();
            std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
            SDL_FreeSurface(s);
            return bytes;
        };
        engine->Step(1.0f / 60);
        const std::string first = screen();
        for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
        EXPECT_GE(renderer->ComposedDraws(), 7u);
        EXPECT_EQ(screen(), first);

        const Vec3 path[] = {{1, 1, 0}, {2.6f, 0, 0}, {2.75f, -4.9f, 0}, {-2.7f, 4.9f, 0}, {0, 0, 0}};
        for (Vec3 p : path) {
            mover->Object()->SetLocalPosition(p);
            engine->Step(1.0f / 60);
        }
        mover->Object()->SetLocalPosition({0.3f, 0.2f, 0});
        for (int i = 0; i < 3; ++i) engine->Step(1.0f / 60);
        EXPECT_EQ(screen(), first);

        back->color = Color::Hex(0x808080);
        for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
        EXPECT_NE(screen(), first);
        back->color = Color::White();
        for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
        EXPECT_EQ(screen(), first);
    }

    fs::path root, assets;
    std::unique_ptr<Engine> engine;
    Renderer* renderer = nullptr;
};

const Rgb kRed{255, 0, 0}, kGreen{0, 255, 0}, kBlue{0, 0, 255}, kBlack{0, 0, 0};

TEST_F(RenderTest, SpriteCacheKeepsOneTexturePerPathAndSize) {
    const Texture* a = renderer->Sprite("Sprites/red", 64, 64);
    const Texture* again = renderer->Sprite("Sprites/red", 64, 64);
    const Texture* wide = renderer->Sprite("Sprites/red", 64, 32);
    const Texture* other = renderer->Sprite("Sprites/blue", 64, 64);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a, again);
    EXPECT_EQ(a->tex, again->tex);
    EXPECT_NE(wide->tex, a->tex);
    EXPECT_NE(other->tex, a->tex);
    EXPECT_EQ(renderer->SpriteCacheSize(), 3u);
    // Rasterised at exactly the size asked for, stretched to fill it.
    EXPECT_EQ(wide->w, 64);
    EXPECT_EQ(wide->h, 32);
    int w = 0, h = 0;
    SDL_QueryTexture(wide->tex, nullptr, nullptr, &w, &h);
    EXPECT_EQ(w, 64);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(TexturePixel(wide, 63, 31), kRed);
    EXPECT_EQ(TexturePixel(wide, 0, 0), kRed);
    EXPECT_EQ(renderer->SpriteNaturalSize("Sprites/red"), Vec2(64, 64));
}

// Large rasters are kept in the data folder and read back by the next run,
// pixel for pixel; a kept file that is cut short or stale is made again.
TEST_F(RenderTest, LargeRastersAreKeptBetweenRunsAndRemadeWhenUnreadable) {
    auto rasters = [this] {
        std::vector<fs::path> files;
        if (fs::exists(root / "data" / "rasters"))
            for (const auto& e : fs::directory_iterator(root / "data" / "rasters")) files.push_back(e.path());
        return files;
    };
    auto pixels = [this] {
        renderer->AddPass(50, "probe", [](Renderer& r) {
            r.DrawTexture(r.Sprite("Sprites/halves", 200, 120), {10, 10, 200, 120}, Color::White());
        });
        renderer->RenderFrame();
        renderer->RemovePass("probe");
        SDL_Surface* s = renderer->ReadPixels();
        std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
        SDL_FreeSurface(s);
        return bytes;
    };
    renderer->Sprite("Sprites/red", 16, 16);  // small: not kept
    const std::string first = pixels();
    ASSERT_EQ(rasters().size(), 1u);
    const fs::path kept = rasters()[0];
    const auto size = fs::file_size(kept);

    auto again = [&] {
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{
            .virtualClock = true, .headless = true, .dataDir = root / "data", .assetsDir = assets});
        renderer = &engine->Get<Renderer>();
        renderer->clearColor = Color::Hex(0x000000);
        return pixels();
    };
    EXPECT_EQ(again(), first);
    // However the kept file is spoilt, the sprite is rasterised again (the
    // same pixels) and the file replaced by a good one.
    const std::string good = [&] {
        std::ifstream in(kept, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }();
    auto put = [&](const std::string& bytes) {
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << bytes;
    };
    struct Damage {
        const char* name;
        std::function<void()> apply;
    };
    const Damage damages[] = {
        {"cut in half", [&] { fs::resize_file(kept, size / 2); }},
        {"empty", [&] { put(""); }},
        {"a pixel changed",
         [&] {
             put(good.substr(0, good.size() - 7) + char(good[good.size() - 7] ^ 1) +
                 good.substr(good.size() - 6));
         }},
        {"the header changed", [&] { put(good.substr(0, 9) + char(good[9] ^ 1) + good.substr(10)); }},
        {"foreign bytes", [&] { put(std::string(good.size(), '\x5a')); }},
        {"the old format", [&] { put(std::string("1RHP") + good.substr(4)); }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.name);
        d.apply();
        EXPECT_EQ(again(), first);
        EXPECT_EQ(fs::file_size(kept), size);
    }
    // What the kept raster says of itself comes back with it.
    const Texture* fresh = renderer->Sprite("Sprites/red", 100, 100);
    const bool opaque = fresh->opaque, flat = fresh->flat;
    const unsigned colour = fresh->flatColor;
    again();
    const Texture* read = renderer->Sprite("Sprites/red", 100, 100);
    EXPECT_TRUE(opaque && flat && colour == 0xFFFF0000u);
    EXPECT_EQ(read->opaque, opaque);
    EXPECT_EQ(read->flat, flat);
    EXPECT_EQ(read->flatColor, colour);
    Write("Sprites/halves.svg", SquareSvg("#00ff00"));  // another picture: another file
    EXPECT_NE(again(), first);
    EXPECT_EQ(rasters().size(), 3u);
}

// Large rasters made on the worker: a frame does not wait for them, but
// reading the screen does, so what it shows is what rasterising on the frame
// gives; once made, the raster is kept for the next run like any other. A
// window resized draws the raster it had, stretched, while the new size is
// made, and an engine closed while one is being made leaves no half file.
TEST_F(RenderTest, LargeRastersAreMadeBesideTheFrames) {
    if (!RasterWorker::Supported()) GTEST_SKIP() << "this build has no threads";
    const Texture* drawn = nullptr;
    int w = 400, h = 300;
    auto screen = [&] {
        SDL_Surface* s = renderer->ReadPixels();
        std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
        SDL_FreeSurface(s);
        return bytes;
    };
    auto start = [&](const std::string& data, bool offThread) {
        engine.reset();
        engine = std::make_unique<Engine>(EngineOptions{
            .virtualClock = true, .headless = true, .dataDir = root / data, .assetsDir = assets});
        renderer = &engine->Get<Renderer>();
        renderer->clearColor = Color::Hex(0x000000);
        renderer->SetOffThreadRasters(offThread);
        renderer->AddPass(50, "probe", [&](Renderer& r) {
            drawn = r.Sprite("Sprites/halves", w, h);
            r.DrawTexture(drawn, {0, 0, static_cast<float>(w), static_cast<float>(h)}, Color::White());
        });
    };
    start("on-the-frame", false);
    renderer->RenderFrame();
    const std::string whole = screen();
    w = 300, h = 400;
    renderer->RenderFrame();
    const std::string resized = screen();

    w = 400, h = 300;
    start("beside", true);
    renderer->RenderFrame();
    EXPECT_TRUE(renderer->LeftOut());  // this run never had it at any size
    EXPECT_TRUE(screen() == whole);
    renderer->RenderFrame();
    EXPECT_FALSE(renderer->LeftOut());
    EXPECT_TRUE(screen() == whole);
    ASSERT_TRUE(fs::exists(root / "beside" / "rasters"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "beside" / "rasters"), {}), 1);

    w = 300, h = 400;
    renderer->RenderFrame();
    if (renderer->LeftOut()) {
        ASSERT_NE(drawn, nullptr);  // the 400 x 300 raster, stretched
        EXPECT_EQ(std::pair(drawn->w, drawn->h), std::pair(400, 300));
    }
    renderer->FinishRasters();
    renderer->RenderFrame();
    EXPECT_FALSE(renderer->LeftOut());
    EXPECT_EQ(std::pair(drawn->w, drawn->h), std::pair(300, 400));
    EXPECT_TRUE(screen() == resized);

    // Closed at once: the next run reads a whole kept file or makes the raster.
    w = 400, h = 300;
    start("closed", true);
    renderer->RenderFrame();
    start("closed", false);
    renderer->RenderFrame();
    EXPECT_TRUE(screen() == whole);
}

// The first frame presented may draw stand-ins for rasters still being made
// (another size of the same picture stretched, or a large picture's quick
// preview), as long as every picture is in; a preview goes once the real
// raster is.
TEST_F(RenderTest, AFirstFrameWithStandInsIsPresented) {
    if (!RasterWorker::Supported()) GTEST_SKIP() << "this build has no threads";
    renderer->SetOffThreadRasters(true);
    const Texture* large = nullptr;
    renderer->AddPass(50, "probe", [&](Renderer& r) {
        // Small enough to be made on the frame; then the same picture large.
        r.DrawTexture(r.Sprite("Sprites/halves", 40, 30), {0, 0, 40, 30}, Color::White());
        large = r.Sprite("Sprites/halves", 600, 500);
        r.DrawTexture(large, {0, 0, 540, 450}, Color::White());
    });
    renderer->RenderFrame();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(std::pair(large->w, large->h), std::pair(40, 30)) << "the small raster stands in";
    EXPECT_TRUE(renderer->LeftOut());
    EXPECT_EQ(renderer->FramesPresented(), 1u) << "every picture is in, if not yet at its size";
    renderer->FinishRasters();
    renderer->RenderFrame();
    EXPECT_FALSE(renderer->LeftOut());
    EXPECT_EQ(std::pair(large->w, large->h), std::pair(600, 500));

    // A large picture this run has at no size: a preview comes first, and
    // goes when the real raster is in.
    renderer->RemovePass("probe");
    renderer->AddPass(50, "probe", [&](Renderer& r) {
        large = r.Sprite("Sprites/green", 540, 960);
        r.DrawTexture(large, {0, 0, 540, 960}, Color::White());
    });
    const size_t before = renderer->SpriteCacheSize();
    renderer->RenderFrame();
    if (large) {
        EXPECT_EQ(std::pair(large->w, large->h), std::pair(540 / 4, 960 / 4)) << "its preview";
    }
    renderer->FinishRasters();
    renderer->RenderFrame();
    ASSERT_NE(large, nullptr);
    EXPECT_EQ(std::pair(large->w, large->h), std::pair(540, 960));
    EXPECT_FALSE(renderer->LeftOut());
    EXPECT_EQ(renderer->SpriteCacheSize(), before + 1) << "the preview is dropped";
    EXPECT_EQ(ScreenAt(270, 480), kGreen);
    ASSERT_TRUE(fs::exists(root / "data" / "rasters"));
    EXPECT_EQ(std::distance(fs::directory_iterator(root / "data" / "rasters"), {}), 2)
        << "the two real rasters are kept, the preview is not";
}

TEST_F(RenderTest, SvgIsStretchedToTheShapeAskedFor) {
    const char* body =
        R"(<rect x="0" y="0" width="32" height="64" fill="#ff0000"/><rect x="32" y="0" width="32" height="64" )"
        R"(fill="#0000ff"/></svg>)";
    struct Case {
        const char* name;
        std::string head;
    };
    const Case cases[] = {
        {"view box and size",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"},
        {"view box only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 64 64">)"},
        {"size only, in px", R"(<svg xmlns="http://www.w3.org/2000/svg" width="64px" height='64px'>)"},
        {"keeps its shape by default",
         R"(<svg preserveAspectRatio="xMidYMid meet" viewBox="0 0 64 64" xmlns="http://www.w3.org/2000/svg">)"},
        {"prolog, comment and line breaks",
         "<?xml version=\"1.0\"?>\n<!-- tile -->\n<svg\n  xmlns=\"http://www.w3.org/2000/svg\"\n  "
         "viewBox=\"0 0 64 "
         "64\">"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string name = "Sprites/shape" + std::to_string(n++);
        Write(name + ".svg", c.head + body);
        const Texture* t = renderer->Sprite(name, 128, 32);
        ASSERT_EQ(t->w, 128);
        ASSERT_EQ(t->h, 32);
        EXPECT_EQ(TexturePixel(t, 2, 2), kRed);
        EXPECT_EQ(TexturePixel(t, 60, 29), kRed);
        EXPECT_EQ(TexturePixel(t, 68, 2), kBlue);
        EXPECT_EQ(TexturePixel(t, 125, 29), kBlue);
    }
}

// A scale animation must not rasterise the sprite anew every frame, and the
// exact size comes back once the size holds still.
TEST_F(RenderTest, ASizeOnTheMoveReusesRastersAndSettlesOnTheExactSize) {
    std::vector<const Texture*> grow;
    for (int size = 40; size <= 200; size += 4) {  // 41 frames of growth
        grow.push_back(renderer->Sprite("Sprites/red", size, size, /*sizeChanging=*/size > 40));
        EXPECT_GE(grow.back()->w, size);
        EXPECT_GE(grow.back()->h, size);
        renderer->RenderFrame();
    }
    EXPECT_EQ(grow.front()->w, 40);  // not yet on the move: exact
    // The exact first size and the ten rungs from 45 to 216 px, not one per frame.
    EXPECT_LE(renderer->SpriteCacheSize(), 11u);
    EXPECT_LT(grow.back()->w, 240);

    const Texture* settled = renderer->Sprite("Sprites/red", 200, 200);
    EXPECT_EQ(settled->w, 200);
    EXPECT_EQ(renderer->Sprite("Sprites/red", 200, 200, true), settled);

    // Shrinking from there reuses the large raster: nothing new is made.
    size_t before = renderer->SpriteCacheSize();
    for (int size = 196; size >= 100; size -= 4) {
        const Texture* t = renderer->Sprite("Sprites/red", size, size, true);
        EXPECT_GE(t->w, size);
        renderer->RenderFrame();
    }
    EXPECT_EQ(renderer->SpriteCacheSize(), before);

    // Another shape is not served by a square raster.
    const Texture* wide = renderer->Sprite("Sprites/red", 200, 50, true);
    EXPECT_GE(wide->w, 200);
    EXPECT_GE(wide->h, 50);
    EXPECT_LT(wide->h, 70);
}

TEST_F(RenderTest, AWorldSpriteGrowingAsksForChangingSizes) {
    MakeCamera();
    auto* s = MakeSprite("Sprites/red", {0, 0, 0}, {1, 1});
    for (int frame = 0; frame <= 30; ++frame) {
        float k = 1 + frame / 10.0f;  // 96 px to 384 px
        s->Object()->SetLocalScale({k, k, 1});
        engine->Step(1.0f / 60);
    }
    EXPECT_LE(renderer->SpriteCacheSize(), 10u);
    engine->Step(1.0f / 60);  // held still for a frame: the exact size
    EXPECT_EQ(renderer->Sprite("Sprites/red", 384, 384)->w, 384);
    EXPECT_EQ(ScreenAt(270 - 190, 480), kRed);
    EXPECT_EQ(ScreenAt(270 - 194, 480), kBlack);
}

TEST_F(RenderTest, MissingSpriteIsAMagentaPlaceholderReportedOnce) {
    ::testing::internal::CaptureStderr();
    const Texture* a = renderer->Sprite("Sprites/nothing", 40, 30);
    const Texture* b = renderer->Sprite("Sprites/nothing", 20, 20);
    std::string err = ::testing::internal::GetCapturedStderr();
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a->tex, nullptr);
    EXPECT_EQ(a->w, 40);
    EXPECT_EQ(a->h, 30);
    EXPECT_EQ(a->tex, b->tex);  // one shared placeholder
    EXPECT_FALSE(renderer->HasSprite("Sprites/nothing"));
    EXPECT_EQ(renderer->SpriteNaturalSize("Sprites/nothing"), std::nullopt);
    size_t first = err.find("missing sprite 'Sprites/nothing'");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("missing sprite", first + 1), std::string::npos) << "reported twice: " << err;
    Rgb c = TexturePixel(a, 5, 5);
    EXPECT_GT(c.r, 100);
    EXPECT_EQ(c.g, 0);
    EXPECT_GT(c.b, 100);
}

TEST_F(RenderTest, PngIsUsedWhenThereIsNoSvg) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 0, 255, 0, 255));
    ASSERT_EQ(IMG_SavePNG(s, (assets / "Sprites/bitmap.png").string().c_str()), 0);
    SDL_FreeSurface(s);
    const Texture* t = renderer->Sprite("Sprites/bitmap", 80, 40);
    EXPECT_TRUE(renderer->HasSprite("Sprites/bitmap"));
    EXPECT_EQ(t->w, 8);  // a bitmap keeps its own size and is stretched when drawn
    EXPECT_EQ(renderer->SpriteNaturalSize("Sprites/bitmap"), Vec2(8, 4));
    EXPECT_EQ(TexturePixel(t, 2, 2), kGreen);
}

TEST_F(RenderTest, SpritePathsLeavingTheAssetsFolderAreRefused) {
    // Files outside the assets folder that a path might reach.
    std::ofstream(root / "outside.svg") << SquareSvg("#00ff00");
    fs::create_directories(root / "elsewhere");
    std::ofstream(root / "elsewhere" / "evil.svg") << SquareSvg("#00ff00");
    fs::create_symlink(root / "outside.svg", assets / "Sprites" / "link.svg");
    fs::create_symlink(root / "elsewhere", assets / "Sprites" / "linkdir");
    fs::create_symlink(assets / "Sprites" / "red.svg", assets / "Sprites" / "alias.svg");

    struct Case {
        const char* path;
        bool accepted;
    };
    const Case cases[] = {
        {"Sprites/red", true},     {"Sprites/alias", true},  // a link that stays inside is fine
        {"../outside", false},     {"Sprites/../../outside", false},
        {"Sprites/../red", false},  // '..' is refused even when it would stay inside
        {"./Sprites/red", false},  {"Sprites//red", false},
        {"Sprites/red/", false},   {"/etc/passwd", false},
        {"Sprites\\red", false},   {"", false},
        {"Sprites/link", false},   {"Sprites/linkdir/evil", false},
    };
    ::testing::internal::CaptureStderr();
    const Texture* placeholder = renderer->Sprite("Sprites/missing-for-test", 16, 16);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(renderer->HasSprite(c.path), c.accepted);
        const Texture* t = renderer->Sprite(c.path, 16, 16);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->tex == placeholder->tex, !c.accepted);
    }
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("refused sprite '../outside'"), std::string::npos) << err;
    EXPECT_NE(err.find("refused sprite 'Sprites/link'"), std::string::npos) << err;
}

TEST_F(RenderTest, HeadlessFrameWithASpriteMakesANonBlankScreenshot) {
    MakeCamera();
    MakeSprite("Sprites/red", {0, 0, 0}, {2, 2});  // 192 × 192 px in the middle
    engine->Step(1.0f / 60);
    fs::path shot = root / "shots" / "frame.png";
    ASSERT_TRUE(renderer->SaveScreenshot(shot));

    SDL_Surface* read = IMG_Load(shot.string().c_str());
    ASSERT_NE(read, nullptr) << IMG_GetError();
    EXPECT_EQ(read->w, 540);
    EXPECT_EQ(read->h, 960);
    long lit = 0;
    for (int y = 0; y < read->h; ++y)
        for (int x = 0; x < read->w; ++x)
            if (!(PixelAt(read, x, y) == kBlack)) ++lit;
    EXPECT_NEAR(static_cast<double>(lit), 192.0 * 192.0, 192.0 * 4);
    EXPECT_EQ(PixelAt(read, 270, 480), kRed);
    EXPECT_EQ(PixelAt(read, 270 - 90, 480 - 90), kRed);
    EXPECT_EQ(PixelAt(read, 270 - 100, 480), kBlack);
    SDL_FreeSurface(read);
}

TEST_F(RenderTest, ScreenshotIntoAnUnwritablePlaceFails) {
    fs::create_directories(root / "ro");
    std::ofstream(root / "ro" / "file") << "x";
    ::testing::internal::CaptureStderr();
    bool ok =
        renderer->SaveScreenshot(root / "ro" / "file" / "shot.png");  // a file stands where a folder should
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_FALSE(ok);
    EXPECT_NE(err.find("cannot write the screenshot"), std::string::npos) << err;
}

// World placement: the object's transform decides where each half lands.
TEST_F(RenderTest, WorldSpritesFollowPositionScaleMirrorAndTurn) {
    MakeCamera();
    struct Case {
        const char* name;
        Vec3 position;
        Vec3 scale;
        float rotationZ;  // degrees, counter-clockwise in the world
        int probeX, probeY;
        Rgb expected;
    };
    // The sprite is 2 × 2 units (192 px); the screen centre is (270, 480);
    // world +1 unit is +96 px right or up.
    const Case cases[] = {
        {"left half on the left", {0, 0, 0}, {1, 1, 1}, 0, 270 - 50, 480, kRed},
        {"right half on the right", {0, 0, 0}, {1, 1, 1}, 0, 270 + 50, 480, kBlue},
        {"moved up by one unit", {0, 1, 0}, {1, 1, 1}, 0, 270 - 50, 480 - 96 - 80, kRed},
        {"above the moved sprite is empty", {0, 1, 0}, {1, 1, 1}, 0, 270 - 50, 480 - 96 - 110, kBlack},
        {"mirrored: left shows blue", {0, 0, 0}, {-1, 1, 1}, 0, 270 - 50, 480, kBlue},
        {"turned a quarter left: red at the bottom", {0, 0, 0}, {1, 1, 1}, 90, 270, 480 + 50, kRed},
        {"turned a quarter left: blue on top", {0, 0, 0}, {1, 1, 1}, 90, 270, 480 - 50, kBlue},
        {"scaled by two reaches further", {0, 0, 0}, {2, 2, 1}, 0, 270 - 150, 480, kRed},
        {"scaled by a half stays inside", {0, 0, 0}, {0.5f, 0.5f, 1}, 0, 270 - 60, 480, kBlack},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = MakeSprite("Sprites/halves", c.position, {2, 2});
        s->Object()->SetLocalScale(c.scale);
        s->Object()->SetLocalEulerAngles({0, 0, c.rotationZ});
        engine->Step(1.0f / 60);
        EXPECT_EQ(ScreenAt(c.probeX, c.probeY), c.expected);
        SceneObject::Destroy(s->Object());
        engine->Step(1.0f / 60);
    }
}

TEST_F(RenderTest, WorldSpritesSortByLayerThenOrderThenCreation) {
    MakeCamera();
    struct Case {
        const char* name;
        const char* layerA;
        int orderA;
        const char* layerB;
        int orderB;
        Rgb top;  // A is red and made first, B is blue
    };
    const Case cases[] = {
        {"a later layer wins over a higher order", "Default", 5, "Tiles", 0, kBlue},
        {"an earlier layer loses", "Top", 0, "Effects", 9, kRed},
        {"higher order in one layer wins", "Tiles", 1, "Tiles", 0, kRed},
        {"equal keys: the later one is on top", "Tiles", 0, "Tiles", 0, kBlue},
        {"an unknown layer counts as Default", "NoSuchLayer", 0, "Background", 9, kRed},
    };
    ::testing::internal::CaptureStderr();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* a = MakeSprite("Sprites/red", {0, 0, 0}, {2, 2});
        auto* b = MakeSprite("Sprites/blue", {0, 0, 0}, {2, 2});
        a->sortingLayer = c.layerA;
        a->orderInLayer = c.orderA;
        b->sortingLayer = c.layerB;
        b->orderInLayer = c.orderB;
        engine->Step(1.0f / 60);
        EXPECT_EQ(ScreenAt(270, 480), c.top);
        EXPECT_EQ(SpriteRenderer::DrawsBefore(*a, *b), c.top == kBlue);
        SceneObject::Destroy(a->Object());
        SceneObject::Destroy(b->Object());
        engine->Step(1.0f / 60);
    }
    ::testing::internal::GetCapturedStderr();
}

// Over a full-screen canvas only the top layer's sprites show; a canvas of
// the top layer's order or higher covers them again.
TEST_F(RenderTest, TheTopLayerIsDrawnOverTheInterfaceAndUnderACurtain) {
    MakeCamera();
    auto* under = MakeSprite("Sprites/red", {-1.5f, 0, 0}, {2, 2});
    under->sortingLayer = "Tiles";
    auto* top = MakeSprite("Sprites/blue", {1.5f, 0, 0}, {2, 2});
    top->sortingLayer = "Top";
    auto cover = [](int order, Color color) {
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->sortingOrder = order;
        auto* image = SceneObject::Create("cover", canvas);
        auto& r = image->EnsureRect();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        image->AddComponent<Image>()->color = color;
        return canvas;
    };
    cover(20, Color::Hex(0x00ff00));
    engine->Step(1.0f / 60);
    EXPECT_EQ(ScreenAt(270 - 144, 480), kGreen) << "the dimmed sprite";
    EXPECT_EQ(ScreenAt(270 + 144, 480), kBlue) << "the lifted sprite";
    cover(SpriteRenderer::kTopLayerCanvasOrder, Color::Hex(0x000000));
    engine->Step(1.0f / 60);
    EXPECT_EQ(ScreenAt(270 + 144, 480), kBlack) << "under the curtain";
}

TEST_F(RenderTest, HiddenDisabledAndTransparentSpritesAreNotDrawn) {
    MakeCamera();
    struct Case {
        const char* name;
        void (*change)(SpriteRenderer&);
    };
    const Case cases[] = {
        {"visible flag off", [](SpriteRenderer& s) { s.visible = false; }},
        {"component disabled", [](SpriteRenderer& s) { s.SetEnabled(false); }},
        {"object inactive", [](SpriteRenderer& s) { s.Object()->SetActive(false); }},
        {"alpha zero", [](SpriteRenderer& s) { s.color.a = 0; }},
        {"no sprite", [](SpriteRenderer& s) { s.sprite.clear(); }},
        {"parent inactive",
         [](SpriteRenderer& s) {
             auto* parent = SceneObject::Create("parent");
             s.Object()->SetParent(parent);
             parent->SetActive(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* s = MakeSprite("Sprites/red", {0, 0, 0}, {2, 2});
        engine->Step(1.0f / 60);
        ASSERT_EQ(ScreenAt(270, 480), kRed);
        c.change(*s);
        engine->Step(1.0f / 60);
        EXPECT_EQ(ScreenAt(270, 480), kBlack);
        SceneObject* top = s->Object();
        while (top->Parent()) top = top->Parent();
        SceneObject::Destroy(top);
        engine->Step(1.0f / 60);
    }
}

TEST_F(RenderTest, TintAndAlphaMultiplyTheSprite) {
    MakeCamera();
    auto* s = MakeSprite("Sprites/red", {0, 0, 0}, {2, 2});
    s->color = Color{0.5f, 1, 1, 1};
    engine->Step(1.0f / 60);
    Rgb half = ScreenAt(270, 480);
    EXPECT_NEAR(half.r, 128, 2);
    s->color = Color{1, 1, 1, 0.5f};
    engine->Step(1.0f / 60);
    Rgb faded = ScreenAt(270, 480);  // half over black
    EXPECT_NEAR(faded.r, 128, 2);
    EXPECT_EQ(faded.g, 0);
}

TEST_F(RenderTest, PassesRunInOrderAndClipsNest) {
    std::vector<std::string> ran;
    renderer->AddPass(20, "second", [&](Renderer& r) {
        ran.push_back("second");
        r.FillRect({0, 0, 540, 960}, Color::Hex(0x00ff00));
    });
    renderer->AddPass(10, "first", [&](Renderer& r) {
        ran.push_back("first");
        r.FillRect({0, 0, 540, 960}, Color::Hex(0xff0000));
        r.RemovePass("third");  // removed during the frame: does not run in it
    });
    renderer->AddPass(30, "third", [&](Renderer&) { ran.push_back("third"); });
    renderer->RenderFrame();
    EXPECT_EQ(ran, (std::vector<std::string>{"first", "second"}));
    EXPECT_EQ(ScreenAt(10, 10), kGreen);

    renderer->RemovePass("first");
    renderer->AddPass(20, "second", [](Renderer& r) {  // same name: replaces
        r.PushClip({100, 100, 200, 200});
        r.PushClip({200, 50, 300, 100});  // intersected: x 200..300, y 100..150
        r.FillRect({0, 0, 540, 960}, Color::Hex(0x0000ff));
        r.PopClip();
        r.PushClip({0, 0, 0, 0});  // empty: draws nothing
        r.FillRect({0, 0, 540, 960}, Color::Hex(0x00ff00));
        r.PopClip();
        r.PopClip();
    });
    renderer->RenderFrame();
    EXPECT_EQ(ScreenAt(250, 120), kBlue);
    EXPECT_EQ(ScreenAt(150, 120), kBlack);  // inside the outer clip only
    EXPECT_EQ(ScreenAt(250, 160), kBlack);
    EXPECT_EQ(ScreenAt(5, 5), kBlack);
}

TEST_F(RenderTest, AThrowingPassIsReportedAndTheOthersStillDraw) {
    renderer->AddPass(10, "broken", [](Renderer& r) {
        r.PushClip({0, 0, 1, 1});
        throw std::runtime_error("boom");
    });
    renderer->AddPass(20, "fine", [](Renderer& r) { r.FillRect({0, 0, 540, 960}, Color::Hex(0xff0000)); });
    ::testing::internal::CaptureStderr();
    renderer->RenderFrame();
    renderer->RenderFrame();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ScreenAt(300, 300), kRed);  // the clip left by the broken pass is gone
    size_t first = err.find("'broken' failed: boom");
    ASSERT_NE(first, std::string::npos) << err;
    EXPECT_EQ(err.find("'broken' failed", first + 1), std::string::npos);
}

TEST_F(RenderTest, GeometryDrawsTexturedTrianglesAndRefusesBadIndices) {
    const Texture* red = renderer->Sprite("Sprites/red", 64, 64);
    std::vector<SDL_Vertex> quad = {
        {{100, 100}, {255, 255, 255, 255}, {0, 0}},
        {{300, 100}, {255, 255, 255, 255}, {1, 0}},
        {{300, 300}, {255, 255, 255, 255}, {1, 1}},
        {{100, 300}, {255, 255, 255, 255}, {0, 1}},
    };
    std::vector<int> lowerRight = {0, 1, 2};
    renderer->AddPass(50, "geometry", [&](Renderer& r) { r.DrawGeometry(red, quad, lowerRight); });
    renderer->RenderFrame();
    EXPECT_EQ(ScreenAt(280, 120), kRed);
    EXPECT_EQ(ScreenAt(120, 280), kBlack);

    std::vector<int> bad = {0, 1, 7};
    renderer->AddPass(50, "geometry", [&](Renderer& r) { r.DrawGeometry(red, quad, bad); });
    ::testing::internal::CaptureStderr();
    renderer->RenderFrame();
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(ScreenAt(280, 120), kBlack);
    EXPECT_NE(err.find("out of range"), std::string::npos);
}

TEST_F(RenderTest, TextIsRenderedWhiteWrappedAndCached) {
    TextStyle style{.sizePx = 40};
    const Texture* hello = renderer->Text(style, "Hello, world");
    ASSERT_NE(hello, nullptr);
    EXPECT_EQ(renderer->Text(style, "Hello, world"), hello);
    EXPECT_GT(hello->w, 150);
    EXPECT_GE(hello->h, 40);
    EXPECT_LT(hello->h, 80);

    const Texture* wrapped = renderer->Text(style, "Hello, world", 150);
    ASSERT_NE(wrapped, nullptr);
    EXPECT_NE(wrapped, hello);
    EXPECT_GE(wrapped->h, 2 * renderer->LineHeight(style) - 2);
    EXPECT_LE(wrapped->w, 150);

    const Texture* bold = renderer->Text(TextStyle{.sizePx = 40, .bold = true}, "Hello, world");
    EXPECT_GT(bold->w, hello->w);
    const Texture* russian = renderer->Text(style, "Привет, мир");
    ASSERT_NE(russian, nullptr);
    EXPECT_GT(russian->w, 150);
    EXPECT_EQ(renderer->Text(style, ""), nullptr);
    EXPECT_EQ(renderer->TextCacheSize(), 4u);

    // White glyphs, tinted when drawn.
    renderer->AddPass(50, "text", [&](Renderer& r) {
        r.DrawText(
            TextStyle{.sizePx = 120, .bold = true, .color = Color::Hex(0x00ff00), .align = Align::Center},
            "III", {0, 0, 540, 960});
    });
    renderer->RenderFrame();
    SDL_Surface* s = renderer->ReadPixels();
    ASSERT_NE(s, nullptr);
    long green = 0, other = 0;
    for (int y = 380; y < 580; ++y)
        for (int x = 0; x < 540; ++x) {
            Rgb c = PixelAt(s, x, y);
            if (c == kGreen) ++green;
            if (c.r > 0 || c.b > 0) ++other;
        }
    SDL_FreeSurface(s);
    EXPECT_GT(green, 1000);
    EXPECT_EQ(other, 0);
}

TEST(RenderTextureCache, DropsTheLeastRecentlyUsedButNeverWhatThisFrameUsed) {
    // Textures without an SDL texture behind them: only the book-keeping runs.
    TextureCache cache(4 * 16 * 16 * 4, 100);  // room for four 16 × 16 entries
    for (int i = 0; i < 6; ++i) cache.Put("k" + std::to_string(i), Texture{nullptr, 16, 16}, true, 1);
    cache.Trim(1);
    EXPECT_EQ(cache.Size(), 6u) << "everything was used in this frame";
    cache.Find("k0", 2);  // k0 is used again, so k1 and k2 are now the oldest
    cache.Trim(3);
    EXPECT_EQ(cache.Size(), 4u);
    EXPECT_NE(cache.Find("k0", 3), nullptr);
    EXPECT_EQ(cache.Find("k1", 3), nullptr);
    EXPECT_EQ(cache.Find("k2", 3), nullptr);
    EXPECT_NE(cache.Find("k5", 3), nullptr);
    EXPECT_EQ(cache.Bytes(), 4u * 16 * 16 * 4);

    // Shared textures cost nothing; a bound on the count still holds.
    TextureCache few(1 << 20, 2);
    for (int i = 0; i < 5; ++i) few.Put("s" + std::to_string(i), Texture{nullptr, 64, 64}, false, 1);
    few.Trim(2);
    EXPECT_EQ(few.Size(), 2u);
    EXPECT_EQ(few.Bytes(), 0u);
}

// A held entry answers without its key, keeps its entry in use (so it is not
// the one dropped), and stops answering once anything was dropped or replaced.
TEST(RenderTextureCache, AHandleHoldsItsEntryUntilTheCacheDropsOne) {
    TextureCache cache(2 * 16 * 16 * 4, 100);  // room for two 16 × 16 entries
    cache.Put("a", Texture{nullptr, 16, 16}, true, 1);
    cache.Put("b", Texture{nullptr, 16, 16}, true, 1);
    TextureCache::Handle held;
    const Texture* a = cache.Find("a", 1, &held);
    EXPECT_EQ(cache.Touch(held, 2), a);
    cache.Put("c", Texture{nullptr, 16, 16}, true, 2);
    EXPECT_EQ(cache.Touch(held, 3), a);  // adding drops nothing
    cache.Trim(3);                       // "b" is the oldest: "a" was touched
    EXPECT_EQ(cache.Find("b", 3), nullptr);
    EXPECT_NE(cache.Find("a", 3), nullptr);
    EXPECT_EQ(cache.Touch(held, 3), nullptr);

    TextureCache other(1 << 20, 100);
    other.Put("a", Texture{nullptr, 16, 16}, true, 1);
    TextureCache::Handle fresh;
    cache.Find("a", 4, &fresh);
    EXPECT_EQ(other.Touch(fresh, 4), nullptr);
    cache.Clear();
    EXPECT_EQ(cache.Touch(fresh, 5), nullptr);
}

TEST_F(RenderTest, ResizingAHeadlessScreenKeepsDrawing) {
    MakeCamera();
    MakeSprite("Sprites/red", {0, 0, 0}, {2, 2});
    engine->Step(1.0f / 60);
    engine->Get<Platform>().Resize(300, 600);
    EXPECT_EQ(renderer->ScreenSize(), Vec2(300, 600));
    engine->Step(1.0f / 60);
    EXPECT_EQ(ScreenAt(150, 300), kRed);         // sprite made again for the new renderer
    EXPECT_EQ(ScreenAt(150, 300 - 70), kBlack);  // 60 px per unit now
}

}  // namespace

// Frames that begin with the same draws show them from one composed picture
// and copy back only what later draws covered: the pixels must stay exactly
// those the draws make one by one, while something moves over the still part
// (also off the screen's edges) and after the still part itself changes.
TEST_F(RenderTest, RepeatedFramesShowExactlyThePixelsOfTheirDraws) {
    CheckRepeatedFrames();
}

// The same in a window drawn by SDL's software renderer (the dummy video
// driver's window has a surface as a real display's does): the window's
// surface keeps the last frame, so only what changed is copied back there too.
TEST_F(RenderTest, RepeatedFramesInASoftwareWindowShowExactlyThePixelsOfTheirDraws) {
    engine.reset();
    const char* was = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = was ? was : "";
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    engine = std::make_unique<Engine>(EngineOptions{
        .virtualClock = true, .headless = false, .dataDir = root / "data", .assetsDir = assets});
    auto& platform = engine->Get<Platform>();
    SDL_ResetHint(SDL_HINT_RENDER_DRIVER);
    if (was)
        setenv("SDL_VIDEODRIVER", driver.c_str(), 1);
    else
        unsetenv("SDL_VIDEODRIVER");
    ASSERT_FALSE(platform.Headless());
    ASSERT_TRUE(platform.SoftwareRendering());
    renderer = &engine->Get<Renderer>();
    renderer->clearColor = Color::Hex(0x000000);
    CheckRepeatedFrames();
}

// A draw in the still part changes and then holds (a clock's text, a
// counter): the number of draws stays the same, yet the frames after it are
// composed again and reach SDL only with what follows the picture (the
// changed draw and the draws after it that share its pixels); and every
// frame shows the pixels of the same draws made one by one on a new screen.
TEST_F(RenderTest, AChangeInTheStillPartIsComposedAgain) {
    struct Change {
        const char* name;
        int sprite;
        void (*apply)(SpriteRenderer&);
    };
    const Change changes[] = {
        {"tinted", 4, [](SpriteRenderer& s) { s.color = Color::Hex(0x808080); }},
        {"moved", 5,
         [](SpriteRenderer& s) {
             s.Object()->SetLocalPosition({0.4f, 1.1f, 0});
         }},
        {"first one tinted", 0, [](SpriteRenderer& s) { s.color = Color::Hex(0x40ff40); }},
        {"last one moved", 8,
         [](SpriteRenderer& s) {
             s.Object()->SetLocalPosition({1.0f, 2.0f, 0});
         }},
        {"one apart moved", 2,
         [](SpriteRenderer& s) {
             s.Object()->SetLocalPosition({2.2f, -4.3f, 0});
         }},
    };
    // Eight overlapping sprites and one apart from them.
    auto build = [this] {
        MakeCamera();
        std::vector<SpriteRenderer*> sprites;
        for (int i = 0; i < 8; ++i)
            sprites.push_back(MakeSprite(i % 2 ? "Sprites/halves" : "Sprites/green",
                                         {-2.0f + i * 0.5f, -3.0f + i * 0.8f, 0}, {1.2f, 1.0f}));
        sprites.push_back(MakeSprite("Sprites/blue", {-2.2f, 4.0f, 0}, {0.6f, 0.6f}));
        return sprites;
    };
    auto screen = [this] {
        SDL_Surface* s = renderer->ReadPixels();
        std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
        SDL_FreeSurface(s);
        return bytes;
    };
    std::vector<SpriteRenderer*> sprites = build();
    for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
    ASSERT_EQ(renderer->ComposedDraws(), 9u);
    ASSERT_EQ(renderer->IssuedDraws(), 0u);
    for (const Change& c : changes) {
        SCOPED_TRACE(c.name);
        c.apply(*sprites[static_cast<size_t>(c.sprite)]);
        std::vector<std::string> shown;
        for (int i = 0; i < 4; ++i) {
            engine->Step(1.0f / 60);
            shown.push_back(screen());
        }
        EXPECT_EQ(renderer->ComposedDraws() + renderer->IssuedDraws(), 9u);
        EXPECT_LE(renderer->IssuedDraws(), 9u - static_cast<size_t>(c.sprite))
            << "the picture stands for the draws before the changed one";
        EXPECT_GE(renderer->ComposedDraws(), 4u);
        // Without its textures the renderer draws the frame one by one.
        renderer->DropTextures();
        engine->Step(1.0f / 60);
        ASSERT_EQ(renderer->ComposedDraws(), 0u);
        const std::string oneByOne = screen();
        for (size_t i = 0; i < shown.size(); ++i)
            EXPECT_TRUE(shown[i] == oneByOne) << "frame " << i << " after the change shows other pixels";
        for (int i = 0; i < 4; ++i) engine->Step(1.0f / 60);
    }
}

// A filled image drawn at its own size (a draining bar) shows a run of whole
// pixels of its raster copied as they are, not a part stretched by a
// fraction of a pixel, at every share and from either end.
TEST_F(RenderTest, AFilledImageAtItsOwnSizeDrawsWholePixelsUnstretched) {
    auto* canvas = SceneObject::Create("Canvas");
    canvas->AddComponent<Canvas>();
    auto* object = SceneObject::Create("bar", canvas);
    object->EnsureRect().sizeDelta = {301, 40};
    object->SetLocalPosition({0.3f, 0, 0});
    auto* bar = object->AddComponent<Image>();
    bar->sprite = "Sprites/green";
    bar->fillMethod = FillMethod::Horizontal;
    for (FillOrigin origin : {FillOrigin::Left, FillOrigin::Right})
        for (float share : {0.37f, 0.5f, 0.913f}) {
            SCOPED_TRACE(share);
            bar->fillOrigin = origin;
            bar->SetFillAmount(share);
            std::vector<DrawRecord> records;
            renderer->RecordDraws(&records);
            engine->Step(1.0f / 60);
            renderer->RecordDraws(nullptr);
            ASSERT_EQ(records.size(), 1u);
            const DrawRecord& d = records[0];
            EXPECT_EQ(d.dst.w, static_cast<float>(d.src.w));
            EXPECT_EQ(d.dst.h, static_cast<float>(d.src.h));
            EXPECT_EQ(d.dst.x, std::floor(d.dst.x));
            EXPECT_GT(d.src.w, 0);
            EXPECT_EQ(d.src.x == 0, origin == FillOrigin::Left);
        }
}

// Small draws that change every few frames (a clock's text, a draining bar
// moving a pixel now and then) are drawn after the picture rather than
// composed into it whenever they have held for a frame or two: otherwise
// each change would have the whole picture made again. The still draws stay
// in the picture and the screen stays that of the draws made one by one.
TEST_F(RenderTest, DrawsThatChangeEveryFewFramesStayOutOfThePicture) {
    MakeCamera();
    MakeGrid(8);
    SpriteRenderer* clock = MakeSprite("Sprites/blue", {0, 3, 0}, {0.2f, 0.2f});
    SpriteRenderer* bar = MakeSprite("Sprites/green", {-2, 4, 0}, {0.2f, 0.2f});
    MakeSprite("Sprites/halves", {-1.5f, 4, 0}, {0.8f, 0.3f});  // over the bar's end, drawn after it
    for (int frame = 1; frame <= 240; ++frame) {
        if (frame % 5 == 0) clock->color = frame % 10 ? Color::Hex(0x8080ff) : Color::White();
        if (frame % 4 == 0)
            bar->Object()->SetLocalPosition({-2.0f + 0.05f * static_cast<float>(frame % 40), 4, 0});
        engine->Step(1.0f / 60);
        if (frame <= 60) continue;
        SCOPED_TRACE(frame);
        ASSERT_EQ(renderer->ComposedDraws(), 8u);
        ASSERT_EQ(renderer->IssuedDraws(), 3u);  // the clock, the bar and the one over it
    }
    ExpectTheScreenOfTheDrawsMadeOneByOne();
}

// Still draws that come after a picture that still holds (tiles grown in
// after a pair, a bar's frame, a label that stopped moving) join it once
// they have settled, even when they are too few to have the picture made
// again for them at once: otherwise they would be blended after it every
// frame for as long as the picture lasts. A draw that keeps changing (the
// bar's fill) is still drawn after it, and the screen stays that of the
// draws made one by one.
TEST_F(RenderTest, StillDrawsAfterAPictureThatHoldsJoinItOnceSettled) {
    MakeCamera();
    MakeGrid(16);
    for (int frame = 0; frame < 10; ++frame) engine->Step(1.0f / 60);
    ASSERT_EQ(renderer->ComposedDraws(), 16u);
    // Fewer than an eighth of the picture's draws more: not worth a new picture at once.
    MakeSprite("Sprites/blue", {-2, 3, 0}, {0.5f, 0.5f});
    SpriteRenderer* bar = MakeSprite("Sprites/green", {0, 3, 0}, {0.2f, 0.2f});
    for (int frame = 1; frame <= 300; ++frame) {
        if (frame % 4 == 0) bar->Object()->SetLocalPosition({0.05f * static_cast<float>(frame % 40), 3, 0});
        engine->Step(1.0f / 60);
    }
    EXPECT_EQ(renderer->ComposedDraws(), 17u);
    EXPECT_EQ(renderer->IssuedDraws(), 1u);  // the bar
    ExpectTheScreenOfTheDrawsMadeOneByOne();
}

// More new pictures than one frame makes (rasters, texts, the measuring of a
// best-fit label): the frames leave some for later and settle into exactly
// the picture drawn in one go, the label at the size a search without a
// budget finds.
TEST_F(RenderTest, AFrameFullOfNewPicturesSettlesIntoThePictureDrawnInOneGo) {
    auto build = [this] {
        std::vector<Text*> labels;
        MakeCamera();
        for (int i = 0; i < 12; ++i)
            MakeSprite(i % 2 ? "Sprites/halves" : "Sprites/green", {-2.4f + 0.4f * i, -3.0f + 0.5f * i, 0},
                       {0.5f + 0.05f * i, 0.6f + 0.05f * i});
        auto* canvas = SceneObject::Create("Canvas");
        canvas->AddComponent<Canvas>()->sortingOrder = 10;
        for (int i = 0; i < 3; ++i) {
            auto* label = SceneObject::Create("label", canvas);
            label->EnsureRect().sizeDelta = {400, 120};
            label->SetLocalPosition({0, -500.0f + 400 * i, 0});
            auto* text =
                label->AddComponent<Text>(i == 1 ? "A much longer label that cannot fit" : "Short", 80);
            text->bestFit = true;
            text->minFontSize = 40;
            text->color = Color::Hex(0xffff00);
            labels.push_back(text);
        }
        return labels;
    };
    auto screen = [this] {
        SDL_Surface* s = renderer->ReadPixels();
        std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
        SDL_FreeSurface(s);
        return bytes;
    };
    build();
    engine->Step(1.0f / 60);
    EXPECT_TRUE(renderer->LeftOut());
    int frames = 1;
    for (; renderer->LeftOut() && frames < 60; ++frames) engine->Step(1.0f / 60);
    EXPECT_FALSE(renderer->LeftOut()) << "still leaving pictures out after " << frames << " frames";
    EXPECT_GT(frames, 2);
    const std::string settled = screen();

    // The same objects in a new engine, the labels fitted outside any frame
    // (no budget), and a frame that left pictures out read back: drawn again in full.
    engine.reset();
    engine = std::make_unique<Engine>(EngineOptions{
        .virtualClock = true, .headless = true, .dataDir = root / "data2", .assetsDir = assets});
    renderer = &engine->Get<Renderer>();
    renderer->clearColor = Color::Hex(0x000000);
    for (Text* label : build()) label->FittedFontSize(UiLayout::LocalRect(label->Object()), 0.5f);
    engine->Step(1.0f / 60);
    EXPECT_TRUE(renderer->LeftOut());
    EXPECT_TRUE(screen() == settled) << "the settled frame differs from the one drawn in one go";
}

// Frames that leave pictures out before any frame had them all are drawn
// but not presented: the first frame shown is a whole screen. Later frames
// are presented as they come, also while they wait for new pictures.
TEST_F(RenderTest, TheFirstFramePresentedIsWhole) {
    MakeCamera();
    for (int i = 0; i < 4; ++i) MakeSprite("Sprites/halves", {0, 0, 0}, {4.0f + 0.2f * i, 4.0f + 0.3f * i});
    engine->Step(1.0f / 60);
    ASSERT_TRUE(renderer->LeftOut()) << "more new pictures than a frame makes";
    int frames = 1;
    for (; renderer->LeftOut() && frames < 60; ++frames) {
        EXPECT_EQ(renderer->FramesPresented(), 0u) << "frame " << frames << " left pictures out";
        engine->Step(1.0f / 60);
    }
    ASSERT_FALSE(renderer->LeftOut());
    EXPECT_EQ(renderer->FramesPresented(), 1u);
    for (int i = 0; i < 4; ++i) MakeSprite("Sprites/green", {0, 0, 0}, {3.0f + 0.2f * i, 3.0f + 0.3f * i});
    engine->Step(1.0f / 60);
    EXPECT_TRUE(renderer->LeftOut());
    EXPECT_EQ(renderer->FramesPresented(), 2u) << "once a whole frame was shown, every frame is";
}

// A draw that hides the whole screen (opaque, unturned, unfaded, over every
// pixel) leaves what came before it undrawn; anything short of that draws
// everything.
TEST_F(RenderTest, ADrawOverTheWholeScreenHidesWhatCameBefore) {
    MakeCamera();
    MakeSprite("Sprites/red", {0, 0, 0}, {2, 2});
    auto* cover = MakeSprite("Sprites/green", {0, 0, 0}, {5.625f, 10});  // 540 × 960 px
    cover->orderInLayer = 1;
    auto* over = MakeSprite("Sprites/blue", {1.5f, 0, 0}, {1, 1});
    over->orderInLayer = 2;
    engine->Step(1.0f / 60);
    EXPECT_EQ(ScreenAt(270, 480), kGreen);
    EXPECT_EQ(ScreenAt(270 + 144, 480), kBlue);
    EXPECT_EQ(renderer->IssuedDraws(), 2u) << "the red square under the cover is not drawn";

    struct Case {
        const char* name;
        void (*change)(SpriteRenderer&);
    };
    const Case cases[] = {
        {"faded", [](SpriteRenderer& s) { s.color.a = 0.5f; }},
        {"turned",
         [](SpriteRenderer& s) {
             s.Object()->SetLocalEulerAngles({0, 0, 10});
         }},
        {"short of an edge",
         [](SpriteRenderer& s) {
             s.size = {5.5f, 10};
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.change(*cover);
        engine->Step(1.0f / 60);
        EXPECT_EQ(renderer->IssuedDraws(), 3u);
        cover->color = Color::White();
        cover->Object()->SetLocalEulerAngles({0, 0, 0});
        cover->size = {5.625f, 10};
    }
    cover->color.a = 0.5f;
    engine->Step(1.0f / 60);
    const Rgb blend = ScreenAt(270, 480);
    EXPECT_GT(blend.r, 100) << "the red square shows through the faded cover";
    EXPECT_GT(blend.g, 100);
}

// A blended part of a texture drawn stretched, the same again next frame:
// the stretched copy is kept and blended as SDL blends its own, to the same
// pixels; a size on the move is not kept.
TEST_F(RenderTest, AStretchedPartDrawnAgainIsKeptAndGivesTheSamePixels) {
    Write("Sprites/ring.svg",
          R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64" viewBox="0 0 64 64">)"
          R"(<circle cx="32" cy="32" r="26" fill="#20c080" fill-opacity="0.7" stroke="#f0a020" )"
          R"(stroke-width="6"/><rect x="20" y="8" width="9" height="40" fill="#3050ff"/></svg>)");
    const Texture* ring = renderer->Sprite("Sprites/ring", 64, 64);
    ASSERT_NE(ring, nullptr);
    Rect dst{37, 101, 301, 187};
    renderer->AddPass(10, "back", [](Renderer& r) { r.FillRect({0, 0, 540, 960}, Color::Hex(0x603040)); });
    renderer->AddPass(20, "parts", [&](Renderer& r) {
        r.DrawTexture(ring, dst, Color{1, 0.9f, 0.8f, 0.85f}, 0, Rect{0.1f, 0.2f, 0.6f, 0.5f});
        r.DrawTexture(ring, {dst.x + 40, dst.y + 300, 64, 64}, Color::White());  // its own size: no stretch
    });
    auto screen = [this] {
        SDL_Surface* s = renderer->ReadPixels();
        std::string bytes(static_cast<const char*>(s->pixels), static_cast<size_t>(s->pitch) * s->h);
        SDL_FreeSurface(s);
        return bytes;
    };
    renderer->RenderFrame();
    const std::string stretchedBySdl = screen();
    EXPECT_EQ(renderer->StretchedPieceCount(), 0u);
    renderer->RenderFrame();
    EXPECT_EQ(renderer->StretchedPieceCount(), 1u);
    EXPECT_TRUE(screen() == stretchedBySdl) << "the kept stretch blends to other pixels";
    EXPECT_EQ(screen()[((101 + 90) * 540 + 37 + 150) * 4], stretchedBySdl[((101 + 90) * 540 + 37 + 150) * 4]);

    // Growing frame by frame: each size is stretched once and nothing is kept.
    for (int i = 1; i <= 4; ++i) {
        dst.w += 3;
        renderer->RenderFrame();
    }
    EXPECT_EQ(renderer->StretchedPieceCount(), 1u);
}
