#pragma once
// What the tiles controller asks of the instruments controller and of the room panel, which
// come later and implement these. Without an instruments controller a click selects its
// element and the hover text is the element identifier; without a panel nothing is pinned.
#include <string>

#include "rooms/tilings/penrose/playback/instruments.hpp"

namespace museum::RizezOvorido {

class RizezOvoridoClickTarget;

class IRizezOvoridoInstruments {
public:
    virtual ~IRizezOvoridoInstruments() = default;
    virtual void HandleTileClicked(RizezOvoridoClickTarget* target) = 0;
    virtual void TriggerHoverFlash(const std::string& elementId) = 0;
    virtual void CancelHoverFlash() = 0;
    virtual void StopAll() = 0;
    // The instrument that plays the star in the sound set in use; none when there is none.
    virtual const RizezOvoridoSongInstrument* ResolveSongInstrument(int star) const = 0;
    // While set (the recorded work plays), tile clicks and hovers are ignored.
    virtual bool IsInteractionSuspended() const = 0;

    // A ring letter of an element or tour key: A to D their rings, anything else ring B.
    static RizezOvoridoInstrument::Ring RingOfLetter(char letter);
};

class IElementPinning {
public:
    virtual ~IElementPinning() = default;
    // True when the element carries a path label of the panel.
    virtual bool IsElementPinned(const std::string& elementId) const = 0;

    // The room panel's single instance while it lives; none otherwise.
    static IElementPinning* Instance();
    static void Publish(IElementPinning* panel);
};

}  // namespace museum::RizezOvorido
