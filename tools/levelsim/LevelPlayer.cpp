// A simulated player's play of one level.
#include "tools/levelsim/LevelPlayer.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "game/component/booster/Booster.h"
#include "game/component/booster/Boosters.h"
#include "game/component/game/BonusSlider.h"
#include "game/component/game/GameField.h"
#include "game/component/game/Tile.h"
#include "game/entity/LevelCheck.h"
#include "game/managers/DataManager.h"
#include "game/managers/GameManager.h"
#include "tools/levelsim/SimEngine.h"

namespace LevelSim {

using App::Component::Game::Booster;
using App::Component::Game::GameField;
using App::Component::Game::Tile;
using App::Managers::GameManager;
using Status = GameManager::StatusList;

namespace {

// Plays one level in the game's own scene the way a modelled player would, and records what
// happened. Play seeds the randomness, prepares the stored settings, subscribes to the game's
// events and loads the scene; then it waits for the board and calls Search, over and over until
// the game stops. Search gets a pick and a time from Plan, lets game time run until then while it
// reacts to hints and boosters, and taps through the input system. The helpers rely on the level,
// model, manager and board that Play has set.
const char* const kBoosterKeys[] = {"freeze", "help", "x2"};

// "0110" gives 2. "joker" and "bomb" would give 0, so they are sorted out by Ordinary first.
int Ones(const std::string& value) {
    return static_cast<int>(std::count(value.begin(), value.end(), '1'));
}

bool Ordinary(const std::string& value) {
    return !value.empty() && value != "joker" && value != "bomb";
}

// Subscribes a handler for the life of a play.
template <class Signature>
class Listen {
  public:
    // The handlers in Play capture its locals by reference, so each must be gone when Play is
    // left, by an exception too; the destructor sees to that.
    Listen(engine::Event<Signature>& event, std::function<Signature> handler)
        : _event(event), _id(event.Add(std::move(handler))) {}
    ~Listen() { _event.Remove(_id); }
    // A copy would remove the same subscription a second time.
    Listen(const Listen&) = delete;
    Listen& operator=(const Listen&) = delete;

  private:
    engine::Event<Signature>& _event;
    typename engine::Event<Signature>::Id _id;
};

}  // namespace

LevelPlayer::LevelPlayer(engine::Engine& engine, std::string scene)
    : _engine(engine), _scene(std::move(scene)) {}

double LevelPlayer::Now() const {
    return _engine.GameTimeExact();
}

// Chances are tested as Uniform() < chance, so a chance of 0 can't come true.
float LevelPlayer::Uniform() {
    return std::uniform_real_distribution<float>(0.0f, 1.0f)(_rng);
}

void LevelPlayer::Step(float dt) {
    _engine.Step(dt);
}

void LevelPlayer::StepTo(double time) {
    // The small tolerance absorbs rounding in the summed float steps; without it a tiny remainder
    // would cost another step. The guard ends the loop if time does not advance.
    for (int guard = 0; guard < 100000 && Now() < time - 1e-6; ++guard) {
        const double left = time - Now();
        // Whatever a tap began (a refill's wait, a squeeze) runs frame by frame.
        const double longest = Now() < _fineUntil ? kFrame : SimEngine::kLongestFrame;
        Step(static_cast<float>(std::min<double>(left, longest)));
        // The play can end on the way, so callers must check Idle or Over before they touch the
        // board.
        if (Over()) return;
    }
}

// A manager that is gone counts as over, which ends the loops that wait on it.
bool LevelPlayer::Over() const {
    return !_manager || _manager->GetStatus() == Status::Stop;
}

bool LevelPlayer::Idle() const {
    return _manager && _board && _manager->GetStatus() == Status::Start && _board->TapsEnabled();
}

float LevelPlayer::Multiplier() const {
    auto* slider = _manager ? _manager->bonusSlider.Get() : nullptr;
    return slider ? slider->value : 1.0f;
}

// Sees a hint as a player does, by the movement of the tiles that carry the pair's value, instead
// of asking the game whether one is due. Pieces and Tiles share their slot index.
bool LevelPlayer::PairWobbles() const {
    const auto& pieces = _board->Pieces();
    const std::string& pair = _board->PairValue();
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] != pair) continue;
        Tile* tile = _board->Tiles()[i].Get();
        if (!tile) continue;
        const engine::SceneObject* o = tile->Object();
        // Growing or turning is enough on its own; the margins keep rounding in a resting tile
        // from passing as a wobble.
        if (o->LocalScale().x > 1.0005f || std::abs(o->LocalEulerAngles().z) > 0.01f) return true;
    }
    return false;
}

