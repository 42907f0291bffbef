#pragma once
// The Ent room's manager: the handlers of the room's panel (alpha and theta steps, P, L and R,
// the two demonstration modes, the move duration slider, the song button, the sphere, ring and
// line switches) and the per-frame hand-over to the drawing through the room state
// DodovuPilotP4D. A handler only prepares a target; the next frame sends it as one whole move
// request (start, target, duration), so the drawing never sees half a request. Only stopping
// the song goes to the drawing directly.
//
// P, L and R move the lattice so that the chord's partner comes to where the chord was; the
// chord counts as minor when the last thing the contact probe touched was tagged
// "MinorChord", as major otherwise (also with no tag).
#include <memory>
#include <string>

#include "engine/base/random.hpp"
#include "engine/core/component.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/panels/widgets.hpp"

namespace museum {

class DrawEnt;

class GameManagerEnt : public engine::Component {
public:
    engine::Ref<DrawEnt> _drawEnt;
    engine::Ref<ListSelectionHelper> theGUI;
    std::string onGuiTab;
    engine::Ref<SliderProgressBar> TtGoBar;
    engine::Ref<engine::GameObject> TtgoParent;
    engine::Ref<engine::GameObject> songButtonObject;
    engine::Ref<engine::GameObject> speedCube;
    float speedCubeSpeed = 1;
    engine::Ref<engine::ui::TextBase> tmpTtogo;
    float Alpha = 0, Theta = 0;
    float Alpha1 = 0, Theta1 = 0;
    float timeToGo = 2;
    bool goFast = false;
    bool isMoving = false, wasMoving = false;
    bool fireAnimation = false;
    bool demoModePlanet = false, demoModeChicken = false;
    int lastDemoMove = 0;
    engine::Ref<engine::GameObject> whoChanges;
    std::shared_ptr<engine::Material> materialOn, materialOff;
    engine::Renderer* whoRend = nullptr;
    bool songPlayClicked = false;
    // The last debug text of a handler.
    std::string debugText;

    void AlphaClick(float dAlpha);
    void ThetaClick(float dTheta);
    void P_clicked();
    void L_clicked();
    void R_clicked();
    void DemoClickPlanet();
    void DemoClickChicken();
    void ttogoBarChanged();
    void SongClicked();
    void EntSphereAClicked();
    void EntSphereBClicked();
    void EntSphereABClicked();
    void EntCirclesClicked();
    void EntLinesClicked();
    void ResetHover() {}
    void SpeedHover(bool) {}
    void ShowWhat(bool sPlanets, bool sPLines, bool sChords, bool sPLR, bool sTrune);
    void RandomPlanetMove();
    void RandomChickenMove();

    void Start() override;
    void Update() override;

private:
    // op 0 P, 1 L, 2 R.
    void plr(int op);
    void sendMove();
    engine::Random random_;
};

}  // namespace museum
