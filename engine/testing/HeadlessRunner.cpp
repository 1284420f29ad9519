// The headless runner used by tests.
#include "engine/testing/HeadlessRunner.h"

#include <fstream>
#include <random>

#include "engine/core/Application.h"
#include "engine/data/KeyValueStore.h"
#include "engine/input/Input.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FocusNavigator.h"

namespace engine {

namespace {
// create_directories returns true only when it made a new folder, so a name that already exists
// leads to another draw and two runs never share a folder.
std::filesystem::path NewTempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        auto dir = base / ("headless-run-" + std::to_string(rd()) + std::to_string(rd()));
        std::error_code ec;
        if (std::filesystem::create_directories(dir, ec)) return dir;
    }
}
}  // namespace

HeadlessRunner::HeadlessRunner() : HeadlessRunner(Options{}) {}

HeadlessRunner::HeadlessRunner(Options options) {
    _dataDir = options.dataDir;
    // An empty dataDir means the runner makes its own folder and must remove it; a folder given by
    // the caller is left in place by the destructor.
    if (_dataDir.empty()) {
        _dataDir = NewTempDir();
        _ownsDataDir = true;
    }
    EngineOptions eo;
    eo.virtualClock = true;
    eo.headless = !options.window;
    eo.dataDir = _dataDir;
    eo.assetsDir = options.assetsDir;
    eo.seed = options.seed;
    _engine = std::make_unique<Engine>(eo);
    _engine->Get<Input>();
    _engine->Get<FocusNavigator>();
    if (options.render) _engine->Get<Renderer>();
}

HeadlessRunner::~HeadlessRunner() {
    // The engine was given this folder, so it is destroyed before the folder is removed. Left to
    // member destruction, it would go only after this body.
    _engine.reset();
    if (_ownsDataDir) {
        // With an error code, a failed removal is ignored instead of throwing out of the
        // destructor.
        std::error_code ec;
        std::filesystem::remove_all(_dataDir, ec);
    }
}

void HeadlessRunner::LoadScene(const std::string& name) {
    _engine->LoadScene(name);
}

void HeadlessRunner::Frames(int n, float dt) {
    for (int i = 0; i < n; ++i) _engine->Step(dt);
}

void HeadlessRunner::Seconds(float seconds, float dt) {
    // Rounds to the nearest whole frame: 0.1 s at a dt of 0.03 is 3.33, plus 0.5 is 3.83, cut to 3
    // frames. Even zero seconds runs one frame.
    int n = static_cast<int>(seconds / dt + 0.5f);
    Frames(n < 1 ? 1 : n, dt);
}

bool HeadlessRunner::RunUntil(const std::function<bool()>& condition, float maxSeconds, float dt) {
    double end = _engine->RealtimeSinceStartup() + maxSeconds;
    // The condition is tested before the deadline, so one that already holds costs no frame, and
    // one met by the last step still counts as success.
    while (!condition()) {
        if (_engine->RealtimeSinceStartup() >= end) return false;
        _engine->Step(dt);
    }
    return true;
}

void HeadlessRunner::TapScreen(Vec2 px) {
    auto& input = _engine->Get<Input>();
    input.PointerMove(px);
    input.PointerDown(px);
    Frames(1);
    input.PointerUp(px);
    Frames(1);
}

void HeadlessRunner::TapWorld(Vec3 world) {
    Camera* cam = Camera::Main();
    // Without a main camera there is no tap and no frame passes.
    if (!cam) return;
    Vec3 s = cam->WorldToScreenPoint(world);
    TapScreen({s.x, s.y});
}

Vec2 HeadlessRunner::ScreenPointOf(const SceneObject* object) const {
    if (!object) return {};
    // An object with a rectangle but no canvas falls through to the camera projection below.
    if (object->Rect()) {
        if (Canvas* canvas = Canvas::Of(object)) {
            Rect r = canvas->ScreenRectOf(object);
            return {r.x + r.w / 2, r.y + r.h / 2};
        }
    }
    if (Camera* cam = Camera::Main()) {
        Vec3 s = cam->WorldToScreenPoint(object->Position());
        return {s.x, s.y};
    }
    return {};
}

void HeadlessRunner::Tap(const SceneObject* object) {
    TapScreen(ScreenPointOf(object));
}

void HeadlessRunner::Drag(Vec2 fromPx, Vec2 toPx, int steps) {
    auto& input = _engine->Get<Input>();
    input.PointerMove(fromPx);
    input.PointerDown(fromPx);
    Frames(1);
    for (int i = 1; i <= steps; ++i) {
        // With 8 steps t runs 0.125, 0.25 up to 1, so the last move reaches toPx before the
        // release; press and release frames make it 10 frames. With zero steps the loop, and its
        // division, is skipped.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        input.PointerMove(Lerp(fromPx, toPx, t));
        Frames(1);
    }
    input.PointerUp(toPx);
    Frames(1);
}

void HeadlessRunner::PressEscape() {
    _engine->Get<Input>().KeyDown(Key::Escape);
    Frames(1);
}

void HeadlessRunner::PressKey(Key key) {
    _engine->Get<Input>().KeyDown(key);
    Frames(1);
}

void HeadlessRunner::SetFocus(bool hasFocus) {
    Application::SetFocus(hasFocus);
}

KeyValueStore& HeadlessRunner::Store() {
    return _engine->Get<KeyValueStore>();
}

std::vector<std::string> HeadlessRunner::AnalyticsLines() const {
    std::vector<std::string> lines;
    // The file is read afresh on each call; if it can't be opened, the list is empty.
    std::ifstream in(_dataDir / "analytics.jsonl");
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

bool HeadlessRunner::Screenshot(const std::filesystem::path& file) {
    auto& r = _engine->Get<Renderer>();
    // Draws the current state for the capture without stepping the engine, so no game time passes.
    r.RenderFrame();
    return r.SaveScreenshot(file);
}

}  // namespace engine
