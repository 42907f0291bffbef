#pragma once
// The pointer's state over the chord figures: the hovered chord (whose label lingers a second
// after the pointer leaves), the pinned chords (labels kept visible), the one selected chord
// (shown enlarged) and an open press. A short click pins and toggles the selection; a long
// press unpins. The display follows through the chord display calls, made after the
// manager's own fields changed, since the display reads them back.
#include <set>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "rooms/orbifold/orbifold_renderer.hpp"

namespace museum {

class ChordInteractionManager : public engine::Component, public IChordInteraction {
public:
    static inline ChordInteractionManager* Instance = nullptr;
    static constexpr float kHoverLinger = 1.0f;

    engine::Ref<OrbifoldRenderer> orbifoldRenderer;
    float longPressThreshold = 0.5f;

    bool IsHovered(int chordId) const override;
    bool IsSelected(int chordId) const override { return chordId >= 0 && chordId == _selectedChordId; }
    bool IsPinned(int chordId) const override { return _pinnedChordIds.count(chordId) != 0; }
    const std::set<int>& PinnedChordIds() const { return _pinnedChordIds; }
    std::vector<int> PinnedChords() const override { return {_pinnedChordIds.begin(), _pinnedChordIds.end()}; }
    int HoveredChordId() const { return _hoveredChordId; }
    int SelectedChordId() const { return _selectedChordId; }
    int PressedChordId() const { return _pressedChordId; }
    int LingeringChordId() const { return _pendingLingerChordId; }

    void OnPointerEnter(int chordId);
    void OnPointerExit(int chordId);
    void OnPointerPress(int chordId);
    void OnPointerRelease(int chordId);
    void OnPointerLongPress(int chordId);
    void SelectChord(int chordId);
    void DeselectChord();
    void ClearAllPins();
    void ClearPressState();

    // The display used instead of the renderer (tests, other views); none by default.
    void SetDisplay(IChordDisplay* display) { _display = display; }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    IChordDisplay* Display() const;

    int _hoveredChordId = -1;
    int _pendingLingerChordId = -1;
    float _hoverEndTime = -1.0f;
    int _selectedChordId = -1;
    std::set<int> _pinnedChordIds;
    int _pressedChordId = -1;
    float _pressStartTime = -1.0f;
    bool _longPressFired = false;

    IChordDisplay* _display = nullptr;
};

}  // namespace museum
