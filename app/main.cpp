// Entry point of the game: reads the command line, opens the window (or the
// off-screen surface), registers the scenes and runs the frame loop.
//
// A windowed run follows the real clock and the display's refresh. A headless
// run (or one with --fixed-step) steps a fixed 1/60 s per frame on the virtual
// clock, so what it shows after a given time is the same on every machine;
// with nothing asking it to stop (--frames, --screenshot) it is paced to real
// time. The loop itself is the platform's (app/FrameLoop.h).
//
// One copy runs per data folder: a second copy started on a folder in use
// (DataFolderLock) says so on stderr and, with a window, in a message box,
// and ends with status 3 without opening the store. SIGTERM and SIGINT end
// the run after the frame under way, closing the store as a quit does; the
// status is then 128 + the signal's number. Should the end itself not come
// within a second, or a second signal arrive, the program stops at once (the
// store's committed writes are on the disk either way).
#include <SDL.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/FirstScreens.h"
#include "app/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/data/DataFolderLock.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/ui/FocusNavigator.h"
#include "game/scenes/Scenes.h"
#include "tools/gallery/GalleryScene.h"

namespace {

constexpr float kHeadlessStep = 1.0f / 60.0f;

// The status of a second copy on a data folder in use.
constexpr int kFolderInUse = 3;

// What the engine is told of the program: the window's title, the data
// folder's lock file, and whether analytics run (PAIRHUNT_ANALYTICS=off
// switches them off: the logger then starts as switched off). The content
// folder is the build's (PAIRHUNT_ASSETS_DIR).
constexpr const char* kTitle = "Pair Hunt";
constexpr const char* kLockFile = "pairhunt.lock";
bool AnalyticsWanted() {
    const char* analytics = std::getenv("PAIRHUNT_ANALYTICS");
    return !(analytics && std::string(analytics) == "off");
}

// The signal that asked the run to end, or 0. The program's own: the frame
// loop reads it, the handler writes it.
volatile sig_atomic_t g_stopSignal = 0;

void StopNow(int signal) {
    static const char said[] = "pairhunt: did not end within a second of the signal; stopping now\n";
    if (signal == SIGALRM) {
        [[maybe_unused]] ssize_t ignored = ::write(STDERR_FILENO, said, sizeof said - 1);
        _exit(128 + (g_stopSignal ? g_stopSignal : SIGTERM));
    }
    _exit(128 + signal);
}

void AskToStop(int signal) {
    if (g_stopSignal) StopNow(signal);  // asked twice: no more waiting
    g_stopSignal = signal;
    alarm(1);
}

// SDL's own handlers turn these signals into a quit event that only a window
// loop hears; ours end every kind of run, headless included.
void InstallStopHandlers() {
#if defined(__EMSCRIPTEN__)
    return;  // a page gets no signals
#endif
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    struct sigaction ask {};
    ask.sa_handler = AskToStop;
    sigemptyset(&ask.sa_mask);
    sigaction(SIGTERM, &ask, nullptr);
    sigaction(SIGINT, &ask, nullptr);
    struct sigaction stop {};
    stop.sa_handler = StopNow;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGALRM, &stop, nullptr);
}

// For bench/start_and_memory.sh (PAIRHUNT_STAMP_FIRST_FRAME set): the wall
// clock once the first frame is presented (the first whole screen: frames
// still waiting for their pictures are not shown before it), on stderr, so
// that a start is timed to its first frame and not to the end of the run;
// with the value "exit" the run ends right after it.
void StampFirstFrame() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::fprintf(stderr, "first frame at %lld.%06ld\n", static_cast<long long>(now.tv_sec),
                 now.tv_nsec / 1000);
}

// A screenshot is of a frame as it was shown: when the last frame still
// waited for some of its pictures (rasters made beside the frames, more new
// ones than a frame makes), frames go on until one has them all, for ten
// seconds at most. `step` is the fixed step of a headless run, 0 for real time.
bool SettleForScreenshot(engine::Engine& engine, engine::Renderer& renderer, float step) {
    constexpr double kLimit = 10;
    const double start = engine.UnscaledTimeExact();
    while (renderer.LeftOut() && !engine.QuitRequested() && engine.UnscaledTimeExact() - start < kLimit) {
        // A fixed step runs many frames in a moment of the worker's: without
        // waiting for its rasters here, large ones (a 1280 x 720 background)
        // were not done in the ten seconds of game time.
        renderer.FinishRasters();
        if (step > 0)
            engine.Step(step);
        else
            engine.Step();
    }
    if (!renderer.LeftOut()) return true;
    std::fprintf(stderr, "pairhunt: after %g s the screen still waits for pictures; no screenshot taken\n",
                 kLimit);
    return false;
}

