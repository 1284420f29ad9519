// Parsing and checking of the command line, and reading the --level file.
#include "app/CommandLine.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>
#include <nlohmann/json.hpp>

#include "game/entity/LevelCheck.h"
#include "game/scenes/LevelScene.h"
#include "game/scenes/Scenes.h"
#include "game/services/DataProvider.h"
#include "game/services/LevelBalancer.h"
#include "game/services/LevelCatalogue.h"
#include "game/services/LevelGenerator.h"
#include "game/tools/TextFilter.h"

namespace App {

namespace {

// Both limits are inclusive and hold for width and height alike; the refusal message for --window
// is built from them, so it follows a change here.
constexpr int kMinWindow = 100;
constexpr int kMaxWindow = 8192;

std::string Quote(const std::string& s) {
    return "'" + s + "'";
}

// Accepts digits only, so a sign, a space or an empty text is refused. The largest 64-bit value,
// 18446744073709551615, has 20 digits, hence the length limit; a 20-digit number above it is
// caught by from_chars, which reports it as out of range. `out` is set only when the result is
// true.
bool WholeNumber(const std::string& text, unsigned long long& out) {
    if (text.empty() || text.size() > 20) return false;
    for (char c : text)
        if (c < '0' || c > '9') return false;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && end == text.data() + text.size();
}

// Reads a non-negative decimal up to 1e6 and leaves `out` alone on refusal. Taps uses it for
// coordinates too, so the same limits hold there. "5", "5." and ".5" all pass.
bool Seconds(const std::string& text, float& out) {
    if (text.empty()) return false;
    // Plain decimal numbers only: no signs, exponents, "inf" or "nan".
    int dots = 0;
    for (char c : text) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return false;
    }
    // A lone "." has passed the character check, yet strtod would find no number in it and give 0,
    // so it is refused by name.
    if (dots > 1 || text == ".") return false;
    double v = std::strtod(text.c_str(), nullptr);
    // A long enough run of digits overflows to infinity in strtod, which is why a text of plain
    // digits still needs the finite check.
    if (!std::isfinite(v) || v > 1e6) return false;
    out = static_cast<float>(v);
    return true;
}

bool WindowSize(const std::string& text, int& w, int& h) {
    // Splits at the first 'x': "540x960" gives "540" and "960". A second 'x' stays in the height's
    // text, where WholeNumber refuses it.
    size_t x = text.find('x');
    if (x == std::string::npos) return false;
    unsigned long long a = 0, b = 0;
    if (!WholeNumber(text.substr(0, x), a) || !WholeNumber(text.substr(x + 1), b)) return false;
    // The range is checked while the numbers are still 64 bits wide, so the casts to int below
    // cannot cut anything off.
    if (a < kMinWindow || b < kMinWindow || a > kMaxWindow || b > kMaxWindow) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// "X,Y@FRAME[;X,Y@FRAME...]": points in window points, frames counted from 1.
bool Taps(const std::string& text, std::vector<CommandLine::Tap>& out) {
    // Collected apart from `out`, so that a bad tap late in the list leaves the caller's taps as
    // they were.
    std::vector<CommandLine::Tap> taps;
    size_t start = 0;
    // With `<=` an empty text or a trailing ';' still yields one last, empty piece, which is
    // refused for having no comma. After the final real piece `start` is size + 1 and the loop
    // ends.
    while (start <= text.size()) {
        size_t end = text.find(';', start);
        if (end == std::string::npos) end = text.size();
        std::string one = text.substr(start, end - start);
        // For "10,20@5" the comma is at 2 and the '@' at 5, which gives x "10", y "20" and frame
        // "5". An extra ',' or '@' ends up inside y or the frame and fails the number check there.
        size_t comma = one.find(','), at = one.find('@');
        if (comma == std::string::npos || at == std::string::npos || at < comma) return false;
        CommandLine::Tap tap;
        unsigned long long frame = 0;
        if (!Seconds(one.substr(0, comma), tap.x) || !Seconds(one.substr(comma + 1, at - comma - 1), tap.y) ||
            !WholeNumber(one.substr(at + 1), frame) || frame == 0 || frame > 100000000ull)
            return false;
        tap.frame = static_cast<long long>(frame);
        // The finger of a tap at frame 5 goes down in 6 and up in 7. A tap at 6 would go down in
        // that same frame 7, so it is refused, and 7 is the earliest allowed.
        if (!taps.empty() && tap.frame <= taps.back().frame + 1) return false;  // one at a time, in order
        taps.push_back(tap);
        start = end + 1;
    }
    out = std::move(taps);
    return !out.empty();
}

}  // namespace

// Works in two stages: the loop takes each option by itself and checks its value, then the
// combinations are checked once everything is known. The first problem found ends the parse, and
// the result then holds a message and no options.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    // Looked for ahead of everything else, so help is shown even when another argument is bad, and
    // the rest of the line is then ignored.
    for (const auto& a : args)
        if (a == "--help" || a == "-h") return {CommandLine{.help = true}, {}};

