#pragma once
// The well-formed-scale pilot: the first click picks the root, the second the generator
// (the interval from the root to the clicked quark), and steps of the generator are then
// stacked on the root, up to the whole orbit of the generator. The scale can be turned
// downward, mirrored about the root or moved to a new root without sound. Every change is
// announced through OnSelectionChanged (after OnReset on a reset). The first selector of a
// scene is kept; a later one removes itself.
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace museum {

class CompassQuark;

class WellFormedSelector : public engine::Component {
public:
    static WellFormedSelector* Instance() { return _instance; }

    engine::Event<> OnSelectionChanged;
    engine::Event<> OnReset;

    CompassQuark* Root() const { return _root.get(); }
    int Generator() const { return _generator; }
    int StackCount() const { return _stackCount; }
    bool DirectionUp() const { return _directionUp; }
    bool Symmetric() const { return _symmetric; }

    void OnQuarkClicked(CompassQuark* quark);
    bool CanAdd() const;
    bool CanRemove() const;
    void AddStack();
    void RemoveStack();
    void SetStackCount(int n);
    int OrbitSize() const;
    int MaxStackCount() const;
    static int Gcd(int a, int b);
    void SetRootToPc(int targetPc);
    void ToggleDirection();
    void ToggleSymmetric();
    void Reset();
    std::vector<int> GetScalePitchClasses() const;
    void PlayScale();
    void Replay() { PlayScale(); }
    void PlayScaleOrdered();
    void DimNonRoot();
    void UndimAll();
    void ClearAllQuarkRoles() { UndimAll(); }

    void Awake() override;
    void OnDestroy() override;

private:
    static inline WellFormedSelector* _instance = nullptr;
    engine::Ref<CompassQuark> _root;
    int _generator = -1;
    int _stackCount = 0;
    bool _directionUp = true;
    bool _symmetric = false;
};

}  // namespace museum