// Whether a window would be seen. Without a display SDL falls back to its
// off-screen driver, which opens "windows" nobody sees; a run there is
// headless. A driver chosen on purpose (SDL_VIDEODRIVER) is taken as it is.
bool DisplayAvailable() {
    if (SDL_getenv("SDL_VIDEODRIVER")) return true;
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    // Neither an X nor a Wayland display is named: there is none to find,
    // and asking SDL would only have the Wayland library complain on stderr
    // (about XDG_RUNTIME_DIR), which reads as the game's own failure.
    const char* x11 = SDL_getenv("DISPLAY");
    const char* wayland = SDL_getenv("WAYLAND_DISPLAY");
    if ((!x11 || !*x11) && (!wayland || !*wayland)) return false;
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    bool seen = driver && SDL_strcmp(driver, "offscreen") != 0 && SDL_strcmp(driver, "dummy") != 0;
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return seen;
}

void Say(const std::string& line) {
    std::printf("pairhunt: %s\n", line.c_str());
}

int Run(App::CommandLine cl) {
    if (!cl.headless && !DisplayAvailable()) {
        cl.headless = true;
        if (!cl.screenshot && !cl.frames) {
            // Nothing would be seen and nothing would stop the run: show the
            // first screens as pictures instead.
            if (cl.scene || cl.level) {
                std::fprintf(stderr,
                             "pairhunt: no display found; add --screenshot FILE to see the scene, or run "
                             "where a display is\n");
                return 2;
            }
            std::printf(
                "pairhunt: no display found, so there is no window to play in. Saving pictures of "
                "the first screens instead.\n");
            cl.tour = true;
        } else {
            std::fprintf(stderr, "pairhunt: no display found; running headless\n");
        }
    }

    std::optional<std::string> level;
    if (cl.level) {
        std::string error;
        level = App::ReadLevelFile(*cl.level, error);
        if (!level) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        // A scripted run says so in its status; a player's run goes on to the
        // game, which reports the level and returns to the start scene.
        if (cl.screenshot || cl.frames)
            if (auto refused = App::CheckLevelText(*level, *cl.level)) {
                std::fprintf(stderr, "%s\n", refused->c_str());
                return 2;
            }
    }

    std::filesystem::path dataDir = cl.dataDir ? *cl.dataDir : App::UserDataFolder();
    std::error_code ec;
    std::filesystem::create_directories(dataDir, ec);
    if (ec || !std::filesystem::is_directory(dataDir)) {
        std::fprintf(stderr, "pairhunt: cannot use the data folder '%s': %s\n", dataDir.string().c_str(),
                     ec ? ec.message().c_str() : "not a folder");
        return 2;
    }

    // Before anything of the folder is opened: a second copy leaves it alone.
    // (In the browser two tabs on one store are the page's concern, web/.)
    engine::DataFolderLock lock(dataDir, kLockFile);
    if (lock.GetState() == engine::DataFolderLock::State::Taken) {
        const std::string holder =
            lock.HolderPid() > 0 ? " (process " + std::to_string(lock.HolderPid()) + ")" : std::string();
        const std::string message = "Pair Hunt is already running on this data folder" + holder +
                                    ". Only one copy at a time may use it, so that no progress is lost: "
                                    "close the other copy first, then start the game again.";
        std::fprintf(stderr, "pairhunt: %s\nData folder: %s\n", message.c_str(), dataDir.string().c_str());
        if (!cl.headless)
            SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, "Pair Hunt is already running",
                                     message.c_str(), nullptr);
        return kFolderInUse;
    }
    if (lock.GetState() == engine::DataFolderLock::State::Unusable) {
        // A read-only folder: nothing could be saved by this copy anyway, so
        // it may run; the store reports what it cannot write.
        std::fprintf(stderr, "pairhunt: %s; a second copy on this folder would not be noticed\n",
                     lock.Error().c_str());
    }

    engine::Engine engine(engine::EngineOptions{.virtualClock = cl.headless || cl.fixedStep,
                                                .headless = cl.headless,
                                                .dataDir = dataDir,
                                                .assetsDir = PAIRHUNT_ASSETS_DIR,
                                                .seed = cl.seed,
                                                .analytics = AnalyticsWanted()});

    engine::PlatformSettings settings;
    settings.title = kTitle;
    if (cl.windowWidth) settings.width = *cl.windowWidth;
    if (cl.windowHeight) settings.height = *cl.windowHeight;
    engine::Platform* platform = nullptr;
    try {
        platform = &engine.Install(std::make_unique<engine::Platform>(settings));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairhunt: %s%s\n", e.what(),
                     cl.headless ? "" : "; run with --headless to play without a display");
        return 1;
    }
    // The input service after the platform, so that events pumped in a frame
    // are taken in that same frame.
    engine.Get<engine::Input>();
    engine.Get<engine::FocusNavigator>();
    engine::Renderer& renderer = engine.Get<engine::Renderer>();
    // Full-screen pictures not kept yet (the first run, a new window size)
    // are made beside the frames, which draw the picture at its last size
    // meanwhile (nothing on the very first run).
    renderer.SetOffThreadRasters(true);

    if (level) engine::Prefs().SetString("test_level", *level);
    if (cl.lang) engine.Get<engine::Localization>().SetLanguage(std::string_view(*cl.lang));

    App::Scenes::RegisterAll(engine);
    engine.RegisterScene(App::Scenes::GalleryScene::kName, App::Scenes::GalleryScene::Build);
    if (cl.tour) {
        const std::filesystem::path folder = dataDir / "screenshots";
        std::vector<std::filesystem::path> shots = App::FirstScreens::Take(engine, renderer, folder, Say);
        for (const auto& shot : shots) Say("saved " + shot.string());
        std::printf(
            "pairhunt: to play, run the game where a display is (a desktop session), or under a "
            "virtual one: xvfb-run ./dev run\n");
        return shots.empty() ? 1 : 0;
    }
    const std::string scene = App::FirstScene(cl);
    if (!engine.HasScene(scene)) {
        std::fprintf(stderr, "pairhunt: --scene names no scene of the game, got '%s'\n", scene.c_str());
        return 2;
    }
    engine.LoadScene(scene);

    // When to stop by itself: after N frames, or at the screenshot's time.
    std::optional<float> shotAt;
    if (cl.screenshot && !cl.frames) shotAt = cl.delay.value_or(1.0f);
    bool stopsByItself = cl.frames || shotAt;

    const bool fixedStep = cl.headless || cl.fixedStep;
    const char* stamp = std::getenv("PAIRHUNT_STAMP_FIRST_FRAME");
    const bool stampFirstFrame = stamp != nullptr, exitAtFirstFrame = stamp && std::string(stamp) == "exit";
    bool stamped = false;
    long long frames = 0;
    // --tap: finger events, pumped by the platform as a touch screen's are.
    auto touch = [&](const App::CommandLine::Tap& tap, bool down) {
        engine::Vec2 size = platform->OutputSize();
        float scale = platform->DpiScale();
        SDL_Event event{};
        event.type = down ? SDL_FINGERDOWN : SDL_FINGERUP;
        event.tfinger.touchId = 1;
        event.tfinger.fingerId = 1;
        event.tfinger.x = size.x > 0 ? tap.x * scale / size.x : 0;
        event.tfinger.y = size.y > 0 ? tap.y * scale / size.y : 0;
        event.tfinger.pressure = down ? 1.0f : 0.0f;
        SDL_PushEvent(&event);
    };
    auto frame = [&] {
        for (const auto& tap : cl.taps)
            if (frames == tap.frame || frames == tap.frame + 1) touch(tap, frames == tap.frame);
        if (fixedStep)
            engine.Step(kHeadlessStep);
        else
            engine.Step();
        ++frames;
        if (stampFirstFrame && !stamped && renderer.FramesPresented() > 0) {
            StampFirstFrame();
            stamped = true;
            if (exitAtFirstFrame) return false;
        }
        if (cl.frames && frames >= *cl.frames) return false;
        if (shotAt && engine.UnscaledTimeExact() >= *shotAt - 1e-6) return false;
        return !engine.QuitRequested() && !g_stopSignal;
    };
    // Without a display's refresh to wait on, keep to about 60 frames a second.
    bool paced = cl.headless ? !stopsByItself : !platform->HasVsync();
    if (!engine.QuitRequested() && !g_stopSignal) App::RunFrames(frame, paced);
    if (g_stopSignal) return 128 + g_stopSignal;  // the engine closes the store on the way out

    if (cl.screenshot && !engine.QuitRequested()) {
        // The picture is of a frame shown as it was: when the last one still
        // waited for some of its pictures, frames go on until one has them all.
        if (!SettleForScreenshot(engine, renderer, fixedStep ? kHeadlessStep : 0)) return 1;
        if (!renderer.SaveScreenshot(*cl.screenshot)) return 1;
        std::printf("pairhunt: saved %s after %lld frames\n", cl.screenshot->string().c_str(), frames);
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    InstallStopHandlers();
    std::vector<std::string> args(argv + 1, argv + argc);
    App::CommandLineResult parsed = App::ParseCommandLine(args);
    if (!parsed.options) {
        std::fprintf(stderr, "%s\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options->help) {
        std::fputs(App::Usage().c_str(), stdout);
        return 0;
    }
    if (parsed.options->printLevel) {
        std::string error;
        const auto text = App::LevelText(*parsed.options->printLevel, error);
        if (!text) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 1;
        }
        std::fputs((*text + "\n").c_str(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    try {
        return Run(*parsed.options);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "pairhunt: %s\n", e.what());
        return 1;
    }
}
