#pragma once
// The one switch between the room's two tilings, the Penrose tiling and the hat. A switch
// stops everything that sounds (the recorded work, the Penrose tours and chains, the hat's
// work demo and player), shows the chosen tiling's root and hides the other, puts up that tiling's sky,
// rebuilds it, brings the visitor to the default viewpoint of the projection mode and tells
// its listeners. While the hat is shown the lighting is softened (ambient light from the sky,
// a weaker user light), written after every other component's frame so that the light's
// intensity is the last one set; the scene's lighting comes back with the Penrose tiling.
// On the phone edition an active sky toggle owns the sky, and the selector only tells it
// which tiling is shown. At start the roots and the sky are set and `Changed` raised once;
// nothing is stopped, rebuilt or placed then.
#include <cstdint>
#include <memory>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"
#include "engine/core/game_object.hpp"
#include "engine/render/light.hpp"
#include "engine/ui/selectable.hpp"
#include "rooms/tilings/edition/sky_toggle.hpp"
#include "rooms/tilings/hat/hat_factor.hpp"
#include "rooms/tilings/hat/hat_player.hpp"
#include "rooms/tilings/hat/hat_work_player.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace engine {
class Material;
}  // namespace engine

namespace museum::RizezOvorido {

enum class TilingType : std::int32_t { Penrose = 0, Hat = 1 };
const char* TilingTypeName(TilingType t);   // "Penrose", "Hat"

class RizezOvoridoTilingSelector : public engine::Component {
public:
    static constexpr int LightOrder = 10000;   // after every other LateUpdate

    TilingType tiling = TilingType::Penrose;
    engine::Ref<engine::GameObject> penroseRoot;   // empty: the first tiles controller's object
    engine::Ref<engine::GameObject> hatRoot;       // empty: the first hat controller's object
    engine::Ref<TilingFactor> tilingFactor;
    engine::Ref<RizezOvoridoInstrumentsController> instrumentsController;
    engine::Ref<RizezOvoridoWorkPlayer> workPlayer;
    engine::Ref<HatPlayer> hatPlayer;
    engine::Ref<HatWorkPlayer> hatWorkPlayer;
    std::shared_ptr<engine::Material> skyboxPenrose;   // empty: the scene's sky of the start
    std::shared_ptr<engine::Material> skyboxHat;       // empty: the sky is left as it is
    bool hatSoftLighting = true;
    float hatDirectionalLightFactor = 0.35f;   // 0..1, on the user light while the hat shows
    float hatAmbientIntensity = 1.2f;          // 0..3, at the default light slider value
    float hatAmbientAtZeroLight = 0.25f;       // 0..1, of that ambient with the slider at 0
    engine::Event<TilingType> Changed;

    // The selector of the scene, or none.
    static RizezOvoridoTilingSelector* Instance();

    void Select(TilingType t);
    void SelectPenrose() { Select(TilingType::Penrose); }
    void SelectHat() { Select(TilingType::Hat); }

    // The tiling whose roots and sky are in force; -1 before start.
    int Applied() const { return _applied; }
    bool HatLightApplied() const { return _hatLightApplied; }

    void Awake() override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    int executionOrder() const override { return LightOrder; }

private:
    void FindReferences();
    HatFactor* HatController() const;
    void RememberSceneSky();
    void ApplySky(TilingType t);
    void ApplyRoots(TilingType t);
    template <class Step>
    void StopStep(const char* what, Step step);
    engine::Light* UserLight();
    void UpdateSoftLighting();

    struct SavedLighting {
        engine::AmbientMode mode = engine::AmbientMode::Flat;
        float intensity = 1;
        engine::Color ambient, sky, equator, ground;
    };

    std::shared_ptr<engine::Material> _sceneSky;
    bool _sceneSkyRemembered = false;
    engine::Ref<OmbrixSkyToggle> _skyToggle;
    bool _hatLightApplied = false;
    SavedLighting _saved;
    std::shared_ptr<engine::Material> _skyAtLastAmbientUpdate;
    engine::Ref<engine::Light> _userLight;
    int _applied = -1;
};

}  // namespace museum::RizezOvorido
