// The kill test: a child process saves the progress through the real data
// manager in a loop and is killed (SIGKILL) at a random moment, many times
// over one data folder. After each kill the store file passes SQLite's
// integrity check, nothing was moved aside as corrupt, and the game's own
// loader reads the progress without a problem, holding the last value the
// child reported saved or the one it was saving when it died: never an older
// one (lost), never another (corrupt).
//
// Each save holds two fields that must agree (the ruby balance and the best
// score of one level), so a save that mixed two states would show.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace soak {

class KillTest {
  public:
    struct Figures {
        int kills = 0;
        int lost = 0;
        int corrupt = 0;
        long long saves = 0;  // saves the children reported, in all
        int inFlight = 0;     // kills after which the save under way had reached the disk
    };

    // Runs `rounds` kills over a fresh data folder; prints one line per
    // problem and the figures. Returns the figures.
    static Figures Run(int rounds, std::uint64_t seed);
    // The child: loads the store in `dataDir` and saves in a loop, writing
    // "ready <ruby>" once and then each saved balance as a line.
    static int Child(const std::filesystem::path& dataDir);

    // The level whose score follows the balance.
    static constexpr const char* LevelKey = "1";
};

}  // namespace soak
