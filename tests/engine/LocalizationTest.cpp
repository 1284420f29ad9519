// Localization: the shipped string tables, lookup with its fallbacks, broken
// tables, formatting of texts and numbers, language changes re-rendering
// localized text displays, and the language remembered across runs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "engine/i18n/Localization.h"
#include "engine/i18n/LocalizedText.h"
#include "engine/ui/Text.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Creates a fresh directory under the system's temporary folder and returns its path. The caller
// owns it and removes it when done.
fs::path MakeTempDir() {
    std::string pattern = (fs::temp_directory_path() / "pairhunt-l10n-XXXXXX").string();
    // mkdtemp replaces the six X's in place with a unique suffix, so it needs the string's own
    // writable buffer, and `pattern` holds the real path only after this call.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    return pattern;
}

// Collects the digits inside each {n} as a set, so neither order nor repeats count: "{1} of {0}"
// and "{0}{1}{0}" both give {"0", "1"}. A translation may therefore move or repeat a placeholder,
// but not drop or add one.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    static const std::regex placeholder(R"(\{(\d+)\})");
    for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
        found.insert((*it)[1]);
    return found;
}

// Counts UTF-8 characters by skipping continuation bytes, which have the bit form 10xxxxxx. "Ещё"
// takes six bytes and counts as 3, where size() would make Cyrillic look twice as long as it
// reads.
size_t CodePoints(const std::string& s) {
    size_t n = 0;
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}

// Every pair of shipped tables: en.json with ru.json, x.en.json with x.ru.json.
TEST(LocalizationTables, EveryEnglishTableHasARussianTwinWithTheSameKeysAndPlaceholders) {
    const fs::path folder = fs::path(PAIRHUNT_ASSETS_DIR) / "Localization";
    int pairs = 0;
    for (auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        // "en.json" has no leading dot, so the suffix test alone would miss it.
        if (name != "en.json" && !name.ends_with(".en.json")) continue;
        SCOPED_TRACE(name);
        ++pairs;
        // Cuts the seven characters of "en.json" and keeps whatever stands before them:
        // "x.en.json" becomes "x." and then "x.ru.json", while plain "en.json" leaves nothing and
        // becomes "ru.json".
        const fs::path twin = folder / (name.substr(0, name.size() - 7) + "ru.json");
        ASSERT_TRUE(fs::exists(twin)) << twin;
        auto en = nlohmann::json::parse(std::ifstream(entry.path()));
        auto ru = nlohmann::json::parse(std::ifstream(twin));
        std::set<std::string> enKeys, ruKeys;
        for (auto& [k, v] : en.items()) enKeys.insert(k);
        for (auto& [k, v] : ru.items()) ruKeys.insert(k);
        EXPECT_EQ(enKeys, ruKeys);
        for (auto& [key, text] : en.items()) {
            // The set comparison above has already failed for such a key. Going on would make
            // ru[key] insert a null entry and stop the test at the string check.
            if (!ru.contains(key)) continue;
            SCOPED_TRACE(key);
            // Checked before the conversions to std::string below, which throw on a JSON value of
            // another type.
            ASSERT_TRUE(text.is_string());
            ASSERT_TRUE(ru[key].is_string());
            const std::string e = text, r = ru[key];
            EXPECT_FALSE(e.empty());
            EXPECT_FALSE(r.empty());
            EXPECT_EQ(Placeholders(e), Placeholders(r)) << e << " | " << r;
            // Russian runs longer than English; it must still fit where the English does.
            EXPECT_LE(CodePoints(r), CodePoints(e) * 3 / 2 + 8) << r;
        }
    }
    // Without this, a folder holding no English table would pass with nothing compared.
    EXPECT_GE(pairs, 1);
}

class Localized : public ::testing::Test {
  protected:
    // Starts with no listener on the language's event: they are the engine's.
    Engine engine{EngineOptions{.virtualClock = true}};
    // Declared after `engine` because members are initialized in order and this reference is taken
    // from it.
    Localization& l10n = engine.Get<Localization>();
};

