// What the tests of the play records share: reading and writing a file
// whole, and a record line of a small level.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "game/balance/PlayRecord.h"

namespace play_test {

inline std::string ReadFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out << text;
}

// A record line of a level of four 3 x 3 tiles with `finds` finds of one
// wrong pick each.
inline std::string SampleLine(int score, int finds = 1) {
    LevelSim::PlayRecord r;
    r.version = LevelSim::PlayRecord::kVersion;
    r.level = "7";
    r.type = "turn";
    r.tileSize = 3;
    r.tiles = 4;
    r.end = "win";
    r.score = score;
    r.stars = 1;
    for (int i = 0; i < finds; ++i)
        r.finds.push_back({"pair", 2.5f, 2.1f, -1, 4, "4415", {0, 1}, {1, 3}, {{0.5f, 0.8f}}});
    return r.ToLine();
}

}  // namespace play_test
