// The scene loader: the curtain, the load sequence and its two events.
#include "game/services/SceneLoader.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "game/component/common/Utility.h"
#include "game/managers/EventManager.h"
#include "game/services/logger/Events.h"

namespace App::Services {

namespace {

// The engine builds a loaded scene at the end of a frame, and the scene's
// components start at the beginning of the next one, before any sequence runs
// again. The new scene must hear `OnLoad` before it starts (the game manager
// decides there whether to wait for the curtain), so the end of a load is
// watched here, in the engine's destroy phase, which follows the build in the
// same frame.
class SceneLoadWatch : public engine::Service {
  public:
    void Watch(std::shared_ptr<engine::SceneLoad> load, std::function<void(const engine::SceneLoad&)> done) {
        _watched.push_back({std::move(load), std::move(done)});
    }

    void OnPhase(engine::Phase phase) override {
        if (phase != engine::Phase::Destroy || _watched.empty()) return;
        auto watched = std::exchange(_watched, {});
        for (auto& w : watched) {
            // A load replaced by another one never completes; it has ended all the same.
            if (w.load->isDone || !w.load->error.empty())
                w.done(*w.load);
            else
                _watched.push_back(std::move(w));
        }
    }

  private:
    struct Entry {
        std::shared_ptr<engine::SceneLoad> load;
        std::function<void(const engine::SceneLoad&)> done;
    };
    std::vector<Entry> _watched;
};

// Drawn above every other canvas of every scene.
constexpr int kCurtainOrder = 10000;

// The longest the curtain waits for a new scene's first whole frame, in real seconds.
constexpr double kSettleLimit = 1.0;

}  // namespace

SceneLoader& SceneLoader::Instance() {
    return _instance.GetOrMake("SceneLoader");
}

void SceneLoader::Awake() {
    // The first loader stays the only one; its curtain already hangs.
    if (!_instance.Claim(this)) return;
    _canvasGroup = Object()->GetComponent<engine::CanvasGroup>();
    if (!_canvasGroup) MakeCurtain();
    // Up only while a change runs: a raised curtain catches every tap.
    _canvasGroup->blocksRaycasts = _canvasGroup->alpha > 0;
    if (!Object()->Parent()) Object()->DontDestroyOnLoad();
}

void SceneLoader::MakeCurtain() {
    auto* canvas = Object()->AddComponent<engine::Canvas>();
    canvas->sortingOrder = kCurtainOrder;
    _canvasGroup = Object()->AddComponent<engine::CanvasGroup>();
    _canvasGroup->alpha = 0;
    auto* cover = engine::SceneObject::Create("Curtain", Object());
    auto& rect = cover->EnsureRect();
    rect.anchorMin = {0, 0};
    rect.anchorMax = {1, 1};
    rect.sizeDelta = {0, 0};
    auto* image = cover->AddComponent<engine::Image>();
    image->color = engine::Color::Hex(0x0E1533);
}

float SceneLoader::CurtainAlpha() const {
    return _canvasGroup ? _canvasGroup->alpha : 0.0f;
}

void SceneLoader::StartLoadScene() {
    Managers::EventManager::Instance().Logger().LogEvent(Logger::Events::AppStart);
    LoadScene(startSceneName);
}

void SceneLoader::LoadScene(const std::string& sceneName) {
    if (_loading.IsRunning()) {
        _queued = sceneName;
        return;
    }
    _loading = StartCoroutine(Load(sceneName), "SceneLoader.Load");
}

engine::Task SceneLoader::Fade(float alpha, bool unscaled) {
    engine::CanvasGroup* group = _canvasGroup.Get();
    auto fade = engine::Tweens::ToFloat([group] { return group->alpha; },
                                        [group](float a) { group->alpha = a; }, alpha, fadeTime)
                    .SetTarget(this);
    if (unscaled) fade.SetUpdate(engine::UpdateType::Late).SetUnscaled();
    co_await fade.WaitForCompletion();
}

void SceneLoader::Loaded(const std::string& sceneName) {
    OnLoad();
    Managers::EventManager::Instance().Logger().LogEvent(Logger::Events::OpenScene, "scene_name", sceneName);
    // The new scene's clock starts free of the load's hold; holds of the old
    // scene ended with its objects.
    _hold.Release();
}

engine::Task SceneLoader::Load(std::string sceneName) {
    // The scene going away stands still behind the curtain.
    _hold = HoldClock("scene load");
    _canvasGroup->blocksRaycasts = true;
    co_await Fade(1, true);
    co_await Utility::WaitForRealTime(freezeTime * 0.5f);

    auto& engine = engine::Engine::Current();
    auto load = engine.LoadSceneAsync(sceneName);
    auto ended = std::make_shared<bool>(false);
    auto built = std::make_shared<bool>(false);
    engine::Ref<SceneLoader> self(this);
    engine.Get<SceneLoadWatch>().Watch(load, [self, sceneName, ended, built](const engine::SceneLoad& l) {
        *ended = true;
        *built = l.isDone && l.error.empty();
        if (*built && self) self->Loaded(sceneName);
    });
    engine::Wait loaded = engine::WaitUntil([ended] { return *ended; });
    co_await loaded;

    if (*built) {
        co_await Utility::WaitForRealTime(freezeTime * 0.5f);
        // The renderer makes a bounded amount of new pictures a frame, so a
        // new scene's sprites and texts come over its first frames, behind
        // the curtain; it lifts over a whole screen (waiting a second at most).
        const double settleBy = engine::Time::realtimeSinceStartup() + kSettleLimit;
        engine::Wait settled = engine::WaitUntil([settleBy] {
            auto* renderer = engine::Engine::Current().Find<engine::Renderer>();
            return !renderer || !renderer->LeftOut() || engine::Time::realtimeSinceStartup() >= settleBy;
        });
        co_await settled;
        co_await Fade(0, false);
        _canvasGroup->blocksRaycasts = false;
        OnHide();
    } else {
        // The engine has said why on stderr; the scene the player came from
        // is shown again, at whatever speed its clock runs.
        _hold.Release();
        co_await Fade(0, true);
        _canvasGroup->blocksRaycasts = false;
    }

    if (_queued) {
        std::string next = std::move(*_queued);
        _queued.reset();
        // This sequence is about to end; the next one starts from a clean state.
        _loading = StartCoroutine(Load(std::move(next)), "SceneLoader.Load");
    }
}

}  // namespace App::Services