TEST_F(Localized, ShippedTablesLoadCleanlyAndHoldTheTextsTheGameAsksFor) {
    // Both languages are asked for before the problems are read, so the check covers the files of
    // both.
    l10n.Table(Language::English);
    l10n.Table(Language::Russian);
    // The streamed message is evaluated only when the expectation fails, so front() is not called
    // on an empty list.
    EXPECT_TRUE(l10n.Problems().empty()) << l10n.Problems().front();
    const char* paths[] = {
        "Localization/booster.type.freeze",
        "Localization/booster.type.freeze.description",
        "Localization/booster.type.help",
        "Localization/booster.type.help.description",
        "Localization/booster.type.x2",
        "Localization/booster.type.x2.description",
        "tutorial.select.step1",
        "tutorial.select.step2",
        "tutorial.select.step3",
        "tutorial.select.fail",
        "tutorial.type.time",
        "tutorial.bonus.timer",
        "tutorial.booster.freeze",
        "tutorial.booster.help",
        "tutorial.booster.x2",
        "rules.text",
        "common.tap_to_continue",
    };
    // While Russian is current, Has also accepts a key that only English holds, so a text missing
    // from the Russian table is caught by the key comparison in the tables test, not here.
    for (Language language : {Language::English, Language::Russian}) {
        l10n.SetLanguage(language);
        for (const char* p : paths) EXPECT_TRUE(l10n.Has(p)) << p;
    }
    // Titles that receive a level number or the version carry one placeholder.
    for (const char* key :
         {"game.win.title", "game.defeat.title", "game.pause.title", "level_info.title", "menu.version"})
        EXPECT_EQ(Placeholders(l10n.Table(Language::English).at(key)), std::set<std::string>{"0"}) << key;
}

TEST_F(Localized, PathsAddressKeysWithOrWithoutTheFolderPrefix) {
    EXPECT_EQ(l10n.Get("Localization/booster.type.x2"), "Double score");
    EXPECT_EQ(l10n.Get("booster.type.x2"), "Double score");
    l10n.SetLanguage(Language::Russian);
    EXPECT_EQ(l10n.Get("Localization/booster.type.x2"), "Двойные очки");
}

TEST_F(Localized, MissingKeyShowsItsPathAndIsReportedOnce) {
    // A baseline, so that the check below counts only what this test's key adds.
    const size_t before = l10n.Problems().size();
    EXPECT_EQ(l10n.Get("Localization/no.such.key"), "Localization/no.such.key");
    EXPECT_EQ(l10n.Get("Localization/no.such.key"), "Localization/no.such.key");
    EXPECT_FALSE(l10n.Has("Localization/no.such.key"));
    // Two lookups and one Has on the same key add a single entry, so a text asked for repeatedly
    // does not flood the list.
    EXPECT_EQ(l10n.Problems().size(), before + 1);
    // Uses a different key, and comes after the count so that it cannot disturb it. With no
    // pattern to fill, the argument is unused and the path comes back whole.
    EXPECT_EQ(l10n.Format("Localization/also.missing", 3), "Localization/also.missing");
}

