// The cache and the disk's free space, on a pretend disk (a free-space probe
// that counts what the data folder holds against a capacity): cache writes
// stop while less than the room kept for the progress is free, the cache
// folders give their space back (oldest first, no further than needed), and
// a save the disk refuses has the caches give back their space first.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "engine/data/CacheFile.h"
#include "engine/data/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class CacheSpaceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        data = fs::path(::testing::TempDir()) / ("cachespace_" + std::string(info->name()));
        fs::remove_all(data);
        fs::create_directories(data);
        // The disk holds the data folder alone: free is what is left of its capacity.
        CacheFile::SetFreeSpaceProbe([this](const fs::path&) -> std::optional<std::uintmax_t> {
            const std::uintmax_t used = Used();
            return used >= capacity ? 0 : capacity - used;
        });
    }
    void TearDown() override {
        CacheFile::SetFreeSpaceProbe(nullptr);
        fs::remove_all(data);
    }
    std::uintmax_t Used() const {
        std::uintmax_t used = 0;
        std::error_code ec;
        for (fs::recursive_directory_iterator it(data, ec), end; !ec && it != end; it.increment(ec))
            if (it->is_regular_file(ec)) used += it->file_size(ec);
        return used;
    }
    bool Put(const std::string& folder, const std::string& name, size_t bytes) {
        const std::string payload(bytes, 'x');
        return CacheFile::Write(data / folder / name, "TEST", 1, 7, "", payload.data(), payload.size());
    }
    std::vector<std::string> Names(const std::string& folder) const {
        std::vector<std::string> names;
        std::error_code ec;
        for (fs::directory_iterator it(data / folder, ec), end; !ec && it != end; it.increment(ec))
            names.push_back(it->path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // Makes `file` look written `age` seconds ago, so that the order is sure.
    void Age(const fs::path& file, int age) {
        fs::last_write_time(file, fs::file_time_type::clock::now() - std::chrono::seconds(age));
    }

    static constexpr std::uintmax_t kKeep = CacheFile::kKeepFree;
    static constexpr size_t kPiece = 100 * 1024;
    fs::path data;
    std::uintmax_t capacity = kKeep * 4;
};

TEST_F(CacheSpaceTest, CacheWritesStopWhileTheRoomForTheSaveIsShortAndTheOldestGoFirst) {
    capacity = kKeep + 3 * kPiece + 4096;  // room for three pieces (and their headers) beyond the keep
    ::testing::internal::CaptureStderr();
    EXPECT_TRUE(Put("rasters", "a", kPiece));
    EXPECT_TRUE(Put("sounds", "b", kPiece));
    EXPECT_TRUE(Put("rasters", "c", kPiece));
    Age(data / "rasters" / "a", 30);
    Age(data / "sounds" / "b", 20);
    Age(data / "rasters" / "c", 10);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "") << "plenty of room: nothing said";

    // The fourth would eat into the room kept for the save: refused, and the
    // oldest cache file gives its room back, no more than needed.
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(Put("rasters", "d", kPiece));
    const std::string said = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("kept for the saved progress"), std::string::npos) << said;
    EXPECT_EQ(Names("rasters"), (std::vector<std::string>{"c"})) << "no temporary, no 'd', 'a' gone";
    EXPECT_EQ(Names("sounds"), (std::vector<std::string>{"b"}));
    EXPECT_GE(capacity - Used(), kKeep);

    // With the room kept, a write goes ahead again.
    EXPECT_TRUE(Put("rasters", "e", kPiece));

    // A disk already short of the keep takes no cache file at all, and the
    // whole cache gives its room back.
    capacity = Used() + kKeep / 2;
    EXPECT_FALSE(Put("sounds", "f", 16));
    EXPECT_TRUE(Names("rasters").empty());
    EXPECT_TRUE(Names("sounds").empty());
}

TEST_F(CacheSpaceTest, ASaveTheDiskRefusesHasTheCacheGiveItsSpaceBackFirst) {
    EXPECT_TRUE(Put("rasters", "picture", kPiece));
    EXPECT_TRUE(Put("sounds", "music.clip", kPiece));
    fs::create_directories(data / "screenshots");
    std::ofstream(data / "screenshots" / "shot.png") << "not a cache file";
    KeyValueStore store(data / "store.db");
    ASSERT_TRUE(store.SetString("progress", "before"));
    ASSERT_TRUE(store.Flush());
    store.SimulateDiskFullForTesting();
    capacity = Used();  // and the disk is full

    ::testing::internal::CaptureStderr();
    store.SetString("progress", std::string(64 * 1024, 'p'));
    EXPECT_FALSE(store.Flush());
    ::testing::internal::GetCapturedStderr();
    EXPECT_TRUE(Names("rasters").empty()) << "the cache gave its space to the save";
    EXPECT_TRUE(Names("sounds").empty());
    EXPECT_TRUE(fs::exists(data / "screenshots" / "shot.png")) << "only cache folders give space back";
}

}  // namespace
