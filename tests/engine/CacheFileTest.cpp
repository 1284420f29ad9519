// Cache files of the data folder: a file damaged anywhere (any byte, any
// length), of another kind, version or key reads as absent; a write that
// fails leaves the old file and no temporary; the folder's trim removes the
// oldest files first; the checksum does not depend on how bytes are cut.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/data/CacheFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class CacheFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process's own folder: a run of the test binary outside ctest
        // (whose scratch folder is the build's) shares /tmp with every other.
        dir = fs::path(::testing::TempDir()) /
              ("cachefile_" + std::string(info->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (int i = 0; i < 100; ++i) payload.push_back(static_cast<char>(i * 37 + 11));
    }
    void TearDown() override { fs::remove_all(dir); }

    static std::string Bytes(const fs::path& file) {
        std::ifstream in(file, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    static void Put(const fs::path& file, const std::string& bytes) {
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << bytes;
        out.close();
        ASSERT_TRUE(out) << "could not write " << file;
        ASSERT_EQ(fs::file_size(file), bytes.size()) << file;
    }
    // Whether the file is taken at all (whatever it would hold).
    static bool Taken(const fs::path& file) {
        return CacheFile::Read(file, "TEST", 3, 42, false).has_value();
    }
    // Whether it is taken and holds what was written.
    bool Readable(const fs::path& file) const {
        auto got = CacheFile::Read(file, "TEST", 3, 42, true);
        return got && got->meta == "meta" && got->payloadBytes == payload.size() &&
               std::string(reinterpret_cast<const char*>(got->payload.get()), got->payloadBytes) == payload;
    }
    std::vector<fs::path> Files() const {
        std::vector<fs::path> files;
        for (const auto& e : fs::directory_iterator(dir)) files.push_back(e.path().filename());
        return files;
    }

    fs::path dir;
    std::string payload;
};

TEST_F(CacheFileTest, OnlyAWholeUndamagedFileOfItsKindVersionAndKeyIsRead) {
    const fs::path file = dir / "a.bin";
    ASSERT_TRUE(CacheFile::Write(file, "TEST", 3, 42, "meta", payload.data(), payload.size()));
    ASSERT_TRUE(Readable(file));
    EXPECT_FALSE(CacheFile::Read(file, "OTHER", 3, 42, false));
    EXPECT_FALSE(CacheFile::Read(file, "TEST", 4, 42, false));
    EXPECT_FALSE(CacheFile::Read(file, "TEST", 3, 43, false));
    EXPECT_FALSE(CacheFile::Read(dir / "missing.bin", "TEST", 3, 42, false));

    const std::string good = Bytes(file);
    // One bit changed anywhere: in the header, the description or the payload.
    for (size_t at = 0; at < good.size(); ++at) {
        std::string bad = good;
        bad[at] = static_cast<char>(bad[at] ^ 0x10);
        Put(file, bad);
        ASSERT_FALSE(Taken(file)) << "a changed byte at " << at << " was not noticed";
    }
    // Cut short at any length, or with bytes after its end.
    for (size_t length = 0; length < good.size(); ++length) {
        Put(file, good.substr(0, length));
        ASSERT_FALSE(Taken(file)) << "a file cut at " << length << " bytes was read";
    }
    Put(file, good + "x");
    EXPECT_FALSE(Taken(file));
    Put(file, good);
    EXPECT_TRUE(Readable(file));
}

TEST_F(CacheFileTest, AFailedWriteLeavesTheOldFileAndNoTemporary) {
    const fs::path file = dir / "a.bin";
    ASSERT_TRUE(CacheFile::Write(file, "TEST", 3, 42, "meta", payload.data(), payload.size()));
    {
        // Dropped half-written: the target is untouched.
        CacheFile::Writer writer(file, "TEST", 3, 42, "meta");
        writer.Append("not the payload", 15);
    }
    EXPECT_TRUE(Readable(file));
    EXPECT_EQ(Files(), std::vector<fs::path>{"a.bin"});
    // A folder that cannot be made (a file stands in its place).
    Put(dir / "blocked", "x");
    EXPECT_FALSE(CacheFile::Write(dir / "blocked" / "b.bin", "TEST", 3, 42, "meta", "p", 1));
    EXPECT_EQ(Files().size(), 2u);
}

TEST_F(CacheFileTest, TrimRemovesTheOldestFilesAndStaleTemporaries) {
    const auto now = fs::file_time_type::clock::now();
    for (int i = 0; i < 5; ++i) {
        const fs::path file = dir / ("f" + std::to_string(i));
        Put(file, std::string(1000, 'x'));
        fs::last_write_time(file, now - std::chrono::minutes(10 - i));  // f0 is the oldest
    }
    Put(dir / "f.tmp-stale", "x");
    fs::last_write_time(dir / "f.tmp-stale", now - std::chrono::hours(2));
    Put(dir / "f.tmp-busy", "x");  // another writer's, being written

    CacheFile::Trim(dir, 5000);  // within the bound: only the stale temporary goes
    EXPECT_EQ(Files().size(), 6u);
    CacheFile::Trim(dir, 3000);  // past it: down to three quarters, oldest first
    auto files = Files();
    std::sort(files.begin(), files.end());
    EXPECT_EQ(files, (std::vector<fs::path>{"f.tmp-busy", "f3", "f4"}));
}

TEST(Checksum, TheSameBytesGiveTheSameValueHoweverTheyAreCut) {
    std::string bytes;
    for (int i = 0; i < 1000; ++i) bytes.push_back(static_cast<char>((i * 131) ^ (i >> 3)));
    const auto whole = Checksum(7).Add(bytes).Value();
    for (size_t piece = 1; piece <= 13; ++piece) {
        Checksum sum(7);
        for (size_t at = 0; at < bytes.size(); at += piece)
            sum.Add(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(sum.Value(), whole) << "pieces of " << piece;
    }
    EXPECT_NE(Checksum(8).Add(bytes).Value(), whole);
    EXPECT_NE(Checksum(7).Add(bytes.substr(1)).Value(), whole);
    EXPECT_NE(Checksum(7).Add(bytes + '\0').Value(), whole);
}

}  // namespace
