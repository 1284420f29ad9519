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
// When the indicators would not fit their row at full size they share it,
// and `pageText` (if set) says "page / pages" so the place is still told.
#pragma once

#include <functional>
#include <map>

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
    static constexpr const char* LastPageKey = "last_level_page";
    static constexpr float kFlick = 5;  // pixels in the last frame of a drag

    // Settings.
    engine::Ref<engine::SceneObject> pages;    // carries a ToggleGroup and a HorizontalLayoutGroup
    engine::Ref<engine::SceneObject> content;  // carries a HorizontalLayoutGroup
    Template pageTemplate;                     // a toggle with a PanelPage
    Template panelTemplate;                    // a page panel; its width is the page width
    engine::Ref<engine::SceneObject> leftButton, rightButton;
    engine::Ref<engine::Text> pageText;
    // The widest an indicator may be; narrower when many pages share the row.
    float pageIndicatorWidth = 96;

    void ClearPanel();
    // Adds a page panel at the end and returns it.
    engine::SceneObject* AddPanel();
    void NextPage();
    void PrevPage();
    void SetPage(int pageNumber);
    void SetStartPage(int pageNumber);

    int Page() const { return _page; }
    int PageCount() const { return _pageCount; }
    // Where page `n` lies along the content (its centre from the content's left edge).
    float PositionOf(int n) const;

  protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

  private:
    void AddPage();
    void UpdateButtons();
    void UpdatePage();
    void ScrollContent(float duration);
    void EndDrag(float dx);
    void FitIndicators();

    int _page = 1;
    int _pageCount = 0;
    float _width = 0;
    float _spacing = 0;
    engine::ScrollRect* _scrollRect = nullptr;
    std::map<int, float> _positions;
    std::map<int, engine::Ref<engine::SceneObject>> _pageList;
    engine::Tween _scroll;
};

}  // namespace App::Component::Common
