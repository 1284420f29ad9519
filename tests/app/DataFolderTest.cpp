// The move of an older version's doubled data folder (PairHunt/PairHunt/)
// up into the data folder: everything arrives whole, a move cut short is
// finished by the next start, and nothing of either place is overwritten.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>

#include "app/DataFolder.h"

namespace {

namespace fs = std::filesystem;

using Files = std::map<std::string, std::string>;  // path below the folder -> contents

// Runs App::MoveOldDataFolder on a real temporary folder and compares the whole tree with an
// expected map. Write lays out a case's files, the move runs, and Read turns the folder back into
// the same kind of map, so a lost, extra, misplaced or altered file shows up as a difference.
class DataFolderTest : public ::testing::Test {
  protected:
    DataFolderTest() {
        std::random_device rd;
        // The random part of the name keeps two runs at the same time from wiping each other's
        // folder.
        folder = fs::temp_directory_path() /
                 ("pairhunt-datafolder-" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder);
    }
    ~DataFolderTest() override { fs::remove_all(folder); }

    void Write(const Files& files) {
        for (const auto& [path, text] : files) {
            // An ofstream does not create missing directories, so "PairHunt/logs/events.jsonl"
            // needs its parent made first.
            fs::create_directories((folder / path).parent_path());
            std::ofstream(folder / path) << text;
        }
    }
    // Every file below the folder with its contents.
    Files Read() const {
        Files out;
        for (const auto& entry : fs::recursive_directory_iterator(folder)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            // generic_string gives forward slashes on every platform, so the keys match the paths
            // written in the cases.
            out[fs::relative(entry.path(), folder).generic_string()] = text.str();
        }
        return out;
    }

    fs::path folder;
};

TEST_F(DataFolderTest, TheOldFoldersDataMovesUpWholeOnceAndACutMoveIsFinished) {
    struct Case {
        const char* what;
        Files before;
        Files after;
        bool says;
    };
    // In the last case only store.sqlite clashes: the newer one stays and the old one goes to
    // PairHunt-old-data, while the logs, which have no counterpart, move up as usual.
    const Case cases[] = {
        {"nothing old", {{"store.sqlite", "new"}}, {{"store.sqlite", "new"}}, false},
        {"an older version's folder",
         {{"PairHunt/store.sqlite", "progress"},
          {"PairHunt/store.sqlite-wal", "wal"},
          {"PairHunt/logs/events.jsonl", "events"},
          {"PairHunt/rasters/a.raster", "pixels"}},
         {{"store.sqlite", "progress"},
          {"store.sqlite-wal", "wal"},
          {"logs/events.jsonl", "events"},
          {"rasters/a.raster", "pixels"}},
         true},
        {"a move cut short",
         {{".moving-old-data/store.sqlite-wal", "wal"}, {"store.sqlite", "progress"}},
         {{"store.sqlite", "progress"}, {"store.sqlite-wal", "wal"}},
         true},
        {"an entry in both places",
         {{"PairHunt/store.sqlite", "old"},
          {"PairHunt/logs/events.jsonl", "events"},
          {"store.sqlite", "new"}},
         {{"store.sqlite", "new"},
          {"logs/events.jsonl", "events"},
          {"PairHunt-old-data/store.sqlite", "old"}},
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so leftovers of the previous case would show up in Read.
        fs::remove_all(folder);
        fs::create_directories(folder);
        Write(c.before);
        const std::string said = App::MoveOldDataFolder(folder);
        EXPECT_EQ(Read(), c.after);
        EXPECT_EQ(!said.empty(), c.says) << said;
        // Read skips directories, so an emptied folder left behind would pass the comparison
        // above.
        EXPECT_FALSE(fs::exists(folder / "PairHunt"));
        EXPECT_FALSE(fs::exists(folder / ".moving-old-data"));
        // A second start finds nothing more to do.
        EXPECT_EQ(App::MoveOldDataFolder(folder), "");
        // The empty message alone would not show that the second call left the files as they were.
        EXPECT_EQ(Read(), c.after);
    }
}

}  // namespace
