// The browser's side of the program: everything the web build does
// differently from the desktop, beside web/pre.js, which the page runs first.
//
// - The frame loop is the page's: one engine frame per animation frame, with
//   control back to the browser in between (RunFrames never returns).
// - The store's folder (SDL's per-user folder, /libsdl/PairHunt/PairHunt) is
//   kept in IndexedDB. pre.js mounts it and reads it back before main()
//   starts; here every SQLite transaction that wrote something ends with a
//   flush to IndexedDB, through a thin wrapper around SQLite's file layer
//   that notices the write and the unlock that closes it. The page flushes
//   once more when it is hidden.
// - The browser's back gesture arrives as Escape, like Android's back key.
// - The page may stop the game between frames (another tab takes the store
//   over); the language the game runs in is kept beside the store in the
//   page's localStorage, so that the page's own notices use it too.
// - A few functions let a test in the browser read the frame count, hold the
//   frames at a given one, find objects on screen and read the store.
#include <SDL.h>
#include <emscripten.h>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "app/FrameLoop.h"
#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"

// The page keeps the game's language for its own notices (pre.js).
EM_JS(void, PairHuntWeb_NoteLanguage, (const char* code), {
    try {
        localStorage.setItem("pairhunt-language", UTF8ToString(code));
    } catch (e) {
    }
    document.documentElement.lang = UTF8ToString(code);
});

namespace {

// ---- the frame loop ----

std::function<bool()> g_frame;
unsigned long long g_holdAt = 0;  // 0: no hold
bool g_firstFrameDone = false;

// What the frames cost since the last reading, in milliseconds.
struct FrameCost {
    double total = 0, max = 0;
    long frames = 0;
} g_cost;

// Tells the page the game's language when it is new to the page.
std::string g_language;

void NoteLanguage(engine::Engine* engine) {
    auto* localization = engine ? engine->Find<engine::Localization>() : nullptr;
    if (!localization || localization->CurrentCode() == g_language) return;
    g_language = std::string(localization->CurrentCode());
    PairHuntWeb_NoteLanguage(g_language.c_str());
}

void OneFrame() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    if (g_holdAt && engine && engine->FrameCount() >= g_holdAt) return;
    double start = emscripten_get_now();
    bool more = g_frame();
    NoteLanguage(engine::Engine::TryCurrent());
    double spent = emscripten_get_now() - start;
    g_cost.total += spent;
    g_cost.max = std::max(g_cost.max, spent);
    ++g_cost.frames;
    if (!g_firstFrameDone) {
        g_firstFrameDone = true;
        EM_ASM({ Module.pairhuntFirstFrame = performance.now(); });
    }
    if (more) return;
    // The game asked to stop: nothing more to draw, and the store is flushed.
    emscripten_cancel_main_loop();
    EM_ASM({
        if (Module.pairhuntStopped) Module.pairhuntStopped();
    });
}

// ---- the store in IndexedDB ----

// A file of SQLite's own file layer, followed by what the wrapper adds.
struct SyncedFile {
    sqlite3_file base;           // our methods
    sqlite3_io_methods methods;  // copied from the real file, some replaced
    bool wrote;
    sqlite3_file real[1];  // the real file, of the real layer's size
};

sqlite3_vfs g_vfs;
sqlite3_vfs* g_real = nullptr;

void RequestFlush() {
    EM_ASM({
        if (Module.pairhuntFlush) Module.pairhuntFlush();
    });
}

SyncedFile* Outer(sqlite3_file* f) {
    return reinterpret_cast<SyncedFile*>(f);
}
sqlite3_file* Real(sqlite3_file* f) {
    return Outer(f)->real;
}

