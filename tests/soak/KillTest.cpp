// The kill test's parent and child.
#include "tests/soak/KillTest.h"

#include <sqlite3.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <random>
#include <thread>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "game/managers/DataManager.h"
#include "tests/soak/ChildProcess.h"

namespace soak {

namespace {

using App::Managers::DataManager;

// What the game's loader finds in the folder.
struct Loaded {
    // A sound save has both numbers equal. The zeros also agree, which suits a folder where
    // nothing has been saved yet.
    int ruby = 0;
    int score = 0;
    std::string problem;  // empty when the progress read cleanly
};

Loaded LoadWithTheGame(const std::filesystem::path& dataDir) {
    // The engine lives for this call alone, so the parent has let go of the store before the next
    // child opens it.
    engine::Engine engine(engine::EngineOptions{.virtualClock = true, .headless = true, .dataDir = dataDir});
    DataManager& data = DataManager::Instance();
    Loaded loaded;
    if (auto problem = data.ProgressProblem()) loaded.problem = *problem;
    // Appended, because the progress and the store can each report a problem.
    if (auto problem = engine::Prefs().Problem()) loaded.problem += *problem;
    loaded.ruby = data.Progress().Ruby();
    auto levels = data.Progress().UserLevels();
    // Find gives null when the level is missing and the score stays 0; beside a balance above 0
    // that shows as a mismatch.
    if (const auto* level = levels.Find(KillTest::LevelKey)) loaded.score = level->score;
    return loaded;
}

// "ok", or what SQLite's full integrity check found.
std::string IntegrityCheck(const std::filesystem::path& file) {
    sqlite3* db = nullptr;
    // Without the create flag a missing file is an error and not a new empty database. Write
    // access lets SQLite roll back or replay what the killed child left unfinished.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        std::string error = db ? sqlite3_errmsg(db) : "cannot open";
        // SQLite can hand out a handle even when opening fails, so it is closed here too; closing
        // null does nothing.
        sqlite3_close_v2(db);
        return error;
    }
    std::string verdict;
    sqlite3_stmt* check = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr) == SQLITE_OK) {
        // A sound file gives the single row "ok"; several findings are joined with "; ", so they
        // can never equal "ok".
        while (sqlite3_step(check) == SQLITE_ROW)
            if (const auto* text = sqlite3_column_text(check, 0))
                verdict += (verdict.empty() ? "" : "; ") + std::string(reinterpret_cast<const char*>(text));
    } else {
        verdict = sqlite3_errmsg(db);
    }
    sqlite3_finalize(check);
    sqlite3_close_v2(db);
    return verdict;
}

// Has to run after the game's loader. A loader that sets a broken file aside and starts afresh
// would otherwise look like one that read cleanly.
bool MovedAside(const std::filesystem::path& dataDir) {
    for (const auto& entry : std::filesystem::directory_iterator(dataDir))
        if (entry.path().filename().string().find(".corrupt-") != std::string::npos) return true;
    return false;
}

}  // namespace

// The loop has no exit of its own: the process runs until the parent kills it.
int KillTest::Child(const std::filesystem::path& dataDir) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true, .headless = true, .dataDir = dataDir});
    DataManager& data = DataManager::Instance();
    // Written straight to the descriptor, because a line waiting in a stdio buffer would die with
    // the process, while one in the pipe can still be read by the parent.
    auto say = [](const std::string& line) {
        const std::string text = line + "\n";
        (void)::write(STDOUT_FILENO, text.data(), text.size());
    };
    say("ready " + std::to_string(data.Progress().Ruby()));
    for (;;) {
        const int next = data.Progress().Ruby() + 1;
        // The score is set before the ruby is added because that call starts the save, which must
        // hold both. From a balance of 5, the level gets 6 and then the balance becomes 6.
        data.GetUserLevel(LevelKey).score = next;
        data.AddRuby(1);  // the save, handed to the store's writer
        // A value is committed once the store says the file has it; only
        // then is it reported, so "lost" means a committed value went away.
        engine::Prefs().Flush();
        say(std::to_string(data.Progress().Ruby()));
    }
}

