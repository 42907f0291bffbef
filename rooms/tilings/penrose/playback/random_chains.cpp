// The instruments controller's Random chains: a click in Random mode starts a chain that,
// at the end of each tour, goes on with a tour adjoining the element it ended on. Until the
// transition table is in the room, Random mode plays nothing and these hooks leave every
// click to the interactive rules.
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"

namespace museum::RizezOvorido {

bool RizezOvoridoInstrumentsController::RandomActive() const { return false; }

void RizezOvoridoInstrumentsController::HandleRandomClick(RizezOvoridoClickTarget*, const RizezOvoridoSongInstrument&,
                                                          const std::shared_ptr<engine::AudioClip>&, const TourKey&) {}

void RizezOvoridoInstrumentsController::PollRandomMode() {}

void RizezOvoridoInstrumentsController::AttachChainIfAny(const TourKey&, RizezOvoridoPathPlayer*) {}

void RizezOvoridoInstrumentsController::DropChainOfPending(const std::shared_ptr<PendingStart>&) {}

void RizezOvoridoInstrumentsController::DropChainOfPlayer(const RizezOvoridoPathPlayer*) {}

void RizezOvoridoInstrumentsController::OnChainAdvanced(RizezOvoridoPathPlayer*, const TourKey&, const TourKey&) {}

}  // namespace museum::RizezOvorido
