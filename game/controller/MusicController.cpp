// Forwarding effect clips to the music manager.
#include "game/controller/MusicController.h"

#include "game/managers/MusicManager.h"

namespace App::Controller {

void MusicController::PlayClip(const std::string& clip) {
    if (auto* manager = App::Managers::MusicManager::instance.Get()) manager->PlayClip(clip);
}

}  // namespace App::Controller
