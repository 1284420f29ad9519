// The monkey: the real game on the headless runner's terms (virtual clock,
// off-screen platform) played by random input for a number of frames. It
// starts in the game's start scene and roams every registered scene: it taps
// whatever buttons, toggles, sliders and tiles are on screen (and, now and
// then, the current pair, so that boards refill often), taps and drags at
// random points, presses Escape, takes the focus away and gives it back,
// resizes the window and changes scenes through the scene loader. When the
// game quits (the main menu's quit), and now and then without, the monkey
// starts it again on the same data folder, as a player would.
//
// After every board fill it checks the board's rule: exactly one pattern on
// two tiles, every other pattern on one, at most one special tile, every tile
// showing its slot's value. Errors on standard error are checked by whoever
// runs it (MonkeyRun keeps each worker's standard error in a file).
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

namespace soak {

class Monkey {
  public:
    struct Figures {
        long long frames = 0;
        long long fills = 0;   // boards checked
        long long broken = 0;  // boards that broke the rule
        long long taps = 0;
        long long restarts = 0;                   // the game quit (or was closed) and was started again
        std::map<std::string, long long> scenes;  // frames spent in each scene
    };

    // Plays `frames` frames with the random source `seed`, keeping the store
    // in `dataDir`. Prints one line per broken board.
    static Figures Run(long long frames, std::uint64_t seed, const std::filesystem::path& dataDir);
    // The figures as one line "frames F fills B broken K taps T restarts R scenes a:n,b:m".
    static std::string Line(const Figures& figures);
    // The figures from such a line; false when it is not one.
    static bool Parse(const std::string& line, Figures& figures);
};

}  // namespace soak