TEST_F(Localized, TextsFillPlaceholdersWithStringsAndNumbersPerLanguage) {
    struct Case {
        const char* pattern;
        std::vector<FormatArg> args;
        Language language;
        const char* expected;
    };
    // The number in braces picks the argument, not its position in the text: "{1} of {0}" with
    // "ten", "two" gives "two of ten". Doubled braces stand for literal ones, and braces without a
    // number inside are left alone. Spare arguments are ignored.
    const std::vector<Case> cases = {
        {"Level {0}", {7}, Language::English, "Level 7"},
        {"{1} of {0}", {"ten", "two"}, Language::English, "two of ten"},
        {"{0}{0}", {"ab"}, Language::English, "abab"},
        {"x{0}", {2.5}, Language::English, "x2.5"},
        {"x{0}", {2.5}, Language::Russian, "x2,5"},
        {"goal {0}", {0.1f}, Language::English, "goal 0.1"},  // a float goal reads as written
        {"goal {0}", {100.0f}, Language::Russian, "goal 100"},
        {"{0}", {-1234567}, Language::Russian, "-1234567"},
        {"{{0}} is {0}", {"zero"}, Language::English, "{0} is zero"},
        {"{0} and {2}", {"a"}, Language::English, "a and {2}"},  // missing argument stays visible
        {"{x} {} {", {"a"}, Language::English, "{x} {} {"},
        {"no placeholders", {"spare"}, Language::English, "no placeholders"},
        {"Привет, {0}!", {"мир"}, Language::Russian, "Привет, мир!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // Set before formatting because number arguments are written by the current language: 2.5
        // fills the same pattern as "x2.5" or "x2,5".
        l10n.SetLanguage(c.language);
        EXPECT_EQ(l10n.FormatText(c.pattern, c.args, "case"), c.expected);
    }
}

TEST_F(Localized, NumbersFollowTheLanguage) {
    struct Case {
        double value;
        // Empty means the form without a fixed number of decimals. Zero is a real request: 3.7
        // with 0 decimals gives "4".
        std::optional<int> decimals;
        const char* en;
        const char* ru;
    };
    // Halves round away from zero: 2.25 to one decimal is "2.3", although 2.25 is exact in binary
    // and printf would usually give "2.2". A result that rounds to zero loses its minus sign, so
    // -0.04 reads "0.0". Rounding may carry into the whole part, as 1.96 does to "2.0".
    const Case cases[] = {
        {2.5, std::nullopt, "2.5", "2,5"},
        {100, std::nullopt, "100", "100"},
        {-0.0, std::nullopt, "0", "0"},
        {1e21, std::nullopt, "1e+21", "1e+21"},
        {2, 1, "2.0", "2,0"},
        {2.25, 1, "2.3", "2,3"},
        {-0.04, 1, "0.0", "0,0"},
        {1.96, 1, "2.0", "2,0"},
        {1234.5678, 2, "1234.57", "1234,57"},
        {3.7, 0, "4", "4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        for (Language language : {Language::English, Language::Russian}) {
            l10n.SetLanguage(language);
            std::string got =
                c.decimals ? l10n.FormatNumber(c.value, *c.decimals) : l10n.FormatNumber(c.value);
            EXPECT_EQ(got, language == Language::English ? c.en : c.ru);
        }
    }
}

TEST_F(Localized, FloatsIntegersAndDoublesEachReadAsWritten) {
    // Widened to double, 0.1f is about 0.10000000149, so a float has to be written at its own
    // precision to read "0.1".
    EXPECT_EQ(l10n.FormatNumber(0.1f), "0.1");
    EXPECT_EQ(l10n.FormatNumber(0.1), "0.1");
    EXPECT_EQ(l10n.FormatNumber(12), "12");
    // The static form takes its language as an argument. The comma appears here although the
    // current language is still English.
    EXPECT_EQ(Localization::FormatNumber(2.5f, Language::Russian), "2,5");
    EXPECT_EQ(Localization::FormatNumber(7, Language::Russian), "7");
}

TEST_F(Localized, LanguageChangeRaisesTheEventOnlyForARealChange) {
    std::vector<Language> heard;
    // The handle must stay in scope, since the subscription ends with it. `heard` is declared
    // first so that it outlives the callback that refers to it.
    Subscription hearing = Localization::OnLanguageChanged.Subscribe([&](Language l) { heard.push_back(l); });
    EXPECT_EQ(l10n.CurrentLanguage(), Language::English);
    // English is already current, so this call must add nothing to `heard`.
    l10n.SetLanguage(Language::English);
    EXPECT_TRUE(l10n.SetLanguage("RU"));
    EXPECT_EQ(l10n.CurrentCode(), "ru");
    // An unknown or empty code returns false and leaves the language as it was, here Russian. The
    // code's case does not matter, as "RU" above shows.
    EXPECT_FALSE(l10n.SetLanguage("de"));
    EXPECT_FALSE(l10n.SetLanguage(""));
    EXPECT_EQ(l10n.CurrentLanguage(), Language::Russian);
    l10n.SetLanguage(Language::English);
    EXPECT_EQ(heard, (std::vector<Language>{Language::Russian, Language::English}));
}

TEST_F(Localized, DisplayFollowsItsAssetItsArgumentsAndTheLanguage) {
    auto* label = SceneObject::Create("title");
    auto* text = label->AddComponent<Text>();
    // With no target set, the display writes into the Text on its own object.
    auto* display = label->AddComponent<LocalizedText>();
    display->SetAsset(LocalizedString("Localization/level_info.title"));
    display->SetArguments(7);
    EXPECT_EQ(text->GetText(), "Level 7");
    l10n.SetLanguage(Language::Russian);
    EXPECT_EQ(text->GetText(), "Уровень 7");
    // Setting the same asset again writes the clean text, so text appended
    // by the caller does not pile up.
    text->SetText(text->GetText() + " 1/3");
    display->SetAsset(LocalizedString("Localization/level_info.title"));
    EXPECT_EQ(text->GetText(), "Уровень 7");
    // Arguments set before the asset are kept; an asset with its own replaces them.
    display->SetAsset(LocalizedString("Localization/game.win.title"));
    // The 7 from SetArguments survives the change of asset, because this asset brings no arguments
    // of its own.
    EXPECT_EQ(text->GetText(), "Уровень 7 пройден!");
    display->SetAsset(LocalizedString("Localization/game.win.title", {12}));
    EXPECT_EQ(text->GetText(), "Уровень 12 пройден!");
    // A number argument is written again in the new language.
    display->SetAsset(LocalizedString("Localization/menu.version", {2.5}));
    EXPECT_EQ(text->GetText(), "Версия 2,5");
    l10n.SetLanguage(Language::English);
    EXPECT_EQ(text->GetText(), "Version 2.5");
}

TEST_F(Localized, DisabledDisplaysCatchUpWhenEnabledAndDestroyedOnesStopListening) {
    auto* label = SceneObject::Create("label");
    auto* text = label->AddComponent<Text>();
    auto* display = label->AddComponent<LocalizedText>();
    std::vector<std::string> updates;
    Subscription updating =
        display->onUpdateString.Subscribe([&](const std::string& s) { updates.push_back(s); });
    display->SetAsset(LocalizedString("Localization/settings.music"));
    // Exactly one listener, the display itself, since the fixture starts with none.
    EXPECT_EQ(Localization::OnLanguageChanged.Count(), 1u);
    label->SetActive(false);
    EXPECT_EQ(Localization::OnLanguageChanged.Count(), 0u);
    l10n.SetLanguage(Language::Russian);
    // The inactive display did not hear the change, so its old English text stays until it is
    // enabled.
    EXPECT_EQ(text->GetText(), "Music");
    label->SetActive(true);
    EXPECT_EQ(text->GetText(), "Музыка");
    // Catching up also raises onUpdateString, so listeners get the new text as well as the Text
    // component.
    EXPECT_EQ(updates.back(), "Музыка");
    SceneObject::Destroy(label);
    // Destruction is carried out during a step, so the listener count is read only after it.
    engine.Step(0.02f);
    EXPECT_EQ(Localization::OnLanguageChanged.Count(), 0u);
    l10n.SetLanguage(Language::English);  // must not touch the freed display
}

TEST_F(Localized, DisplayWritesIntoAnotherTextWhenGivenOne) {
    auto* row = SceneObject::Create("row");
    auto* title = SceneObject::Create("title", row)->AddComponent<Text>();
    auto* display = row->AddComponent<LocalizedText>();
    // The row has no Text of its own; the target sits on a child object.
    display->SetTarget(title);
    display->SetAsset("Localization/achievements.title");
    EXPECT_EQ(title->GetText(), "Achievements");
    // without a target or an asset nothing is written and nothing fails
    auto* bare = SceneObject::Create("bare")->AddComponent<LocalizedText>();
    bare->SetArguments(1);
    bare->SetAsset(LocalizedString("Localization/achievements.title"));
    // Rendered gives the finished text even with no Text to write it into. The argument set
    // earlier is unused, as this text has no placeholder.
    EXPECT_EQ(bare->Rendered(), "Achievements");
}

// Tables of a made-up assets folder, to see how broken ones are handled.
class LocalizedFromFiles : public ::testing::Test {
  protected:
    // Only the folder is made here. Each test writes its files first and builds its engine
    // afterwards, so the engine finds them in place.
    void SetUp() override {
        dir = MakeTempDir();
        fs::create_directories(dir / "Localization");
    }
    // The engine is a local of the test body, so it is already gone when the folder is removed.
    void TearDown() override { fs::remove_all(dir); }
    void Write(const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of the statement, so the file is complete on disk
        // before anything reads it.
        std::ofstream(dir / "Localization" / name, std::ios::binary) << text;
    }
    // Matches part of a message, so tests can name the file or key that matters without fixing the
    // whole wording.
    bool Reported(Localization& l, const std::string& part) {
        for (auto& p : l.Problems())
            if (p.find(part) != std::string::npos) return true;
        return false;
    }
    fs::path dir;
};

TEST_F(LocalizedFromFiles, SeveralFilesMakeOneTableAndRussianFallsBackToEnglish) {
    Write("en.json", R"({"hello": "Hello", "only.en": "English only"})");
    Write("extra.en.json", R"({"extra": "Extra"})");
    Write("ru.json", R"({"hello": "Привет"})");
    Write("extra.ru.json", R"({"extra": "Ещё"})");
    Write("notes.txt", "not a table");
    Engine engine(EngineOptions{.virtualClock = true, .assetsDir = dir});
    auto& l = engine.Get<Localization>();
    EXPECT_EQ(l.Get("Localization/extra"), "Extra");
    l.SetLanguage(Language::Russian);
    EXPECT_EQ(l.Get("hello"), "Привет");
    EXPECT_EQ(l.Get("extra"), "Ещё");
    // The lookup tries Russian, then English, and only then would show the path. Has follows the
    // same fallback.
    EXPECT_EQ(l.Get("only.en"), "English only");
    EXPECT_TRUE(l.Has("only.en"));
    EXPECT_TRUE(Reported(l, "no ru text for 'only.en'"));
}

TEST_F(LocalizedFromFiles, BrokenTablesAreReportedByFileAndTheirGoodEntriesKept) {
    // Of the doubled key only the report is checked, not which of its two values is kept.
    Write("en.json", R"({"good": "Good", "number": 5, "twice": "first", "twice": "second"})");
    // The first file to give a key wins: "good" stays "Good" and this second value is reported,
    // while "more" is still taken from the same file.
    Write("more.en.json", R"({"good": "Again", "more": "More"})");
    Write("bad.en.json", R"({"unterminated": )");
    Write("list.en.json", R"(["not", "an", "object"])");
    Engine engine(EngineOptions{.virtualClock = true, .assetsDir = dir});
    auto& l = engine.Get<Localization>();
    EXPECT_EQ(l.Get("good"), "Good");
    EXPECT_EQ(l.Get("more"), "More");
    // An entry that is not a string counts as missing, so the lookup gives back the path it was
    // asked for.
    EXPECT_EQ(l.Get("number"), "number");
    EXPECT_TRUE(Reported(l, "Localization/bad.en.json is not valid JSON"));
    EXPECT_TRUE(Reported(l, "Localization/list.en.json must hold one object"));
    EXPECT_TRUE(Reported(l, "Localization/en.json: the value of 'number' is not a string"));
    EXPECT_TRUE(Reported(l, "Localization/en.json gives some keys more than once"));
    EXPECT_TRUE(Reported(l, "Localization/more.en.json: 'good' is already given by Localization/en.json"));
}

TEST_F(LocalizedFromFiles, NoTablesAtAllShowPathsAndSayWhy) {
    Engine engine(EngineOptions{.virtualClock = true, .assetsDir = dir});
    auto& l = engine.Get<Localization>();
    EXPECT_EQ(l.Get("Localization/menu.title"), "Localization/menu.title");
    EXPECT_TRUE(Reported(l, "no string table for 'en'"));
}

TEST(LocalizationMemory, ChosenLanguageIsRememberedAcrossRuns) {
    // One data folder serves three engines in turn. Each block ends its engine before the next
    // starts, as separate runs of the program would.
    const fs::path data = MakeTempDir();
    {
        Engine engine(EngineOptions{.virtualClock = true, .dataDir = data});
        EXPECT_EQ(engine.Get<Localization>().CurrentLanguage(), Language::English);
        engine.Get<Localization>().SetLanguage(Language::Russian);
    }
    {
        Engine engine(EngineOptions{.virtualClock = true, .dataDir = data});
        EXPECT_EQ(engine.Get<Localization>().CurrentLanguage(), Language::Russian);
        // a stored value that names no language is ignored
        Prefs().SetString(Localization::kLanguageKey, "klingon");
    }
    {
        Engine engine(EngineOptions{.virtualClock = true, .dataDir = data});
        // "klingon" is neither kept nor an error: the start falls back to English, although
        // Russian had been chosen before it.
        EXPECT_EQ(engine.Get<Localization>().CurrentLanguage(), Language::English);
    }
    fs::remove_all(data);
}

TEST(LocalizationMemory, SystemLanguageIsRussianOrElseEnglish) {
    const char* names[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};
    // An empty optional marks a variable that was not set, which differs from one set to an empty
    // string and has to be restored differently.
    std::map<std::string, std::optional<std::string>> saved;
    for (const char* n : names) {
        const char* v = std::getenv(n);
        // Copies the value before unsetenv, after which the pointer from getenv may no longer be
        // valid.
        saved[n] = v ? std::optional<std::string>(v) : std::nullopt;
        // The other three variables take precedence over LANG by convention, so all are cleared to
        // let LANG alone decide.
        unsetenv(n);
    }
    struct Case {
        const char* lang;
        Language expected;
    };
    const Case cases[] = {{"ru_RU.UTF-8", Language::Russian},
                          {"en_GB.UTF-8", Language::English},
                          {"de_DE.UTF-8", Language::English},
                          {"C", Language::English}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang);
        setenv("LANG", c.lang, 1);
        Engine engine(EngineOptions{.virtualClock = true});
        auto& l = engine.Get<Localization>();
        // Starts from the opposite language, so the expected one can only come from
        // SelectSystemLanguage and not from the state the engine began in.
        l.SetLanguage(c.expected == Language::English ? Language::Russian : Language::English);
        l.SelectSystemLanguage();
        EXPECT_EQ(l.CurrentLanguage(), c.expected);
    }
    // The environment belongs to the whole process, so later tests would otherwise inherit the
    // last case's LANG.
    for (auto& [n, v] : saved) {
        if (v)
            setenv(n.c_str(), v->c_str(), 1);
        else
            unsetenv(n.c_str());
    }
}

}  // namespace
