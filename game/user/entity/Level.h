// The read-only view of one level's saved best score.
#pragma once

#include <string>

namespace App::Component::User::Entity {

class Level {
  public:
    Level(std::string key, int score) : _key(std::move(key)), _score(score) {}

    const std::string& Key() const { return _key; }
    int Score() const { return _score; }

  private:
    std::string _key;
    int _score;
};

}  // namespace App::Component::User::Entity
