#include "rooms/planets/game_manager_p4d.hpp"

#include "frame/records/vodavi.hpp"

namespace museum {

void GameManagerP4D::PlaySongClicked() {
    if (SongManager* songs = songManager.get()) songs->PlayFromStart();
}

void GameManagerP4D::Update() {
    if (Vodavi::forceClickSong) {
        randomWalk = false;
        PlaySongClicked();
    }
    Vodavi::forceClickSong = false;
}

}  // namespace museum