int Close(sqlite3_file* f) {
    bool wrote = Outer(f)->wrote;
    int rc = Real(f)->pMethods->xClose(Real(f));
    if (wrote) RequestFlush();
    return rc;
}
int Read(sqlite3_file* f, void* data, int amount, sqlite3_int64 offset) {
    return Real(f)->pMethods->xRead(Real(f), data, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
    Outer(f)->wrote = true;
    return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) {
    Outer(f)->wrote = true;
    return Real(f)->pMethods->xTruncate(Real(f), size);
}
int Sync(sqlite3_file* f, int flags) {
    return Real(f)->pMethods->xSync(Real(f), flags);
}
int FileSize(sqlite3_file* f, sqlite3_int64* size) {
    return Real(f)->pMethods->xFileSize(Real(f), size);
}
int Lock(sqlite3_file* f, int level) {
    return Real(f)->pMethods->xLock(Real(f), level);
}
// The end of a transaction: in the rollback journal's mode the journal has
// been deleted by now, so what IndexedDB receives is a whole database.
int Unlock(sqlite3_file* f, int level) {
    int rc = Real(f)->pMethods->xUnlock(Real(f), level);
    if (level <= SQLITE_LOCK_SHARED && Outer(f)->wrote) {
        Outer(f)->wrote = false;
        RequestFlush();
    }
    return rc;
}
int CheckReservedLock(sqlite3_file* f, int* out) {
    return Real(f)->pMethods->xCheckReservedLock(Real(f), out);
}
int FileControl(sqlite3_file* f, int op, void* arg) {
    return Real(f)->pMethods->xFileControl(Real(f), op, arg);
}
int SectorSize(sqlite3_file* f) {
    return Real(f)->pMethods->xSectorSize(Real(f));
}
int DeviceCharacteristics(sqlite3_file* f) {
    return Real(f)->pMethods->xDeviceCharacteristics(Real(f));
}

int Open(sqlite3_vfs*, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    SyncedFile* outer = Outer(file);
    outer->base.pMethods = nullptr;
    outer->wrote = false;
    int rc = g_real->xOpen(g_real, name, outer->real, flags, outFlags);
    if (!outer->real->pMethods) return rc;
    // Only the main database's unlock marks the end of a transaction; other
    // files (the journal) are watched for writes only through the database.
    outer->methods = sqlite3_io_methods{1,
                                        Close,
                                        Read,
                                        Write,
                                        Truncate,
                                        Sync,
                                        FileSize,
                                        Lock,
                                        Unlock,
                                        CheckReservedLock,
                                        FileControl,
                                        SectorSize,
                                        DeviceCharacteristics};
    if (!(flags & SQLITE_OPEN_MAIN_DB)) {
        outer->methods.xUnlock = [](sqlite3_file* f, int level) {
            return Real(f)->pMethods->xUnlock(Real(f), level);
        };
        outer->methods.xClose = [](sqlite3_file* f) { return Real(f)->pMethods->xClose(Real(f)); };
    }
    outer->base.pMethods = &outer->methods;
    return rc;
}

int Delete(sqlite3_vfs*, const char* name, int syncDir) {
    return g_real->xDelete(g_real, name, syncDir);
}
int Access(sqlite3_vfs*, const char* name, int flags, int* out) {
    return g_real->xAccess(g_real, name, flags, out);
}
int FullPathname(sqlite3_vfs*, const char* name, int size, char* out) {
    return g_real->xFullPathname(g_real, name, size, out);
}

// Installed before main(): the store opens its file through the default
// file layer, which is this one from then on.
__attribute__((constructor)) void InstallSyncedFiles() {
    sqlite3_initialize();
    g_real = sqlite3_vfs_find(nullptr);
    if (!g_real) return;
    g_vfs = *g_real;
    g_vfs.zName = "pairhunt-idb";
    g_vfs.szOsFile = static_cast<int>(offsetof(SyncedFile, real)) + g_real->szOsFile;
    g_vfs.xOpen = Open;
    g_vfs.xDelete = Delete;
    g_vfs.xAccess = Access;
    g_vfs.xFullPathname = FullPathname;
    sqlite3_vfs_register(&g_vfs, 1);
}

std::string g_answer;  // the text a test function hands back

}  // namespace

namespace App {

void RunFrames(const std::function<bool()>& frame, bool) {
    g_frame = frame;
    // 0: at the browser's own rate (requestAnimationFrame). The stack of the
    // caller is not unwound, so what it holds stays valid for the frames.
    emscripten_set_main_loop(OneFrame, 0, 1);
}

}  // namespace App

