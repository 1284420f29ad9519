// The data folder and the one-time move out of the older, doubled one.
#include "app/DataFolder.h"

#include <SDL.h>

#include <cstdio>
#include <system_error>
#include <vector>

namespace App {

namespace fs = std::filesystem;

namespace {

constexpr const char* kOldName = "PairHunt";
constexpr const char* kMoving = ".moving-old-data";
constexpr const char* kKept = "PairHunt-old-data";

}  // namespace

std::string MoveOldDataFolder(const fs::path& folder) {
    std::error_code ec;
    const fs::path old = folder / kOldName;
    const fs::path moving = folder / kMoving;
    if (fs::is_directory(old, ec) && !fs::exists(moving, ec)) {
        fs::rename(old, moving, ec);
        if (ec) return "could not move the old data folder '" + old.string() + "' up: " + ec.message();
    }
    if (!fs::is_directory(moving, ec)) return {};

    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(moving, ec)) entries.push_back(entry.path());
    if (ec) return "could not read the old data in '" + moving.string() + "': " + ec.message();
    int moved = 0;
    int kept = 0;
    for (const fs::path& from : entries) {
        const fs::path to = folder / from.filename();
        std::error_code step;
        if (fs::exists(to, step)) {
            ++kept;
            continue;
        }
        fs::rename(from, to, step);
        if (step) return "could not move '" + from.string() + "' to '" + to.string() + "': " + step.message();
        ++moved;
    }
    if (kept == 0) {
        fs::remove(moving, ec);
        return "moved the data of an earlier version (" + std::to_string(moved) + " entries) up into '" +
               folder.string() + "'";
    }
    // Both places held an entry of this name: the newer one is in use, the
    // older one is kept where the player can find it.
    fs::rename(moving, folder / kKept, ec);
    return "moved the data of an earlier version up into '" + folder.string() + "'; " + std::to_string(kept) +
           " entries that were there already were kept, the older ones are in '" + (folder / kKept).string() +
           "'";
}

fs::path UserDataFolder() {
#ifdef __EMSCRIPTEN__
    // The page mounts its persistent store on this folder (web/pre.js).
    const char* org = "PairHunt";
#else
    const char* org = "";
#endif
    char* pref = SDL_GetPrefPath(org, "PairHunt");
    if (!pref) {
        std::fprintf(stderr, "pairhunt: no user data folder (%s); using ./pairhunt-data\n", SDL_GetError());
        return fs::current_path() / "pairhunt-data";
    }
    fs::path dir = pref;
    SDL_free(pref);
#ifndef __EMSCRIPTEN__
    const std::string note = MoveOldDataFolder(dir);
    if (!note.empty()) std::fprintf(stderr, "pairhunt: %s\n", note.c_str());
#endif
    return dir;
}

}  // namespace App
