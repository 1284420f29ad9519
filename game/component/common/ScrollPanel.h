// The paged sideways view of the level map: a row of equal page panels in a
// scrolled `content`, one indicator per page in `pages` (toggles in the
// row's toggle group, one of them on), and the previous and next arrows.
//
// Pages are counted from 1. `SetPage` (the arrows, the indicators, the
// opening of a newly earned level) scrolls there over 0.3 s and remembers
// the page under "last_level_page"; `SetStartPage` jumps there at once and
// remembers nothing. A drag on the view ends on a page: a flick (more than 5
// pixels in the last frame) turns one page in its direction, a slow release
// snaps to the nearest page; a page reached by dragging is not remembered.
// With a single page the arrows, the indicators and dragging are off.
//
// Only the pages in sight are there: `AddPanels` counts pages in without
// making them; a page's panel is made, and filled by `pageFiller` (if set),
// when the page first comes into sight, and put away (inactive) while it is
// out of sight, so the view costs what the pages on the screen cost,
// however many there are. The view places the panels along `content`
// itself (a row layout there is switched off: it would close up the pages
// put away). In the same way, when the indicators would not all fit their
// row at full size, the row shows as many as fit, for the pages around the
// current one, and `pageText` (if set) says "page / pages" so the place is
// still told.
#pragma once

#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Tween.h"

namespace engine {
class ScrollRect;
class Text;
}  // namespace engine

namespace App::Component::Common {

class ScrollPanel : public engine::Component {
  public:
    using Template = std::function<engine::SceneObject*()>;
    using Filler = std::function<void(int pageNumber, engine::SceneObject* panel)>;
    static constexpr const char* LastPageKey = "last_level_page";
    static constexpr float kFlick = 5;  // pixels in the last frame of a drag

    // Settings.
    engine::Ref<engine::SceneObject> pages;    // carries a ToggleGroup and a HorizontalLayoutGroup
    engine::Ref<engine::SceneObject> content;  // the scrolled row of page panels
    Template pageTemplate;                     // a toggle with a PanelPage
    Template panelTemplate;                    // a page panel; its width is the page width
    engine::Ref<engine::SceneObject> leftButton, rightButton;
    engine::Ref<engine::Text> pageText;
    // An indicator's width.
    float pageIndicatorWidth = 96;
    // Between pages along the content (a row layout's on the content, if any, wins).
    float spacing = 0;
    // Fills page `pageNumber`'s panel the first time it comes into sight.
    Filler pageFiller;
    // Lays a panel's contents out as soon as it is filled, so that a page is
    // in order in the frame it comes into sight (a layout of the panel's own
    // runs late in the frame only from the frame after it was made).
    std::function<void(engine::SceneObject* panel)> arrangePanel;

    void ClearPanel();
    // Adds a page at the end, makes its panel at once and returns it.
    engine::SceneObject* AddPanel();
    // Adds `count` pages at the end, whose panels are made when they are needed.
    void AddPanels(int count);
    // Page `n`'s panel, or nullptr while it is not made.
    engine::SceneObject* PanelOf(int n) const;
    void NextPage();
    void PrevPage();
    void SetPage(int pageNumber);
    void SetStartPage(int pageNumber);
    // Fills page `n` now if it is not yet (what is about to be shown there).
    void FillPage(int n);
    bool PageFilled(int n) const;
    // The first and last page in sight now (first > last: none).
    std::pair<int, int> PagesInSight() const;

    int Page() const { return _page; }
    int PageCount() const { return _pageCount; }
    // Where page `n` lies along the content (its centre from the content's left edge).
    float PositionOf(int n) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void LateUpdate() override;

  private:
    void AddPage();
    void UpdateButtons();
    void UpdatePage();
    void ScrollContent(float duration);
    void EndDrag(float dx);
    void FitIndicators();
    int IndicatorsThatFit() const;
    engine::SceneObject* MakePanel(int n);
    void ShowPagesInSight();
    void ShowPage(int n, bool shown);

    int _page = 1;
    int _pageCount = 0;
    float _width = 0;
    float _spacing = 0;
    engine::Ref<engine::ScrollRect> _scrollRect;
    std::map<int, float> _positions;
    std::map<int, engine::Ref<engine::SceneObject>> _pageList;
    engine::Tween _scroll;
    // By page, from 0: its panel once made; whether it was filled; whether it is out.
    std::vector<engine::Ref<engine::SceneObject>> _panels;
    std::vector<char> _filled, _shown;
    std::vector<int> _inSight;  // the pages out
    // The indicators made, left to right; one per page while they all fit.
    std::vector<engine::Ref<engine::SceneObject>> _dots;
};

}  // namespace App::Component::Common