KillTest::Figures KillTest::Run(int rounds, std::uint64_t seed) {
    std::printf("kill test: %d kills, seed %llu (--seed replays it)\n", rounds,
                static_cast<unsigned long long>(seed));
    std::mt19937_64 rng(seed);
    // The process id and the seed in the name keep runs going on at the same time apart.
    const auto dataDir = std::filesystem::temp_directory_path() /
                         ("pairhunt-kill-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
    // Leftovers under the same name would give the first child a balance other than the 0 expected
    // below.
    std::filesystem::remove_all(dataDir);
    std::filesystem::create_directories(dataDir);
    // Kept beside the data folder, so the folder holds just what the game puts there.
    const auto errors = dataDir.parent_path() / (dataDir.filename().string() + ".stderr");

    Figures figures;
    int value = 0;               // the balance the game's loader read after the last kill
    double saveSeconds = 0.002;  // running mean time of one save
    for (int round = 1; round <= rounds; ++round) {
        ChildProcess child({"kill-child", dataDir.string()}, errors);
        auto ready = child.ReadLine(60000);
        // Without a start there is nothing to compare, so the run ends here and counts as corrupt.
        // The child object's destructor cleans up the process.
        if (!ready || ready->rfind("ready ", 0) != 0) {
            std::printf("round %d: the child did not start: %s\n", round, ReadFile(errors).c_str());
            ++figures.corrupt;
            break;
        }
        // Skips the six characters of "ready ". The child must start from the same balance that
        // the loader read after the last kill.
        if (std::stoi(ready->substr(6)) != value) {
            std::printf("round %d: the child loaded %s, the loader had read %d\n", round, ready->c_str(),
                        value);
            ++figures.corrupt;
        }
        // Let it save a few times, then kill it at a random moment of a
        // save: somewhere in the next one or two saves' time.
        const int saves = 1 + static_cast<int>(rng() % 8);
        // Starting from the old balance makes a round without any reported line count as zero
        // saves.
        int reported = value;
        auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < saves; ++i)
            if (auto line = child.ReadLine(60000)) reported = std::stoi(*line);
        const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // The newest round weighs a fifth. From 2 ms, four saves taking 40 ms (10 ms each) move
        // the mean to 3.6 ms, and the kill then falls between 0 and 7.2 ms later.
        saveSeconds = 0.8 * saveSeconds + 0.2 * took / saves;
        const auto delay =
            std::chrono::duration<double>(std::uniform_real_distribution<double>(0, 2)(rng) * saveSeconds);
        std::this_thread::sleep_for(delay);  // the kill's moment itself is what is tested
        child.Kill();
        child.Wait();
        // Lines written before the kill are still in the pipe. They are read after it, so that
        // `reported` is the child's very last word before the store is judged.
        for (const auto& line : child.ReadRest()) reported = std::stoi(line);
        // Each save adds one ruby, so the difference is the number of saves reported.
        figures.saves += reported - value;
        ++figures.kills;

        // The file is checked before the game's loader gets a chance to change or move it.
        const std::string integrity = IntegrityCheck(dataDir / "store.db");
        const Loaded loaded = LoadWithTheGame(dataDir);
        // The child flushes one save before it begins the next, so the disk can be at most one
        // ahead. If 12 was reported, 12 is exact, 13 was in flight, 11 is lost and 14 is corrupt.
        const bool sound = integrity == "ok" && !MovedAside(dataDir) && loaded.problem.empty() &&
                           loaded.score == loaded.ruby && loaded.ruby <= reported + 1;
        if (!sound) {
            ++figures.corrupt;
            std::printf(
                "round %d: corrupt: integrity \"%s\", loader \"%s\", balance %d, score %d, reported %d\n",
                round, integrity.c_str(), loaded.problem.c_str(), loaded.ruby, loaded.score, reported);
        } else if (loaded.ruby == reported + 1) {
            ++figures.inFlight;
        } else if (loaded.ruby < reported) {
            ++figures.lost;
            std::printf("round %d: lost: the child reported %d saved, the loader reads %d\n", round, reported,
                        loaded.ruby);
        }
        // The next round counts from what is on disk, so one loss is not counted again in later
        // rounds.
        value = loaded.ruby;
    }
    std::printf(
        "kill test: kills %d, saves %lld, lost %d, corrupt %d (a save under way reached the disk %d times)\n",
        figures.kills, figures.saves, figures.lost, figures.corrupt, figures.inFlight);
    std::filesystem::remove_all(dataDir);
    std::filesystem::remove(errors);
    return figures;
}

}  // namespace soak
