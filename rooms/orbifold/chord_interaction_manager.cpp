/*
 * Turns pointer enter, exit, press and release calls into hover, pin and selection state, and
 * passes the changes to a display. Update supplies the timed half: it ends a hover's linger and
 * turns a held press into a long press, so both depend on it running each frame. An id of -1 means
 * no chord, and a negative time means no timer is running.
 */
#include "rooms/orbifold/chord_interaction_manager.hpp"

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"

namespace museum {

void ChordInteractionManager::Awake() { Instance = this; }

// The renderer reads the pointer's state back from its manager; a scene that gave it none
// gets this one.
void ChordInteractionManager::Start() {
    if (OrbifoldRenderer* r = orbifoldRenderer.get(); r && !r->interaction) r->interaction = this;
}

void ChordInteractionManager::OnDestroy() {
    // A later manager may have taken over Instance in its own Awake; that one must stay
    // registered.
    if (Instance == this) Instance = nullptr;
}

IChordDisplay* ChordInteractionManager::Display() const {
    if (_display) return _display;
    return orbifoldRenderer.get();
}

bool ChordInteractionManager::IsHovered(int chordId) const {
    // -1 marks the idle fields, so without this test an id of -1 would match them and count as
    // hovered.
    if (chordId < 0) return false;
    // A lingering chord still shows as hovered until its linger ends.
    return chordId == _hoveredChordId || (chordId == _pendingLingerChordId && _hoverEndTime > 0.0f);
}

void ChordInteractionManager::Update() {
    const float now = engine::Time::time();
    // After an exit at 10.0 s the linger ends in the first frame at or after 11.0 s. The fields
    // are reset before the label refresh, so IsHovered already answers false when the display
    // asks.
    if (_hoveredChordId < 0 && _hoverEndTime > 0.0f && now >= _hoverEndTime) {
        const int pending = _pendingLingerChordId;
        _pendingLingerChordId = -1;
        _hoverEndTime = -1.0f;
        if (IChordDisplay* d = Display(); d && pending >= 0) d->RefreshNodeLabel(pending);
    }
    // The flag limits a press to one long press however long it is held, and makes the later
    // release do nothing, even if the chord was not pinned.
    if (_pressedChordId >= 0 && !_longPressFired && now - _pressStartTime >= longPressThreshold) {
        _longPressFired = true;
        OnPointerLongPress(_pressedChordId);
    }
}

void ChordInteractionManager::OnPointerEnter(int chordId) {
    // Read before the resets below, which wipe the lingering id.
    const int lingering = _hoverEndTime > 0.0f ? _pendingLingerChordId : -1;
    _hoveredChordId = chordId;
    _hoverEndTime = -1.0f;
    _pendingLingerChordId = -1;
    IChordDisplay* d = Display();
    // Another chord's lingering label goes back to the ordinary rules at once.
    if (d && lingering >= 0 && lingering != chordId) d->RefreshNodeLabel(lingering);
    if (d) d->SetHoverState(chordId, true);
}

void ChordInteractionManager::OnPointerExit(int chordId) {
    // An exit that arrives after another chord was entered is stale and must not end the newer
    // hover.
    if (chordId != _hoveredChordId || chordId < 0) return;
    _hoveredChordId = -1;
    _pendingLingerChordId = chordId;
    _hoverEndTime = engine::Time::time() + kHoverLinger;
}

void ChordInteractionManager::OnPointerPress(int chordId) {
    _pressedChordId = chordId;
    _longPressFired = false;
    _pressStartTime = engine::Time::time();
}

void ChordInteractionManager::OnPointerRelease(int chordId) {
    const bool wasLong = _longPressFired;
    const int pressed = _pressedChordId;
    // Cleared before any early return, so no outcome leaves a press open for Update to time.
    ClearPressState();
    if (wasLong || pressed < 0 || chordId != pressed) return;

    IChordDisplay* d = Display();
    engine::Debug::Log(engine::Format("[ChordInteractionManager] Click on chord {0}", chordId));
    // The first click pins and selects, a second only deselects, a third selects again; the pin
    // survives them all.
    if (!IsPinned(chordId)) {
        _pinnedChordIds.insert(chordId);
        if (d) d->SetPinState(chordId, true);
    }
    if (chordId != _selectedChordId) {
        SelectChord(chordId);
    } else {
        _selectedChordId = -1;
        if (d) d->SetSelectionState(chordId, false);
    }
}

void ChordInteractionManager::OnPointerLongPress(int chordId) {
    if (!IsPinned(chordId)) return;
    IChordDisplay* d = Display();
    _pinnedChordIds.erase(chordId);
    if (d) d->SetPinState(chordId, false);
    if (chordId == _selectedChordId) {
        _selectedChordId = -1;
        if (d) d->SetSelectionState(chordId, false);
    }
}

void ChordInteractionManager::SelectChord(int chordId) {
    const int previous = _selectedChordId;
    _selectedChordId = chordId;
    IChordDisplay* d = Display();
    if (!d) return;
    // The old chord is switched off before the new one is switched on; reselecting the same chord
    // skips this.
    if (previous >= 0 && previous != chordId) d->SetSelectionState(previous, false);
    d->SetSelectionState(chordId, true);
}

void ChordInteractionManager::DeselectChord() {
    if (_selectedChordId < 0) return;
    const int was = _selectedChordId;
    _selectedChordId = -1;
    if (IChordDisplay* d = Display()) d->SetSelectionState(was, false);
}

void ChordInteractionManager::ClearAllPins() {
    IChordDisplay* d = Display();
    // Each pin is erased before its own call, and begin() is read afresh each round, so no
    // iterator is held across the display call.
    while (!_pinnedChordIds.empty()) {
        const int id = *_pinnedChordIds.begin();
        _pinnedChordIds.erase(_pinnedChordIds.begin());
        if (d) d->SetPinState(id, false);
    }
    DeselectChord();
}

void ChordInteractionManager::ClearPressState() {
    _pressedChordId = -1;
    _pressStartTime = -1.0f;
    _longPressFired = false;
}

}  // namespace museum
