// The fuzz targets over every input kept in the repository: the seeds of
// each target's corpus (fuzz/corpus/<target>/, and the shipped levels for
// the level target) and every input that ever made a target fail
// (fuzz/crashes/<target>/). A fault once found stays found.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "engine/core/Engine.h"
#include "fuzz/targets/FuzzTargets.h"

namespace {

namespace fs = std::filesystem;

using Target = std::string (*)(const std::uint8_t*, std::size_t);

const fs::path kRoot = fs::path(PAIRHUNT_ASSETS_DIR).parent_path();

std::vector<fs::path> FilesIn(const fs::path& folder) {
    std::vector<fs::path> files;
    if (fs::is_directory(folder))
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.is_regular_file() && entry.path().filename() != "README.md")
                files.push_back(entry.path());
    return files;
}

std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs every file of the folders through the target; returns how many.
size_t Replay(Target target, const std::vector<fs::path>& folders) {
    size_t count = 0;
    for (const auto& folder : folders)
        for (const auto& file : FilesIn(folder)) {
            const std::string bytes = Read(file);
            EXPECT_EQ(target(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()), "")
                << file.string();
            ++count;
        }
    return count;
}

TEST(FuzzRegression, EveryKeptInputPassesItsTarget) {
    engine::Engine engine(engine::EngineOptions{.virtualClock = true});
    const struct {
        const char* name;
        Target target;
        std::vector<fs::path> extra;
    } targets[] = {
        {"level", &fuzz::Level, {kRoot / "assets" / "Levels"}},
        {"progress", &fuzz::Progress, {}},
        {"json", &fuzz::Json, {kRoot / "assets" / "Levels", kRoot / "assets" / "Achievement"}},
        {"play", &fuzz::Play, {}},
    };
    for (const auto& t : targets) {
        SCOPED_TRACE(t.name);
        std::vector<fs::path> folders = t.extra;
        folders.push_back(kRoot / "fuzz" / "corpus" / t.name);
        folders.push_back(kRoot / "fuzz" / "crashes" / t.name);
        EXPECT_GT(Replay(t.target, folders), 5u) << "the corpus is missing";
        EXPECT_FALSE(FilesIn(kRoot / "fuzz" / "crashes" / t.name).empty());
    }
}

}  // namespace