// ---- boosters ----

bool LevelPlayer::ActivateBooster(int type) {
    auto* panel = _manager ? _manager->boosters.Get() : nullptr;
    if (!panel) return false;
    for (const auto& button : panel->Buttons()) {
        if (!button) continue;
        auto* booster = button->GetComponent<Booster>();
        if (!booster || static_cast<int>(booster->type) != type || booster->IsActive()) continue;
        // `type` is also the index into kBoosterKeys, so that array must keep the order of
        // Booster::TypeList.
        if (App::Managers::DataManager::Instance().GetUserBooster(kBoosterKeys[type]).count <= 0)
            return false;
        booster->Activate();
        // Read back from the booster, so an activation that did not take is reported as false.
        return booster->IsActive();
    }
    return false;
}

void LevelPlayer::UseBoosters(bool firstLook) {
    if (!_model->boosters) return;
    if (firstLook) ActivateBooster(static_cast<int>(Booster::TypeList::X2));
    // Tried at the start of each search; ActivateBooster turns it down while a freeze is active or
    // when none is left.
    if (Multiplier() >= _model->freezeAt) ActivateBooster(static_cast<int>(Booster::TypeList::Freeze));
}

// ---- a pick ----

LevelPlayer::Pick LevelPlayer::Plan() {
    const auto& pieces = _board->Pieces();
    const std::string& pair = _board->PairValue();
    const int tileSize = _level->tileSize;
    std::vector<int> ordinary;
    int joker = -1, bomb = -1;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (pieces[i] == "joker") joker = static_cast<int>(i);
        if (pieces[i] == "bomb") bomb = static_cast<int>(i);
        if (Ordinary(pieces[i])) ordinary.push_back(static_cast<int>(i));
    }
    // `from` must not be empty, as size() - 1 would wrap round to a huge bound.
    auto pick = [&](const std::vector<int>& from) {
        return from[std::uniform_int_distribution<size_t>(0, from.size() - 1)(_rng)];
    };

    Pick p;
    p.watchHint = Uniform() < _model->hintNotice;
    // The specials stand out at once.
    if (joker >= 0 && !ordinary.empty()) {
        // Any ordinary tile will do as the partner, so the pair isn't searched for and the time is
        // just the model's orient. A joker goes before a bomb.
        p.kind = Kind::Joker;
        p.time = p.mean = _model->orient;
        p.first = joker;
        p.second = pick(ordinary);
        return p;
    }
    if (bomb >= 0 && Multiplier() < _model->bombBelow) {
        // `second` is left as it was made; Search takes a negative one to mean a pick of a single
        // tap.
        p.kind = Kind::Bomb;
        p.time = p.mean = _model->orient;
        p.first = bomb;
        return p;
    }

    std::vector<int> pairSlots, alike, others;
    const int cells = tileSize * tileSize;
    // Likeness is judged by the number of ones alone, not by where they stand.
    const int pairOnes = Ones(pair);
    for (int slot : ordinary) {
        const std::string& v = pieces[static_cast<size_t>(slot)];
        if (v == pair)
            pairSlots.push_back(slot);
        else if (_model->LookAlike(Ones(v), pairOnes, cells))
            alike.push_back(slot);
        else
            others.push_back(slot);
    }
    // Both slots are indexed below without another check.
    if (pairSlots.size() != 2) throw std::runtime_error("the board does not show its pair on two tiles");
    // The pair's own two tiles count as well: three look-alikes make 5.
    const int lookAlikes = static_cast<int>(alike.size()) + 2;
    p.mean = _model->MeanFindTime(static_cast<int>(ordinary.size()), lookAlikes,
                                  PlayerModel::Bits(pairOnes, cells));
    // A log-normal time of mean p.mean: its median is the mean × e^(-σ²/2).
    const float sigma = _model->spread;
    // For a mean of 4 and a spread of 0.5, mu is 1.386 - 0.125 = 1.261, a median of about 3.53;
    // the long tail of slow finds brings the mean back to 4.
    const float mu = std::log(p.mean) - sigma * sigma / 2;
    // A normal distribution needs a deviation above zero, so a model without spread takes the mean
    // itself.
    p.time = sigma > 0 ? std::exp(std::normal_distribution<float>(mu, sigma)(_rng)) : p.mean;

    std::vector<int> wrong = alike;
    if (wrong.size() < 2) {
        // Too few look-alikes: the nearest densities are mixed up.
        std::vector<int> rest = others;
        // With 5 ones in the pair and others of 2, 6 and 9, the distances are 3, 1 and 4, so 6 is
        // taken first and then 2.
        std::sort(rest.begin(), rest.end(), [&](int a, int b) {
            return std::abs(Ones(pieces[static_cast<size_t>(a)]) - pairOnes) <
                   std::abs(Ones(pieces[static_cast<size_t>(b)]) - pairOnes);
        });
        for (int slot : rest)
            if (wrong.size() < 2) wrong.push_back(slot);
    }
    if (wrong.size() >= 2 && Uniform() < _model->WrongChance(tileSize)) {
        p.kind = Kind::Wrong;
        // A mistake comes early, at 0.3 to 0.9 of the find time: 10 seconds become 3 to 9.
        p.time *= 0.3f + 0.6f * Uniform();
        std::shuffle(wrong.begin(), wrong.end(), _rng);
        p.first = wrong[0];
        p.second = wrong[1];
        return p;
    }
    p.kind = Kind::Pair;
    const bool swap = Uniform() < 0.5f;
    p.first = pairSlots[swap ? 1 : 0];
    p.second = pairSlots[swap ? 0 : 1];
    return p;
}

