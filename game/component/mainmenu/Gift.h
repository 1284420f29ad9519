// The gift box of the main menu. Each time the menu is built a countdown of
// 20 seconds runs on the game clock; when it has run out, the countdown
// shrinks away and the box slides in (`Move`) and becomes tappable. Every 5
// seconds after that the box is put back in place and made tappable again,
// until it is taken. Taking it (`TakeGift`) stops the re-activation and
// shrinks the box away; the reward (see DailyGift: 10 rubies once a day) is
// granted, or the note says that today's gift is taken already (or that the
// rubies are at their limit, so the gift waits).
//
// When today's gift has been taken already (on an earlier visit), the box
// that slides in says so before any tap: it stands dimmed and cannot be
// tapped, and a plate on it counts down to the next gift; when that count
// runs out the box wakes as above.
//
// Nothing of the countdown is saved: it starts over whenever the scene is
// loaded again.
#pragma once

#include "engine/core/Coroutine.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/data/DateTime.h"
#include "engine/tween/Tween.h"

namespace engine {
class LocalizedText;
}

namespace App::Component::Common {
class Move;
class TextTimer;
}  // namespace App::Component::Common

namespace App::Component::MainMenu {

class Gift : public engine::Component {
  public:
    static constexpr int kWaitSeconds = 20;
    static constexpr float kRepeatSeconds = 5;
    static constexpr float kShrinkTime = 0.5f;
    static constexpr float kNoteTime = 2.5f;
    static constexpr const char* kRewardText = "Localization/gift.reward";
    static constexpr const char* kTakenText = "Localization/gift.taken_today";
    static constexpr const char* kFullText = "Localization/gift.rubies_full";

    Gift();

    // Settings.
    engine::Ref<Common::TextTimer> textTimer;
    // The countdown display as a whole.
    engine::Ref<engine::SceneObject> timer;
    // The gift button, with a Button and a Move.
    engine::Ref<engine::SceneObject> giftBox;
    // The line that tells what taking the gift brought (a text with a canvas
    // group, hidden until then).
    engine::Ref<engine::LocalizedText> noteText;
    // The plate on the box that counts down to the next gift (hidden until
    // today's gift is known to be taken), and its count.
    engine::Ref<engine::SceneObject> nextGift;
    engine::Ref<Common::TextTimer> nextTimer;
    // The box's tint while today's gift is taken.
    engine::Color takenTint = engine::Color::Hex(0x8A93B8);

    // The gift button: takes the gift.
    void TakeGift();

    // The rubies the last take granted (0 when today's gift was taken before).
    int LastReward() const { return _lastReward; }
    bool Taken() const { return _taken; }
    // Whether the box stands closed for today (taken on an earlier visit).
    bool ClosedForToday() const { return _closedForToday; }

  protected:
    void Awake() override;
    void Start() override;

  private:
    engine::Task GiftLoop();
    engine::Task ShowNote();
    void RemoveTimer();
    void ActivateGift();
    void SetTappable(bool tappable);
    // Today's gift is taken: the box closed, counting down to the next one.
    void CloseForToday(long long seconds);
    void ShowBox(bool open);

    engine::DateTime _nowTime;
    engine::DateTime _endTime;
    int _interval = 0;
    engine::Ref<Common::Move> _giftMove;
    engine::Tween _shrink;
    engine::Tween _noteFade;
    int _lastReward = 0;
    bool _taken = false;
    bool _closedForToday = false;
};

}  // namespace App::Component::MainMenu
