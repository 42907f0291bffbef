#include "rooms/voices/favorite_applicator.hpp"

namespace museum {

void FavoriteApplicator_TonTrune::Start() { StartRoutine(Apply()); }

engine::Routine FavoriteApplicator_TonTrune::Apply() {
    FavoriteData* fav = PendingFavoriteFor(kSceneIndex);
    if (!fav) co_return;
    // The switches may start after us: their start state is the favourite's too.
    if (followerToggle) {
        followerToggle->startOn = fav->followerActive;
        followerToggle->SetOn(fav->followerActive, false);
    }
    if (onStripToggle) {
        onStripToggle->startOn = fav->playerOnStrip;
        onStripToggle->SetOn(fav->playerOnStrip, false);
    }
    FavoriteManager::Instance()->ClearFavorite();
    co_await engine::NextFrame();
    if (hamilMarnet) hamilMarnet->Play();
}

}  // namespace museum