void LevelPlayer::Tap(int slot) {
    Tile* tile = _board->Tiles()[static_cast<size_t>(slot)].Get();
    engine::Camera* camera = engine::Camera::Main();
    if (!tile || !camera) throw std::runtime_error("no tile or no camera to tap");
    const engine::Vec3 px = camera->WorldToScreenPoint(tile->Object()->Position());
    auto& input = _engine.Get<engine::Input>();
    // Tested first, so that a covered or misplaced tile stops the simulation with an error instead
    // of quietly turning into a missed tap.
    if (input.HitTest({px.x, px.y}) != tile->Object())
        throw std::runtime_error("a tap at the tile of slot " + std::to_string(slot) + " does not reach it");
    input.Tap({px.x, px.y});
    Step(kFrame);
}

void LevelPlayer::Search() {
    const double start = Now();
    Pick p = Plan();
    // A player who asked for help watches for it.
    if (_manager->IsActiveHint()) p.watchHint = true;
    double target = start + p.time;
    bool seen = false;
    const bool special = p.kind == Kind::Joker || p.kind == Kind::Bomb;
    // Counted from the mean, while the pick happens at the drawn time, so help is called only in
    // searches that run long. With helpAfter 2 and a mean of 4 it is due after 8 seconds, and a
    // pick drawn at 6 comes before it.
    const double helpAt = start + _model->helpAfter * p.mean;

    // Each round sleeps until the earliest of the pick, the expected hint and the call for help,
    // then looks at what has changed.
    while (Now() < target - 1e-6) {
        double next = target;
        double due = -1;
        if (!seen && p.watchHint) {
            const bool help = _manager->IsActiveHint();
            if (help || _level->hintTime > 0) {
                // Arrive a little before the wait is over and watch frame by
                // frame: a tween begun in a long frame is already far along.
                due = _armed + (help ? 0.4 : _level->hintTime);
                if (due - 2 * kFrame > Now()) next = std::min(next, due - 2 * kFrame);
            }
        }
        // At least one frame ahead, so the loop moves on even when helpAt has already passed.
        if (_model->boosters && !_helpUsed && !special)
            next = std::min(next, std::max(helpAt, Now() + kFrame));
        StepTo(next);
        // The board has closed or the play is over, so the pick is dropped; Play plans a new one
        // if the game goes on.
        if (!Idle()) return;
        if (due >= 0 && Now() >= due - 2 * kFrame - 1e-6)
            for (int i = 0; i < 8 && !PairWobbles() && Now() < target; ++i) {
                Step(kFrame);
                if (!Idle()) return;
            }
        if (_model->boosters && !_helpUsed && !special && Now() >= helpAt - 1e-6) {
            // Set before the attempt, so help is tried once per play even if it can't be
            // activated.
            _helpUsed = true;
            if (ActivateBooster(static_cast<int>(Booster::TypeList::Help))) {
                _armed = Now();
                p.watchHint = true;
            }
        }
        if (!seen && p.watchHint && PairWobbles()) {
            seen = true;
            // A right pick only gets faster, but a wrong one is corrected even if that takes
            // longer. With a wobble at 6 and a reaction of 1, a pair due at 10 is picked at 7 and
            // one due at 6.5 stays there, while a wrong pick due at 6.5 becomes the pair at 7.
            const double answer = Now() + _model->hintReaction;
            if (p.kind == Kind::Wrong) {
                // The wobble shows the pair before the wrong pick was made.
                const auto& pieces = _board->Pieces();
                std::vector<int> slots;
                for (size_t i = 0; i < pieces.size(); ++i)
                    if (pieces[i] == _board->PairValue()) slots.push_back(static_cast<int>(i));
                p.kind = Kind::Pair;
                p.first = slots[0];
                p.second = slots[1];
                target = answer;
                ++_result.hinted;
            } else if (p.kind == Kind::Pair && answer < target) {
                target = answer;
                ++_result.hinted;
            }
        }
    }

    if (!Idle()) return;
    Tap(p.first);
    // The wait for the next hint is counted from the latest tap.
    _armed = Now();
    if (p.second < 0) {
        ++_result.bombs;
        return;
    }
    StepTo(Now() + _model->tapGap);
    // The limit may run out between the two taps; the second is then left out.
    if (!Idle()) return;
    Tap(p.second);
    _armed = Now();
    // A wrong pick refills the multiplier bar, which drains after a short wait.
    _fineUntil = Now() + kAfterPick;
    if (p.kind == Kind::Joker) ++_result.jokers;
}

