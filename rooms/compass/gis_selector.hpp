#pragma once
// The interval-system pilot: up to three quarks picked in turn (a, then b for the arrow
// a→b, then c for the composition a→b→c) as a small state machine over the slots A, B and
// C, with the roles "A", "B", "C" on the chosen quarks. The system can be reversed,
// mirrored about a and moved to a new first pitch class; every change is announced through
// OnStateChanged (after OnReset when everything was cleared). The first selector of a scene
// is kept; a later one removes itself.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace museum {

class CompassQuark;

class GISSelector : public engine::Component {
public:
    static GISSelector* Instance() { return _instance; }

    engine::Ref<CompassQuark> QuarkA, QuarkB, QuarkC;
    engine::Event<int> OnStateChanged;   // the state after the change
    engine::Event<> OnReset;

    int State() const { return _state; }
    bool isReversed() const { return _reversed; }
    bool isSymmetric() const { return _symmetric; }

    void OnQuarkClicked(CompassQuark* quark);
    void Reset() { ClearAll(); }
    void Replay() { OnStateChanged.invoke(_state); }
    void Reverse();
    void ToggleSymmetric();
    CompassQuark* EffectiveQuarkA() const { return QuarkA.get(); }
    CompassQuark* EffectiveQuarkB() const;
    CompassQuark* EffectiveQuarkC() const;
    CompassQuark* MirrorOf(CompassQuark* q) const;
    std::vector<int> GetGISPitchClasses() const;
    void TransposeToAnchor(int targetAPc);
    void PlayGISOrdered();
    // The system's pitch classes in the order PlayGISOrdered plays them.
    std::vector<int> OrderedPitchClasses() const;
    static CompassQuark* FindQuarkAtPc(const std::vector<engine::Ref<CompassQuark>>& quarks, int pc);

    void Awake() override;
    void OnDestroy() override;

private:
    void ClearAll();
    void Assign(engine::Ref<CompassQuark>& slot, CompassQuark* q, const char* role);
    void Clear(engine::Ref<CompassQuark>& slot);
    void Announce(int state);

    static inline GISSelector* _instance = nullptr;
    int _state = 0;
    bool _reversed = false;
    bool _symmetric = false;
};

}  // namespace museum
