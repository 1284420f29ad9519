// The paged view.
#include "game/component/common/ScrollPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiLayout.h"
#include "game/component/level/PanelPage.h"

namespace App::Component::Common {

using Level::PanelPage;

void ScrollPanel::Awake() {
    _scrollRect = Object()->GetComponent<engine::ScrollRect>();
    // The setting is only the starting value; a row layout on the content overrides it below.
    // Positions are built from `_spacing`, so this has to be settled before the first page is
    // added.
    _spacing = spacing;
    // The view places its pages itself: most are not made, and those out of
    // sight are put away, which a row layout would close up.
    if (auto* row = content.Get())
        if (auto* layout = row->GetComponent<engine::HorizontalLayoutGroup>()) {
            _spacing = layout->spacing;
            layout->SetEnabled(false);
        }
}

void ScrollPanel::OnEnable() {
    Listen(PanelPage::OnClick, &ScrollPanel::SetPage);
    if (_scrollRect) Listen(_scrollRect->onEndDrag, &ScrollPanel::EndDrag);
}

// Only the tween is stopped here; `EndDrag` starts a new one towards a page when the finger lifts.
void ScrollPanel::Update() {
    // A finger on the view takes the content from a scroll under way.
    if (_scrollRect && _scrollRect->IsDragging()) _scroll.Kill();
}

// `_shown`, `_filled`, `_panels` and `_inSight` must be emptied together, because the page numbers
// in `_inSight` index the others. The measured width stays, so pages added later need no panel
// made just to learn it.
void ScrollPanel::ClearPanel() {
    for (auto* row : {content.Get(), pages.Get()}) {
        if (!row) continue;
        for (auto* child : row->Children()) engine::SceneObject::Destroy(child);
    }
    _pageCount = 0;
    _positions.clear();
    _pageList.clear();
    _panels.clear();
    _filled.clear();
    _shown.clear();
    _inSight.clear();
    _dots.clear();
}

// The new page is the last one, so its number is the new page count. The panel comes back inactive
// and unfilled: `pageFiller` runs when the page comes into sight or when `FillPage` is called.
engine::SceneObject* ScrollPanel::AddPanel() {
    if (!content || !panelTemplate) return nullptr;
    AddPanels(1);
    return MakePanel(_pageCount);
}

void ScrollPanel::AddPanels(int count) {
    if (!content || !panelTemplate || count <= 0) return;
    const int fit = IndicatorsThatFit();
    // Every per-page list grows before any panel is made, since `MakePanel` checks its page number
    // against them. `AddPage` labels an indicator with the current `_pageCount`, so it has to run
    // inside the loop, after the increment.
    for (int i = 0; i < count; ++i) {
        ++_pageCount;
        _panels.emplace_back();
        _filled.push_back(0);
        _shown.push_back(0);
        if (static_cast<int>(_dots.size()) < fit) AddPage();
    }
    // The first panel made tells the page's width.
    if (_width == 0) MakePanel(1);
    // Positions can be worked out only once the width is known, hence after the first panel.
    for (int n = _pageCount - count + 1; n <= _pageCount; ++n) _positions[n] = PositionOf(n);
    if (engine::SceneObject* row = content.Get()) {
        engine::RectTransform& rect = row->EnsureRect();
        // With both anchors at one x, `sizeDelta.x` is the width itself; on a stretched row it
        // would be added to the parent's width. Three pages of 1000 with a spacing of 20 give
        // 3040.
        if (rect.anchorMin.x == rect.anchorMax.x)
            rect.sizeDelta.x = _width * static_cast<float>(_pageCount) +
                               _spacing * static_cast<float>(std::max(0, _pageCount - 1));
    }
    UpdateButtons();
    UpdatePage();
}

engine::SceneObject* ScrollPanel::PanelOf(int n) const {
    if (n < 1 || n > static_cast<int>(_panels.size())) return nullptr;
    return _panels[static_cast<size_t>(n - 1)].Get();
}

// Asking again for a page already made returns the same panel, so callers need not check first. A
// panel that has since been destroyed reads as not made and is built anew.
engine::SceneObject* ScrollPanel::MakePanel(int n) {
    if (n < 1 || n > static_cast<int>(_panels.size())) return nullptr;
    if (engine::SceneObject* made = PanelOf(n)) return made;
    engine::SceneObject* row = content.Get();
    if (!row || !panelTemplate) return nullptr;
    engine::SceneObject* panel = panelTemplate();
    panel->SetParent(row);
    // Among the panels made, in page order.
    int index = 0;
    // The nearest lower page that exists decides the place. With pages 1 and 4 made, page 3 finds
    // page 1 at index 0 and takes index 1, ahead of page 4; with no lower page made it goes first.
    for (int m = n - 1; m >= 1; --m)
        if (engine::SceneObject* before = PanelOf(m)) {
            index = before->SiblingIndex() + 1;
            break;
        }
    panel->SetSiblingIndex(index);
    engine::RectTransform& rect = panel->EnsureRect();
    // This must come before `PositionOf` below, which would otherwise place the first panel with a
    // width of 0.
    if (_width == 0) _width = rect.sizeDelta.x;
    rect.anchorMin = rect.anchorMax = {0, 0.5f};
    // The centre pivot matches `PositionOf`, which gives a page's centre.
    rect.pivot = {0.5f, 0.5f};
    const engine::Vec3 p = panel->LocalPosition();
    panel->SetLocalPosition({PositionOf(n), 0, p.z});
    _panels[static_cast<size_t>(n - 1)] = panel;
    // Made out of sight, it waits put away.
    if (!_shown[static_cast<size_t>(n - 1)]) panel->SetActive(false);
    return panel;
}

// With a width of 1000 and a spacing of 20, pages 1, 2 and 3 have their centres at 500, 1520 and
// 2540.
float ScrollPanel::PositionOf(int n) const {
    return _width * 0.5f + (_width + _spacing) * static_cast<float>(n - 1);
}

void ScrollPanel::AddPage() {
    engine::SceneObject* row = pages.Get();
    if (!row || !pageTemplate) return;
    // Past the number that fits, the row keeps the indicators it has, and
    // they follow the current page (UpdatePage).
    if (static_cast<int>(_dots.size()) >= IndicatorsThatFit()) return;
    engine::SceneObject* indicator = pageTemplate();
    indicator->SetParent(row);
    if (auto* page = indicator->GetComponent<PanelPage>())
        page->SetData(_pageCount, row->GetComponent<engine::ToggleGroup>());
    _pageList[_pageCount] = indicator;
    _dots.emplace_back(indicator);
    FitIndicators();
}

int ScrollPanel::IndicatorsThatFit() const {
    engine::SceneObject* row = pages.Get();
    if (!row || pageIndicatorWidth <= 0) return 1;
    const float room = engine::UiLayout::LocalRect(row).w;
    // The small addition keeps an exact fit from being rounded down by float error: a quotient of
    // 2.9999 still counts as 3. The result is at least 1, even in a row narrower than one
    // indicator.
    return std::max(1, static_cast<int>(std::floor(room / pageIndicatorWidth + 1e-3f)));
}

void ScrollPanel::FitIndicators() {
    engine::SceneObject* row = pages.Get();
    if (!row || _dots.empty()) return;
    const float room = engine::UiLayout::LocalRect(row).w;
    // `AddPage` stops at the number that fits, so the width shrinks mainly when the row cannot
    // hold even one: a room of 60 against 96 gives a scale of 0.625, applied to both axes so the
    // children keep their proportions.
    const float width = std::min(pageIndicatorWidth, room / static_cast<float>(_dots.size()));
    const float scale = width / pageIndicatorWidth;
    for (auto& ref : _dots) {
        engine::SceneObject* indicator = ref.Get();
        if (!indicator) continue;
        indicator->EnsureRect().sizeDelta.x = width;
        for (auto* child : indicator->Children()) child->SetLocalScale({scale, scale, 1});
    }
}

void ScrollPanel::UpdateButtons() {
    if (auto* left = leftButton.Get()) left->SetActive(_page > 1);
    if (auto* right = rightButton.Get()) right->SetActive(_page < _pageCount);
    if (_scrollRect) _scrollRect->horizontal = _pageCount > 1;
}

void ScrollPanel::UpdatePage() {
    engine::SceneObject* row = pages.Get();
    if (row) row->SetActive(_pageCount > 1);
    // The indicators stand for the pages around the current one (all of
    // them while they fit).
    const int count = static_cast<int>(_dots.size());
    if (count > 0 && count < _pageCount) {
        // The window is centred on the current page and held inside the range. With 5 indicators
        // and 20 pages, page 10 shows 8 to 12, page 1 shows 1 to 5 and page 20 shows 16 to 20.
        const int first = std::clamp(_page - count / 2, 1, _pageCount - count + 1);
        auto* group = row ? row->GetComponent<engine::ToggleGroup>() : nullptr;
        _pageList.clear();
        for (int i = 0; i < count; ++i) {
            engine::SceneObject* indicator = _dots[static_cast<size_t>(i)].Get();
            if (!indicator) continue;
            if (auto* page = indicator->GetComponent<PanelPage>(); page && page->Page() != first + i)
                page->SetData(first + i, group);
            _pageList[first + i] = indicator;
        }
    }
    auto it = _pageList.find(_page);
    // The toggle is set without notifying, so that marking the current page is not taken for a tap
    // on it.
    if (it != _pageList.end())
        if (auto* indicator = it->second.Get())
            if (auto* toggle = indicator->GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(true);
    if (auto* text = pageText.Get()) {
        const bool crowded =
            _pageCount * pageIndicatorWidth > (pages ? engine::UiLayout::LocalRect(pages.Get()).w : 0);
        text->Object()->SetActive(_pageCount > 1 && crowded);
        text->SetText(std::to_string(_page) + " / " + std::to_string(_pageCount));
    }
}

void ScrollPanel::ScrollContent(float duration) {
    engine::SceneObject* row = content.Get();
    _scroll.Kill();
    if (!row) return;
    auto it = _positions.find(_page);
    // The content moves against the page's position: a page centred at 1520 needs the content at
    // -1520. A page with no position sends it to 0.
    const float to = it == _positions.end() ? 0.0f : -it->second;
    if (duration <= 0) {
        const engine::Vec3 p = row->LocalPosition();
        row->SetLocalPosition({to, p.y, p.z});
        UpdateButtons();
        return;
    }
    // The content is this view's child: the tween ends with both.
    _scroll = engine::Tweens::LocalMoveX(row, to, duration).OnComplete([this] { UpdateButtons(); });
}

// A number out of range is ignored and nothing is stored, unlike `SetStartPage`, which clamps it.
void ScrollPanel::SetPage(int pageNumber) {
    if (pageNumber < 1 || pageNumber > _pageCount) return;
    engine::Prefs().SetInt(LastPageKey, pageNumber);
    _page = pageNumber;
    ScrollContent(0.3f);
    UpdatePage();
}

void ScrollPanel::SetStartPage(int pageNumber) {
    // The inner maximum keeps the range valid when there are no pages; the page is then 1.
    _page = std::clamp(pageNumber, 1, std::max(1, _pageCount));
    ScrollContent(0);
    UpdatePage();
}

bool ScrollPanel::PageFilled(int n) const {
    return n >= 1 && n <= static_cast<int>(_filled.size()) && _filled[static_cast<size_t>(n - 1)];
}

void ScrollPanel::FillPage(int n) {
    if (n < 1 || n > static_cast<int>(_filled.size()) || _filled[static_cast<size_t>(n - 1)]) return;
    engine::SceneObject* panel = MakePanel(n);
    if (!panel) return;
    // Marked before the filler runs, so a nested call for this page does not fill it twice. When
    // no panel could be made the page stays unfilled and can be tried again.
    _filled[static_cast<size_t>(n - 1)] = 1;
    if (pageFiller) pageFiller(n, panel);
    if (arrangePanel) arrangePanel(panel);
}

std::pair<int, int> ScrollPanel::PagesInSight() const {
    engine::SceneObject* row = content.Get();
    if (!row || _pageCount == 0 || _width <= 0) return {1, 0};
    engine::Canvas* canvas = engine::UiLayout::CanvasOf(row);
    if (!canvas) return {1, _pageCount};
    // Where the content's left edge and its unit stand across the canvas.
    const engine::UiLayout::Placement p = engine::UiLayout::Place(row);
    const float left = p.toCanvas.Apply({p.local.x, 0}).x;
    const float unit = p.toCanvas.Apply({p.local.x + 1, 0}).x - left;
    // Written this way round, the test also catches a NaN scale; the pair returned means no page.
    if (!(unit > 0)) return {1, 0};
    // Page n spans (n - 1) × pitch to that + the width along the content;
    // it is in sight when that overlaps the canvas by more than half a unit.
    const double pitch = _width + _spacing;
    const double from = (0.5 - left) / unit, to = (canvas->Size().x - 0.5 - left) / unit;
    // Take a width of 1000, a pitch of 1020, a canvas 1000 wide and a unit of 1. With `left` at
    // -500 the canvas covers 500.5 to 1499.5, so `first` is -1 + 2 = 1 and `last` is 2.
    const double first = std::floor((from - _width) / pitch) + 2, last = std::ceil(to / pitch);
    // Clamping comes before the conversion, as a double too large for an int must not be cast.
    // Content moved wholly out of sight leaves `first` above `last`, so the caller's loop runs
    // over nothing.
    return {static_cast<int>(std::clamp(first, 1.0, static_cast<double>(_pageCount) + 1)),
            static_cast<int>(std::clamp(last, 0.0, static_cast<double>(_pageCount)))};
}

void ScrollPanel::LateUpdate() {
    // After the scroll's tween and the drag have moved the content this
    // frame, before it is drawn.
    ShowPagesInSight();
}

void ScrollPanel::ShowPagesInSight() {
    const auto [first, last] = PagesInSight();
    // The index advances only past pages that stay, since erasing moves the next entry into the
    // current slot.
    for (size_t i = 0; i < _inSight.size();) {
        const int n = _inSight[i];
        if (n >= first && n <= last) {
            ++i;
            continue;
        }
        _inSight.erase(_inSight.begin() + static_cast<long>(i));
        ShowPage(n, false);
    }
    for (int n = first; n <= last; ++n) {
        if (_shown[static_cast<size_t>(n - 1)]) continue;
        _inSight.push_back(n);
        ShowPage(n, true);
    }
}

void ScrollPanel::ShowPage(int n, bool shown) {
    // Set first, because `MakePanel`, reached through `FillPage`, reads it to decide whether a new
    // panel waits inactive. Filling comes before activation, so a panel made earlier does not
    // appear empty.
    _shown[static_cast<size_t>(n - 1)] = shown ? 1 : 0;
    if (shown) FillPage(n);
    if (engine::SceneObject* panel = PanelOf(n)) panel->SetActive(shown);
}

void ScrollPanel::NextPage() {
    if (_page < _pageCount) SetPage(_page + 1);
}

void ScrollPanel::PrevPage() {
    if (_page > 1) SetPage(_page - 1);
}

void ScrollPanel::EndDrag(float dx) {
    if (_pageCount == 0) return;
    // A flick counts from the page current before the drag, however far the content was pulled. At
    // either end `_page` stays put and the scroll below brings the content back.
    if (std::fabs(dx) > kFlick) {
        if (dx < 0 && _page < _pageCount) ++_page;
        if (dx > 0 && _page > 1) --_page;
    } else if (engine::SceneObject* row = content.Get()) {
        const float x = row->LocalPosition().x;
        int nearest = 1;
        float best = -1;
        for (const auto& [n, p] : _positions) {
            // The distance is 0 when the content stands exactly on that page. With centres at 500
            // and 1520, a content x of -900 gives 400 and 620, so page 1 is chosen.
            const float d = std::fabs(x + p);
            if (best < 0 || d < best) {  // the lower page wins a tie (the map is ordered)
                best = d;
                nearest = n;
            }
        }
        _page = nearest;
    }
    ScrollContent(0.3f);
    UpdatePage();
}

}  // namespace App::Component::Common