PlayResult LevelPlayer::Play(const App::Entity::Level& level, const PlayerModel& model, std::uint64_t seed) {
    // The game and the player draw from separate generators, both derived from the one seed, so a
    // play can be repeated from its level, model and seed.
    engine::Random::SetGlobalSeed(seed);
    _rng.seed(seed ^ 0x9e3779b97f4a7c15ULL);
    _level = &level;
    _model = &model;
    _result = {};
    _helpUsed = false;
    _fineUntil = 0;

    // The booster choice a player leaves as the level information panel sets
    // it (freeze and help), and one of each booster for a model that uses them.
    auto& prefs = engine::Prefs();
    const std::pair<const char*, int> choice[] = {{"select_freeze", 1}, {"select_help", 1}, {"select_x2", 0}};
    // Written only where the stored value differs, so a long run of plays doesn't rewrite the
    // store each time.
    for (auto [key, value] : choice)
        if (!prefs.HasKey(key) || prefs.GetInt(key) != value) prefs.SetInt(key, value);
    // The players know the game: no first-time explanation stops the clock.
    for (const char* key : {"tutorial_search", "tutorial_time", "tutorial_fail", "tutorial_bonus",
                            "tutorial_freeze", "tutorial_help", "tutorial_x2"})
        if (prefs.GetInt(key, 0) != 1) prefs.SetInt(key, 1);
    auto& data = App::Managers::DataManager::Instance();
    // Set anew for each play, so boosters won or spent in the last one don't carry over.
    for (const char* key : kBoosterKeys) data.GetUserBooster(key).count = model.boosters ? 1 : 0;
    // The scene gets its level through this key, so it must be stored before LoadScene.
    prefs.SetString(GameManager::TestLevelKey, level.ToJson());
    if (auto* analytics = _engine.Find<engine::Analytics>()) analytics->ClearEvents();

    const std::string name = "level " + level.key + " (" + model.name + ")";
    // A level the game would refuse is named with its reason here.
    App::Entity::LevelCheck::Check(level, "level " + level.key);
    double searchBegan = 0;
    // Declared before the listeners that capture them, so they are destroyed only after the
    // handlers are removed.
    int pairRun = 0, bonusRun = 0;
    Listen<GameField::ShowTilesAction> shown(GameField::OnShowTiles, [&] { searchBegan = Now(); });
    Listen<GameField::SuccessAction> success(GameField::OnSuccess, [&](bool real) {
        if (!real) return;
        // Measured from the moment the tiles were shown, not from the start of Search, so it
        // includes the waits between.
        const float search = static_cast<float>(Now() - searchBegan);
        ++_result.pairs;
        _result.searchTime += search;
        _result.minSearch = std::min(_result.minSearch, search);
        if (level.type == App::Entity::Level::Time) ++_result.timePairs;
        _result.maxPairRun = std::max(_result.maxPairRun, ++pairRun);
    });
    Listen<GameField::FailAction> fail(GameField::OnFail, [&] {
        ++_result.wrongs;
        pairRun = 0;
    });
    Listen<GameManager::AddBonusAction> bonus(GameManager::OnAddBonus, [&](float add) {
        // An added bonus of zero breaks the run: 0.1, 0.1, 0, 0.1 gives a longest run of 2.
        bonusRun = add != 0 ? bonusRun + 1 : 0;
        _result.maxBonusRun = std::max(_result.maxBonusRun, bonusRun);
    });
    Listen<Tile::ScoreAction> scored(Tile::OnScore, [&](Tile*, int score) {
        _result.maxTileScore = std::max(_result.maxTileScore, score);
    });
    Listen<GameField::BonusAction> stepBonus(GameField::OnStepBonus,
                                             [&](const std::string& type, engine::Vec2) {
                                                 if (type == "turn")
                                                     ++_result.extraTurns;
                                                 else if (type == "time")
                                                     ++_result.extraSeconds;
                                                 else
                                                     ++_result.boostersWon;
                                             });
    Listen<Booster::ActivatedAction> used(Booster::OnActivated, [&](Booster*) { ++_result.boostersUsed; });

    _engine.LoadScene(_scene);
    _manager = nullptr;
    _board = nullptr;
    // The opening: panels slide in, the limit is announced, the tiles appear.
    for (int i = 0; i < 2000; ++i) {
        // Fetched again on each step, as the manager appears only once the scene is up. Two fine
        // frames and then steps of 0.1 allow the opening about 200 seconds of game time.
        _manager = GameManager::instance.Get();
        if (_manager && _manager->GetStatus() == Status::Start) break;
        Step(i < 2 ? kFrame : 0.1f);
    }
    if (!_manager || _manager->GetStatus() != Status::Start)
        throw std::runtime_error(name + ": the game did not start the level");
    _board = _manager->gameField.Get();
    const double began = Now();
    _armed = began;

    bool firstLook = true;
    bool busy = false;
    const double limit = began + 7200;
    while (!Over()) {
        if (Now() > limit) throw std::runtime_error(name + ": the play did not end within two hours");
        if (!Idle()) {
            // While the board takes no taps, time runs in single frames, so the player is back as
            // soon as it opens.
            Step(kFrame);
            busy = true;
            continue;
        }
        // The board has just been refilled: its hints started over.
        if (busy) _armed = Now();
        busy = false;
        UseBoosters(firstLook);
        firstLook = false;
        Search();
    }
    // Read before the pointers are cleared, as the next play loads the scene anew.
    _result.score = _manager->score;
    _result.stars = _manager->star;
    _result.playTime = static_cast<float>(Now() - began);
    _manager = nullptr;
    _board = nullptr;
    return _result;
}

}  // namespace LevelSim
