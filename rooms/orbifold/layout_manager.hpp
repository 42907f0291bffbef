#pragma once
// Holds the cube and ring layouts, knows the active one, and glides every chord from one
// to the other when the layout is switched. All placement in the room asks it.
#include <string>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/routine.hpp"
#include "rooms/orbifold/chord_layout.hpp"

namespace museum {

class LayoutManager : public engine::Component {
public:
    enum class LayoutType { Cube = 0, RingRadial = 1 };

    static inline LayoutManager* Instance = nullptr;

    engine::Ref<ChordLayout> activeLayout;
    engine::Ref<ChordLayout> cubeLayout;
    engine::Ref<ChordLayout> ringLayout;
    float transitionDuration = 1.75f;  // seconds, 0.5..3
    bool useEaseInOut = true;

    // Positions of the chords changed (parameters of the active layout, or a finished transition).
    engine::Event<> OnLayoutChanged;
    // Every frame of a transition: from, to, eased parameter.
    engine::Event<ChordLayout*, ChordLayout*, float> OnLayoutTransitioning;

    // The scene's manager, or a new "LayoutManager (auto)" with both layouts, cube active.
    static LayoutManager* GetOrCreate();

    ChordLayout* Active() const { return activeLayout.get(); }
    bool IsRing() const;
    LayoutType ActiveType() const { return IsRing() ? LayoutType::RingRadial : LayoutType::Cube; }
    bool IsTransitioning() const { return _isTransitioning; }

    // The active layout's position, or the blend of both during a transition. Allocates nothing.
    engine::Vector3 GetPosition(const OrbifoldState* state) const;

    void SwitchTo(LayoutType type);
    void ToggleLayout() { SwitchTo(IsRing() ? LayoutType::Cube : LayoutType::RingRadial); }

    // "RingRadial", "Cube" or "(none)".
    static std::string LayoutNameOf(const ChordLayout* cl);
    static std::string LayoutTypeName(LayoutType t);

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine TransitionRoutine(engine::Ref<ChordLayout> from, engine::Ref<ChordLayout> to);
    void FireChanged() { OnLayoutChanged.invoke(); }
    // Keeps the one relay subscription on the active layout.
    void RelayActive();
    void DropRelay();

    bool _isTransitioning = false;
    engine::Ref<ChordLayout> _transitionFromLayout;
    engine::Ref<ChordLayout> _transitionToLayout;
    float _transitionEasedT = 0;
    engine::Ref<ChordLayout> _relayed;
};

}  // namespace museum
