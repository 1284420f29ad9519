// The levels the benchmarks play: the shipped ones whose content is the
// heaviest to draw, worked out from the level files themselves (the board's
// cells times the pattern cells of a tile), so that a new or rebalanced level
// is measured without being named; and the largest board the level check
// allows, as a time level with the multiplier and boosters.
#pragma once

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace bench {

struct BenchLevel {
    std::string name;  // the file's name without ".json", or "12x12"
    std::string json;  // the level file's text, handed in as the "test_level"
    long weight = 0;   // tiles × pattern cells of a tile
};

// Tiles on the board times the cells of a tile's pattern: what a frame of the
// level draws grows with it (a chip or a dot per pattern cell per tile).
inline long Weight(const nlohmann::json& level) {
    long tiles = 0;
    for (const auto& cell : level.value("field", nlohmann::json::array()))
        if (cell.is_number() && cell.get<int>() != 0) ++tiles;
    const long side = level.value("tileSize", 0);
    return tiles * side * side;
}

// Every shipped level, the heaviest first (`all`), or only those of the
// greatest weight.
inline std::vector<BenchLevel> ShippedLevels(bool all) {
    std::vector<BenchLevel> levels;
    const std::filesystem::path folder = std::filesystem::path(PAIRHUNT_ASSETS_DIR) / "Levels";
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        nlohmann::json parsed = nlohmann::json::parse(text.str(), nullptr, false);
        if (!parsed.is_object() || !parsed.contains("field")) continue;  // the index, notes
        levels.push_back({entry.path().stem().string(), text.str(), Weight(parsed)});
    }
    std::sort(levels.begin(), levels.end(), [](const BenchLevel& a, const BenchLevel& b) {
        return a.weight != b.weight ? a.weight > b.weight : a.name < b.name;
    });
    if (!all && !levels.empty())
        std::erase_if(levels, [&](const BenchLevel& l) { return l.weight < levels.front().weight; });
    return levels;
}

// The largest board: 12 × 12 cells of 5 × 5 patterns, a time level of an
// hour with the multiplier (held 3 s, drained over 3 s) and two boosters.
inline BenchLevel LargestBoard() {
    std::vector<int> available;
    for (int ones = 4; ones <= 21; ++ones) available.push_back(ones);
    nlohmann::json level = {{"key", "1"},
                            {"columns", 12},
                            {"rows", 12},
                            {"field", std::vector<int>(144, 1)},
                            {"type", 1},
                            {"time", 3600},
                            {"stars", {3000, 6000, 9000}},
                            {"tileSize", 5},
                            {"available", available},
                            {"delayTime", 0},
                            {"hasBonus", true},
                            {"bonusStartValue", 2},
                            {"bonusHoldTime", 3},
                            {"bonusDownTime", 3},
                            {"booster", 3},
                            {"chanceJoker", 40},
                            {"chanceBomb", 40},
                            {"chanceTime", 60},
                            {"chanceFreeze", 30},
                            {"chanceHelp", 30}};
    return {"12x12", level.dump(), Weight(level)};
}

}  // namespace bench