    CommandLine cl;
    std::vector<std::string> seen;
    auto fail = [](std::string message) { return CommandLineResult{std::nullopt, "pairhunt: " + message}; };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> joined;
        // rfind with position 0 only tests the start of the string, so this asks whether the
        // argument begins with "--".
        if (flag.rfind("--", 0) != 0) return fail("unexpected argument " + Quote(flag) + " (see --help)");
        // Only the first '=' splits, so "--data-dir=a=b" gives the value "a=b". "--seed=" gives an
        // empty value, which is not the same as no joined value: the next argument is then not
        // used.
        if (size_t eq = flag.find('='); eq != std::string::npos) {
            joined = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // An option must stand in one of these two lists to be known at all. One added to kValued
        // also needs its own branch below, or its value would be read and dropped.
        static const char* const kSwitches[] = {"--headless", "--tour", "--fixed-step"};
        static const char* const kValued[] = {"--data-dir", "--seed",  "--lang",       "--screenshot",
                                              "--scene",    "--delay", "--level",      "--frames",
                                              "--window",   "--tap",   "--print-level"};
        bool isSwitch =
            std::any_of(std::begin(kSwitches), std::end(kSwitches), [&](const char* s) { return flag == s; });
        bool isValued =
            std::any_of(std::begin(kValued), std::end(kValued), [&](const char* s) { return flag == s; });
        if (!isSwitch && !isValued) return fail("unknown option " + Quote(flag) + " (see --help)");
        // Compared after the "=value" part is cut off, so "--seed=1 --seed 2" counts as a repeat.
        // The list also serves the combination checks after the loop.
        if (std::find(seen.begin(), seen.end(), flag) != seen.end()) return fail(flag + " is given twice");
        seen.push_back(flag);

        if (isSwitch) {
            if (joined) return fail(flag + " takes no value, got " + Quote(*joined));
            if (flag == "--fixed-step") {
                cl.fixedStep = true;
            } else {
                // Reached by --headless and --tour: a tour implies a headless run.
                cl.headless = true;
                if (flag == "--tour") cl.tour = true;
            }
            continue;
        }
        std::string value;
        if (joined) {
            value = *joined;
        } else {
            if (i + 1 >= args.size()) return fail(flag + " needs a value (see --help)");
            // The next argument is the value whatever it looks like, and stepping `i` keeps the
            // loop from reading it again as an option. In "--seed --tour", "--tour" is the seed's
            // value and is refused as no number.
            value = args[++i];
        }

        if (flag == "--data-dir") {
            if (value.empty()) return fail("--data-dir needs a folder, got ''");
            cl.dataDir = value;
        } else if (flag == "--seed") {
            unsigned long long n = 0;
            if (!WholeNumber(value, n)) return fail("--seed needs a whole number, got " + Quote(value));
            cl.seed = n;
        } else if (flag == "--lang") {
            if (value != "en" && value != "ru") return fail("--lang needs en or ru, got " + Quote(value));
            cl.lang = value;
        } else if (flag == "--screenshot") {
            if (value.empty()) return fail("--screenshot needs a file name, got ''");
            cl.screenshot = value;
        } else if (flag == "--scene") {
            if (value.empty()) return fail("--scene needs a scene name, got ''");
            cl.scene = value;
        } else if (flag == "--delay") {
            float s = 0;
            if (!Seconds(value, s))
                return fail("--delay needs a number of seconds (0 or more), got " + Quote(value));
            cl.delay = s;
        } else if (flag == "--level") {
            if (value.empty()) return fail("--level needs a file name, got ''");
            cl.level = value;
        } else if (flag == "--frames") {
            unsigned long long n = 0;
            // The upper limit is the same as for a tap's frame and lets the count fit a long long.
            if (!WholeNumber(value, n) || n == 0 || n > 100000000ull)
                return fail("--frames needs a whole number above 0, got " + Quote(value));
            cl.frames = static_cast<long long>(n);
        } else if (flag == "--window") {
            int w = 0, h = 0;
            if (!WindowSize(value, w, h))
                return fail("--window needs WIDTHxHEIGHT in pixels, each " + std::to_string(kMinWindow) +
                            " to " + std::to_string(kMaxWindow) + " (e.g. 540x960), got " + Quote(value));
            cl.windowWidth = w;
            cl.windowHeight = h;
        } else if (flag == "--print-level") {
            const std::string range =
                "a level number from 1 to " + std::to_string(Services::LevelCatalogue::kLastLevel);
            // Unlike WholeNumber this has no length limit, so a number of 30 digits is still
            // recognised as a number and gets the message about the last level instead of the one
            // about not being a number.
            auto digits = [](const std::string& t) {
                return !t.empty() &&
                       std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
            };
            // Needs at least one digit after the '-'; a bare "-" falls through to the message for
            // something that is not a number.
            if (value.size() > 1 && value[0] == '-' && digits(value.substr(1)))
                return fail("--print-level needs " + range + ", got the negative number " + Quote(value));
            if (!digits(value))
                return fail("--print-level needs " + range + ", got " + Quote(value) +
                            ", which is not a number");
            unsigned long long n = 0;
            // The text is known to be all digits here, so WholeNumber can only fail on length or
            // overflow; both are reported like a number above kLastLevel.
            if (!WholeNumber(value, n) ||
                n > static_cast<unsigned long long>(Services::LevelCatalogue::kLastLevel))
                return fail("--print-level needs " + range + ", got " + Quote(value) +
                            ", past the last level");
            if (n == 0)
                return fail("--print-level needs " + range + " (levels count from 1), got " + Quote(value));
            cl.printLevel = static_cast<int>(n);
        } else if (flag == "--tap") {
            if (!Taps(value, cl.taps))
                return fail(
                    "--tap needs X,Y@FRAME (window points, a frame from 1; more joined by ';', in "
                    "order, two frames apart at least), got " +
                    Quote(value));
        }
    }
    // Done after the loop so that the order of the options does not matter. Asking `seen` covers
    // the four options alike, whatever type their fields have.
    if (cl.tour)
        for (const char* other : {"--screenshot", "--frames", "--scene", "--level"})
            if (std::find(seen.begin(), seen.end(), other) != seen.end())
                return fail(
                    std::string("--tour takes its own screenshots from the start scene; it goes with no ") +
                    other);
    // `seen` holds --print-level itself, so a size above 1 means that something else was given
    // too.
    if (cl.printLevel && seen.size() > 1)
        return fail("--print-level prints a level and runs nothing else; it goes with no other option");
    // Tests whether the option was given, not its value, so "--delay 0" counts. As a tour allows
    // no --screenshot, this also refuses --delay with --tour.
    if (cl.delay && !cl.screenshot) return fail("--delay needs --screenshot");
    if (cl.delay && cl.frames) return fail("--delay and --frames both say when to stop; give one of them");
    return {cl, {}};
}

