// The achievements window: its rows, its opening and the payment of a tier.
#include "game/component/mainmenu/achievements/Achievements.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <limits>
#include <stdexcept>
#include <string>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiLayout.h"
#include "game/component/mainmenu/achievements/AchievementInfo.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Component::MainMenu::Achievements {

using Managers::DataManager;

// Builds the rows from the catalogue, places them in a grid inside the scrolled content and pays
// their tiers. BuildRows fills _infoList, which LayRows reads for positions and size, so
// SetColumns can rearrange the same rows without building them again. A row's button reaches
// TakeReward through the static AchievementInfo event; the payment changes the user's record, then
// refreshes the row from it.
void Achievements::Start() {
    AbstractWindow::Start();
    BuildRows();
}

void Achievements::OnEnable() {
    Listen(AchievementInfo::OnTakeReward, &Achievements::TakeReward);
    Listen(AbstractWindow::OnOpening, &Achievements::UpdateInfoList);
}

void Achievements::BuildRows() {
    engine::SceneObject* parent = content.Get();
    if (!parent) return;
    // The loop walks a copy of the child list, so that destroying a child cannot disturb it.
    for (auto* child : std::vector<engine::SceneObject*>(parent->Children()))
        engine::SceneObject::Destroy(child);
    _infoList.clear();

    DataManager& data = DataManager::Instance();
    int total = 0, earned = 0;
    for (const auto& entry : data.Achievements()) {
        engine::SceneObject* row = achievement ? achievement() : nullptr;
        if (!row) continue;
        row->SetParent(parent, false);
        auto* info = row->GetComponent<AchievementInfo>();
        auto& record = data.GetUserAchievement(entry.key);
        const int tiers = static_cast<int>(entry.levels.size());
        if (info) info->SetData(entry, record);
        row->SetActive(true);
        // A row without an AchievementInfo still takes a place in the list, as an empty reference
        // that the loops over it skip.
        _infoList.emplace_back(info);
        total += tiers;
        // A level beyond the catalogue counts as its last tier: level 7 of 5 tiers adds 5, so
        // earned cannot exceed total.
        earned += std::clamp(record.level, 0, tiers);
    }
    LayRows();
    if (auto* text = countText.Get()) text->SetText(std::to_string(earned) + "/" + std::to_string(total));
}

void Achievements::SetColumns(int columns) {
    // LayRows divides by the column count, so it must not be zero.
    const int n = std::max(columns, 1);
    if (n == _columns) return;
    _columns = n;
    LayRows();
}

void Achievements::LayRows() {
    engine::SceneObject* parent = content.Get();
    if (!parent) return;
    const int count = static_cast<int>(_infoList.size());
    // Along each line first, so that the catalogue reads left to right.
    const float firstX = -columnStep * static_cast<float>(_columns - 1) * 0.5f;
    for (int i = 0; i < count; ++i) {
        AchievementInfo* info = _infoList[static_cast<size_t>(i)].Get();
        if (!info) continue;
        const int line = i / _columns, column = i % _columns;
        info->Object()->SetLocalPosition(
            {firstX + columnStep * static_cast<float>(column), -rowStep * static_cast<float>(line), 0});
    }
    // The list is as large as its rows, so that it scrolls over all of them.
    auto& rect = parent->EnsureRect();
    // Taken once, before the first widening, with a negative value marking it as not yet taken.
    // Reading it at every call would add the extra columns to an already widened list.
    if (_rowWidth < 0) _rowWidth = rect.sizeDelta.x;  // as built: one column
    rect.sizeDelta.x = _rowWidth + columnStep * static_cast<float>(_columns - 1);
    // Rounds up, so that a part-filled line gets its full height: 7 rows in 2 columns give (7 + 1)
    // / 2 = 4 lines.
    const int lines = (count + _columns - 1) / _columns;
    rect.sizeDelta.y = rowStep * static_cast<float>(lines);
    // A list grown shorter (more columns) would leave the view blank where
    // it was scrolled down: it keeps its place within its new range.
    engine::SceneObject* view = parent->Parent();
    if (auto* scroll = view ? view->GetComponent<engine::ScrollRect>() : nullptr) {
        // How much taller the list is than its view; at zero or less there is no range to keep a
        // place in, and the position is set to 1.
        const float room = engine::UiLayout::CanvasRect(parent).h - engine::UiLayout::CanvasRect(view).h;
        scroll->SetVerticalNormalizedPosition(
            room > 0 ? std::clamp(scroll->VerticalNormalizedPosition(), 0.0f, 1.0f) : 1.0f);
    }
}

void Achievements::UpdateInfoList() {
    Managers::EventManager::Instance().Logger().LogEvent(Services::Logger::Events::OpenAchievements);
    for (auto& ref : _infoList)
        if (AchievementInfo* info = ref.Get(); info && info->achievement && info->Record())
            info->UpdateInfo();
}

void Achievements::TakeReward(AchievementInfo* info) {
    if (!info || !info->achievement) return;
    const auto& entry = *info->achievement;
    DataManager& data = DataManager::Instance();
    auto& record = data.GetUserAchievement(entry.key);
    const int tiers = static_cast<int>(entry.levels.size());
    const int collected = std::clamp(record.reward, 0, tiers);
    if (collected >= std::min(record.level, tiers)) {
        // Nothing waits: the row shows that again.
        info->SetData(entry, record);
        return;
    }
    record.reward = collected + 1;
    try {
        // A reward the balance cannot take whole waits (the balance would
        // stop at its limit and the rest be lost).
        const int rubies = entry.levels[static_cast<size_t>(collected)].reward;
        if (rubies > std::numeric_limits<int>::max() - data.Progress().Ruby())
            throw std::overflow_error("the ruby balance is at its limit");
        // Adding the rubies saves the progress with the tier collected.
        data.AddRuby(rubies);
    } catch (const std::exception& e) {
        record.reward = collected;
        std::fprintf(stderr, "achievements: the rubies of \"%s\" cannot be paid: %s\n", entry.key.c_str(),
                     e.what());
        info->SetData(entry, record);
        return;
    }
    info->SetData(entry, record);
    info->RunAnimation();
    OnTakeRewardCompleted();
}

}  // namespace App::Component::MainMenu::Achievements
