// A read-only snapshot of the saved progress, made once at start-up for this
// installation's identifier: the rubies, the booster stock, and the levels
// and achievements by key. Later changes of the progress do not reach it; all
// reading and changing of progress goes through `UserProgress`.
#pragma once

#include <map>
#include <string>

#include "game/user/entity/Achievement.h"
#include "game/user/entity/Booster.h"
#include "game/user/entity/Level.h"

namespace App::Component::User::Entity {

class User {
  public:
    User(std::string id, int ruby, Booster boosters, std::map<std::string, Level> levels,
         std::map<std::string, Achievement> achievements)
        : _id(std::move(id)),
          _ruby(ruby),
          _boosters(boosters),
          _levels(std::move(levels)),
          _achievements(std::move(achievements)) {}

    const std::string& Id() const { return _id; }
    int Ruby() const { return _ruby; }
    const Booster& Boosters() const { return _boosters; }
    const std::map<std::string, Level>& Levels() const { return _levels; }
    const std::map<std::string, Achievement>& Achievements() const { return _achievements; }

    void ChangeRuby(int count) { _ruby += count; }

  private:
    std::string _id;
    int _ruby;
    Booster _boosters;
    std::map<std::string, Level> _levels;
    std::map<std::string, Achievement> _achievements;
};

}  // namespace App::Component::User::Entity