// The defaults and ranges in this text are typed in, not taken from constants. The parser's
// messages follow kLastLevel, for instance, while "1 to 9999" here has to be changed by hand along
// with it.
std::string Usage() {
    return "usage: pairhunt [options]\n"
           "\n"
           "  --help               show this text\n"
           "  --headless           no window: draw off screen, step at a fixed 1/60 s\n"
           "  --fixed-step         step a fixed 1/60 s per frame with a window too (reproducible runs)\n"
           "  --data-dir DIR       keep the store and logs in DIR (default: the user's data folder)\n"
           "  --seed N             make the run reproducible with this random seed\n"
           "  --lang en|ru         the language of the texts\n"
           "  --scene NAME         the scene to start in (default: the game's start scene)\n"
           "  --screenshot FILE    save a PNG of the screen, then exit\n"
           "  --delay SECONDS      when to take the screenshot, in game seconds after the start (default 1)\n"
           "  --level FILE         play this level file: the run starts in the level scene, which takes\n"
           "                       it from the store key \"test_level\"\n"
           "  --frames N           run N frames and exit (with --screenshot: take it after the last)\n"
           "  --window WxH         the window size in points (default 540x960)\n"
           "  --tour               headless: save a screenshot of each of the first screens in the\n"
           "                       data folder's screenshots/ and exit (what a run without a display does)\n"
           "  --tap X,Y@F[;...]    touch the screen at X,Y after frame F, let go a frame later\n"
           "  --print-level N      print level N's file (shipped or generated, 1 to 9999) as JSON, then "
           "exit\n"
           "\n"
           "One copy of the game runs per data folder.\n"
           "Exit status: 0 done, 1 failed, 2 a bad option or file, 3 another copy is running on the\n"
           "data folder (nothing of it was touched), 128+N ended by signal N (the store closed).\n";
}

