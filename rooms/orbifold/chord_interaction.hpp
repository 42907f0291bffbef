#pragma once
// The two sides of the room's chord pointing. The renderer reads the pointer's state
// (hover, pin, selection) through IChordInteraction, which the interaction manager
// implements; the manager tells the display of each change through IChordDisplay, which
// the renderer implements. Without a manager nothing is hovered, pinned or selected.
#include <vector>

namespace museum {

class IChordInteraction {
public:
    virtual ~IChordInteraction() = default;
    virtual bool IsHovered(int chordId) const = 0;
    virtual bool IsSelected(int chordId) const = 0;
    virtual bool IsPinned(int chordId) const = 0;
    virtual std::vector<int> PinnedChords() const = 0;
};

// Where the manager's display changes go; each call comes after the manager's own state
// changed, since the display reads it back.
class IChordDisplay {
public:
    virtual ~IChordDisplay() = default;
    virtual void SetHoverState(int chordId, bool hovered) = 0;
    virtual void SetPinState(int chordId, bool pinned) = 0;
    virtual void SetSelectionState(int chordId, bool selected) = 0;
    virtual void RefreshNodeLabel(int chordId) = 0;
};

}  // namespace museum
