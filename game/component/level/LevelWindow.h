// The level map's controller. When first active it decides which levels of
// the catalogue are open, makes their pages (nine to a page), starts the
// opening of a level just earned, and shows the page last looked at. A
// page's buttons are made when the page first comes into sight (the paged
// view asks for them), so a catalogue of any length costs what the pages on
// the screen cost; the page of the level just earned is made at once.
// A tapped level opens the information panel; Escape on the bare map goes
// back to the start scene (the main menu).
//
// Open levels: the first; any level with a best score above 0; and a level
// whose previous level is open and has earned at least one star. The level
// just earned is the one named by "next_level_id" (read and deleted here)
// when it is open and still has no score: it is drawn locked, and after
// 0.3 s the view turns to its page and it unlocks; when "open_level_id"
// (read and deleted then) names it too, its panel opens 1 s later. A
// generated level still on its way does all this once it is there.
//
// Past the shipped levels the map goes on with generated ones
// (Services::LevelCatalogue) once the last shipped level is open: it shows
// every page up to the one after the page of the furthest open level. The
// pages in sight are balanced first, then the next one; a level not balanced
// yet is shown as coming, and its button takes its level (and the levels
// after it their open state) when the catalogue has it. Nothing here keeps a
// catalogue entry: levels are looked up by number when they are needed.
//
// Stored values that are missing, of the wrong kind or out of range (a page
// past the last, a level that no longer exists) count as their defaults.
#pragma once

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "engine/core/Coroutine.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"

namespace App::Entity {
class Level;
class UserLevel;
}  // namespace App::Entity

namespace App::Component::Common {
class ScrollPanel;
}

namespace App::Component::Level {

class LevelButton;
class LevelInfo;

class LevelWindow : public engine::Component {
  public:
    using Template = std::function<engine::SceneObject*()>;
    static constexpr const char* NextLevelKey = "next_level_id";
    static constexpr const char* OpenLevelKey = "open_level_id";

    // Settings.
    engine::Ref<Common::ScrollPanel> scrollPanel;
    Template levelButton;  // a button carrying a LevelButton
    engine::Ref<LevelInfo> levelInfo;

    int PageCount() const { return _pageCount; }
    int LevelCount() const { return _levelCount; }
    bool LevelShown() const { return _levelShown; }

  protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

  private:
    // Decides which levels are open (each record's `isOpen`) and answers how
    // many levels the map shows.
    int Walk();
    // Counts a level in (a new page when the last one is full).
    void AddLevel();
    // Makes the buttons of page `page` under its panel.
    void FillPage(int page, engine::SceneObject* panel);
    LevelButton* AddLevelButton(int id);
    // Draws the button of the level at `index` (from 0) again, if it is made.
    void Redraw(size_t index);
    // Asks the catalogue for the generated levels of the pages in sight, then of the next page.
    void WantInSight();
    // The catalogue has more levels ready: open states, pages and buttons again.
    void Refresh();
    // The opening of level `id`, just earned (when it is open and has no score yet).
    void StartOpening(int id);
    engine::Task ActivateLevel(engine::Ref<LevelButton> button, int id, int page);
    void OpenButtonLevel(LevelButton* button, int page);
    void OpenLevelInfo(const Entity::Level& level);
    void CloseLevelInfo();

    int _pageSize = 9;
    int _pageCount = 0;
    int _levelCount = 0;
    engine::SceneObject* _panel = nullptr;
    bool _levelShown = false;
    // The buttons of the levels in order, once their page is made.
    std::vector<engine::Ref<LevelButton>> _buttons;
    // The catalogue's version last drawn, the pages last asked for, and the
    // level whose opening is under way (drawn locked until it unlocks).
    std::uint64_t _seenVersion = 0;
    std::pair<int, int> _wantedSight{0, -1};
    int _earning = 0;
    // A level just earned that was still being balanced: opened when it is there.
    int _pendingOpening = 0;
};

}  // namespace App::Component::Level
