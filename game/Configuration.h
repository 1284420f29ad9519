// The build's fixed configuration: its version label.
#pragma once

#include <string>

namespace App {

class Configuration {
  public:
    static const std::string version;
};

}  // namespace App
