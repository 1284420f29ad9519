// The engine service that owns the running tweens and advances them.
//
// Tweens on the game clock move in the tween phase, after the sequences; late
// tweens and every unscaled tween move in the late tween phase, after the late
// hooks. The lists are never changed while they are walked: a tween made during
// a pass (from a callback, say) joins after it and first moves in the next
// pass that serves it, and a killed tween leaves at the end of the pass. Tweens
// inside a sequence are driven by the sequence and leave the manager's lists.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class TweenCore;

class TweenManager : public Service {
  public:
    TweenManager() = default;
    ~TweenManager() override;

    // The manager of the current engine.
    static TweenManager& Current();

    void Add(std::shared_ptr<TweenCore> tween);
    void OnPhase(Phase phase) override;

    // Kills every tween (completing them first if asked).
    void KillAll(bool complete = false);
    // Live tweens that the manager advances itself (sequences count once).
    size_t ActiveCount() const;

  private:
    void Pass(bool late);
    void Compact();

    std::vector<std::shared_ptr<TweenCore>> _tweens;
    std::vector<std::shared_ptr<TweenCore>> _added;
    int _walking = 0;
};

}  // namespace engine
