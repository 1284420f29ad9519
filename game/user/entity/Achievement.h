// The read-only view of one achievement's saved tiers: earned and collected.
#pragma once

#include <string>

namespace App::Component::User::Entity {

class Achievement {
  public:
    Achievement(std::string key, int level, int reward)
        : _key(std::move(key)), _level(level), _reward(reward) {}

    const std::string& Key() const { return _key; }
    int Level() const { return _level; }
    int Reward() const { return _reward; }

  private:
    std::string _key;
    int _level;
    int _reward;
};

}  // namespace App::Component::User::Entity
