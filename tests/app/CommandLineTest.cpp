// The program's command line: good lines and what they set, bad lines and the
// message that names the fault, and the --level file check.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/CommandLine.h"

using App::CommandLine;
using App::ParseCommandLine;

namespace {

// Feeds tables of argument lists to the parser and compares the options or the exact error text
// that come back; a result carries one or the other. Further tests take parsed options on to the
// choice of the first scene, and call the helpers for usage, level files, level checks and level
// printing directly. No test depends on another: the two that need files build them in folders of
// their own under the test temp directory and clear these before and after use. Most failures name
// the table row at fault, through a trace or the printed arguments.
TEST(CommandLine, GoodLinesSetWhatTheySay) {
    struct Case {
        std::vector<std::string> args;
        // A plain function pointer, so the lambdas in the table must capture nothing; whatever a
        // check needs has to come from the parsed options.
        void (*check)(const CommandLine&);
    };
    // Both spellings, `--name value` and `--name=value`, appear here. The row with `nonsense`
    // shows that a request for help wins over a bad value earlier on the line. The longest seed is
    // 2^64 - 1, the largest 64-bit unsigned number; the table of bad lines holds the number one
    // above it.
    const Case cases[] = {
        {{},
         [](const CommandLine& c) {
             EXPECT_FALSE(c.headless);
             EXPECT_FALSE(c.help);
             // Asks whether the options were given, not what they hold: `delay`, for one, is
             // dereferenced in later rows, where a given 0 is a value like any other.
             EXPECT_FALSE(c.seed || c.lang || c.screenshot || c.scene || c.delay || c.level || c.frames ||
                          c.dataDir);
         }},
        {{"--help"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
        {{"--seed", "nonsense", "-h"}, [](const CommandLine& c) { EXPECT_TRUE(c.help); }},
        {{"--headless", "--frames", "120"},
         [](const CommandLine& c) {
             EXPECT_TRUE(c.headless);
             // Headless and fixed step are independent: neither flag may switch the other on, and
             // the next row checks the opposite direction.
             EXPECT_FALSE(c.fixedStep);
             EXPECT_EQ(c.frames, 120);
         }},
        {{"--fixed-step"},
         [](const CommandLine& c) {
             EXPECT_TRUE(c.fixedStep);
             EXPECT_FALSE(c.headless);
         }},
        {{"--seed", "18446744073709551615"},
         [](const CommandLine& c) { EXPECT_EQ(c.seed, 18446744073709551615ull); }},
        {{"--seed=0"}, [](const CommandLine& c) { EXPECT_EQ(c.seed, 0ull); }},
        {{"--lang", "ru"}, [](const CommandLine& c) { EXPECT_EQ(c.lang, "ru"); }},
        {{"--lang=en"}, [](const CommandLine& c) { EXPECT_EQ(c.lang, "en"); }},
        {{"--data-dir", "/tmp/ph data"}, [](const CommandLine& c) { EXPECT_EQ(c.dataDir, "/tmp/ph data"); }},
        {{"--screenshot", "out/a.png", "--scene", "mainMenu", "--delay", "2.5"},
         [](const CommandLine& c) {
             EXPECT_EQ(c.screenshot, "out/a.png");
             EXPECT_EQ(c.scene, "mainMenu");
             EXPECT_FLOAT_EQ(*c.delay, 2.5f);
         }},
        {{"--screenshot", "a.png", "--delay", "0"},
         [](const CommandLine& c) { EXPECT_FLOAT_EQ(*c.delay, 0); }},
        {{"--screenshot", "a.png", "--frames", "3"},
         [](const CommandLine& c) {
             EXPECT_EQ(c.frames, 3);
             // Frames alone settle when the screenshot run stops, so no default delay may be
             // filled in; giving both is refused in the table of bad lines.
             EXPECT_FALSE(c.delay);
         }},
        {{"--level", "levels/7.json"}, [](const CommandLine& c) { EXPECT_EQ(c.level, "levels/7.json"); }},
        {{"--tour", "--lang", "ru", "--window", "960x540"},
         [](const CommandLine& c) {
             EXPECT_TRUE(c.tour);
             // `--tour` turns headless on by itself; the line never says `--headless`.
             EXPECT_TRUE(c.headless);
             EXPECT_EQ(c.windowWidth, 960);
         }},
        {{"--window", "720x1280"},
         [](const CommandLine& c) {
             // Two different numbers, so a parser that swapped width and height would fail here.
             EXPECT_EQ(c.windowWidth, 720);
             EXPECT_EQ(c.windowHeight, 1280);
         }},
        {{"--print-level", "46"}, [](const CommandLine& c) { EXPECT_EQ(c.printLevel, 46); }},
        {{"--print-level=9999"}, [](const CommandLine& c) { EXPECT_EQ(c.printLevel, 9999); }},
        {{"--tap", "270.5,480@120;10,20@122"},
         [](const CommandLine& c) {
             // The size is asserted first because the checks after it index the list. Frames 120
             // and 122 are as close as two taps may be: the bad lines include 5 followed by 6,
             // which is refused.
             ASSERT_EQ(c.taps.size(), 2u);
             // Exact comparison works for a fraction here because 270.5 has an exact binary form.
             EXPECT_EQ(c.taps[0].x, 270.5f);
             EXPECT_EQ(c.taps[0].y, 480.0f);
             EXPECT_EQ(c.taps[0].frame, 120);
             EXPECT_EQ(c.taps[1].frame, 122);
         }},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        // The trace lives until the end of this pass of the loop, so failures inside `check` also
        // show the arguments they belong to.
        SCOPED_TRACE(line);
        auto result = ParseCommandLine(c.args);
        // Must come before the dereference below. A refused line ends the whole test, so the rows
        // after it do not run.
        ASSERT_TRUE(result.options) << result.error;
        EXPECT_EQ(result.error, "");
        c.check(*result.options);
    }
}

TEST(CommandLine, BadLinesGetAMessageNamingTheFault) {
    struct Case {
        std::vector<std::string> args;
        // The whole message, compared for equality: any change of wording in the parser has to be
        // made here too.
        std::string message;
    };
    // Some rows differ by very little. `--seed` at the end of the line lacks a value, while
    // `--seed=` has an empty one, and each gets its own message. The word after an option is its
    // value even if it starts with a dash, so `-5` is reported as a bad seed, while `-x` standing
    // alone is an unexpected argument. For `--print-level`, a number of 23 digits is reported as
    // past the last level, like 10000, and not as something that is no number.
    const Case cases[] = {
        {{"--seed", "abc"}, "pairhunt: --seed needs a whole number, got 'abc'"},
        {{"--seed", "-5"}, "pairhunt: --seed needs a whole number, got '-5'"},
        {{"--seed", "1.5"}, "pairhunt: --seed needs a whole number, got '1.5'"},
        {{"--seed", "18446744073709551616"},
         "pairhunt: --seed needs a whole number, got '18446744073709551616'"},
        {{"--seed"}, "pairhunt: --seed needs a value (see --help)"},
        {{"--seed="}, "pairhunt: --seed needs a whole number, got ''"},
        {{"--lang", "fr"}, "pairhunt: --lang needs en or ru, got 'fr'"},
        {{"--lang", "EN"}, "pairhunt: --lang needs en or ru, got 'EN'"},
        {{"--frames", "0"}, "pairhunt: --frames needs a whole number above 0, got '0'"},
        {{"--frames", "ten"}, "pairhunt: --frames needs a whole number above 0, got 'ten'"},
        {{"--screenshot", "a.png", "--delay", "-1"},
         "pairhunt: --delay needs a number of seconds (0 or more), got '-1'"},
        {{"--screenshot", "a.png", "--delay", "nan"},
         "pairhunt: --delay needs a number of seconds (0 or more), got 'nan'"},
        {{"--screenshot", "a.png", "--delay", "1e3"},
         "pairhunt: --delay needs a number of seconds (0 or more), got '1e3'"},
        {{"--delay", "2"}, "pairhunt: --delay needs --screenshot"},
        {{"--screenshot", "a.png", "--delay", "2", "--frames", "5"},
         "pairhunt: --delay and --frames both say when to stop; give one of them"},
        {{"--window", "big"},
         "pairhunt: --window needs WIDTHxHEIGHT in pixels, each 100 to 8192 (e.g. 540x960), got 'big'"},
        {{"--window", "540x"},
         "pairhunt: --window needs WIDTHxHEIGHT in pixels, each 100 to 8192 (e.g. 540x960), got '540x'"},
        {{"--window", "10x10"},
         "pairhunt: --window needs WIDTHxHEIGHT in pixels, each 100 to 8192 (e.g. 540x960), got '10x10'"},
        {{"--headless=yes"}, "pairhunt: --headless takes no value, got 'yes'"},
        {{"--headless", "--headless"}, "pairhunt: --headless is given twice"},
        {{"--fixed-step=1"}, "pairhunt: --fixed-step takes no value, got '1'"},
        // A tap without its frame, at frame 0, one frame after another, or a list with an empty part.
        {{"--tap", "10,20"},
         "pairhunt: --tap needs X,Y@FRAME (window points, a frame from 1; more joined by ';', in order, two "
         "frames apart at least), got '10,20'"},
        {{"--tap", "10,20@0"},
         "pairhunt: --tap needs X,Y@FRAME (window points, a frame from 1; more joined by ';', in order, two "
         "frames apart at least), got '10,20@0'"},
        {{"--tap", "10,20@5;10,20@6"},
         "pairhunt: --tap needs X,Y@FRAME (window points, a frame from 1; more joined by ';', in order, two "
         "frames apart at least), got '10,20@5;10,20@6'"},
        {{"--tap", "10,20@5;"},
         "pairhunt: --tap needs X,Y@FRAME (window points, a frame from 1; more joined by ';', in order, two "
         "frames apart at least), got '10,20@5;'"},
        {{"--tap", "-1,20@5"},
         "pairhunt: --tap needs X,Y@FRAME (window points, a frame from 1; more joined by ';', in order, two "
         "frames apart at least), got '-1,20@5'"},
        {{"--seed", "1", "--seed", "2"}, "pairhunt: --seed is given twice"},
        {{"--colour"}, "pairhunt: unknown option '--colour' (see --help)"},
        {{"-x"}, "pairhunt: unexpected argument '-x' (see --help)"},
        {{"level.json"}, "pairhunt: unexpected argument 'level.json' (see --help)"},
        {{"--data-dir", ""}, "pairhunt: --data-dir needs a folder, got ''"},
        {{"--scene="}, "pairhunt: --scene needs a scene name, got ''"},
        {{"--level"}, "pairhunt: --level needs a value (see --help)"},
        {{"--tour", "--scene", "level"},
         "pairhunt: --tour takes its own screenshots from the start scene; it goes with no --scene"},
        {{"--screenshot", "a.png", "--tour"},
         "pairhunt: --tour takes its own screenshots from the start scene; it goes with no --screenshot"},
        {{"--print-level", "0"},
         "pairhunt: --print-level needs a level number from 1 to 9999 (levels count from 1), got '0'"},
        {{"--print-level", "-3"},
         "pairhunt: --print-level needs a level number from 1 to 9999, got the negative number '-3'"},
        {{"--print-level", "abc"},
         "pairhunt: --print-level needs a level number from 1 to 9999, got 'abc', which is not a number"},
        {{"--print-level", "4.5"},
         "pairhunt: --print-level needs a level number from 1 to 9999, got '4.5', which is not a number"},
        {{"--print-level", "10000"},
         "pairhunt: --print-level needs a level number from 1 to 9999, got '10000', past the last level"},
        {{"--print-level", "99999999999999999999999"},
         "pairhunt: --print-level needs a level number from 1 to 9999, got '99999999999999999999999', past "
         "the last level"},
        {{"--print-level"}, "pairhunt: --print-level needs a value (see --help)"},
        {{"--print-level", "46", "--headless"},
         "pairhunt: --print-level prints a level and runs nothing else; it goes with no other option"},
    };
    for (const Case& c : cases) {
        std::string line;
        for (auto& a : c.args) line += a + " ";
        SCOPED_TRACE(line);
        auto result = ParseCommandLine(c.args);
        // Expectations rather than assertions, since nothing is dereferenced afterwards: one run
        // reports all the rows that fail.
        EXPECT_FALSE(result.options);
        EXPECT_EQ(result.error, c.message);
    }
}

TEST(CommandLine, UsageNamesEveryOption) {
    std::string usage = App::Usage();
    // Each flag is looked up as a plain substring, so its place and description in the text are
    // free to change. A new option is covered only once it is added to this list.
    for (const char* flag :
         {"--help", "--headless", "--fixed-step", "--data-dir", "--seed", "--lang", "--screenshot", "--scene",
          "--delay", "--level", "--frames", "--window", "--tap", "--print-level"})
        EXPECT_NE(usage.find(flag), std::string::npos) << flag;
}

// A level handed in is played: the run goes to the level scene (which takes it
// from the store), not to the start scene, where it would wait unplayed.
TEST(CommandLine, ARunStartsWhereItsLevelIsPlayed) {
    struct Case {
        std::vector<std::string> args;
        std::string scene;
    };
    // The order of precedence: an explicit `--scene` wins, then `--level` leads to `level`, and
    // with neither the run starts at `loading`. `--headless` and `--frames` have no say in it.
    const Case cases[] = {
        {{}, "loading"},
        {{"--level", "a.json"}, "level"},
        {{"--headless", "--level", "a.json", "--frames", "9"}, "level"},
        {{"--scene", "mainMenu", "--level", "a.json"}, "mainMenu"},
        {{"--scene", "levelMap"}, "levelMap"},
    };
    for (const Case& c : cases) {
        auto result = ParseCommandLine(c.args);
        ASSERT_TRUE(result.options) << result.error;
        EXPECT_EQ(App::FirstScene(*result.options), c.scene) << testing::PrintToString(c.args);
    }
}

TEST(CommandLine, LevelFileMustBeAReadableJsonObject) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "commandline_level";
    // Clears what an earlier run may have left: a failed assertion returns from the test before
    // the clean-up at its end.
    fs::remove_all(dir);
    fs::create_directories(dir);
    // The stream is a temporary, destroyed at the end of the statement, so the file is flushed and
    // closed before anything reads it.
    std::ofstream(dir / "good.json") << R"({"id": 7, "tileSize": 3})";
    std::ofstream(dir / "broken.json") << R"({"id": 7,)";
    // Well-formed JSON with an array at the top, which keeps this fault apart from the syntax
    // error in `broken.json`.
    std::ofstream(dir / "list.json") << "[1, 2]";
    struct Case {
        fs::path file;
        std::string errorStart;  // empty: accepted
    };
    const Case cases[] = {
        {dir / "good.json", ""},
        {dir / "broken.json",
         "pairhunt: the level file '" + (dir / "broken.json").string() + "' is not valid JSON"},
        {dir / "list.json",
         "pairhunt: the level file '" + (dir / "list.json").string() + "' does not hold a JSON object"},
        {dir / "absent.json",
         "pairhunt: cannot read the level file '" + (dir / "absent.json").string() + "'"},
        {dir, "pairhunt: the level file '" + dir.string() + "' is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        auto text = App::ReadLevelFile(c.file, error);
        if (c.errorStart.empty()) {
            ASSERT_TRUE(text) << error;
            // The text comes back as it stands in the file, spaces included, not written out anew
            // from parsed JSON.
            EXPECT_EQ(*text, R"({"id": 7, "tileSize": 3})");
        } else {
            EXPECT_FALSE(text);
            // `rfind` with position 0 can match only at the very start, so this is a prefix test;
            // details of the parse error may follow freely.
            EXPECT_EQ(error.rfind(c.errorStart, 0), 0u) << error;
        }
    }
    fs::remove_all(dir);
}

// Only a regular file of a level's size is read: a pipe is never waited on,
// a device never read without end, and a number no double holds is named.
TEST(CommandLine, LevelFileIsARegularFileOfSaneSizeWithNumbersInRange) {
    namespace fs = std::filesystem;
    fs::path dir = fs::path(::testing::TempDir()) / "commandline_level_limits";
    fs::remove_all(dir);
    fs::create_directories(dir);
    // Opening a pipe for reading waits until someone writes, and nobody does here, so a reader
    // that skipped the file type check would hang the test instead of failing it. `mkfifo` also
    // fails if the path exists, which is why the folder is emptied first.
    ASSERT_EQ(::mkfifo((dir / "pipe.json").c_str(), 0600), 0);
    // 11 bytes, the padding and a closing brace make 12 bytes more than the limit. The trailing
    // comma makes it bad JSON as well, yet the size is what must be reported.
    std::ofstream(dir / "big.json") << "{\"key\":\"1\"," << std::string(App::kMaxLevelFileBytes, ' ') << "}";
    // 10 bytes, the limit less 11, and 1 for the brace add up to exactly the limit, which is still
    // accepted.
    std::ofstream(dir / "edge.json") << "{\"key\":\"1\"" << std::string(App::kMaxLevelFileBytes - 11, ' ')
                                     << "}";
    // The largest finite double is about 1.8e308, so 1e309 is valid JSON syntax with a value that
    // does not fit.
    std::ofstream(dir / "huge.json") << R"({"key":"1","time":1e309})";
    // Too large as well, but 400 digits long: the message quotes only the first digits and then
    // gives the length.
    std::ofstream(dir / "digits.json") << R"({"key":"1","turn":)" << std::string(400, '9') << "}";
    // A control byte, a terminal escape sequence and a byte that is never valid UTF-8: raw
    // material for the check of the message's characters at the end of the loop.
    std::ofstream(dir / "bytes.json") << "{\"key\":\"1\"\x01\x1b[2J\xff}";
    // A link to a regular file is followed, and the message names the link's path, not its
    // target's.
    fs::create_symlink(dir / "huge.json", dir / "link.json");
    const std::string kib = std::to_string(App::kMaxLevelFileBytes / 1024) + " KiB";
    struct Case {
        fs::path file;
        // Fragments that must each occur somewhere in the message, in no set order.
        std::vector<std::string> parts;  // empty: accepted
    };
    const Case cases[] = {
        {dir / "pipe.json", {"'" + (dir / "pipe.json").string() + "' is a pipe, not a regular file"}},
        {"/dev/zero", {"'/dev/zero' is a device, not a regular file"}},
        {dir / "big.json", {"'" + (dir / "big.json").string() + "' is larger than " + kib}},
        {dir / "edge.json", {}},
        {dir / "huge.json", {"'" + (dir / "huge.json").string() + "' holds a value out of range", "'1e309'"}},
        {dir / "link.json", {"'" + (dir / "link.json").string() + "' holds a value out of range", "'1e309'"}},
        {dir / "digits.json", {"out of range", "'99999999999999999999999999999999... (400 characters)'"}},
        {dir / "bytes.json", {"is not valid JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.string());
        std::string error;
        auto text = App::ReadLevelFile(c.file, error);
        if (c.parts.empty()) {
            EXPECT_TRUE(text) << error;
            continue;
        }
        EXPECT_FALSE(text);
        EXPECT_EQ(error.rfind("pairhunt: ", 0), 0u) << error;
        for (const auto& part : c.parts) EXPECT_NE(error.find(part), std::string::npos) << error;
        // The bounds shut out line breaks too, so a message stays on one line whatever bytes the
        // file holds.
        for (unsigned char ch : error) EXPECT_TRUE(ch >= 0x20 && ch < 0x7F) << error;
    }
    fs::remove_all(dir);
}

TEST(CommandLine, ALevelTheGameWouldRefuseIsNamedWithEveryReason) {
    // Nine field values for 3 columns by 3 rows, and no `tileSize`, which may therefore be left
    // out.
    const std::string good = R"({"key":"1","columns":3,"rows":3,"field":[1,1,1,1,1,1,1,1,1],"turn":5,)"
                             R"("stars":[30,20,10]})";
    EXPECT_EQ(App::CheckLevelText(good, "good.json"), std::nullopt);  // unsorted thresholds are played
    // Two faults in one text, a field of 3 values instead of 9 and a tile size of 7. The check
    // must go on after the first, and the message joins the reasons with a semicolon.
    const std::string bad = R"({"key":"1","columns":3,"rows":3,"field":[1,1,1],"turn":5,"stars":[1,2,3],)"
                            R"("tileSize":7})";
    auto refused = App::CheckLevelText(bad, "bad.json");
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->rfind("pairhunt: cannot play the level file 'bad.json': field: ", 0), 0u) << *refused;
    EXPECT_NE(refused->find("; tileSize: must be 3, 4 or 5, is 7"), std::string::npos) << *refused;
    // Many JSON parsers silently keep just one of two equal keys, so the repetition has to be
    // noticed during parsing; afterwards no trace of it would be left.
    auto twice = App::CheckLevelText(R"({"key":"1","key":"2"})", "twice.json");
    ASSERT_TRUE(twice);
    EXPECT_NE(twice->find("the key \"key\" appears twice"), std::string::npos) << *twice;
}

}  // namespace

// A level's file: a shipped one as the game reads it, a generated one the
// same bytes every time it is made.
TEST(CommandLine, PrintLevelGivesTheShippedAndTheGeneratedLevels) {
    std::string error;
    // 45 is read as a shipped level and 46 below is generated, so the two numbers stand on either
    // side of the change.
    const auto shipped = App::LevelText(45, error);
    ASSERT_TRUE(shipped) << error;
    EXPECT_NE(shipped->find(R"("key":"45")"), std::string::npos);
    for (int id : {46, 1000}) {
        const auto once = App::LevelText(id, error);
        ASSERT_TRUE(once) << error;
        EXPECT_NE(once->find("\"key\":\"" + std::to_string(id) + "\""), std::string::npos);
        // The second call runs after the first in the same process, so a generator that carried
        // state from one call to the next would give a different text here. If the second call
        // failed, its empty result would not equal the first either.
        EXPECT_EQ(App::LevelText(id, error), once);
    }
}
