// The program's command line: what a run was asked to do, parsed and checked
// before anything starts, so that a bad flag or value is refused with a
// message naming it.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace App {

struct CommandLine {
    bool help = false;
    bool headless = false;
    // Walk through the first screens headless, save a screenshot of each in
    // the data folder and exit (also what a run without a display does).
    bool tour = false;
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
    // Print this level's file as JSON and exit (nothing else runs).
    std::optional<int> printLevel;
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

// The scene a run starts in: the one --scene names, else the level scene when
// --level hands in a level (which that scene plays, through the store's
// "test_level"), else the game's start scene.
std::string FirstScene(const CommandLine& options);

// The largest --level file read; a level file is a few KB.
constexpr size_t kMaxLevelFileBytes = 256 * 1024;

// Reads a level file given with --level. Returns its text, or nullopt with a
// message in `error` naming the file when it cannot be read, is not a regular
// file (a pipe or a device is never waited on or read without end), is larger
// than kMaxLevelFileBytes, is not JSON, holds a number no double can hold or
// does not hold an object.
std::optional<std::string> ReadLevelFile(const std::filesystem::path& file, std::string& error);

// Level `id`'s file as JSON, the same bytes on every machine and run: a
// shipped level as the game reads it, a later one as it is generated and
// balanced (the seconds of simulated play that takes). Nullopt with a message
// in `error` when the shipped levels cannot be read.
std::optional<std::string> LevelText(int id, std::string& error);

// Why the game would refuse to play this level text (a message naming the
// file and every broken limit), or nullopt when it plays it. A run that stops
// by itself (--screenshot, --frames) checks the level first, so that a tool
// driving it sees the refusal in the exit status.
std::optional<std::string> CheckLevelText(const std::string& text, const std::filesystem::path& file);

}  // namespace App
