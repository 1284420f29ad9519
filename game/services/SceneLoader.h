// Every scene change of the game goes through the scene loader: it lowers a
// full-screen curtain, loads the scene behind it, tells the new scene that it
// has arrived (`OnLoad`), resets the clock to full speed, lifts the curtain and
// says that the scene can now be seen (`OnHide`).
//
// One loader lives for the whole run on its own scene object, which survives
// scene loads. The loading scene places it with its curtain: a canvas group on
// the loader's object whose alpha is faded. A loader made by `Instance()` when
// none exists draws a plain curtain of its own, so a change is never seen half
// built whichever way the loader came about.
//
// One change, `Load(sceneName)`:
//   1. the curtain fades in over `fadeTime` (real time, late phase),
//   2. `freezeTime` / 2 real seconds pass,
//   3. the scene loads (over frames),
//   4. `OnLoad` is raised, 5. "open_scene" is logged, 6. the time scale is set to 1
//      (4 to 6 happen in the frame the scene was built, before any of its
//      components starts),
//   7. `freezeTime` / 2 real seconds pass, and then as many frames as the
//      renderer needs to draw the new scene whole (it makes a bounded amount
//      of new pictures a frame; a second at most),
//   8. the curtain fades out over `fadeTime` (game clock, at full speed now),
//   9. `OnHide` is raised.
// While the curtain is up it catches every tap. A change asked for while
// another runs waits for it to finish and then runs (the latest request wins);
// a scene that cannot be loaded leaves the player in the scene they came from
// (kept as it was for an unknown name, built afresh when the new scene's
// builder failed; see engine::SceneLoad): the curtain lifts again over it and
// neither event is raised.
#pragma once

#include <optional>
#include <string>

#include "engine/core/Coroutine.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Singleton.h"

namespace engine {
class CanvasGroup;
}

namespace App::Services {

class SceneLoader : public engine::Component {
  public:
    using LoadAction = void();
    using HideAction = void();
    // The new scene has been built; the curtain still covers it.
    static inline engine::Event<LoadAction> OnLoad;
    // The curtain has been lifted; the new scene is visible.
    static inline engine::Event<HideAction> OnHide;

    // Settings.
    float freezeTime = 0.2f;
    float fadeTime = 0.5f;
    std::string startSceneName = "mainMenu";

    // The live loader; made (with a plain curtain) when none exists.
    static SceneLoader& Instance();
    // Whether a live loader exists, without making one.
    static bool Exists() { return static_cast<bool>(_instance); }

    // Logs "app_start", then changes to `startSceneName`: the start of the
    // game and the way back to it from anywhere.
    void StartLoadScene();
    void LoadScene(const std::string& sceneName);

    // Whether a change is under way (or waiting to run).
    bool IsLoading() const { return _loading.IsRunning() || _queued.has_value(); }
    // The curtain's alpha (0 when the loader has no curtain).
    float CurtainAlpha() const;

  protected:
    void Awake() override;

  private:
    engine::Task Load(std::string sceneName);
    engine::Task Fade(float alpha, bool unscaled);
    void MakeCurtain();
    // Steps 4 to 6, run as soon as the scene has been built.
    void Loaded(const std::string& sceneName);

    static inline const engine::Singleton<SceneLoader> _instance;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Coroutine _loading;
    engine::ClockHold _hold;  // from the start of a load until the new scene is built
    std::optional<std::string> _queued;
};

}  // namespace App::Services
