// The paged view.
#include "game/component/common/ScrollPanel.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/data/KeyValueStore.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/HorizontalLayoutGroup.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "engine/ui/UiLayout.h"
#include "game/component/level/PanelPage.h"

namespace App::Component::Common {

using Level::PanelPage;

// The positions AddPanel stores include this spacing and are not worked out again later, so it has
// to be read before the first page is added. Without a layout group it stays 0.
void ScrollPanel::Awake() {
    _scrollRect = Object()->GetComponent<engine::ScrollRect>();
    if (auto* row = content.Get())
        if (auto* layout = row->GetComponent<engine::HorizontalLayoutGroup>()) _spacing = layout->spacing;
}

void ScrollPanel::OnEnable() {
    Listen(PanelPage::OnClick, &ScrollPanel::SetPage);
    if (_scrollRect) Listen(_scrollRect->onEndDrag, &ScrollPanel::EndDrag);
}

void ScrollPanel::Update() {
    // A finger on the view takes the content from a scroll under way.
    if (_scrollRect && _scrollRect->IsDragging()) _scroll.Kill();
}

// Empties both rows and the records of them. The current page number and the measured page width
// are kept, so a refilled view needs SetStartPage to bring the number back into range.
void ScrollPanel::ClearPanel() {
    for (auto* row : {content.Get(), pages.Get()}) {
        if (!row) continue;
        for (auto* child : row->Children()) engine::SceneObject::Destroy(child);
    }
    _pageCount = 0;
    _positions.clear();
    _pageList.clear();
}

engine::SceneObject* ScrollPanel::AddPanel() {
    engine::SceneObject* row = content.Get();
    if (!row || !panelTemplate) return nullptr;
    // Raised first, because the new count is also the new page's number in the calls below.
    ++_pageCount;
    engine::SceneObject* panel = panelTemplate();
    panel->SetParent(row);
    // Measured once, on the first panel; later panels are taken to be equally wide.
    if (_width == 0) _width = panel->EnsureRect().sizeDelta.x;
    _positions[_pageCount] = PositionOf(_pageCount);
    AddPage();
    UpdateButtons();
    UpdatePage();
    return panel;
}

// With pages 1000 wide and a spacing of 20, page 1 lies at 500 and page 2 at 500 + 1020 = 1520.
float ScrollPanel::PositionOf(int n) const {
    return _width * 0.5f + (_width + _spacing) * static_cast<float>(n - 1);
}

void ScrollPanel::AddPage() {
    engine::SceneObject* row = pages.Get();
    if (!row || !pageTemplate) return;
    engine::SceneObject* indicator = pageTemplate();
    indicator->SetParent(row);
    if (auto* page = indicator->GetComponent<PanelPage>())
        page->SetData(_pageCount, row->GetComponent<engine::ToggleGroup>());
    _pageList[_pageCount] = indicator;
    FitIndicators();
}

// Runs again for each added page, since every indicator's share shrinks. In a row 960 wide, 5
// pages keep the full 96, while 20 pages get 48 each and their children are drawn at scale 0.5.
void ScrollPanel::FitIndicators() {
    engine::SceneObject* row = pages.Get();
    if (!row || _pageCount == 0) return;
    const float room = engine::UiLayout::LocalRect(row).w;
    const float width = std::min(pageIndicatorWidth, room / static_cast<float>(_pageCount));
    const float scale = width / pageIndicatorWidth;
    for (auto& [n, ref] : _pageList) {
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
    if (auto* row = pages.Get()) row->SetActive(_pageCount > 1);
    auto it = _pageList.find(_page);
    if (it != _pageList.end())
        if (auto* indicator = it->second.Get())
            if (auto* toggle = indicator->GetComponent<engine::Toggle>()) toggle->SetIsOnWithoutNotify(true);
    if (auto* text = pageText.Get()) {
        // Uses the same sizes as FitIndicators: 11 indicators of 96 need 1056 and crowd a row of
        // 960. Without an indicator row the room is 0, so the text shows as soon as there are two
        // pages.
        const bool crowded =
            _pageCount * pageIndicatorWidth > (pages ? engine::UiLayout::LocalRect(pages.Get()).w : 0);
        text->Object()->SetActive(_pageCount > 1 && crowded);
        text->SetText(std::to_string(_page) + " / " + std::to_string(_pageCount));
    }
}

// Brings the content to the page in `_page`, which callers set beforehand. The target is the
// negated page position: a page at 1520 is reached with the content at x = -1520. In a timed
// scroll the arrows change only on completion.
void ScrollPanel::ScrollContent(float duration) {
    engine::SceneObject* row = content.Get();
    _scroll.Kill();
    if (!row) return;
    auto it = _positions.find(_page);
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

void ScrollPanel::SetPage(int pageNumber) {
    // An unknown page is dropped before anything is stored, so the remembered page is one that
    // existed.
    if (pageNumber < 1 || pageNumber > _pageCount) return;
    engine::Prefs().SetInt(LastPageKey, pageNumber);
    _page = pageNumber;
    ScrollContent(0.3f);
    UpdatePage();
}

void ScrollPanel::SetStartPage(int pageNumber) {
    // The inner max keeps the clamp's bounds in order when there are no pages. With 6 pages, a
    // request for 9 opens page 6.
    _page = std::clamp(pageNumber, 1, std::max(1, _pageCount));
    ScrollContent(0);
    UpdatePage();
}

void ScrollPanel::NextPage() {
    if (_page < _pageCount) SetPage(_page + 1);
}

void ScrollPanel::PrevPage() {
    if (_page > 1) SetPage(_page - 1);
}

void ScrollPanel::EndDrag(float dx) {
    if (_pageCount == 0) return;
    // A flick counts from the current page, however far the content was dragged; exactly 5 pixels
    // is still a slow release.
    if (std::fabs(dx) > kFlick) {
        if (dx < 0 && _page < _pageCount) ++_page;
        if (dx > 0 && _page > 1) --_page;
    } else if (engine::SceneObject* row = content.Get()) {
        const float x = row->LocalPosition().x;
        int nearest = 1;
        float best = -1;
        for (const auto& [n, p] : _positions) {
            // Page n is centred when x equals -p, so x + p is its offset. At x = -900, pages at
            // 500 and 1520 are 400 and 620 away, and page 1 wins.
            const float d = std::fabs(x + p);
            if (best < 0 || d < best) {  // the lower page wins a tie (the map is ordered)
                best = d;
                nearest = n;
            }
        }
        _page = nearest;
    }
    // Needed even when the page stays the same, to pull the dragged content back into place.
    ScrollContent(0.3f);
    UpdatePage();
}

}  // namespace App::Component::Common
