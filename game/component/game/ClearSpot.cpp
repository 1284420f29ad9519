// The search for a clear place for a text box.
#include "game/component/game/ClearSpot.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"

namespace App::Component::Game {

bool ClearSpot::Overlap(const engine::Rect& a, const engine::Rect& b) {
    return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

float ClearSpot::Shared(const engine::Rect& a, const engine::Rect& b) {
    const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
    const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
    return w > 0 && h > 0 ? w * h : 0.0f;
}

engine::Rect ClearSpot::Grown(const engine::Rect& r, float by) {
    return {r.x - by, r.y - by, r.w + 2 * by, r.h + 2 * by};
}

std::optional<engine::Rect> ClearSpot::Find(engine::Vec2 size, const engine::Rect& screen, float margin,
                                            const std::vector<engine::Rect>& keepClear,
                                            const std::vector<Area>& avoid, std::optional<float> middleX) {
    // Enough places to find a gap of a box's height between two panels, few
    // enough to be tried at once when a box opens.
    constexpr int kColumns = 9;
    constexpr int kRows = 41;
    const float left = screen.x + margin, right = screen.x + screen.w - margin - size.x;
    const float low = screen.y + margin, high = screen.y + screen.h - margin - size.y;
    if (right < left || high < low) return std::nullopt;
    const engine::Vec2 middle{middleX.value_or(screen.x + screen.w * 0.5f), screen.y + screen.h * 0.5f};
    std::optional<engine::Rect> best;
    float bestCost = 0;
    for (int i = 0; i < kColumns; ++i) {
        const float x = left + (right - left) * static_cast<float>(i) / (kColumns - 1);
        for (int j = 0; j < kRows; ++j) {
            const float y = low + (high - low) * static_cast<float>(j) / (kRows - 1);
            const engine::Rect box{x, y, size.x, size.y};
            const engine::Rect spaced = Grown(box, margin);
            if (std::any_of(keepClear.begin(), keepClear.end(),
                            [&](const engine::Rect& r) { return Overlap(spaced, r); }))
                continue;
            float cost = 0;
            for (const Area& a : avoid) cost += a.weight * Shared(spaced, a.rect);
            // Among places that cover as much, the one nearest the middle (a
            // tie-break far below the cost of covering anything).
            const float dx = x + size.x * 0.5f - middle.x, dy = y + size.y * 0.5f - middle.y;
            cost += 1e-3f * std::sqrt(dx * dx + dy * dy);
            // A box off the middle across the screen reads as misplaced: a
            // step aside must spare more than a strip of the box's height.
            cost += 0.5f * std::fabs(dx) * size.y;
            if (!best || cost < bestCost) {
                best = box;
                bestCost = cost;
            }
        }
    }
    return best;
}

std::optional<engine::Rect> ClearSpot::OnScreen(const engine::SceneObject* element) {
    if (!element || !element->ActiveInHierarchy() || element->DestroyPending()) return std::nullopt;
    engine::Canvas* canvas = engine::Canvas::Of(element);
    if (!canvas) return std::nullopt;
    return canvas->ScreenRectOf(element);
}

void ClearSpot::CentreAt(engine::SceneObject* box, engine::Vec2 centre) {
    engine::Canvas* canvas = engine::Canvas::Of(box);
    if (!canvas) return;
    const engine::Vec2 at = canvas->ScreenToCanvas(centre);
    const engine::Vec2 size = canvas->Size();
    box->SetLocalPosition({at.x - size.x * 0.5f, at.y - size.y * 0.5f, box->LocalPosition().z});
}

}  // namespace App::Component::Game
