// Files of the data folder that are not what they should be, and the lock of
// one running copy per folder: a pipe, a device or a folder under a file's
// name is refused at once (never waited on, never written into), and a
// folder's lock is held by one holder at a time and named to the next.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/analytics/Analytics.h"
#include "engine/data/DataFolderLock.h"
#include "engine/data/RegularFile.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class DataFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "pairhunt-folder-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        for (int fd : readers) ::close(fd);
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    // A pipe at `file`; with `reader`, one end of it held open for reading,
    // so that an open for writing would succeed at once.
    void MakePipe(const fs::path& file, bool reader) {
        ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        if (reader) {
            int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
            ASSERT_GE(fd, 0);
            readers.push_back(fd);
        }
    }
    // Whether anything was written into the pipe a reader holds.
    bool PipeHoldsBytes() const {
        char byte;
        return !readers.empty() && ::read(readers.back(), &byte, 1) > 0;
    }
    fs::path dir;
    std::vector<int> readers;
};

TEST_F(DataFolder, OnlyRegularFilesAreOpenedAndNothingElseIsWaitedOn) {
    std::ofstream(dir / "plain") << "x";
    fs::create_directory(dir / "folder");
    struct Case {
        const char* what;
        fs::path file;
        int flags;
        std::string error;  // empty: opens
    };
    MakePipe(dir / "pipe-read", true);
    MakePipe(dir / "pipe-alone", false);
    const std::vector<Case> cases = {
        {"a plain file", dir / "plain", O_WRONLY | O_APPEND, ""},
        {"a new file", dir / "new", O_WRONLY | O_CREAT, ""},
        {"a pipe with a reader", dir / "pipe-read", O_WRONLY | O_APPEND | O_CREAT, "is a pipe"},
        {"a pipe with no one at the other end", dir / "pipe-alone", O_WRONLY | O_CREAT, "is a pipe"},
        {"a pipe read with no writer", dir / "pipe-alone", O_RDONLY, "is a pipe"},
        {"a device", "/dev/null", O_WRONLY, "is a device, not a regular file"},
        {"a folder", dir / "folder", O_RDONLY, "is a folder, not a regular file"},
        {"nothing", dir / "absent", O_RDONLY, "cannot open"},
    };
    for (const auto& c : cases) {
        std::string error;
        const int fd = RegularFile::Open(c.file, c.flags, error);
        if (c.error.empty()) {
            EXPECT_GE(fd, 0) << c.what << ": " << error;
            if (fd >= 0) {
                EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0)
                    << c.what << ": the descriptor blocks as usual";
                ::close(fd);
            }
        } else {
            EXPECT_EQ(fd, -1) << c.what;
            EXPECT_NE(error.find(c.error), std::string::npos) << c.what << ": " << error;
        }
    }
    EXPECT_FALSE(PipeHoldsBytes());
}

TEST_F(DataFolder, AnAnalyticsLogThatIsAPipeTakesNoEvents) {
    MakePipe(dir / "analytics.jsonl", true);
    Analytics analytics(dir);
    analytics.LogEvent("app_start");  // reported once on stderr, kept in memory
    analytics.LogEvent("open_scene", "scene_name", "mainMenu");
    EXPECT_EQ(analytics.Events().size(), 2u);
    EXPECT_FALSE(PipeHoldsBytes()) << "events went into the pipe";
}

// The lock file's name, as a program names it.
constexpr const char* kLock = "program.lock";

TEST_F(DataFolder, OneHolderAtATimeAndTheNextIsToldWho) {
    auto first = std::make_unique<DataFolderLock>(dir, kLock);
    ASSERT_EQ(first->GetState(), DataFolderLock::State::Held) << first->Error();
    EXPECT_EQ(first->File(), dir / kLock);
    {
        DataFolderLock second(dir, kLock);
        EXPECT_EQ(second.GetState(), DataFolderLock::State::Taken);
        EXPECT_EQ(second.HolderPid(), static_cast<long>(::getpid()));
    }
    first.reset();
    DataFolderLock again(dir, kLock);
    EXPECT_EQ(again.GetState(), DataFolderLock::State::Held) << "the lock stays after its holder let go";
}

TEST_F(DataFolder, ALockFileThatIsNotAFileIsRefusedNotWaitedOn) {
    MakePipe(dir / kLock, false);
    DataFolderLock lock(dir, kLock);
    EXPECT_EQ(lock.GetState(), DataFolderLock::State::Unusable);
    EXPECT_NE(lock.Error().find("is a pipe, not a regular file"), std::string::npos) << lock.Error();
}

}  // namespace
