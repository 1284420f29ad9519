// The gift box's countdown, arrival, re-activation and taking.
#include "game/component/mainmenu/Gift.h"

#include "engine/data/Device.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/component/common/Move.h"
#include "game/component/common/TextTimer.h"
#include "game/component/mainmenu/DailyGift.h"
#include "game/managers/DataManager.h"
#include "game/managers/MusicManager.h"

namespace App::Component::MainMenu {

namespace {

// Runs the gift box from its countdown through its arrival to a single taking. Start launches
// GiftLoop, which waits, slides the box in and hands over to ActivateGift; that either opens the
// box or closes it through CloseForToday, and both ways schedule the next ActivateGift under this
// name. TakeGift cancels that name, asks DailyGift for the reward and shows the outcome in a
// fading note. Each run of ActivateGift reads the store and the local clock afresh, so the box
// follows changes to either.
constexpr const char* kActivate = "ActivateGift";

}  // namespace

Gift::Gift() : _nowTime(engine::Device::LocalNow()) {}

void Gift::Awake() {
    _endTime = _nowTime.AddSeconds(kWaitSeconds);
    // Whole seconds between the two moments: built at 12:00:05, the end is 12:00:25 and the
    // interval 20.
    _interval = static_cast<int>(_endTime.SecondsSince(_nowTime));
    if (auto* box = giftBox.Get()) _giftMove = box->GetComponent<Common::Move>();
    // Stays so until ActivateGift, so the box cannot be taken during the countdown or the slide.
    SetTappable(false);
    if (auto* note = noteText.Get())
        if (auto* group = note->Object()->GetComponent<engine::CanvasGroup>()) group->alpha = 0;
    if (auto* plate = nextGift.Get()) plate->SetActive(false);
}

void Gift::Start() {
    if (_interval > 0) {
        StartCoroutine(GiftLoop(), "Gift.GiftLoop");
    } else {
        RemoveTimer();
        ActivateGift();
    }
}

engine::Task Gift::GiftLoop() {
    if (auto* t = textTimer.Get()) {
        t->SetStartValue(_interval);
        t->SetValue(0);
    }
    // The wait is timed here and not by the display, so the box arrives on time even when no
    // textTimer is set.
    co_await engine::WaitForSeconds(static_cast<float>(_interval));
    if (auto* display = timer.Get()) {
        engine::Tween shrink = engine::Tweens::Scale(display, 0, kShrinkTime);
        co_await shrink.WaitForCompletion();
    }
    RemoveTimer();
    // A gift taken on an earlier visit: the box comes in closed for today.
    if (const long long wait = DailyGift::SecondsToNext(engine::Prefs(), engine::Device::LocalNow());
        wait > 0)
        CloseForToday(wait);
    if (_giftMove) {
        _giftMove->Show();
        engine::Tween slide = _giftMove->showTween;
        co_await slide.WaitForCompletion();
    }
    // Asks DailyGift again, as midnight may have passed during the slide; a box closed above then
    // opens after all.
    ActivateGift();
}

void Gift::RemoveTimer() {
    if (auto* display = timer.Get()) display->SetActive(false);
}

void Gift::ActivateGift() {
    if (_giftMove) _giftMove->SetEnd();
    // Never an invitation to a tap that gives nothing.
    const long long wait = DailyGift::SecondsToNext(engine::Prefs(), engine::Device::LocalNow());
    // Checked on each run, so an open box closes at the next one if the clock is set back before
    // the last gift.
    if (wait > 0 && !_taken) {
        CloseForToday(wait);
        return;
    }
    ShowBox(true);
    SetTappable(true);
    Invoke(kActivate, kRepeatSeconds, [this] { ActivateGift(); });
}

void Gift::CloseForToday(long long seconds) {
    SetTappable(false);
    ShowBox(false);
    // The count is started once per closed spell. Later looks find the flag set and leave the
    // running count alone; ShowBox(true) clears it for the next spell.
    if (!_closedForToday) {
        _closedForToday = true;
        if (auto* count = nextTimer.Get()) {
            count->SetStartValue(static_cast<int>(seconds));
            count->SetValue(0);
        }
    }
    // Looked at again once the count has run out (and each few seconds
    // after, should the clock have been set meanwhile).
    const float again = seconds > kRepeatSeconds ? static_cast<float>(seconds) : kRepeatSeconds;
    // GiftLoop closes the box before the slide and ActivateGift may close it again after, so the
    // look pending from the first call is dropped. With 3 seconds left the next look comes after
    // 5, with 7200 left after 7200.
    CancelInvoke(kActivate);
    Invoke(kActivate, again, [this] { ActivateGift(); });
}

void Gift::ShowBox(bool open) {
    if (open) _closedForToday = false;
    if (auto* plate = nextGift.Get()) plate->SetActive(!open);
    if (auto* box = giftBox.Get())
        if (auto* image = box->GetComponent<engine::Image>())
            image->color = open ? engine::Color::White() : takenTint;
}

void Gift::SetTappable(bool tappable) {
    if (auto* box = giftBox.Get())
        if (auto* button = box->GetComponent<engine::Button>()) button->interactable = tappable;
}

void Gift::TakeGift() {
    // Comes before the shrinking, or the next run would put the box back and make it tappable
    // again.
    CancelInvoke(kActivate);
    if (_taken) return;
    _taken = true;
    SetTappable(false);
    if (auto* box = giftBox.Get()) _shrink = engine::Tweens::Scale(box, 0, kShrinkTime).SetTarget(this);
    // One reading of the clock serves both Take and the Available check below, so the note cannot
    // judge another moment than the grant did, such as one just past midnight.
    const engine::DateTime now = engine::Device::LocalNow();
    _lastReward = DailyGift::Take(engine::Prefs(), Managers::DataManager::Instance(), now);
    if (_lastReward > 0)
        if (auto* music = Managers::MusicManager::instance.Get()) music->PlayClip("ruby");
    if (auto* note = noteText.Get()) {
        if (_lastReward > 0) {
            note->SetArguments(_lastReward);
            note->SetAsset(kRewardText);
        } else {
            // Due but not granted: not one more ruby fits.
            note->SetAsset(DailyGift::Available(engine::Prefs(), now) ? kFullText : kTakenText);
        }
        StartCoroutine(ShowNote(), "Gift.ShowNote");
    }
}

// Fades from the present alpha to full in 0.25 s, holds for 2.5 s and fades out in 0.4 s, about
// 3.15 s in all. Without a canvas group it ends at once.
engine::Task Gift::ShowNote() {
    engine::LocalizedText* note = noteText.Get();
    auto* group = note ? note->Object()->GetComponent<engine::CanvasGroup>() : nullptr;
    if (!group) co_return;
    auto fade = [group](float to, float time) {
        return engine::Tweens::ToFloat([group] { return group->alpha; },
                                       [group](float a) { group->alpha = a; }, to, time)
            .SetTarget(group);
    };
    _noteFade = fade(1, 0.25f);
    co_await _noteFade.WaitForCompletion();
    co_await engine::WaitForSeconds(kNoteTime);
    _noteFade = fade(0, 0.4f);
    co_await _noteFade.WaitForCompletion();
}

}  // namespace App::Component::MainMenu
