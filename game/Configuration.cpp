// The build's fixed configuration.
#include "game/Configuration.h"

namespace App {

const std::string Configuration::version = "1.0.2";

}  // namespace App
