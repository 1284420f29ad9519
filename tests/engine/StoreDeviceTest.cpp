// The device facts kept in or beside the store: the installation identifier,
// the system language from the environment, and local date and time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <optional>
#include <random>

#include "engine/core/Engine.h"
#include "engine/data/Device.h"
#include "engine/data/KeyValueStore.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
  public:
    // A null value removes the variable, so a test can also ask for "not set".
    void Set(const char* name, const char* value) {
        // Only the first Set of a name saves the old value. A second one would otherwise save the
        // test's own value and put that back.
        if (!_saved.count(name)) {
            const char* old = std::getenv(name);
            // The text is copied because the pointer from getenv may not survive the setenv below.
            // An empty optional records that the variable was not set at all.
            _saved[name] = old ? std::optional<std::string>(old) : std::nullopt;
        }
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        for (const auto& [name, value] : _saved) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        // The C library keeps its own reading of TZ, so restoring the variable alone would leave
        // later tests in the old zone.
        tzset();
    }

  private:
    std::map<std::string, std::optional<std::string>> _saved;
};

bool IsHexId(const std::string& id) {
    return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

}  // namespace

TEST(StoreDevice, IdentifierIsMadeOnceAndKeptPerInstallation) {
    fs::path dir = fs::temp_directory_path() / ("pairhunt-device-" + std::to_string(std::random_device{}()));
    std::string first;
    {
        // The block ends the engine's life, so the next one has to find the identifier in the data
        // folder and not in memory.
        Engine engine{EngineOptions{.virtualClock = true, .dataDir = dir / "a"}};
        first = Device::UniqueIdentifier();
        EXPECT_TRUE(IsHexId(first)) << first;
        EXPECT_EQ(Device::UniqueIdentifier(), first);
        EXPECT_EQ(Prefs().GetString("engine.device_id"), first);
    }
    {
        Engine engine{EngineOptions{.virtualClock = true, .dataDir = dir / "a"}};
        EXPECT_EQ(Device::UniqueIdentifier(), first);
        // A damaged value is replaced, not handed out.
        Prefs().SetString("engine.device_id", "not-an-id");
        // The replacement has to be stored as well as returned; the second call below would
        // otherwise give yet another value.
        std::string replaced = Device::UniqueIdentifier();
        EXPECT_TRUE(IsHexId(replaced)) << replaced;
        EXPECT_NE(replaced, first);
        EXPECT_EQ(Device::UniqueIdentifier(), replaced);
    }
    {
        // Another data folder counts as another installation, so its identifier differs on the
        // same machine.
        Engine engine{EngineOptions{.virtualClock = true, .dataDir = dir / "b", .seed = 1}};
        std::string other = Device::UniqueIdentifier();
        EXPECT_TRUE(IsHexId(other));
        EXPECT_NE(other, first);
    }
    fs::remove_all(dir);
}

TEST(StoreDevice, SystemLanguageFollowsTheLocaleEnvironment) {
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
    };
    // The columns go from strongest to weakest, and "en" is the answer when no variable decides.
    // "ru:en" is a list whose first entry wins, and ":uk:en" skips its empty one. "12_34" and
    // "toolong_XX" are no language codes, so the choice falls through to LANG.
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, "en"},    {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
        {nullptr, nullptr, nullptr, "C", "en"},        {nullptr, nullptr, nullptr, "C.UTF-8", "en"},
        {nullptr, nullptr, nullptr, "POSIX", "en"},    {nullptr, "de_DE", nullptr, "ru_RU.UTF-8", "de"},
        {nullptr, "", "fr_FR@euro", "ru_RU", "fr"},    {"ru:en", "en_US.UTF-8", nullptr, nullptr, "ru"},
        {":uk:en", nullptr, nullptr, nullptr, "uk"},   {"", "C", "", "EN_gb", "en"},
        {nullptr, "sr@latin", nullptr, nullptr, "sr"}, {nullptr, "12_34", "toolong_XX", "ru", "ru"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language ? c.language : "-") + " " + (c.lcAll ? c.lcAll : "-") + " " +
                     (c.lcMessages ? c.lcMessages : "-") + " " + (c.lang ? c.lang : "-"));
        // Made anew for each case, so the values are put back in between. All four variables are
        // set or removed each time, which keeps the language of the machine out of the result.
        Environment env;
        env.Set("LANGUAGE", c.language);
        env.Set("LC_ALL", c.lcAll);
        env.Set("LC_MESSAGES", c.lcMessages);
        env.Set("LANG", c.lang);
        EXPECT_EQ(Device::SystemLanguage(), c.expected);
    }
}

TEST(StoreDevice, LocalTimeInAFixedZone) {
    Environment env;
    // POSIX zones count westward, so "-3" means three hours ahead of UTC, and second 0 reads
    // 03:00:00. The zone is spelled out in full and needs no zone database.
    env.Set("TZ", "MSK-3");
    tzset();
    DateTime epoch = DateTime::FromEpochSeconds(0);
    EXPECT_EQ(epoch.ToString(), "1970-01-01 03:00:00");
    EXPECT_EQ(epoch.epochSeconds, 0);

    // 2024 is a leap year: 23:59:50 plus 20 seconds lands on 29 February, not on 1 March.
    DateTime leap = DateTime::FromLocal(2024, 2, 28, 23, 59, 50);
    EXPECT_EQ(leap.AddSeconds(20).ToString(), "2024-02-29 00:00:10");
    EXPECT_EQ(leap.AddSeconds(20).SecondsSince(leap), 20);
    // Second 60 is carried over, here through minute, hour, day and month into the next year.
    EXPECT_EQ(DateTime::FromLocal(2023, 12, 31, 23, 59, 60).ToString(), "2024-01-01 00:00:00");
    // Three in the morning in this zone is midnight UTC. Minutes and seconds left out count as
    // zero.
    EXPECT_EQ(DateTime::FromLocal(2024, 1, 1, 3).epochSeconds, 1704067200);
}

TEST(StoreDevice, NowCanBeFixedForTests) {
    DateTime fixed = DateTime::FromLocal(2030, 6, 15, 12, 30, 5);
    Device::SetNowOverride(fixed);
    EXPECT_EQ(Device::LocalNow(), fixed);
    // The override belongs to no engine or fixture, so it must be cleared by hand or later tests
    // would see the year 2030.
    Device::SetNowOverride(std::nullopt);
    std::int64_t wall = static_cast<std::int64_t>(std::time(nullptr));
    DateTime now = Device::LocalNow();
    // The clock is read twice, and a second may turn over in between, so a small gap is allowed.
    EXPECT_LE(std::abs(now.epochSeconds - wall), 2);
    // Building the time again from its seconds must give an equal value, so the local fields and
    // the seconds agree.
    EXPECT_EQ(now, DateTime::FromEpochSeconds(now.epochSeconds));
}
