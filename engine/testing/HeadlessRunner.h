// A headless engine for tests: a virtual clock, no window, a fresh data folder
// of its own, and the few verbs a test needs to play the game as a person
// would: load a scene, let frames or seconds pass, tap something, press
// Escape, drag, read the store and the analytics events, take a screenshot.
#pragma once

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Engine.h"

namespace engine {

class KeyValueStore;
enum class Key;

class HeadlessRunner {
  public:
    struct Options {
        std::optional<unsigned long long> seed;
        bool render = false;              // create the off-screen renderer (needed for screenshots)
        std::filesystem::path dataDir;    // default: a new temporary folder, removed afterwards
        std::filesystem::path assetsDir;  // default: the build's assets folder
        // A window of the display instead of the off-screen surface, for the
        // benchmarks of the path players see (the clock stays virtual).
        bool window = false;
    };
    HeadlessRunner();
    explicit HeadlessRunner(Options options);
    ~HeadlessRunner();

    Engine& engine() { return *_engine; }
    const std::filesystem::path& DataDir() const { return _dataDir; }

    // Scenes.
    void LoadScene(const std::string& name);

    // Time. A frame is 1/60 s of real time unless given.
    void Frames(int n, float dt = kFrame);
    void Seconds(float seconds, float dt = kFrame);
    // Runs frames until the condition holds; false when `maxSeconds` pass first.
    bool RunUntil(const std::function<bool()>& condition, float maxSeconds, float dt = kFrame);

    // Pointer and keys. A tap is a press and a release one frame apart.
    void TapScreen(Vec2 px);
    void TapWorld(Vec3 world);
    // Taps the centre of a scene object: its UI rectangle when it has one,
    // else its world position through the main camera.
    void Tap(const SceneObject* object);
    void Drag(Vec2 fromPx, Vec2 toPx, int steps = 8);
    void PressEscape();
    // A key going down, then one frame.
    void PressKey(Key key);
    // The window losing or regaining the player's attention.
    void SetFocus(bool hasFocus);
    Vec2 ScreenPointOf(const SceneObject* object) const;

    // Data.
    KeyValueStore& Store();
    // The analytics events written so far, one JSON object text per event.
    std::vector<std::string> AnalyticsLines() const;

    bool Screenshot(const std::filesystem::path& file);

    static constexpr float kFrame = 1.0f / 60.0f;

  private:
    std::filesystem::path _dataDir;
    bool _ownsDataDir = false;
    std::unique_ptr<Engine> _engine;
};

}  // namespace engine