// The order of the tests is the precedence: with both --scene and --level given, the named scene
// wins.
std::string FirstScene(const CommandLine& options) {
    if (options.scene) return *options.scene;
    if (options.level) return Scenes::LevelScene::kName;
    return Scenes::StartScene();
}

namespace {

// nlohmann's message without its "[json.exception...] " tag, printable, with
// a long quoted value (a number of 400 digits) cut to its start and length.
std::string ReaderMessage(const char* what) {
    std::string text = what;
    // The tag is cut only when it opens the message and is closed by "] "; other texts pass
    // unchanged.
    if (!text.empty() && text.front() == '[') {
        auto close = text.find("] ");
        if (close != std::string::npos) text.erase(0, close + 2);
    }
    // Spans from the first quote to the last. More than 40 characters between them are cut to the
    // first 32: with quotes at 10 and 411, the text up to index 42 is kept, then "... (400
    // characters)" and the rest from the closing quote on. With a single quote both positions are
    // equal and nothing is cut.
    const size_t open = text.find('\''), close = text.rfind('\'');
    if (open != std::string::npos && close > open + 41)
        text = text.substr(0, open + 33) + "... (" + std::to_string(close - open - 1) + " characters)" +
               text.substr(close);
    return App::Tools::TextFilter::Printable(text, 400);
}

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISCHR(mode)) return "a device";
    if (S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a regular file";
}

}  // namespace

