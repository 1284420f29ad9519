// The game manager: choosing and preparing the level, the level sequence,
// the bookkeeping of a success, a wrong pick and a scored tile, saving a
// better score, and Escape to pause.
#include "game/managers/GameManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <limits>
#include <stdexcept>
#include <utility>

#include "engine/core/Application.h"
#include "engine/core/Engine.h"
#include "engine/data/Json.h"
#include "engine/data/KeyValueStore.h"
#include "engine/data/Resources.h"
#include "engine/input/Input.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "game/component/booster/Boosters.h"
#include "game/component/common/Counter.h"
#include "game/component/common/ModalWindow.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/GameField.h"
#include "game/component/game/GameTime.h"
#include "game/component/game/GameTurn.h"
#include "game/component/game/LayerInfo.h"
#include "game/component/game/LevelComplete.h"
#include "game/component/game/LevelDefeat.h"
#include "game/component/game/ScoreSlider.h"
#include "game/entity/LevelCheck.h"
#include "game/managers/AchievementManager.h"
#include "game/managers/DataManager.h"
#include "game/managers/EventManager.h"
#include "game/model/Score.h"
#include "game/services/SceneLoader.h"
#include "game/services/logger/Events.h"
#include "game/tools/TextFilter.h"

namespace App::Managers {

using App::Component::Game::BonusSlider;
using App::Entity::Level;
using App::Services::SceneLoader;
using App::Services::Logger::Events;

namespace {

// The resting place of an object moved off it: `offset` units along y.
engine::Vec3 Offset(engine::Vec3 p, float dy) {
    return {p.x, p.y + dy, p.z};
}

// ` "<key>"` of a level text when it can be read that far, for naming the
// level in a report (printable: the text came from outside); empty otherwise.
std::string KeyOf(const std::string& text) {
    try {
        const auto json = engine::Json::Parse(text);
        const auto key = json.is_object() ? json.find("key") : json.end();
        if (key != json.end() && key->is_string() && !key->get_ref<const std::string&>().empty())
            return " \"" + App::Tools::TextFilter::Printable(key->get_ref<const std::string&>()) + "\"";
    } catch (const std::exception&) {
        // Not readable: the check says why.
    }
    return {};
}

// The level's own checks: only what the game cannot play is refused.
constexpr auto kPlayRules = App::Entity::LevelCheck::Rules::Play;

}  // namespace

// ---- lifecycle ----

void GameManager::Awake() {
    instance.Set(this);
}

void GameManager::OnEnable() {
    Listen(SceneLoader::OnHide, &GameManager::StartGame);
    Listen(SceneLoader::OnLoad, &GameManager::Loading);
    Listen(engine::Application::OnFocusChanged, &GameManager::FocusChanged);
    Listen(App::Component::Common::ModalWindow::OnAllClosed, &GameManager::PopUpsClosed);
}

void GameManager::FocusChanged(bool hasFocus) {
    // A level never runs on behind the player's back: losing the window, or
    // the app going to the background, opens the pause window, which only
    // the player closes.
    if (hasFocus) _lostUnderPopUp = false;
    if (hasFocus || (_status != StatusList::Start && _status != StatusList::Pause)) return;
    // A pop-up that is up holds the clock already; the pause waits until the
    // last one has closed (the player may have pressed Continue just before
    // turning away).
    if (App::Component::Common::ModalWindow::AnyOpen()) {
        _lostUnderPopUp = true;
        return;
    }
    if (auto* button = pauseButton.Get()) button->Click();
}

void GameManager::PopUpsClosed() {
    // Once for each loss heard under a pop-up, and never from the focus state
    // alone: where clicks reach a window without the focus, the player can
    // go on from the pause window that opens here.
    if (!std::exchange(_lostUnderPopUp, false)) return;
    if (!engine::Application::HasFocus()) FocusChanged(false);
}

void GameManager::Loading() {
    _isLoaded = true;
}

void GameManager::StartGame() {
    // Only a prepared level starts, and only once.
    if (!_prepared || _game.IsRunning() || _status != StatusList::None) return;
    _game = StartCoroutine(Game(), "level");
}

void GameManager::Start() {
    try {
        level = GetLevel();
        PrepareGame();
    } catch (const std::exception& e) {
        // The message of a level check already begins with the level's name.
        std::string what = e.what();
        const std::string prefix = _source + ": ";
        if (what.rfind(prefix, 0) == 0) what.erase(0, prefix.size());
        what = App::Tools::TextFilter::Printable(what, 2000);
        std::fprintf(stderr, "game: cannot play %s: %s; returning to the start scene\n", _source.c_str(),
                     what.c_str());
        SceneLoader::Instance().StartLoadScene();
        return;
    }
    _prepared = true;
    if (!_isLoaded) StartGame();
}

void GameManager::Update() {
    auto* input = engine::Engine::Current().Find<engine::Input>();
    if (!input) return;
    if (_status == StatusList::None) {
        if (_game.IsRunning()) WatchIntro(*input);
        return;
    }
    if (_status != StatusList::Start && _status != StatusList::Pause) return;
    if (!input->EscapeDown()) return;
    // The press that ended a tutorial (through the backdrop) is not also one
    // that pauses.
    if (engine::Time::frameCount() == _tutorialEndFrame) return;
    // Escape over an open pop-up closes that pop-up only.
    if (App::Component::Common::ModalWindow::AnyOpen()) return;
    if (auto* button = pauseButton.Get()) button->Click();
}

// ---- choosing and preparing the level ----

Level GameManager::GetLevel() {
    DataManager& data = DataManager::Instance();
    if (data.startLevel) {
        Level chosen = *data.startLevel;
        _source = "level \"" + App::Tools::TextFilter::Printable(chosen.key) + "\"";
        if (!data.GetUserLevel(chosen.key).isOpen) {
            ClearStartLevel();
            throw std::runtime_error("Level not access");
        }
        App::Entity::LevelCheck::Check(chosen, _source, kPlayRules);
        return chosen;
    }
    // A level handed in from outside is played once: the key goes before the
    // text is even read, so a broken one cannot come back on every start.
    engine::KeyValueStore& store = engine::Prefs();
    if (store.HasKey(TestLevelKey)) {
        const std::string text = store.GetString(TestLevelKey);
        store.DeleteKey(TestLevelKey);
        _source = "the test level" + KeyOf(text) + " (store key \"" + std::string(TestLevelKey) + "\")";
        return App::Entity::LevelCheck::Parse(text, _source, kPlayRules);
    }
    const auto text = engine::Resources::LoadText(LevelResource);
    _source = "the level" + (text ? KeyOf(*text) : std::string()) + " of the resource \"" +
              std::string(LevelResource) + "\"";
    if (!text) throw std::runtime_error("the resource is missing");
    return App::Entity::LevelCheck::Parse(*text, _source, kPlayRules);
}

void GameManager::PrepareGame() {
    if (level.stars.size() < 3)
        throw std::runtime_error("stars: needs three thresholds, has " + std::to_string(level.stars.size()));

    if (auto* layer = gameTimeInfo.Get()) layer->SetTime(level.time);
    if (auto* layer = gameTurnInfo.Get()) layer->SetTurns(level.turn);

    // The top panel, the multiplier and the booster row start off their
    // places and slide in when the level sequence begins.
    engine::SceneObject* bonusObject = bonusSlider ? bonusSlider->Object() : nullptr;
    engine::SceneObject* boosterObject = boosters ? boosters->Object() : nullptr;
    if (auto* panel = top.Get()) _topPosition = panel->LocalPosition();
    if (bonusObject) _bonusPosition = bonusObject->LocalPosition();
    if (boosterObject) _boosterPosition = boosterObject->LocalPosition();
    if (auto* panel = top.Get()) panel->SetLocalPosition(Offset(_topPosition, 300));
    if (bonusObject) bonusObject->SetLocalPosition(Offset(_bonusPosition, 300));
    if (boosterObject) boosterObject->SetLocalPosition(Offset(_boosterPosition, -400));

    _bonus = level.hasBonus && level.bonusStartValue > 0 ? level.bonusStartValue : 1.0f;
    CalcStarGoal();
    OnSetLevel(level);
    if (auto* counter = goalCounter.Get()) counter->SetStartValue(goal);
}

void GameManager::CalcStarGoal() {
    App::Model::Score::StarGoal(level.stars, score, star, goal);
}

// ---- the level sequence ----

void GameManager::LogLevelEvent(const std::string& name) {
    EventManager::Instance().Logger().LogEvent(name, "level_id", level.key);
}

engine::Task GameManager::Game() {
    LogLevelEvent(Events::GameStart);
    engine::Wait first = IntroWait(0.1f);
    co_await first;

    // A skip before the slides began puts the panels home at once.
    if (auto* panel = top.Get())
        _introTweens.push_back(
            engine::Tweens::LocalMove(panel, _topPosition, 0.4f).SetEase(engine::Ease::OutBack));
    if (bonusSlider)
        _introTweens.push_back(engine::Tweens::LocalMove(bonusSlider->Object(), _bonusPosition, 0.5f)
                                   .SetEase(engine::Ease::OutBack)
                                   .SetDelay(0.4f));
    if (boosters)
        _introTweens.push_back(engine::Tweens::LocalMove(boosters->Object(), _boosterPosition, 0.5f)
                                   .SetEase(engine::Ease::OutBack));
    if (_skipIntro)
        for (const engine::Tween& slide : _introTweens) slide.Complete();
    engine::Wait slid = IntroWait(1.0f);
    co_await slid;

    // The banners and the board run their sequences on their own objects, so
    // a part of the screen that goes away takes its sequence with it.
    auto* info = (level.type == Level::Time ? gameTimeInfo : gameTurnInfo).Get();
    if (info && !_skipIntro) {
        _introBanner = info->StartCoroutine(info->Show(), "limit banner");
        if (_introBanner.IsRunning()) co_await _introBanner;
    }
    engine::Wait announced = IntroWait(0.5f);
    co_await announced;

    if (auto* board = gameField.Get()) {
        engine::Coroutine drawing = board->StartCoroutine(board->DrawTiles(), "first fill");
        if (_skipIntro) board->ShowTilesNow();
        if (drawing.IsRunning()) co_await drawing;
    }
    // The tiles can be tapped while they appear: a pair found then resolves
    // first, and its NextTurn hands over to play. Play never starts with a
    // pair under way, so the level cannot end in the middle of its refill.
    if (_status == StatusList::Pause) {
        engine::Wait resolved = engine::WaitUntil([this] { return _status != StatusList::Pause; });
        co_await resolved;
    }

    if (auto* limit = timer.Get()) limit->StartTimer();
    if (auto* slider = bonusSlider.Get()) slider->StartBonus();
    _introTweens.clear();
    _status = StatusList::Start;
    // The Escape that cut the opening short pauses before any tutorial
    // opens (a tutorial waits for the pause window to close).
    if (std::exchange(_pauseAtPlay, false) && !App::Component::Common::ModalWindow::AnyOpen())
        if (auto* button = pauseButton.Get()) button->Click();
    OnStart();
    // The window lost during the level's arrival: play begins paused.
    if (!engine::Application::HasFocus()) FocusChanged(false);
    co_await engine::WaitUntil([this] { return GameOver(); });

    _status = StatusList::Stop;
    if (auto* board = gameField.Get()) board->Stop();
    if (auto* slider = bonusSlider.Get()) slider->StopBonus();
    SaveProgress();
    LogLevelEvent(Events::GameFinished);
    if (auto* result = (star == 0 ? gameFailInfo : gameCompleteInfo).Get()) {
        engine::Coroutine shown = result->StartCoroutine(result->Show(), "result banner");
        if (shown.IsRunning()) co_await shown;
    }
    co_await engine::WaitForSeconds(0.3f);

    // The tiers earned in the level are announced before the result window.
    if (auto* tracker = AchievementManager::instance.Get()) {
        engine::Coroutine check = tracker->StartCoroutine(tracker->NewAchievements(), "achievement check");
        if (check.IsRunning()) co_await check;
    }

    if (star == 0) {
        LogLevelEvent(Events::GameDefeat);
        if (auto* window = levelDefeat.Get()) window->Show();
    } else {
        LogLevelEvent(Events::GameWin);
        if (auto* window = levelComplete.Get()) window->Show();
    }
}

engine::Wait GameManager::IntroWait(float seconds) {
    const double end = engine::Engine::Current().GameTimeExact() + seconds;
    return engine::WaitUntil(
        [this, end] { return _skipIntro || engine::Engine::Current().GameTimeExact() >= end - 1e-7; });
}

void GameManager::WatchIntro(const engine::Input& input) {
    if (_skipIntro) return;
    const bool escape = input.EscapeDown();
    if (!escape && !input.PointerWentDown() && input.KeyCodesDown().empty()) return;
    // A press on an open pop-up (the pause window opened from its button)
    // belongs to that pop-up.
    if (App::Component::Common::ModalWindow::AnyOpen()) return;
    _pauseAtPlay = escape;
    SkipIntro();
}

void GameManager::SkipIntro() {
    _skipIntro = true;
    for (const engine::Tween& slide : _introTweens) slide.Complete();
    if (_introBanner.IsRunning()) {
        auto* info = (level.type == Level::Time ? gameTimeInfo : gameTurnInfo).Get();
        if (info) {
            info->StopCoroutine(_introBanner);
            info->PutAway();
        }
    }
    // Tiles already made (the board is being drawn) appear at once; a board
    // not drawn yet is shown whole as soon as it is.
    if (auto* board = gameField.Get()) board->ShowTilesNow();
}

bool GameManager::GameOver() const {
    if (_status != StatusList::Start) return false;
    if (auto* limit = turn.Get(); limit && limit->IsOver()) return true;
    if (auto* limit = timer.Get(); limit && limit->IsOver()) return true;
    return false;
}

// ---- the board's reports ----

void GameManager::SetStatus(StatusList status) {
    // A tutorial shown meanwhile keeps its status; the board's status
    // comes back when it ends.
    if (_status == StatusList::Tutorial)
        _statusBeforeTutorial = status;
    else
        _status = status;
}

void GameManager::Success(bool bonusPairData) {
    SetStatus(StatusList::Pause);
    _bonusPair = bonusPairData;
    _x2 = boosters && boosters->IsActiveX2();
    if (bonusSlider) UpdateBonus();
    UpdateBoosters();
}

void GameManager::NextTurn() {
    SetStatus(StatusList::Start);
}

void GameManager::Fail() {
    UpdateBoosters();
    BonusSlider* slider = bonusSlider.Get();
    if (!slider) return;
    slider->Kill();
    if (!(slider->value > 0)) return;
    _bonus = 1;
    slider->SetValue(1);
    slider->StartBonus();
}

void GameManager::UpdateBonus() {
    BonusSlider* slider = bonusSlider.Get();
    if (!slider) return;
    slider->Pause();
    const float v = slider->value;
    // A level whose multiplier starts at 0 or less has it switched off: every
    // pair scores with 1, as `_bonus` has held since the preparation.
    if (!(v > 0)) return;
    if (!_bonusPair) {
        // A bomb that missed the pair: its tiles score without multiplier and
        // the drain goes on where it stood.
        _bonus = 1;
        slider->Play();
        return;
    }
    _bonus = v;
    const float increment = slider->Increment();
    OnAddBonus(increment);
    slider->AddValue(increment);
    slider->StartBonus();
}

void GameManager::UpdateBoosters() {
    if (auto* panel = boosters.Get()) panel->Done();
    UnFreezeBonus();
}

void GameManager::FreezeBonus() {
    if (auto* slider = bonusSlider.Get()) slider->Freeze();
}

void GameManager::UnFreezeBonus() {
    if (boosters && boosters->IsActiveFreeze()) return;
    if (auto* slider = bonusSlider.Get()) slider->UnFreeze();
}

int GameManager::PairPoints(int pairScore, float bonus) {
    return App::Model::Score::PairPoints(pairScore, bonus);
}

int GameManager::Saturated(double points) {
    return App::Model::Score::Saturated(points);
}

int GameManager::AddScore(bool isPair) {
    using App::Model::Score;
    const int earned = Score::Earned(isPair, level.pairScore, level.tileScore, _bonus, _x2);
    score = Score::Sum(score, earned);
    CalcStarGoal();
    if (auto* bar = scoreSlider.Get()) bar->SetScore(score);
    if (auto* counter = scoreCounter.Get()) counter->SetValue(score);
    if (auto* counter = goalCounter.Get()) counter->SetValue(goal);
    return earned;
}

bool GameManager::IsActiveHint() const {
    return boosters && boosters->IsActiveHelp();
}

void GameManager::Hint() {
    if (auto* board = gameField.Get()) board->StartHint();
}

void GameManager::StartTutorial() {
    // Each step of a tutorial opens it again: the status before the first is kept.
    if (_status != StatusList::Tutorial) _statusBeforeTutorial = _status;
    _status = StatusList::Tutorial;
    if (!_tutorialHold) _tutorialHold = HoldClock("tutorial");
}

void GameManager::StopTutorial() {
    if (_status != StatusList::Tutorial) return;
    // Back to play, or to the pair the board was resolving when the tutorial
    // came (it calls NextTurn once it is done).
    _status = _statusBeforeTutorial == StatusList::Pause ? StatusList::Pause : StatusList::Start;
    _tutorialHold.Release();
    _tutorialEndFrame = engine::Time::frameCount();
}

void GameManager::ClearStartLevel() {
    DataManager::Instance().startLevel.reset();
}

// ---- the end ----

void GameManager::SaveProgress() {
    DataManager& data = DataManager::Instance();
    // A test level or the "level" resource is not tied to the player's progress.
    if (!data.startLevel) return;
    auto& record = data.GetUserLevel(level.key);
    if (record.score < score) {
        record.score = score;
        OnScoreIncreased(score);
        data.SaveProgress();
    }
    if (star >= 1) {
        try {
            engine::Prefs().SetInt(NextLevelKey, level.Id() + 1);
        } catch (const std::exception& e) {
            // The level check keeps keys decimal; a stray one opens nothing.
            std::fprintf(stderr, "game: %s: no next level to open: %s\n", _source.c_str(), e.what());
        }
    }
}

}  // namespace App::Managers
