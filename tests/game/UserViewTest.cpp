// The read-only user view: the mapping of a progress record, the gateway's
// reading of the store, and that the view is a snapshot.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/data/KeyValueStore.h"
#include "game/gateway/user/UserGateway.h"
#include "game/gateway/user/mapper/UserMapper.h"
#include "game/services/DataProvider.h"
#include "game/user/service/UserProvider.h"

using namespace App::Entity;
using App::Gateway::User::UserGateway;
using App::Gateway::User::Mapper::UserMapper;

namespace {

// Follows a progress record on its way to the user view, first through the mapper alone and then
// through the provider, its gateway and the engine's store. The view must copy what it shows:
// later changes on either side, or a later save, leave the other as it was. Loading again is what
// brings in new values, and a store that is empty or unreadable gives a new player's values.
TEST(UserView, MapsRubiesBoostersLevelsAndAchievements) {
    UserProgress progress;
    progress.ChangeRuby(17);
    progress.AddUserBooster(UserBooster("x2", 2));
    progress.AddUserBooster(UserBooster("freeze", 5));
    // A booster under none of the three names read below; it must not leak into their counts.
    progress.AddUserBooster(UserBooster("other", 9));
    progress.AddUserLevel(UserLevel("1")).score = 120;
    progress.AddUserLevel(UserLevel("2"));
    auto& a = progress.AddUserAchievement(UserAchievement("genius"));
    a.level = 2;
    a.reward = 1;

    auto user = UserMapper().Map("device-1", progress);
    EXPECT_EQ(user.Id(), "device-1");
    EXPECT_EQ(user.Ruby(), 17);
    EXPECT_EQ(user.Boosters().Freeze(), 5);
    EXPECT_EQ(user.Boosters().Help(), 0);  // no entry
    EXPECT_EQ(user.Boosters().X2(), 2);
    ASSERT_EQ(user.Levels().size(), 2u);
    EXPECT_EQ(user.Levels().at("1").Score(), 120);
    EXPECT_EQ(user.Levels().at("2").Key(), "2");
    ASSERT_EQ(user.Achievements().size(), 1u);
    EXPECT_EQ(user.Achievements().at("genius").Level(), 2);
    EXPECT_EQ(user.Achievements().at("genius").Reward(), 1);
    // Spending in the view takes 17 to 10 while the record keeps 17.
    user.ChangeRuby(-7);
    EXPECT_EQ(user.Ruby(), 10);
    EXPECT_EQ(progress.Ruby(), 17);
}

TEST(UserView, TheGatewayReadsTheStoredProgressAsASnapshot) {
    // The engine comes first because the saves and loads below go through its store.
    engine::Engine engine{engine::EngineOptions{.virtualClock = true}};
    App::Component::User::Service::UserProvider provider(std::make_unique<UserGateway>(UserMapper()));
    EXPECT_EQ(provider.LoadUserProgress("id").Ruby(), 0);  // nothing stored: a new player

    UserProgress progress;
    progress.ChangeRuby(3);
    progress.AddUserLevel(UserLevel("4")).score = 40;
    App::Services::DataProvider().SaveProgress(progress);
    auto user = provider.LoadUserProgress("id");
    EXPECT_EQ(user.Ruby(), 3);
    EXPECT_EQ(user.Levels().at("4").Score(), 40);

    // The store now holds 103, yet the view loaded earlier still shows 3.
    progress.ChangeRuby(100);
    App::Services::DataProvider().SaveProgress(progress);
    EXPECT_EQ(user.Ruby(), 3);

    // An unreadable value shows a new player instead of stopping the start-up.
    engine::Prefs().SetString("progress", "%%%%");
    // The store held 103 before it was overwritten, so a balance of 0 shows that the broken text
    // was not read.
    EXPECT_EQ(provider.LoadUserProgress("id").Ruby(), 0);
}

}  // namespace
