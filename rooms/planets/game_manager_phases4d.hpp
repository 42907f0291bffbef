#pragma once
// The Zadara-4D room's manager: it owns the flight panel (start and stop, heading, ground
// speed, slopes, compass rose), the choice of surface with its viewing positions, the view
// toggles and the song button, and copies them into VodaviPilotPhases every frame; the phase
// drawing polls the record. While the song tab is selected it relays the tab and a card's click
// to the song panel. The hold buttons repeat at once and then every invokePeriod;
// after a release the next press starts at the fast period.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_source.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/tab_strip.hpp"

namespace museum {

class LmdPhasesGUI;

class GameMagagerPhases4D : public engine::Component {
public:
    // ---- set in the scene
    std::array<engine::Ref<engine::Transform>, 6> modelViewingPositions{};
    engine::Ref<engine::Transform> xrOrigin;
    engine::Ref<ListSelectionHelper> theGUI;
    engine::Ref<engine::Transform> compass, headingSpeedBar, speedCube, listHorizontal;
    engine::Ref<engine::ui::Text> headingText, groundSpeedText, startText, dxSlopeText, dySlopeText, tmpTtogo, demoText;
    engine::Ref<engine::GameObject> whoChanges;
    engine::Ref<LmdPhasesGUI> lmdPhasesGUI;
    std::shared_ptr<engine::Material> materialOn, materialOff;
    engine::Ref<engine::AudioSource> asGui;
    std::shared_ptr<engine::AudioClip> acTickHigh, acTickLow, acStart, acStop, acSClick;

    // ---- own state
    int modelNr = 3;
    bool isFlipped = false, isTilted = false;
    float heading = 0, groundSpeed = 20, groundSpeedMax = 360;
    bool flyingMode = true;
    int dxSlope = 1, dySlope = 1;
    float invokePeriodSlow = 0.5f, invokePeriodFast = 0.05f, invokePeriod = 0.5f;
    int invokeTouch = 0, invokeTouchMax = 5;
    float Alpha = 0, Theta = 0, Alpha1 = 0, Theta1 = 0;
    float timeToGo = 8;
    bool fireAnimation = false, goFast = false, isMoving = false, wasMoving = false, forceRedraw = false;
    bool SingleOn = false, DiadFPCOn = false, DiadSemiOn = false, DiadThirdOn = false;
    bool TriadMinOn = false, TriadMajOn = false, TriadFourthOn = false, TriadSixNineOn = false;
    bool TriadSixMinOn = true, TriadSixMajOn = true, TriadMinSevenOn = false, TriadSevenOn = false;
    bool aBallsOn = true, bBallsOn = true, xyBallsOn = true, originOn = false;
    bool songClicked = false;
    bool demoOn = false;
    std::string onGuiTab;
    std::string lastOperation;   // the handler that asked for the pending move

    // ---- the panel's handlers
    void StartClicked();
    void ModelClicked(int selected);
    void FlipClicked(bool on);
    void TiltClicked(bool on);
    void RedrawClicked();
    // The sixteen view toggles, by their index: the twelve chord types in the record's order,
    // then the A, B and grid balls and the origin.
    void Toggle(int index, bool on);
    static const std::array<const char*, 16>& ToggleNames();
    void HeadingPDown();
    void HeadingMDown();
    void HeadingPExit();
    void HeadingMExit();
    void HeadIncrease();
    void HeadDecrease();
    void SpeedPDown();
    void SpeedMDown();
    void SpeedPExit();
    void SpeedMExit();
    void SpeedIncrease();
    void SpeedDecrease();
    void DxP();
    void DxM();
    void DyP();
    void DyM();
    void RoseClicked(float roseheading);
    void Move();
    void DemoClicked();
    void SongClicked();

    void UpdateHeading();
    void UpdateGroundSpeed();
    void UpdateSlope();
    static std::string FormatSpeed(float s);
    void passToVodavi();

    void Awake() override;
    void Start() override;
    void Update() override;

private:
    bool* toggleField(int index);
    void applyMoves();
    void oneShot(const std::shared_ptr<engine::AudioClip>& clip);
    void PlayTickSound(bool on);
    void redraw();
    void refreshPanel();
    std::uint64_t headRepeat_ = 0, speedRepeat_ = 0;
};

}  // namespace museum
