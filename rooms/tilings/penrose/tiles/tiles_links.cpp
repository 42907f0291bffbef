/*
 * Keeps one published panel pointer for the whole program and maps ring letters to rings;
 * RingOfLetter starts from B so that a letter RingOf leaves unset still yields B.
 */
#include "rooms/tilings/penrose/tiles/tiles_links.hpp"

#include "engine/core/object.hpp"

namespace museum::RizezOvorido {

namespace {
engine::Ref<IElementPinning> s_panel;
}

RizezOvoridoInstrument::Ring IRizezOvoridoInstruments::RingOfLetter(char letter) {
    RizezOvoridoInstrument::Ring ring = RizezOvoridoInstrument::Ring::B;
    RizezOvoridoInstrument::RingOf(letter, ring);
    return ring;
}

IElementPinning* IElementPinning::Instance() { return s_panel.get(); }
void IElementPinning::Publish(IElementPinning* panel) { s_panel = panel; }

}  // namespace museum::RizezOvorido
