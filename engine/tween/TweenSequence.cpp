// Sequences: a time line of nested tweens and callbacks, driven as one tween.
#include "engine/tween/TweenSequence.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "engine/tween/TweenCore.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

// The core of a sequence. Its duration is the end of its time line; the eased
// progress maps to a place on the time line, and every move drives the
// entries between the old place and the new one.
class SequenceCore : public TweenCore {
  public:
    struct Entry {
        std::shared_ptr<TweenCore> tween;  // or, when null, a callback
        std::function<void()> callback;
        double at = 0;
        double span = 0;
        bool fired = false;
    };

    // Entries ordered by their place; equal places keep the order of adding,
    // so of two tweens that start together the one added first moves first.
    std::vector<Entry> entries;
    double lastInsert = 0;

    void Add(Entry e) {
        auto it = std::upper_bound(entries.begin(), entries.end(), e.at,
                                   [](double at, const Entry& x) { return at < x.at; });
        entries.insert(it, std::move(e));
    }

    void Kill(bool completeFirst) override {
        if (killed) return;
        TweenCore::Kill(completeFirst);
        if (!killed) return;
        auto copy = entries;
        for (auto& e : copy)
            if (e.tween) e.tween->Kill(false);
    }

    void Release() override {
        TweenCore::Release();
        auto copy = std::move(entries);
        entries.clear();
        for (auto& e : copy)
            if (e.tween) e.tween->Release();
    }

  protected:
    void Startup() override {}

    void Apply(float eased, int loop) override {
        if (loopType == LoopType::Restart && loop != _loop) {
            // A new run of the time line: finish the old one, then wind every
            // entry back to its start and re-arm the callbacks.
            if (loop > _loop) Drive(duration, true);
            if (killed) return;
            Drive(0, false);
            for (auto& e : entries) e.fired = false;
            _place = 0;
            _loop = loop;
        }
        Drive(eased * duration, true);
    }

    void OnRewound() override {
        for (auto& e : entries) e.fired = false;
        _place = 0;
        _loop = 0;
    }

  private:
    void Drive(double place, bool callbacks) {
        if (place >= _place) {
            // Forward, in time-line order. The list cannot change: adding is
            // refused once the sequence has moved.
            for (size_t i = 0; i < entries.size() && !killed; ++i) {
                Entry& e = entries[i];
                if (place < e.at) break;
                if (!e.tween) {
                    if (!e.fired) {
                        e.fired = true;
                        if (callbacks) Call(e.callback);
                    }
                    continue;
                }
                auto keep = e.tween;  // a callback may release the time line
                TweenCore& t = *keep;
                const double at = e.at, span = e.span;
                if (t.killed) continue;
                if (!t.TargetAlive()) {
                    t.Kill(false);
                    continue;
                }
                if (t.complete && place >= at + span) continue;
                t.Goto(std::min(place - at, span), callbacks);
            }
        } else {
            // Backward, in reverse order, for rewinds, yoyo runs and eases that
            // swing back. Callbacks are re-armed, not called.
            for (size_t i = entries.size(); i-- > 0 && !killed;) {
                Entry& e = entries[i];
                if (!e.tween) {
                    if (place < e.at) e.fired = false;
                    continue;
                }
                auto keep = e.tween;
                TweenCore& t = *keep;
                if (t.killed || !t.started || _place < e.at) continue;
                if (!t.TargetAlive()) {
                    t.Kill(false);
                    continue;
                }
                double local = std::clamp(place - e.at, 0.0, e.span);
                t.Goto(local, false, place < e.at);
            }
        }
        _place = place;
    }

    double _place = 0;
    int _loop = 0;
};

SequenceCore* AsSequence(const std::shared_ptr<TweenCore>& core) {
    return static_cast<SequenceCore*>(core.get());
}

}  // namespace

TweenSequence TweenSequence::Create() {
    auto core = std::make_shared<SequenceCore>();
    TweenManager::Current().Add(core);
    return TweenSequence(core);
}

namespace {
// Adding is allowed only while the time line has not moved and is not itself nested.
void CheckOpen(const SequenceCore* s) {
    if (s->started)
        throw std::logic_error("TweenSequence: cannot add to a sequence that has already started");
    if (s->killed) throw std::logic_error("TweenSequence: cannot add to a killed sequence");
    if (s->parent) throw std::logic_error("TweenSequence: cannot add to a sequence nested in another");
}
}  // namespace

TweenSequence& TweenSequence::Place(double at, const Tween& tween) {
    if (!_core) return *this;
    SequenceCore* s = AsSequence(_core);
    CheckOpen(s);
    const auto& t = tween.Core();
    if (!t) throw std::invalid_argument("TweenSequence: cannot add an empty tween handle");
    if (t.get() == s) throw std::invalid_argument("TweenSequence: cannot add a sequence to itself");
    if (t->parent) throw std::invalid_argument("TweenSequence: the tween already belongs to a sequence");
    if (t->killed) throw std::invalid_argument("TweenSequence: cannot add a killed tween");
    if (t->started) throw std::invalid_argument("TweenSequence: cannot add a tween that has already started");

    if (t->Infinite()) t->loops = 1;
    at += t->delay;
    t->delay = 0;
    t->delayElapsed = 0;
    t->autoKill = false;
    t->playing = true;
    t->parent = s;
    SequenceCore::Entry e;
    e.tween = t;
    e.at = at;
    e.span = t->Span();
    s->lastInsert = at;
    s->duration = std::max(s->duration, at + e.span);
    s->Add(std::move(e));
    return *this;
}

TweenSequence& TweenSequence::Append(const Tween& tween) {
    if (!_core) return *this;
    return Place(_core->duration, tween);
}

TweenSequence& TweenSequence::Join(const Tween& tween) {
    if (!_core) return *this;
    return Place(AsSequence(_core)->lastInsert, tween);
}

TweenSequence& TweenSequence::Insert(float at, const Tween& tween) {
    return Place(at > 0 ? at : 0, tween);
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    if (!_core || seconds <= 0) return *this;
    CheckOpen(AsSequence(_core));
    _core->duration += seconds;
    return *this;
}

TweenSequence& TweenSequence::PrependInterval(float seconds) {
    if (!_core || seconds <= 0) return *this;
    SequenceCore* s = AsSequence(_core);
    CheckOpen(s);
    for (auto& e : s->entries) e.at += seconds;
    s->lastInsert += seconds;
    s->duration += seconds;
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    if (!_core) return *this;
    return PlaceCallback(_core->duration, std::move(callback));
}

TweenSequence& TweenSequence::InsertCallback(float at, std::function<void()> callback) {
    return PlaceCallback(at > 0 ? at : 0, std::move(callback));
}

TweenSequence& TweenSequence::PlaceCallback(double at, std::function<void()> callback) {
    if (!_core) return *this;
    SequenceCore* s = AsSequence(_core);
    CheckOpen(s);
    SequenceCore::Entry e;
    e.callback = std::move(callback);
    e.at = at;
    s->duration = std::max(s->duration, e.at);
    s->Add(std::move(e));
    return *this;
}

}  // namespace engine
