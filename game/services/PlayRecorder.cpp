// The play recorder: the moments of a level's searches, put into its record.
#include "game/services/PlayRecorder.h"

#include <cstdio>
#include <exception>
#include <vector>

#include "engine/core/Engine.h"
#include "game/component/booster/Booster.h"
#include "game/component/game/GameField.h"
#include "game/component/game/Tile.h"
#include "game/managers/GameManager.h"
#include "game/model/Board.h"
#include "game/services/PlayRecordFile.h"

namespace App::Services {

using App::Component::Game::Booster;
using App::Component::Game::GameField;
using App::Component::Game::Tile;
using App::Managers::GameManager;
using App::Model::Board;

void PlayRecorder::OnEnable() {
    Listen(GameManager::OnSetLevel, &PlayRecorder::SetLevel);
    Listen(GameField::OnShowTiles, &PlayRecorder::Shown);
    Listen(GameField::OnSuccess, &PlayRecorder::Succeeded);
    Listen(GameField::OnFail, &PlayRecorder::Failed);
    Listen(Tile::OnClick, &PlayRecorder::Tapped);
    Listen(Booster::OnActivated, &PlayRecorder::BoosterActivated);
}

double PlayRecorder::Now() const {
    const engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? engine->GameTimeExact() : _lastNow;
}

void PlayRecorder::SetLevel(const App::Entity::Level& level) {
    _record = {};
    _record.version = LevelSim::PlayRecord::kVersion;
    _record.level = level.key;
    _record.type = level.type == App::Entity::Level::Time ? "time" : "turn";
    _record.tileSize = level.tileSize;
    for (int cell : level.field) _record.tiles += cell > 0 ? 1 : 0;
    _record.hintTime = level.hintTime;
    _dataDir = engine::Engine::Current().Options().dataDir;
    // Read and checked while the level is prepared: its end only appends.
    if (!_dataDir.empty()) PlayRecordFile(_dataDir).Mend();
    _set = true;
    _written = false;
    _searching = false;
    _firstShownAt = -1;
    _hintDue = _hintSeen = _lastTap = _tapBefore = -1;
}

void PlayRecorder::HintFrom(double time, bool helpActive) {
    const GameField* field = board.Get();
    const float wait = field ? field->Model().HintWait(helpActive) : -1;
    _hintDue = wait < 0 ? -1 : time + wait;
}

void PlayRecorder::Shown() {
    const GameField* field = board.Get();
    if (!_set || !field) return;
    const double now = Now();
    _searching = true;
    _shownAt = now;
    const bool firstShow = _firstShownAt < 0;
    if (firstShow) _firstShownAt = now;
    _find = {};
    _find.kind = "pair";
    const Board& model = field->Model();
    // The board's ordinary tiles in slot order: where each slot stands among them.
    std::vector<int> place(model.Codes().size(), -1);
    for (size_t slot = 0; slot < model.Codes().size(); ++slot) {
        const Board::Code code = model.Codes()[slot];
        if (!Board::IsPattern(code)) continue;
        place[slot] = static_cast<int>(_find.board.size());
        _find.board += LevelSim::PlayRecord::Digit(Board::OnesOf(code));
        if (code == model.PairCode()) _find.pairTiles.push_back(place[slot]);
    }
    _find.pair = Board::IsPattern(model.PairCode()) ? Board::OnesOf(model.PairCode()) : -1;
    // The refill of the last success (the first fill has none).
    if (!firstShow)
        for (int slot : model.Hidden())
            if (slot >= 0 && static_cast<size_t>(slot) < place.size() &&
                place[static_cast<size_t>(slot)] >= 0)
                _find.fresh.push_back(place[static_cast<size_t>(slot)]);
    _hintSeen = -1;
    const GameManager* game = manager.Get();
    HintFrom(now, game && game->IsActiveHint());
}

void PlayRecorder::Tapped(Tile* tile) {
    const GameField* field = board.Get();
    if (!tile || !field || tile->Object()->Parent() != field->Object()) return;
    const double now = Now();
    // The wobble that came before this tap.
    if (_hintDue >= 0 && now >= _hintDue - 1e-9 && _hintSeen < 0) _hintSeen = _hintDue;
    _tapBefore = _lastTap;
    _lastTap = now;
    _lastTapFrame = engine::Time::frameCount();
    _lastTapValue = tile->value;
    const GameManager* game = manager.Get();
    HintFrom(now, game && game->IsActiveHint());
}

double PlayRecorder::PickStart() const {
    // The board reports a pick inside the handling of its second tap, which
    // this recorder may have heard already or not yet: a tap of this frame
    // is that second tap (two taps of one pick never fall in one frame).
    const double first = _lastTapFrame == engine::Time::frameCount() ? _tapBefore : _lastTap;
    return first >= _shownAt ? first : Now();
}

void PlayRecorder::Failed() {
    if (!_searching) return;
    const double now = Now();
    _find.wrong.push_back({static_cast<float>(PickStart() - _shownAt), static_cast<float>(now - _shownAt)});
    // A new search starts from here, the wobble with it.
    _hintSeen = -1;
}

void PlayRecorder::Succeeded(bool isRealPair) {
    if (!_searching) return;
    const double now = Now();
    const double first = PickStart();
    _find.find = static_cast<float>(now - _shownAt);
    _find.first = static_cast<float>(first - _shownAt);
    if (_hintSeen >= 0 && _hintSeen <= first + 1e-9) _find.hint = static_cast<float>(_hintSeen - _shownAt);
    // Which special it was is known once this frame's taps are all heard.
    if (!isRealPair) _find.kind.clear();
    _record.finds.push_back(_find);
    _searching = false;
}

void PlayRecorder::BoosterActivated(Booster* booster) {
    if (!_set || !booster) return;
    try {
        _record.boosters.push_back(booster->Key());
    } catch (const std::exception&) {
        return;  // a button of no known booster
    }
    // Help shows the pair at once: the wobble is due shortly.
    if (booster->type == Booster::TypeList::Help) HintFrom(Now(), true);
}

void PlayRecorder::LateUpdate() {
    // A tutorial over the search may show the pair (the first one does):
    // the search is taken as lasting at least until it came, as for a hint.
    if (const GameManager* game = manager.Get();
        _searching && _hintSeen < 0 && game && game->GetStatus() == GameManager::StatusList::Tutorial)
        _hintSeen = Now();
    if (!_record.finds.empty() && _record.finds.back().kind.empty()) {
        LevelSim::PlayFind& f = _record.finds.back();
        // The last tap heard is the one that ended the find.
        f.kind = _lastTapValue == Board::Bomb ? "bomb" : "joker";
        if (f.kind == "bomb") f.first = f.find;
    }
    _lastNow = Now();
    const GameManager* game = manager.Get();
    if (_set && !_written && game && game->GetStatus() == GameManager::StatusList::Stop)
        Write(game->star > 0 ? "win" : "lose");
}

void PlayRecorder::OnDestroy() {
    // Left before the end: the finds so far are worth keeping.
    if (_set && !_written && !_record.finds.empty()) Write("left");
}

void PlayRecorder::Write(const std::string& end) {
    _written = true;
    if (_dataDir.empty()) return;
    for (auto& f : _record.finds)
        if (f.kind.empty()) f.kind = "joker";
    _record.end = end;
    if (const GameManager* game = manager.Get()) {
        _record.score = game->score;
        _record.stars = game->star;
    }
    _record.seconds = _firstShownAt < 0 ? 0.0f : static_cast<float>(Now() - _firstShownAt);
    try {
        PlayRecordFile(_dataDir).Append(_record.ToLine());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "game: no play record written: %s\n", e.what());
    }
}

}  // namespace App::Services
