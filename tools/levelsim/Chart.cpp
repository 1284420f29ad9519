// Drawing the chart with the engine's own renderer, off screen, and saving
// it as a PNG (the renderer's screenshot, written by SDL2_image).
#include "tools/levelsim/Chart.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "game/balance/Balance.h"

namespace LevelSim {

namespace {

using engine::Color;
using engine::Rect;
using engine::Renderer;

constexpr int kWidth = 1800;
constexpr int kPanelHeight = 330;
constexpr int kTop = 150;
constexpr int kGap = 70;
constexpr int kLeft = 120;
constexpr int kRight = 60;
// The title block, three panels, the two gaps between them and 110 pixels at the foot for the last
// level numbers and the word "level": 150 + 990 + 140 + 110 = 1390.
constexpr int kHeight = kTop + 3 * kPanelHeight + 2 * kGap + 110;

const Color kInk = Color::Hex(0x1d2433);
const Color kMuted = Color::Hex(0x6b7385);
const Color kGrid = Color::Hex(0xd9dde6);
const Color kBand = Color::Hex(0xf1f3f8);

// Colours for the models, told apart by lightness as well as hue.
Color ModelColour(size_t i) {
    static const Color colours[] = {Color::Hex(0xe67e22), Color::Hex(0x2e6fd8), Color::Hex(0x1e8c4e),
                                    Color::Hex(0x8e44ad), Color::Hex(0x7f8c8d)};
    // From the fifth series on, all share the last colour, so a longer list still draws but its
    // lines can no longer be told apart.
    return colours[std::min<size_t>(i, 4)];
}

// SDL wants channels as bytes, so components must lie in 0..1; the cast cuts the fraction off, and
// an alpha of 0.18 becomes 45. The texture coordinate stays zero because the shapes here are drawn
// without a texture.
SDL_Vertex Vertex(float x, float y, Color c) {
    SDL_Vertex v{};
    v.position = {x, y};
    v.color = {static_cast<Uint8>(c.r * 255), static_cast<Uint8>(c.g * 255), static_cast<Uint8>(c.b * 255),
               static_cast<Uint8>(c.a * 255)};
    return v;
}

// A straight segment `width` pixels thick, as two triangles.
void Segment(Renderer& r, float x0, float y0, float x1, float y1, float width, Color c) {
    const float dx = x1 - x0, dy = y1 - y0;
    const float length = std::sqrt(dx * dx + dy * dy);
    // A segment without length has no direction, and the next line would divide by zero.
    if (length <= 0) return;
    // (nx, ny) is the unit normal times half the width. From (0, 0) to (10, 0) at width 4 it is
    // (0, 2), so the corners lie 2 pixels above and below the line.
    const float nx = -dy / length * width / 2, ny = dx / length * width / 2;
    r.DrawGeometry(nullptr,
                   {Vertex(x0 + nx, y0 + ny, c), Vertex(x1 + nx, y1 + ny, c), Vertex(x1 - nx, y1 - ny, c),
                    Vertex(x0 - nx, y0 - ny, c)},
                   {0, 1, 2, 0, 2, 3});
}

void Dashed(Renderer& r, float x0, float x1, float y, Color c) {
    // Dashes of 10 pixels with gaps of 8, the last one cut at x1: from 0 to 25 they run 0 to 10
    // and 18 to 25.
    for (float x = x0; x < x1; x += 18) Segment(r, x, y, std::min(x + 10, x1), y, 3, c);
}

// A fan of twelve triangles round vertex 0, the centre. The rim takes vertices 1 to 13, where the
// last repeats the place of the first to close the circle; that is why the loop runs to n
// inclusive.
void Dot(Renderer& r, float x, float y, float radius, Color c) {
    std::vector<SDL_Vertex> v{Vertex(x, y, c)};
    std::vector<int> index;
    const int n = 12;
    for (int i = 0; i <= n; ++i) {
        const float a = static_cast<float>(i) * 6.2831853f / n;
        v.push_back(Vertex(x + radius * std::cos(a), y + radius * std::sin(a), c));
        if (i > 0) index.insert(index.end(), {0, i, i + 1});
    }
    r.DrawGeometry(nullptr, v, index);
}

void Label(Renderer& r, const std::string& text, Rect box, int size, Color c, engine::Align align,
           bool bold = false) {
    engine::TextStyle style;
    style.sizePx = size;
    style.bold = bold;
    style.color = c;
    style.align = align;
    r.DrawText(style, text, box);
}

std::string Percent(float p) {
    return std::to_string(static_cast<int>(std::lround(p * 100))) + " %";
}

// Maps level indices and chances to pixels inside one panel. Each level owns a slot of equal width
// and is drawn at its middle: with 54 levels between x 120 and 1740 the step is 30 and level 0
// stands at 135. An empty list counts as one slot, so the step never divides by zero.
struct Frame {
    float x0, y0, x1, y1;
    size_t levels;
    float X(size_t i) const {
        const float step = (x1 - x0) / static_cast<float>(std::max<size_t>(levels, 1));
        return x0 + step * (static_cast<float>(i) + 0.5f);
    }
    // Screen y grows downwards, so chance 0 lies on y1 and chance 1 on y0: between 190 and 480, a
    // chance of 0.5 lands on 335. Values outside 0..1 are held at the panel's edge.
    float Y(float p) const { return y1 - (y1 - y0) * std::clamp(p, 0.0f, 1.0f); }
};

// Paints from back to front, so the order of the blocks matters: page bands, bounds, grid, the
// models' ranges, the designed difficulty, and the models' lines last. `stars` (1 to 3) picks the
// chance to plot and also which notes and bounds the panel carries.
void Panel(Renderer& r, const Frame& f, const std::string& title,
           const std::vector<App::Entity::Level>& levels, const std::vector<Chart::Series>& series,
           int stars) {
    // Pages of nine: every other one banded.
    const float step = (f.x1 - f.x0) / static_cast<float>(std::max<size_t>(f.levels, 1));
    for (size_t i = 0; i < f.levels; i += Balance::kPage) {
        const size_t page = i / Balance::kPage;
        const float a = f.x0 + step * static_cast<float>(i);
        // The last page may be short, so its right edge stops at the last level.
        const float b = f.x0 + step * static_cast<float>(std::min(i + Balance::kPage, f.levels));
        if (page % 2 == 0) r.FillRect({a, f.y0, b - a, f.y1 - f.y0}, kBand);
        // On a long list a page is narrow: its number alone, every few pages.
        const bool wide = b - a >= 110;
        const size_t every = wide ? 1 : b - a >= 40 ? 1 : 3;
        // Page numbers stand over the top panel alone, since all three panels share the level
        // axis.
        if (stars == 1 && page % every == 0)
            Label(r, (wide ? "page " : "") + std::to_string(page + 1), {a - 20, f.y0 - 34, b - a + 40, 30},
                  wide ? 22 : 18, kMuted, engine::Align::Center);
    }
    // Where the shipped list ends and the generated levels begin.
    const auto shipped = static_cast<int>(Balance::kShippedPages * Balance::kPage);
    // Looks for the neighbours where the ids pass the end of the shipped list and draws on the
    // edge between their slots. A list wholly on one side of that end gets no line.
    for (size_t i = 1; i < f.levels; ++i)
        if (levels[i - 1].Id() <= shipped && levels[i].Id() > shipped) {
            const float x = f.x0 + step * static_cast<float>(i);
            Segment(r, x, f.y0 - 4, x, f.y1, 3, kInk);
            if (stars == 3)
                Label(r, "generated from here on", {x + 8, f.y1 - 34, 400, 28}, 20, kInk,
                      engine::Align::Left);
        }
    // The bounds.
    if (stars == 1) {
        const float firstPageEnd =
            f.x0 + step * static_cast<float>(std::min<size_t>(Balance::kPage, f.levels));
        // The bounds take the colours of series 0, 1 and 2, so the caller must pass the
        // first-time, average and strong models in that order for each dashed line to match its
        // model.
        Dashed(r, f.x0, firstPageEnd, f.Y(Balance::kFirstPageWin), ModelColour(0));
        Dashed(r, f.x0, f.x1, f.Y(Balance::kAverageOneStar), ModelColour(1));
    }
    if (stars == 3) {
        // The higher chance has the smaller y, so the rectangle starts at the maximum and reaches
        // down to the minimum.
        r.FillRect({f.x0, f.Y(Balance::kStrongThreeMax), f.x1 - f.x0,
                    f.Y(Balance::kStrongThreeMin) - f.Y(Balance::kStrongThreeMax)},
                   Color::Hex(0x1e8c4e, 0.10f));
        Dashed(r, f.x0, f.x1, f.Y(Balance::kStrongThreeMin), ModelColour(2));
        Dashed(r, f.x0, f.x1, f.Y(Balance::kStrongThreeMax), ModelColour(2));
    }
    // The grid and its numbers.
    for (int g = 0; g <= 4; ++g) {
        const float p = static_cast<float>(g) / 4;
        Segment(r, f.x0, f.Y(p), f.x1, f.Y(p), g == 0 ? 2.0f : 1.0f, g == 0 ? kMuted : kGrid);
        Label(r, Percent(p), {f.x0 - 100, f.Y(p) - 14, 88, 28}, 22, kMuted, engine::Align::Right);
    }
    Label(r, title, {f.x0, f.y0 - 70, f.x1 - f.x0, 34}, 28, kInk, engine::Align::Left, true);
    // Level numbers under every panel, every level when they fit.
    const size_t every = step >= 30 ? 1 : step >= 15 ? 3 : step >= 5 ? 9 : 45;
    // The last level is numbered too when it stands at least half an interval past the previous
    // number, so the two don't overlap. At every ninth, last index 95 (remainder 5) gets its
    // number and 94 (remainder 4) does not.
    for (size_t i = 0; i < f.levels; ++i)
        if (i % every == 0 || (i + 1 == f.levels && i % every >= (every + 1) / 2))
            Label(r, levels[i].key, {f.X(i) - 20, f.y1 + 6, 40, 26}, 20, kMuted, engine::Align::Center);
    // The star count is itself the index into atLeast, so the top panel reads entry 1.
    const auto at = static_cast<size_t>(stars);
    // Slow and fast lists may be empty or shorter than the level list, and a level with no plays
    // has no chance to show; both count as a gap.
    auto has = [](const std::vector<LevelStats>& list, size_t i) {
        return i < list.size() && list[i].plays > 0;
    };
    // The bands first, under every line: from the slow end's chance to the fast end's.
    for (size_t m = 0; m < series.size(); ++m) {
        const Chart::Series& s = series[m];
        Color c = ModelColour(m);
        c.a = 0.18f;
        for (size_t i = 0; i < f.levels; ++i) {
            if (!has(s.slow, i) || !has(s.fast, i)) continue;
            const float x = f.X(i);
            // The slow end is not always the lower one, so the bar below orders the two. Its 2
            // pixels of margin on each side keep it visible where both ends agree.
            const float a = f.Y(s.slow[i].atLeast[at]), b = f.Y(s.fast[i].atLeast[at]);
            // Each level's span as a bar, joined to the next level's.
            r.FillRect({x - step * 0.3f, std::min(a, b) - 2, step * 0.6f, std::abs(a - b) + 4}, c);
            if (i + 1 < f.levels && has(s.slow, i + 1) && has(s.fast, i + 1)) {
                const float x1 = f.X(i + 1);
                const float a1 = f.Y(s.slow[i + 1].atLeast[at]), b1 = f.Y(s.fast[i + 1].atLeast[at]);
                // Fills the space between two bars, slow edge to slow edge and fast to fast, from
                // 0.3 of a step after this level to 0.3 before the next, so the see-through bars
                // and joints don't overlap and darken.
                r.DrawGeometry(nullptr,
                               {Vertex(x + step * 0.3f, a, c), Vertex(x1 - step * 0.3f, a1, c),
                                Vertex(x1 - step * 0.3f, b1, c), Vertex(x + step * 0.3f, b, c)},
                               {0, 1, 2, 0, 2, 3});
            }
        }
    }
    // Under the win panel's lines: the designed difficulty of each level
    // (Balance::Difficulty, 0 to 1 on the same scale), the curve the
    // thresholds are set to follow.
    if (stars == 1) {
        const Color c = Color::Hex(0x7f8c8d);
        for (size_t i = 0; i < f.levels; ++i) {
            // Ids count from 1 and the difficulty curve from 0; an id below 1 is read as the
            // curve's start.
            const auto index = static_cast<size_t>(std::max(levels[i].Id() - 1, 0));
            const float y = f.Y(Balance::Difficulty(index));
            // Only levels with successive ids are joined, so a list that leaves levels out shows a
            // break in the grey curve.
            if (i > 0 && levels[i].Id() == levels[i - 1].Id() + 1) {
                const auto before = static_cast<size_t>(std::max(levels[i - 1].Id() - 1, 0));
                Segment(r, f.X(i - 1), f.Y(Balance::Difficulty(before)), f.X(i), y, 2, c);
            }
        }
        Label(r, "grey: the designed difficulty (0 to 1)", {f.x1 - 460, f.y1 - 34, 450, 28}, 20, c,
              engine::Align::Right);
    }
    // One line per model, the middle of its range.
    for (size_t m = 0; m < series.size(); ++m) {
        const Color c = ModelColour(m);
        bool drawn = false;
        float px = 0, py = 0;
        for (size_t i = 0; i < f.levels; ++i) {
            if (!has(series[m].middle, i)) {
                // A level without plays breaks the line instead of being bridged; a played level
                // between two such gaps shows as a lone dot.
                drawn = false;
                continue;
            }
            const float x = f.X(i), y = f.Y(series[m].middle[i].atLeast[at]);
            if (drawn) Segment(r, px, py, x, y, step >= 15 ? 4.0f : 2.5f, c);
            Dot(r, x, y, step >= 15 ? 6.0f : 3.0f, c);
            px = x;
            py = y;
            drawn = true;
        }
    }
}

}  // namespace

// Sets up a headless engine of its own with a platform of the chart's size, registers one pass
// that draws everything, renders one frame and saves it. The frame must be rendered before the
// screenshot is taken.
void Chart::Write(const std::filesystem::path& file, const std::vector<App::Entity::Level>& levels,
                  const std::vector<Series>& series) {
    engine::Engine e(engine::EngineOptions{.virtualClock = true, .headless = true});
    engine::PlatformSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    e.Install(std::make_unique<engine::Platform>(settings));
    Renderer& r = e.Get<Renderer>();
    r.clearColor = Color::White();
    int plays = 0;
    // The caption quotes the largest play count found in the middle lists, so levels with fewer
    // plays do not lower it.
    for (const auto& s : series)
        for (const auto& l : s.middle) plays = std::max(plays, l.plays);

    // The pass holds the levels, the series and the play count by reference. That works because
    // the engine is local and the frame is rendered before this call returns.
    r.AddPass(0, "chart", [&](Renderer& out) {
        Label(out, "Pair Hunt: the difficulty curve of the level list",
              {kLeft, 24, kWidth - kLeft - kRight, 44}, 36, kInk, engine::Align::Left, true);
        Label(out,
              std::to_string(plays) +
                  " simulated plays per level and model. Lines: the models; bands: from the slow to the fast "
                  "end "
                  "of each model's timing range. Dashed: the bounds (first-time wins 90 % on page 1, average "
                  "80 %, strong three stars 30-80 %).",
              {kLeft, 76, kWidth - kLeft - kRight, 30}, 20, kMuted, engine::Align::Left);
        // The legend.
        float x = kWidth - kRight;
        // The legend is laid from the right edge leftwards, so the last series goes first and the
        // names read in order. The width is estimated at 13 pixels per byte of the name: seven
        // letters take 26 + 91 + 40 = 157.
        for (size_t m = series.size(); m-- > 0;) {
            const float w = 26.0f + 13.0f * static_cast<float>(series[m].name.size()) + 40;
            x -= w;
            Segment(out, x, 40, x + 30, 40, 5, ModelColour(m));
            Dot(out, x + 15, 40, 6, ModelColour(m));
            Label(out, series[m].name, {x + 38, 26, w - 38, 30}, 24, kInk, engine::Align::Left);
        }
        const char* titles[3] = {"Win: at least one star", "At least two stars", "Three stars"};
        for (int p = 0; p < 3; ++p) {
            // The 40 pixels leave room above the plot for the title and page numbers and come off
            // its height again: the three plots span 190 to 480, 590 to 880 and 990 to 1280.
            const float y0 = static_cast<float>(kTop + p * (kPanelHeight + kGap)) + 40;
            const Frame f{static_cast<float>(kLeft), y0, static_cast<float>(kWidth - kRight),
                          y0 + kPanelHeight - 40, levels.size()};
            Panel(out, f, titles[p], levels, series, p + 1);
        }
        Label(out, "level", {kLeft, kHeight - 50.0f, kWidth - kLeft - kRight, 30}, 22, kMuted,
              engine::Align::Center);
    });
    r.RenderFrame();
    if (!r.SaveScreenshot(file)) throw std::runtime_error(file.string() + ": the chart cannot be written");
}

}  // namespace LevelSim
