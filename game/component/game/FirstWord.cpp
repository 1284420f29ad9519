// The first word on a mechanic: which mechanics a level brings, when their
// lines show, where the box stands and what the store remembers.
#include "game/component/game/FirstWord.h"

#include <algorithm>
#include <exception>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"
#include "engine/ui/UiLayout.h"
#include "game/component/common/Fader.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/ClearSpot.h"
#include "game/component/game/GameField.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"
#include "game/managers/TutorialManager.h"
#include "game/model/Board.h"

namespace App::Component::Game {

using App::Entity::Level;
using App::Managers::GameManager;
using App::Managers::TutorialManager;

namespace {

constexpr float kMargin = 24;  // canvas units between the box, the screen's edges and what it keeps clear of

// A key never written reads as 0 through the default, so it counts as not seen. The lines' own
// keys and the tutorials' keys are both tested this way, against the value 1.
bool Seen(const std::string& key) {
    return engine::Prefs().GetInt(key, 0) == 1;
}

}  // namespace

// The order of this table is the order of the lines: NewAt walks it from the top and ShowNext
// takes from the front, so a timed level that brings a multiplier speaks of the countdown first.
// `name` is part of the stored key, so renaming an entry makes its line show again on
// installations that have already seen it, and it also changes which text is looked up.
const std::vector<FirstWord::Word>& FirstWord::Words() {
    static const std::vector<Word> words = {
        {Mechanic::Turns, "turns", nullptr, Subject::TurnPlate},
        {Mechanic::Countdown, "countdown", TutorialManager::TimeKey, Subject::TimePlate},
        {Mechanic::Multiplier, "multiplier", TutorialManager::BonusKey, Subject::Multiplier},
        {Mechanic::Tiles4, "tiles4", nullptr, Subject::Board},
        {Mechanic::Tiles5, "tiles5", nullptr, Subject::Board},
        {Mechanic::Gaps, "gaps", nullptr, Subject::Board},
        {Mechanic::FramedCells, "framed_cells", nullptr, Subject::Board},
        {Mechanic::Joker, "joker", nullptr, Subject::Board},
        {Mechanic::Bomb, "bomb", nullptr, Subject::Board},
        {Mechanic::ExtraTurns, "extra_turns", nullptr, Subject::TurnPlate},
        {Mechanic::ExtraSeconds, "extra_seconds", nullptr, Subject::TimePlate},
        {Mechanic::FreeBooster, "free_booster", nullptr, Subject::Boosters},
    };
    return words;
}

// Each Mechanic needs an entry in Words(): the search result is dereferenced without a test for
// the end. The reference points into the static table, so it stays valid.
const FirstWord::Word& FirstWord::WordOf(Mechanic mechanic) {
    const auto& words = Words();
    return *std::find_if(words.begin(), words.end(), [&](const Word& w) { return w.mechanic == mechanic; });
}

std::string FirstWord::StoreKey(Mechanic mechanic) {
    return std::string("first_word_") + WordOf(mechanic).name;
}

std::string FirstWord::TextPath(Mechanic mechanic) {
    return std::string("Localization/first_word.") + WordOf(mechanic).name;
}

// Has looks at one level alone; NewAt compares levels. Some mechanics need two settings to agree,
// because a chance alone does nothing the player could be told about: extra turns count only in a
// turn level, extra seconds only in a timed one, and a free booster only if the level also has
// that booster.
bool FirstWord::Has(const Level& level, Mechanic mechanic) {
    switch (mechanic) {
        case Mechanic::Turns:
            return level.type == Level::Turn;
        case Mechanic::Countdown:
            return level.type == Level::Time;
        case Mechanic::Multiplier:
            return level.hasBonus && level.bonusStartValue > 0;
        case Mechanic::Joker:
            return level.chanceJoker > 0;
        case Mechanic::Bomb:
            return level.chanceBomb > 0;
        case Mechanic::ExtraTurns:
            return level.chanceTurn > 0 && level.type == Level::Turn;
        case Mechanic::ExtraSeconds:
            return level.chanceTime > 0 && level.type == Level::Time;
        // In `field` a 0 is a gap and a negative value a framed cell, so a field of 1, 0, -2
        // brings both mechanics.
        case Mechanic::Gaps:
            return std::find(level.field.begin(), level.field.end(), 0) != level.field.end();
        case Mechanic::FramedCells:
            return std::any_of(level.field.begin(), level.field.end(), [](int v) { return v < 0; });
        case Mechanic::Tiles4:
            return level.tileSize == 4;
        case Mechanic::Tiles5:
            return level.tileSize == 5;
        case Mechanic::FreeBooster:
            return (level.chanceFreeze > 0 && level.HasBooster(Level::Freeze)) ||
                   (level.chanceHelp > 0 && level.HasBooster(Level::Help)) ||
                   (level.chanceX2 > 0 && level.HasBooster(Level::X2));
    }
    return false;
}

// Levels are compared by number, not by their place in the list. If level 3 has jokers, level 7
// does not bring them, wherever the two stand in `levels`. What the player has already been told
// is not considered here; ShowNext checks that.
std::vector<FirstWord::Mechanic> FirstWord::NewAt(const Level& level, const std::vector<Level>& levels) {
    // The number of a level, or none.
    auto number = [](const Level& l) -> std::optional<int> {
        // Id() can throw. Such a level in the list is passed over as a predecessor, and when
        // `level` itself has no number, every mechanic it has counts as new.
        try {
            return l.Id();
        } catch (const std::exception&) {
            return std::nullopt;
        }
    };
    const std::optional<int> own = number(level);
    std::vector<Mechanic> out;
    for (const Word& word : Words()) {
        if (!Has(level, word.mechanic)) continue;
        const bool before = own && std::any_of(levels.begin(), levels.end(), [&](const Level& l) {
                                const std::optional<int> n = number(l);
                                return n && *n < *own && Has(l, word.mechanic);
                            });
        if (!before) out.push_back(word.mechanic);
    }
    return out;
}

// ---- lifecycle ----

void FirstWord::OnEnable() {
    Listen(GameManager::OnSetLevel, &FirstWord::SetGameLevel);
    Listen(GameManager::OnStart, &FirstWord::StartLevel);
}

void FirstWord::OnDisable() {
    _backdropTap.Reset();
    _hold.Release();
    _shown = false;
}

// This must run before StartLevel, which only looks at whether the queue has entries. Replacing
// both lists drops whatever the previous level still had to say.
void FirstWord::SetGameLevel(const Level& level) {
    _level = level;
    _later.clear();
    _queue = NewAt(level, App::Managers::DataManager::Instance().Levels());
}

void FirstWord::StartLevel() {
    // The tutorials of the start of play come first: they heard the start
    // before this component (it is made after them).
    _waiting = !_queue.empty();
}

// Update asks this only while no line shows, since a showing line itself holds the clock and puts
// the manager in another status. All conditions must hold in the same frame; otherwise Update
// simply asks again in the next one.
bool FirstWord::ScreenFree() const {
    GameManager* manager = GameManager::instance.Get();
    if (!manager || manager->GetStatus() != GameManager::StatusList::Start) return false;
    if (App::Component::Common::ModalWindow::AnyOpen() || engine::Engine::Current().ClockHeld()) return false;
    if (TutorialManager* tutorials = TutorialManager::instance.Get())
        if (tutorials->Type() != App::Managers::TutorialType::None || tutorials->StartPending()) return false;
    return true;
}

void FirstWord::Update() {
    if (_shown) {
        // Where a tap continues, Enter and Space continue too (Escape reaches
        // the backdrop); not the press of the frame that showed the line, and
        // not while the keyboard focus rests on something those keys press.
        auto& input = engine::Engine::Current().Get<engine::Input>();
        if (engine::Time::frameCount() == _shownFrame) return;
        if (!input.KeyWentDown(engine::Key::Enter) && !input.KeyWentDown(engine::Key::Space)) return;
        auto* navigator = engine::Engine::Current().Find<engine::FocusNavigator>();
        if (navigator && navigator->FocusRect()) return;
        Dismiss();
        return;
    }
    if (!_waiting && _later.empty()) return;
    // Tested before ScreenFree, which is false for every status but Start: without this step the
    // pending lines would be kept past the end of the level.
    if (GameManager* manager = GameManager::instance.Get();
        manager && manager->GetStatus() == GameManager::StatusList::Stop) {
        _waiting = false;  // the level is over: nothing more to say in it
        _later.clear();
        return;
    }
    if (!ScreenFree()) return;
    if (!_waiting) {
        // A line kept for its tile speaks once that tile has come in.
        const auto ready =
            std::find_if(_later.begin(), _later.end(), [this](Mechanic m) { return TileInSight(m); });
        if (ready == _later.end()) return;
        // Put at the front so that ShowNext takes this line first. Only one is moved at a time; a
        // second line whose tile is also in sight follows after the first has been dismissed.
        _queue.insert(_queue.begin(), *ready);
        _later.erase(ready);
    }
    // The start of the level gives one go at the queue. From here on only a line in `_later` can
    // open the box again.
    _waiting = false;
    ShowNext();
}

bool FirstWord::OnATile(Mechanic mechanic) {
    return mechanic == Mechanic::Joker || mechanic == Mechanic::Bomb;
}

// Only for mechanics that OnATile accepts: anything other than the joker is looked up as the bomb.
bool FirstWord::TileInSight(Mechanic mechanic) const {
    const std::string& value =
        mechanic == Mechanic::Joker ? App::Model::Board::Joker : App::Model::Board::Bomb;
    GameManager* manager = GameManager::instance.Get();
    const GameField* field = manager ? manager->gameField.Get() : nullptr;
    if (!field) return false;
    const auto& pieces = field->Pieces();
    return std::find(pieces.begin(), pieces.end(), value) != pieces.end();
}

// ---- showing ----

bool FirstWord::ShowNext() {
    while (!_queue.empty()) {
        const Mechanic mechanic = _queue.front();
        _queue.erase(_queue.begin());
        const Word& word = WordOf(mechanic);
        // Said before, or explained by its tutorial by now.
        if (Seen(StoreKey(mechanic)) || (word.tutorialKey && Seen(word.tutorialKey))) continue;
        // "Tap it" with no such tile to tap: the line waits for its tile.
        if (OnATile(mechanic) && !TileInSight(mechanic)) {
            _later.push_back(mechanic);
            continue;
        }
        engine::SceneObject* panel = box.Get();
        if (!panel) break;
        // Only the first line of a series opens the backdrop, takes the clock hold and starts the
        // tutorial status. The lines after it reuse all three, and End undoes them once.
        if (!_shown) {
            if (auto* manager = GameManager::instance.Get()) manager->StartTutorial();
            _hold = HoldClock("first word");
            if (auto* backdrop = fader.Get()) {
                backdrop->Show(dim);
                if (backdrop->button)
                    _backdropTap = backdrop->button->onClick.Subscribe(this, &FirstWord::Dismiss);
            }
        }
        if (auto* text = lineText.Get()) text->SetAsset(TextPath(mechanic));
        panel->SetAsLastSibling();
        panel->SetActive(true);
        Place(word.subject);
        _shown = true;
        _showing = mechanic;
        _shownFrame = engine::Time::frameCount();
        if (mechanic == Mechanic::Multiplier) ExplainBonus(true);
        // Written on showing, so leaving the level before the tap does not bring the line back. A
        // line still in `_later` has no key yet and is queued again when the same level is set
        // again.
        engine::Prefs().SetInt(StoreKey(mechanic), 1);
        return true;
    }
    End();
    return false;
}

// The multiplier bar is put back first, because ShowNext overwrites `_showing` with the next
// mechanic.
void FirstWord::Dismiss() {
    if (!_shown) return;
    if (_showing == Mechanic::Multiplier) ExplainBonus(false);
    ShowNext();
}

// The guard keeps StopTutorial paired with the StartTutorial of ShowNext: a search that finds
// nothing to say must not end a tutorial status it did not start.
void FirstWord::End() {
    if (!_shown) return;
    _shown = false;
    _backdropTap.Reset();
    if (auto* backdrop = fader.Get()) backdrop->Hide();
    if (auto* panel = box.Get()) panel->SetActive(false);
    _hold.Release();
    if (auto* manager = GameManager::instance.Get()) manager->StopTutorial();
}

void FirstWord::ExplainBonus(bool explained) {
    // A multiplier at 1 keeps its bar faded out until a pair lifts it: the
    // line would speak of a bar that is not there.
    if (engine::SceneObject* panel = bonus.Get())
        if (auto* slider = panel->GetComponent<BonusSlider>()) slider->ShowExplained(explained);
}

engine::SceneObject* FirstWord::SubjectObject(Subject subject) const {
    switch (subject) {
        case Subject::Board:
            return board.Get();
        case Subject::TurnPlate:
            return turnPlate.Get();
        case Subject::TimePlate:
            return timePlate.Get();
        case Subject::Multiplier:
            return bonus.Get();
        case Subject::Boosters:
            return boosters.Get();
    }
    return nullptr;
}

// Works in window pixels, the units of ClearSpot, so canvas sizes are multiplied by the scale: at
// scale 1.5 a box of 600 × 200 becomes 900 × 300 and the margin of 24 becomes 36.
void FirstWord::Place(Subject subject) {
    engine::SceneObject* panel = box.Get();
    engine::Canvas* canvas = panel ? engine::Canvas::Of(panel) : nullptr;
    if (!canvas) return;
    const float scale = canvas->Scale();
    const engine::Rect rest = engine::UiLayout::LocalRect(panel);
    const engine::Vec2 size{rest.w * scale, rest.h * scale};
    const engine::Vec2 window = canvas->ScreenSize();
    const engine::Rect screen{0, 0, window.x, window.y};

    std::vector<engine::Rect> keepClear;
    std::vector<ClearSpot::Area> avoid;
    if (auto r = ClearSpot::OnScreen(SubjectObject(subject))) keepClear.push_back(*r);
    // The subject is in this list too, at the default weight of 1. That matters in the second
    // search, which has nothing to keep clear: there the subject still counts by the area covered.
    for (engine::SceneObject* part :
         {board.Get(), top.Get(), turnPlate.Get(), timePlate.Get(), bonus.Get(), boosters.Get()})
        if (auto r = ClearSpot::OnScreen(part)) avoid.push_back({*r});
    // Under the panels across the top: the middle of the screen upright,
    // of the column beside the board in a landscape window.
    std::optional<float> middle;
    if (auto r = ClearSpot::OnScreen(top.Get())) middle = r->x + r->w * 0.5f;
    std::optional<engine::Rect> spot =
        ClearSpot::Find(size, screen, kMargin * scale, keepClear, avoid, middle);
    // A window too small to keep it clear: the least in the way.
    if (!spot) spot = ClearSpot::Find(size, screen, 0, {}, avoid, middle);
    const engine::Vec2 centre = spot ? engine::Vec2{spot->x + spot->w * 0.5f, spot->y + spot->h * 0.5f}
                                     : engine::Vec2{window.x * 0.5f, window.y * 0.5f};
    ClearSpot::CentreAt(panel, centre);
}

}  // namespace App::Component::Game
