// A UTF-8 label laid out in its element's rectangle: `fontSize` in canvas
// units, bold or not, aligned by `alignment` (horizontally line by line and
// vertically as a block), wrapped at the rectangle's width when `wrap` is set
// (newlines always break), tinted by `color`. With `richText`, <b> and
// <color=#rrggbb> markup is shown as styling (see RichText.h). With
// `bestFit` the size shrinks, down to `minFontSize`, until the text fits the
// rectangle.
//
// Texts do not catch the pointer by default: a label over a button lets the
// tap through to it, and floating labels never block the board.
#pragma once

#include <string>
#include <vector>

#include "engine/render/TextureCache.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"
#include "engine/ui/TextAnchor.h"

namespace engine {

struct TextStyle;

class Text : public Graphic {
  public:
    Text();
    explicit Text(std::string text, float size = 48);

    float fontSize = 48;
    bool bold = false;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;
    bool richText = true;
    bool bestFit = false;
    float minFontSize = 40;

    void SetText(std::string text) {
        _text = std::move(text);
        _runsFresh = false;
        ++_version;
    }
    const std::string& GetText() const { return _text; }

    // The font size used when drawn in this rectangle (bestFit applied), in
    // canvas units. While a frame's budget is spent (Renderer::Deferring)
    // the search stops where it is and goes on from there when next asked;
    // `FitPending` tells, and the size answered meanwhile is the last one
    // tried.
    float FittedFontSize(const Rect& local, float pixelsPerUnit);
    bool FitPending() const { return _fitPending; }

    void Draw(const UiDrawContext& ctx) override;

  private:
    void DrawRuns(const UiDrawContext& ctx, float size, Color tint);
    // The runs of the text's markup, parsed once for each text and boldness
    // rather than every frame, and what they say without the markup.
    const std::vector<RichText::Run>& Runs();
    std::string _text;
    // Counts the texts set, so that drawing and fitting the same text again
    // compare a number rather than the characters.
    unsigned long long _version = 1;
    TextHandle _handle;
    std::vector<RichText::Run> _runs;
    std::string _plain;
    bool _runsFresh = false, _runsBold = false;
    // Last best-fit answer, so that a text is measured again only when something changed.
    struct Fit {
        unsigned long long version = 0;
        float w = -1, h = -1, ppu = 0, size = 0;
    } _fit;
    // A search stopped by the frame's budget: what it was for and the size
    // it goes on with.
    Fit _searching;
    bool _fitPending = false;
};

}  // namespace engine
