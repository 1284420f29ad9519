// Content lookup: extension order, folder listing order, and the refusal of
// every path that would read outside the assets folder.
#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/core/Engine.h"
#include "engine/data/Resources.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// An assets folder with texts, a raw file and links, next to a folder that
// must stay out of reach.
class ResourcesFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The random number beside the test name keeps two runs of the same test, going on at
        // once, out of each other's folder.
        dir = fs::temp_directory_path() / ("pairhunt-resources-" + std::string(info->name()) + "-" +
                                           std::to_string(std::random_device{}()));
        fs::remove_all(dir);
        assets = dir / "assets";
        Write("secret/s.json", "secret");
        Write("assets-other/x.json", "a sibling whose name starts like the assets folder");
        Write("assets/level.json", R"({"id":0})");
        Write("assets/level.txt", "the txt loses to the json");
        Write("assets/notes.txt", "notes");
        Write("assets/raw", "raw");
        Write("assets/bom.json", "\xEF\xBB\xBF{}");
        Write("assets/Levels/10.json", "ten");
        Write("assets/Levels/2.json", "two");
        Write("assets/Levels/1.json", "one");
        Write("assets/Levels/a.txt", "a text");
        Write("assets/Levels/a.json", "a json");
        Write("assets/Levels/readme.md", "not a text resource");
        Write("assets/Levels/sub/3.json", "nested");
        // The length of 12 is given by hand because the bytes hold a NUL: 5 before it, the NUL
        // itself, 6 after. Built from the plain literal, the string would stop after "<svg>".
        Write("assets/Sprites/a.svg", std::string("<svg>\0</svg>", 12));
        // A relative link target is read from the folder that holds the link. From assets/Levels,
        // "../../secret" climbs out of assets, while "../level.json" in the next line stays inside
        // it.
        fs::create_symlink("../../secret/s.json", assets / "Levels" / "escape.json");
        fs::create_symlink("../level.json", assets / "Levels" / "inside.json");
        fs::create_symlink(dir / "secret", assets / "Link");
        // This link leads to a sibling folder. A check that only compares the start of the path
        // text would let it through, since "assets-other" begins with "assets".
        fs::create_symlink("../assets-other", assets / "Near");
        // The Resources calls in the tests name no folder; the assets folder is given only here,
        // in the options of the engine.
        engine = std::make_unique<Engine>(EngineOptions{.virtualClock = true, .assetsDir = assets});
    }
    void TearDown() override {
        // The engine goes first, so that it is no longer there when its assets folder is deleted.
        engine.reset();
        fs::remove_all(dir);
    }
    void Write(const std::string& relative, const std::string& bytes) {
        // Missing parent folders are made on the way, so the calls in SetUp need no mkdir of their
        // own. The stream is a temporary that closes at the end of its statement, so the file is
        // complete on return.
        fs::create_directories((dir / relative).parent_path());
        std::ofstream(dir / relative, std::ios::binary) << bytes;
    }

    fs::path dir, assets;
    std::unique_ptr<Engine> engine;
};

}  // namespace

TEST_F(ResourcesFiles, PathsLeavingTheAssetsFolderAreRefused) {
    // The list mixes absolute paths, climbing with "..", links that lead out and a NUL inside the
    // name. "Levels/.." is refused too, although it ends at the assets folder itself and not
    // outside it.
    const std::string bad[] = {
        "/etc/passwd",
        (dir / "secret" / "s.json").string(),
        "../secret/s",
        "Levels/../../secret/s",
        "..",
        "Levels/..",
        "Link/s",
        "Near/x",
        "Near/x.json",
        "Levels/escape.json",
        std::string("level\0.json", 11),
    };
    for (const std::string& path : bad) {
        SCOPED_TRACE(path);
        // Capture is started and ended once per path, because googletest allows one stderr capture
        // at a time. The text covers all four calls, so the check asks for at least one "refused"
        // among them.
        testing::internal::CaptureStderr();
        EXPECT_FALSE(Resources::Resolve(path));
        EXPECT_FALSE(Resources::LoadText(path));
        EXPECT_FALSE(Resources::LoadBytes(path));
        EXPECT_FALSE(Resources::Exists(path));
        std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("refused"), std::string::npos) << said;
    }
    // The name itself is harmless; the file it finds is a link out.
    EXPECT_TRUE(Resources::Resolve("Levels/escape"));
    EXPECT_FALSE(Resources::LoadText("Levels/escape"));
    // A folder listing has no failure value of its own: a refused folder gives an empty list, the
    // same as a missing one.
    EXPECT_TRUE(Resources::LoadAllTexts("Link").empty());
    EXPECT_TRUE(Resources::LoadAllTexts("../secret").empty());
}

