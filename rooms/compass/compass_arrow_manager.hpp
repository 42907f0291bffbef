#pragma once
// The arrows of what the visitor builds on the compass: in interval-system mode A→B, B→C and,
// in a second colour, the composition A→C (each ends swapped when the system is reversed,
// on the mirrored quarks when it is symmetric), with a floating arrow from the last chosen
// quark to the pointer while the visitor chooses; in well-formed mode one generator arrow per
// stacked step, the earlier ones faded, or a floating arrow from the root before the
// generator is chosen. It follows the two selectors' events, owns every arrow it spawns, and
// is the scene's one manager (a second one removes itself).
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/material.hpp"
#include "rooms/compass/compass_arrow.hpp"

namespace museum {

class CompassQuark;
class GISSelector;
class WellFormedSelector;

class CompassArrowManager : public engine::Component {
public:
    static CompassArrowManager* Instance() { return _instance; }

    engine::Color directArrowColor{1, 1, 1, 1};
    engine::Color compositionArrowColor{1, 0.6f, 0, 1};
    engine::Color generatorArrowColor{0.4f, 1, 0.5f, 1};
    bool enableGeneratorFade = true;
    float fadeStep = 0.15f;
    float minAlpha = 0.3f;
    bool enableCursorFollowLine = true;
    engine::Ref<GISSelector> gisSelector;
    engine::Ref<WellFormedSelector> wfSelector;
    engine::Ref<engine::Transform> arrowPool;
    // The scene's line material for the arrows it spawns (they find their own without it).
    std::shared_ptr<engine::Material> lineMaterial;

    bool CursorFollowEnabled() const { return enableCursorFollowLine; }
    CompassArrow* FloatingArrow() const { return _floatingArrow.get(); }
    CompassArrow* ArrowAB() const { return _arrowAB.get(); }
    CompassArrow* ArrowBC() const { return _arrowBC.get(); }
    CompassArrow* ArrowAC() const { return _arrowAC.get(); }
    std::vector<CompassArrow*> GeneratorArrows() const;
    CompassQuark* HoveredQuark() const { return _hoveredQuark.get(); }

    void ClearAll();
    void RedrawLocked();
    void OnQuarkHovered(CompassQuark* quark);
    void OnQuarkHoverExit();
    void OnGISStateChanged(int newState);
    void ClearGISArrows();
    void OnWFSelectionChanged();
    CompassArrow* SpawnArrow(CompassArrow::ArrowType type, const engine::Color& colour);
    void DespawnArrow(engine::Ref<CompassArrow>& slot);
    void LockArrow(CompassArrow* arrow, CompassQuark* from, CompassQuark* to, bool reversed);
    void ClearGeneratorArrows();
    void ClearAllQuarkRoles();
    CompassQuark* FindQuarkByPitchClass(int pc) const;
    engine::Vector3 GetPointerWorldPosition() const;
    engine::Vector3 GetCircleCenter() const;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    static inline CompassArrowManager* _instance = nullptr;
    engine::Ref<CompassArrow> _floatingArrow, _arrowAB, _arrowBC, _arrowAC;
    std::vector<engine::Ref<CompassArrow>> _generatorArrows;
    engine::Ref<CompassQuark> _hoveredQuark;
    engine::Ref<GISSelector> _subscribedGis;
    engine::Ref<WellFormedSelector> _subscribedWf;
    engine::ListenerId _gisState = 0, _gisReset = 0, _wfChanged = 0;
};

}  // namespace museum
