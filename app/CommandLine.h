// The program's command line: what a run was asked to do, parsed and checked
// before anything starts, so that a bad flag or value is refused with a
// message naming it.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct CommandLine {
    bool help = false;
    bool headless = false;
    // Windowed runs too step a fixed 1/60 s per frame on the virtual clock,
    // so that they show what a headless run of the same seed shows.
    bool fixedStep = false;
    std::optional<std::filesystem::path> dataDir;
    std::optional<unsigned long long> seed;
    std::optional<std::string> lang;  // "en" or "ru"
    std::optional<std::filesystem::path> screenshot;
    std::optional<std::string> scene;
    // Seconds of unscaled game time after the start at which the screenshot
    // is taken (then the program exits). Absent: 1 s, or the last frame when
    // --frames is given.
    std::optional<float> delay;
    std::optional<std::filesystem::path> level;
    std::optional<long long> frames;
    std::optional<int> windowWidth, windowHeight;
    // Touches played in as the platform's finger events: the finger goes
    // down in frame `frame` + 1 and up in the frame after, at x, y in window
    // points. In order, each at least two frames after the one before.
    struct Tap {
        float x = 0, y = 0;
        long long frame = 0;
    };
    std::vector<Tap> taps;
};

struct CommandLineResult {
    std::optional<CommandLine> options;  // set when the line is sound
    std::string error;                   // otherwise: one line, starting "pairhunt: "
};

// `args` are the arguments after the program name. Values follow their flag
// ("--seed 7") or are joined to it ("--seed=7").
CommandLineResult ParseCommandLine(const std::vector<std::string>& args);

// The text of --help.
std::string Usage();

// Reads a level file given with --level. Returns its text, or nullopt with a
// message in `error` when it cannot be read or is not JSON.
std::optional<std::string> ReadLevelFile(const std::filesystem::path& file, std::string& error);

}  // namespace App
