// The first word on a mechanic: the first level that brings a mechanic (a
// turn limit, jokers, bombs, extra turns or seconds, gaps in the board,
// finer patterns, free boosters, ...) says in one line what it does, once
// per installation. Which mechanics a level brings is read from the level
// list itself: those of the level that no level numbered before it has, so a
// level added to the list later speaks of what it brings too. A mechanic that
// a tutorial explains (the countdown, the multiplier) gets its line only on
// a level where that tutorial has not been shown by then.
//
// The line comes once the level has begun and no tutorial, pop-up or pair
// under way holds the screen: the board's opening first, then any tutorial
// of the start of play, then the line. A line on a tile (the joker, the
// bomb), which the first board never holds, waits until such a tile has
// come in. While it shows, the backdrop dims the
// screen lightly and takes taps, the game clock stands still and the game
// manager is in its tutorial status. A tap (on the box or the backdrop),
// Enter, Space or Escape dismisses it; a level that brings two mechanics
// shows their lines one after the other. Each line is remembered (store key
// "first_word_<name>" = 1) as it is shown.
//
// The box stands clear of what its line speaks of (the board, the turn or
// time plate, the multiplier bar or the booster row) and of the other panels
// where the screen has room; its "tap to continue" hint is inside it. The
// component lives on an object of its own, which stays active while the box
// is hidden (the scene makes the box hidden).
#pragma once

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "game/entity/Level.h"

namespace engine {
class LocalizedText;
}

namespace App::Component::Common {
class Fader;
}

namespace App::Component::Game {

class FirstWord : public engine::Component {
  public:
    enum class Mechanic {
        Turns,
        Countdown,
        Multiplier,
        Joker,
        Bomb,
        ExtraTurns,
        ExtraSeconds,
        Gaps,
        FramedCells,
        Tiles4,
        Tiles5,
        FreeBooster,
    };
    // What the line speaks of, so that the box keeps clear of it.
    enum class Subject { Board, TurnPlate, TimePlate, Multiplier, Boosters };
    struct Word {
        Mechanic mechanic;
        const char* name;         // of the store key and the text
        const char* tutorialKey;  // the tutorial that explains it too, or nullptr
        Subject subject;
    };
    // Every mechanic with a line, in the order a level shows them.
    static const std::vector<Word>& Words();
    static const Word& WordOf(Mechanic mechanic);
    static std::string StoreKey(Mechanic mechanic);  // "first_word_<name>"
    static std::string TextPath(Mechanic mechanic);  // "Localization/first_word.<name>"
    static bool Has(const App::Entity::Level& level, Mechanic mechanic);
    // The mechanics `level` has that no level of `levels` numbered before it
    // has (a level without a number counts as the first).
    static std::vector<Mechanic> NewAt(const App::Entity::Level& level,
                                       const std::vector<App::Entity::Level>& levels);

    // Settings. The box lets taps through to the backdrop, which dismisses it.
    engine::Ref<engine::SceneObject> box;
    engine::Ref<Common::Fader> fader;
    engine::Ref<engine::LocalizedText> lineText;
    // What the lines speak of and the panels kept clear where there is room.
    engine::Ref<engine::SceneObject> board, top, turnPlate, timePlate, bonus, boosters;
    // How dark the backdrop is while a line shows: the board stays readable.
    float dim = 0.35f;

    bool IsShown() const { return _shown; }
    // The mechanic whose line shows (meaningful while shown).
    Mechanic Showing() const { return _showing; }
    // The line goes; the next one of the level, if any, comes in its place.
    void Dismiss();

  protected:
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

  private:
    void SetGameLevel(const App::Entity::Level& level);
    void StartLevel();
    // Whether anything else holds the screen: a tutorial, a pop-up, a pair.
    bool ScreenFree() const;
    bool ShowNext();
    // The mechanics whose line speaks of a tile (the joker, the bomb): it
    // shows once such a tile is on the board, not before.
    static bool OnATile(Mechanic mechanic);
    bool TileInSight(Mechanic mechanic) const;
    void Place(Subject subject);
    engine::SceneObject* SubjectObject(Subject subject) const;
    void ExplainBonus(bool explained);
    void End();

    App::Entity::Level _level;
    std::vector<Mechanic> _queue;
    std::vector<Mechanic> _later;  // lines waiting for their tile to come in
    bool _waiting = false;
    bool _shown = false;
    Mechanic _showing = Mechanic::Turns;
    unsigned long long _shownFrame = 0;
    engine::Subscription _backdropTap;
    engine::ClockHold _hold;
};

}  // namespace App::Component::Game
