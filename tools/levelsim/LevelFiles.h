// The level files of a folder, as the simulator reads and writes them: every
// "*.json" file read and checked (LevelCheck) and put in the order of the
// level list (by key, as the data provider sorts), and the star thresholds of
// a file replaced in place, keeping the rest of its text as it stands.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "game/entity/Level.h"

namespace LevelSim {

struct LevelFile {
    std::filesystem::path path;
    App::Entity::Level level;
};

class LevelFiles {
  public:
    // Throws std::runtime_error naming the file and the problem.
    static std::vector<LevelFile> Load(const std::filesystem::path& folder);
    // Writes `stars` as the file's three thresholds. Throws when the file has
    // no "stars" array to replace.
    static void WriteStars(const std::filesystem::path& file, const std::vector<int>& stars);
};

}  // namespace LevelSim