TEST_F(ResourcesFiles, TextsAreFoundByNameWithoutExtension) {
    struct Case {
        const char* path;
        std::optional<std::string> text;
    };
    // A bare name tries the text extensions, json before txt, while a name with its extension
    // picks that very file. "Levels/readme" finds nothing because only an .md file has that name,
    // and a folder such as "Levels/sub" is no text.
    const Case cases[] = {
        {"level", R"({"id":0})"},
        {"./level", R"({"id":0})"},
        {"level.txt", "the txt loses to the json"},
        {"notes", "notes"},
        {"raw", "raw"},
        {"bom", "{}"},
        {"Levels/1", "one"},
        {"Levels//2", "two"},
        {"Levels/inside", R"({"id":0})"},
        {"missing", std::nullopt},
        {"Levels/sub", std::nullopt},
        {"Levels/readme", std::nullopt},
        {"", std::nullopt},
        {"Levels/3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(Resources::LoadText(c.path), c.text);
        // Exists has to agree with LoadText in each case, so that a caller can ask first and then
        // load.
        EXPECT_EQ(Resources::Exists(c.path), c.text.has_value());
    }
    EXPECT_EQ(Resources::LoadBytes("Sprites/a.svg"), std::string("<svg>\0</svg>", 12));
    EXPECT_FALSE(Resources::LoadBytes("Sprites/a"));
    EXPECT_FALSE(Resources::LoadBytes("Sprites"));
    // The byte order mark stays in raw bytes; only LoadText strips it, which is why "bom" gave
    // "{}" above.
    EXPECT_EQ(Resources::LoadBytes("bom.json"), "\xEF\xBB\xBF{}");
}

TEST_F(ResourcesFiles, FolderTextsAreSortedByName) {
    for (const char* folder : {"Levels", "Levels/"}) {
        SCOPED_TRACE(folder);
        auto texts = Resources::LoadAllTexts(folder);
        std::vector<std::string> seen;
        for (const auto& t : texts) seen.push_back(t.name + "|" + t.path + "|" + t.text);
        // Names sort as text, so "10" comes before "2". Both files named "a" are listed, json
        // first, under one path without extension. Left out are readme.md, the nested sub/3.json
        // and escape.json, whose target lies outside.
        EXPECT_EQ(seen, (std::vector<std::string>{"1|Levels/1|one", "10|Levels/10|ten", "2|Levels/2|two",
                                                  "a|Levels/a|a json", "a|Levels/a|a text",
                                                  R"(inside|Levels/inside|{"id":0})"}));
    }
    EXPECT_TRUE(Resources::LoadAllTexts("Nothing").empty());
    EXPECT_TRUE(Resources::LoadAllTexts("level.json").empty());
    auto top = Resources::LoadAllTexts("");
    // The four are bom.json, level.json, level.txt and notes.txt. The file "raw" has no text
    // extension, and subfolders are not entered.
    ASSERT_EQ(top.size(), 4u);
    EXPECT_EQ(top[0].path, "bom");
    EXPECT_EQ(top[0].text, "{}");
}
