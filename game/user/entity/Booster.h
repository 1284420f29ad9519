// The read-only view's stock of the three boosters.
#pragma once

namespace App::Component::User::Entity {

class Booster {
  public:
    Booster(int freeze, int help, int x2) : _freeze(freeze), _help(help), _x2(x2) {}

    int Freeze() const { return _freeze; }
    int Help() const { return _help; }
    int X2() const { return _x2; }

  private:
    int _freeze;
    int _help;
    int _x2;
};

}  // namespace App::Component::User::Entity