// Goes from the cheap checks to the costly ones: open, kind of file, reported size, reading, then
// JSON. Each failure sets `error` and returns nullopt; on success `error` is left untouched.
std::optional<std::string> ReadLevelFile(const std::filesystem::path& file, std::string& error) {
    const std::string named = "the level file '" + file.string() + "'";
    // Opened without blocking, so that a pipe or a device is seen for what it
    // is rather than waited on, and then read only as far as the limit.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "pairhunt: cannot read " + named + ": " + std::strerror(errno);
        return std::nullopt;
    }
    // Closes the descriptor on each way out below, exceptions included. It is set up only after
    // open has succeeded, so it never gets a negative descriptor.
    struct Closer {
        int fd;
        ~Closer() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    // Asks about the open descriptor and not the path, so the answer is about the very file that
    // is read below, even if the path is replaced meanwhile.
    if (::fstat(fd, &info) != 0) {
        error = "pairhunt: cannot read " + named + ": " + std::strerror(errno);
        return std::nullopt;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "pairhunt: " + named + " is " + KindOf(info.st_mode) + ", not a regular file";
        return std::nullopt;
    }
    // Built once for the two places that can find the file too large: the reported size here and
    // the count of bytes actually read.
    const std::string tooLarge = "pairhunt: " + named + " is larger than " +
                                 std::to_string(kMaxLevelFileBytes / 1024) +
                                 " KiB, the most a level file may be";
    // Spares reading a file already known to be too large. One of exactly 262144 bytes is still
    // accepted.
    if (info.st_size > static_cast<off_t>(kMaxLevelFileBytes)) {
        error = tooLarge;
        return std::nullopt;
    }
    std::string text;
    char buffer[16384];
    for (;;) {
        const ssize_t got = ::read(fd, buffer, sizeof buffer);
        // A signal arrived before any data was read; nothing is lost, so the read is simply tried
        // again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            error = "pairhunt: cannot read " + named + ": " + std::strerror(errno);
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(buffer, static_cast<size_t>(got));
        // Checked after each block, so the text held in memory passes the limit by at most one
        // buffer of 16384 bytes.
        if (text.size() > kMaxLevelFileBytes) {  // it grew while being read
            error = tooLarge;
            return std::nullopt;
        }
    }
    try {
        // Parsed only as a check; the result is dropped and the text is returned exactly as read.
        // A bare array or number is valid JSON but is refused here.
        auto parsed = nlohmann::json::parse(text);
        if (!parsed.is_object()) {
            error = "pairhunt: " + named + " does not hold a JSON object";
            return std::nullopt;
        }
    } catch (const nlohmann::json::parse_error& e) {
        // parse_error derives from json::exception, so its handler has to stay ahead of the
        // general one, which would otherwise take syntax errors too.
        error = "pairhunt: " + named + " is not valid JSON: " + ReaderMessage(e.what());
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // A number JSON allows that no double holds (1e309, 400 digits).
        error = "pairhunt: " + named + " holds a value out of range: " + ReaderMessage(e.what());
        return std::nullopt;
    }
    return text;
}

std::optional<std::string> LevelText(int id, std::string& error) {
    try {
        // Shipped levels are searched first, so an id they contain is answered from them and not
        // generated.
        const auto shipped = Services::DataProvider().LoadLevelsData();
        for (const auto& level : shipped)
            if (level.Id() == id) return level.ToJson();
        // The highest shipped id, whatever the order of the list, marks where generated levels
        // begin. With 1, 2 and 4 shipped, 3 is an error and 5 is generated. With none shipped it
        // stays 0, and ids from 1 up are generated.
        int last = 0;
        for (const auto& level : shipped) last = std::max(last, level.Id());
        if (id <= last) {
            error = "pairhunt: the shipped levels have no level " + std::to_string(id);
            return std::nullopt;
        }
        return Services::LevelBalancer::Balanced(Services::LevelGenerator::Make(id)).ToJson();
    } catch (const std::exception& e) {
        // Exceptions from loading, generating, balancing or writing out the level all end here as
        // one message naming the id.
        error = "pairhunt: cannot make level " + std::to_string(id) + ": " +
                App::Tools::TextFilter::Printable(e.what(), 2000);
        return std::nullopt;
    }
}

// The sense is the reverse of the functions above: a returned string is the refusal, and nullopt
// means the level passed. Parse is called only for what it throws; its result is not used, and
// exceptions other than LevelError go on to the caller.
std::optional<std::string> CheckLevelText(const std::string& text, const std::filesystem::path& file) {
    try {
        App::Entity::LevelCheck::Parse(text, "the level file '" + file.string() + "'",
                                       App::Entity::LevelCheck::Rules::Play);
    } catch (const App::Entity::LevelError& e) {
        return "pairhunt: cannot play " + App::Tools::TextFilter::Printable(e.what(), 2000);
    }
    return std::nullopt;
}

}  // namespace App