extern "C" {

// The browser's back gesture (pre.js): Escape, pressed and released.
EMSCRIPTEN_KEEPALIVE void PairHuntWeb_Back() {
    for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP}) {
        SDL_Event event{};
        event.type = type;
        event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        event.key.keysym.sym = SDLK_AC_BACK;
        event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
        SDL_PushEvent(&event);
    }
}

// The page stops the game for good (another tab has asked for the store):
// no frame after this one; the page flushes and shows why.
EMSCRIPTEN_KEEPALIVE void PairHuntWeb_Stop() {
    emscripten_cancel_main_loop();
}

// ---- for tests in the browser ----

EMSCRIPTEN_KEEPALIVE double PairHuntTest_Frames() {
    engine::Engine* engine = engine::Engine::TryCurrent();
    return engine ? static_cast<double>(engine->FrameCount()) : 0.0;
}

// Frames stop once the count reaches `frame` (the page keeps showing the
// last one); 0 lets them go on.
EMSCRIPTEN_KEEPALIVE void PairHuntTest_HoldAt(double frame) {
    g_holdAt = frame > 0 ? static_cast<unsigned long long>(frame) : 0;
}

// The centres, in CSS pixels of the canvas, of the objects on show with the
// tag `tag` (or named `name`: "name:Button", or whose text reads `words`:
// "text:2"), as a JSON array of [x, y].
EMSCRIPTEN_KEEPALIVE const char* PairHuntTest_Where(const char* query) {
    nlohmann::json points = nlohmann::json::array();
    engine::Engine* engine = engine::Engine::TryCurrent();
    auto* platform = engine ? engine->Find<engine::Platform>() : nullptr;
    if (engine && platform) {
        std::string q = query;
        std::vector<engine::SceneObject*> found;
        if (q.rfind("name:", 0) == 0) {
            for (auto& o : engine->Objects())
                if (o->Name() == q.substr(5)) found.push_back(o.get());
        } else if (q.rfind("text:", 0) == 0) {
            for (auto& o : engine->Objects())
                if (auto* text = o->GetComponent<engine::Text>(); text && text->GetText() == q.substr(5))
                    found.push_back(o.get());
        } else {
            found = engine::SceneObject::FindAllWithTag(q);
        }
        float scale = platform->DpiScale();
        for (auto* o : found) {
            // What shows: active, and not shrunk away (closed windows are).
            engine::Vec3 size = o->LossyScale();
            if (!o->ActiveInHierarchy() || std::abs(size.x) < 1e-3f || std::abs(size.y) < 1e-3f) continue;
            engine::Vec2 px{};
            if (o->Rect() && engine::Canvas::Of(o)) {
                engine::Rect r = engine::Canvas::Of(o)->ScreenRectOf(o);
                px = {r.x + r.w / 2, r.y + r.h / 2};
            } else if (auto* cam = engine::Camera::Main()) {
                engine::Vec3 s = cam->WorldToScreenPoint(o->Position());
                px = {s.x, s.y};
            }
            points.push_back({px.x / scale, px.y / scale});
        }
    }
    g_answer = points.dump();
    return g_answer.c_str();
}

// {"frames": N, "mean": ms, "max": ms} of the frames since the last call.
EMSCRIPTEN_KEEPALIVE const char* PairHuntTest_FrameCost() {
    nlohmann::json cost = {{"frames", g_cost.frames},
                           {"mean", g_cost.frames ? g_cost.total / static_cast<double>(g_cost.frames) : 0.0},
                           {"max", g_cost.max}};
    g_cost = {};
    g_answer = cost.dump();
    return g_answer.c_str();
}

// A value of the store as text ("" when it is absent), the integer ones too.
EMSCRIPTEN_KEEPALIVE const char* PairHuntTest_Store(const char* key) {
    g_answer.clear();
    if (engine::Engine::TryCurrent()) {
        auto& store = engine::Prefs();
        if (store.HasKey(key)) {
            g_answer = store.GetString(key, "\x01");
            if (g_answer == "\x01") g_answer = std::to_string(store.GetInt(key, 0));
        }
    }
    return g_answer.c_str();
}

}  // extern "C"
