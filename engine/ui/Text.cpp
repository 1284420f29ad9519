// Text layout and drawing. Plain texts are rendered by the renderer in one
// piece; texts whose markup mixes styles are laid out here word by word.
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Renderer.h"
#include "engine/ui/RichText.h"

namespace engine {

namespace {

Align HorizontalAlign(TextAnchor a) {
    float x = AnchorFractions(a).x;
    return x == 0 ? Align::Left : (x == 1 ? Align::Right : Align::Center);
}

bool UniformRuns(const std::vector<RichText::Run>& runs) {
    for (size_t i = 1; i < runs.size(); ++i)
        if (runs[i].bold != runs[0].bold || runs[i].color != runs[0].color) return false;
    return true;
}

}  // namespace

Text::Text() {
    raycastTarget = false;
}

Text::Text(std::string text, float size) : Text() {
    _text = std::move(text);
    fontSize = size;
}

float Text::FittedFontSize(const Rect& local, float ppu) {
    _fitPending = false;
    if (!bestFit || _text.empty()) return fontSize;
    Renderer* renderer = Engine::Current().Find<Renderer>();
    if (!renderer) return fontSize;
    if (_fit.version == _version && _fit.w == local.w && _fit.h == local.h && _fit.ppu == ppu)
        return _fit.size;
    std::string plain = richText ? RichText::Strip(_text) : _text;
    float size = fontSize;
    // A search the budget stopped goes on where it was, for the same text and place.
    if (_searching.version == _version && _searching.w == local.w && _searching.h == local.h &&
        _searching.ppu == ppu)
        size = _searching.size;
    float lower = std::min(minFontSize, fontSize);
    for (; size > lower; size = std::max(lower, size - 2)) {
        TextStyle style{std::max(1, int(std::lround(size * ppu))), bold, Color::White(),
                        HorizontalAlign(alignment)};
        // Measured by the font: only the size that fits is ever rasterised.
        auto measured = renderer->TextSize(style, plain, wrap ? int(local.w * ppu) : 0);
        if (!measured && renderer->Deferring()) {
            _searching = {_version, local.w, local.h, ppu, size};
            _fitPending = true;
            return size;
        }
        if (!measured || (measured->y <= local.h * ppu + 0.5f && measured->x <= local.w * ppu + 0.5f)) break;
    }
    _searching = {};
    _fit = {_version, local.w, local.h, ppu, size};
    return size;
}

const std::vector<RichText::Run>& Text::Runs() {
    if (!_runsFresh || _runsBold != bold) {
        _runs = RichText::Parse(_text, bold);
        _plain.clear();
        for (auto& r : _runs) _plain += r.text;
        _runsFresh = true;
        _runsBold = bold;
    }
    return _runs;
}

void Text::Draw(const UiDrawContext& ctx) {
    if (_text.empty() || !ctx.renderer) return;
    Color tint = DrawColor();
    tint.a *= ctx.alpha;
    if (tint.a <= 0) return;
    float size = FittedFontSize(ctx.local, ctx.pixelsPerUnit);
    if (_fitPending) return;  // measured on in a later frame
    const std::string* shownText = &_text;
    if (richText) {
        const auto& runs = Runs();
        if (!UniformRuns(runs)) {
            DrawRuns(ctx, size, tint);
            return;
        }
        shownText = &_plain;
        if (!runs.empty() && runs[0].color)
            tint = {runs[0].color->r, runs[0].color->g, runs[0].color->b, tint.a * runs[0].color->a};
        if (!runs.empty() && runs[0].bold != bold) {
            // A text wholly in <b> draws bold.
            TextStyle style{std::max(1, int(std::lround(size * ctx.pixelsPerUnit))), true, Color::White(),
                            HorizontalAlign(alignment)};
            const Texture* t =
                ctx.renderer->Text(style, *shownText, wrap ? int(ctx.local.w * ctx.pixelsPerUnit) : 0);
            if (!t) return;
            Vec2 frac = AnchorFractions(alignment);
            float w = t->w / ctx.pixelsPerUnit, h = t->h / ctx.pixelsPerUnit;
            Rect box{ctx.local.x + (ctx.local.w - w) * frac.x, ctx.local.y + (ctx.local.h - h) * (1 - frac.y),
                     w, h};
            ctx.renderer->DrawTexture(t, ctx.ScreenRect(box), tint, ctx.ScreenAngle());
            return;
        }
    }
    TextStyle style{std::max(1, int(std::lround(size * ctx.pixelsPerUnit))), bold, Color::White(),
                    HorizontalAlign(alignment)};
    // The plain text or the text without its markup: two versions of one text.
    const unsigned long long version = _version * 2 + (shownText == &_plain ? 1 : 0);
    const Texture* t = ctx.renderer->Text(_handle, version, style, *shownText,
                                          wrap ? int(ctx.local.w * ctx.pixelsPerUnit) : 0);
    if (!t) return;
    Vec2 frac = AnchorFractions(alignment);
    float w = t->w / ctx.pixelsPerUnit, h = t->h / ctx.pixelsPerUnit;
    // The block sits in the rectangle by the alignment (it may overflow it).
    Rect box{ctx.local.x + (ctx.local.w - w) * frac.x, ctx.local.y + (ctx.local.h - h) * (1 - frac.y), w, h};
    ctx.renderer->DrawTexture(t, ctx.ScreenRect(box), tint, ctx.ScreenAngle());
}

void Text::DrawRuns(const UiDrawContext& ctx, float size, Color tint) {
    Renderer& renderer = *ctx.renderer;
    float ppu = ctx.pixelsPerUnit;
    int sizePx = std::max(1, int(std::lround(size * ppu)));
    auto styleOf = [&](bool b) { return TextStyle{sizePx, b, Color::White(), Align::Left}; };

    struct Word {
        const Texture* tex;  // null for a line break
        float w, h;          // canvas units
        Color tint;
        bool spaceBefore;
    };
    // Words of every run, with the spaces between them remembered.
    std::vector<Word> words;
    bool pendingSpace = false;
    bool missing = false;
    for (auto& run : Runs()) {
        // A colour tag replaces the text's colour; fades still apply through alpha.
        Color runTint = tint;
        if (run.color) runTint = {run.color->r, run.color->g, run.color->b, tint.a * run.color->a};
        std::string word;
        auto flushWord = [&] {
            if (word.empty()) return;
            const Texture* t = renderer.Text(styleOf(run.bold), word);
            if (t) words.push_back({t, t->w / ppu, t->h / ppu, runTint, pendingSpace});
            if (!t) missing = true;
            pendingSpace = false;
            word.clear();
        };
        for (char ch : run.text) {
            if (ch == ' ') {
                flushWord();
                pendingSpace = true;
            } else if (ch == '\n') {
                flushWord();
                words.push_back({nullptr, 0, 0, runTint, false});
                pendingSpace = false;
            } else {
                word += ch;
            }
        }
        flushWord();
    }
    const Texture* xx = renderer.Text(styleOf(bold), "xx");
    const Texture* xsx = renderer.Text(styleOf(bold), "x x");
    // Words the frame's budget left for later would be laid out without
    // their place: the whole text waits for them.
    if ((missing || !xx || !xsx) && renderer.Deferring()) return;
    float space = (xx && xsx) ? (xsx->w - xx->w) / ppu : size * 0.3f;
    float lineH = renderer.LineHeight(styleOf(bold)) / ppu;

    // Lines, greedy, breaking before a word that would pass the right edge.
    struct Line {
        std::vector<std::pair<const Word*, float>> items;  // word and its x from the line start
        float width = 0;
    };
    std::vector<Line> lines(1);
    for (auto& w : words) {
        Line& line = lines.back();
        if (!w.tex) {
            lines.emplace_back();
            continue;
        }
        float x = line.items.empty() ? 0 : line.width + (w.spaceBefore ? space : 0);
        if (wrap && !line.items.empty() && x + w.w > ctx.local.w) {
            lines.emplace_back();
            lines.back().items.push_back({&w, 0});
            lines.back().width = w.w;
            continue;
        }
        line.items.push_back({&w, x});
        line.width = x + w.w;
    }
    Vec2 frac = AnchorFractions(alignment);
    float blockH = lineH * lines.size();
    float top = ctx.local.y + ctx.local.h - (ctx.local.h - blockH) * frac.y;
    float angle = ctx.ScreenAngle();
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& line = lines[i];
        float left = ctx.local.x + (ctx.local.w - line.width) * frac.x;
        float y = top - lineH * (i + 1);
        for (auto& [word, x] : line.items) {
            Rect box{left + x, y + (lineH - word->h) * 0.5f, word->w, word->h};
            renderer.DrawTexture(word->tex, ctx.ScreenRect(box), word->tint, angle);
        }
    }
}

}  // namespace engine
