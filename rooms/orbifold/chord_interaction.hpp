#pragma once
// What the renderer reads of the room's chord interaction (hover, pin, selection by the
// pointer). The interaction manager implements it and hands itself to the renderer;
// without one nothing is hovered, pinned or selected.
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

}  // namespace museum
