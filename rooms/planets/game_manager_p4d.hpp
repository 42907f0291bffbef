#pragma once
// The Zazuze-4Z room's manager: it turns the visitor's moves into requests of the room state
// DodovuPilotP4D, which the torus renderer animates, and it walks the torus by itself.
//
// Moves. A note or chord click is an absolute move: the targets are the place's negated
// angles, so the place comes to the visitor. P, L and R are relative moves: a fixed step of
// the angles from the chord the collision watcher last reported (or the last chord reached),
// and pressed again from the same source they come back to it. In the JQZ mode the three
// buttons go to the chord's J, Q and Z partners instead. Every move is refused while the torus
// moves. A move only writes the pending targets; the manager hands them to the room state in
// the same frame (`applyMoves`).
//
// The random walk steps by the rule of the view (notes by thirds, notes and chords, the
// chicken-wire P/L/R, the cube-dance triads and augmented notes, the hexatonic regions, the
// JQZ partners, the generalised Tonnetze), moving for a second and resting for one, and sounds
// each arrival through the path player. Two older demos chain moves without rest: quarter and
// third turns of the planets, and P/L/R steps. A move the visitor makes stops the walk, and so
// does a change of the menu's tab.
//
// The panel. Seven display modes, each a set of the room state's view flags with a caption;
// the generalised-Tonnetze mode has its own panel of interval toggles (at least one stays on),
// and in the JQZ mode the mode buttons inside the JQZ-only panels are inert. Angle buttons,
// a travel-time bar, hover labels and a marker whose material shows that the torus moves.
// While the song tab is chosen, the manager hands it each frame and a card's click to the
// song panel. Every panel reference may be missing: what is missing is skipped.
#include <array>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "engine/ui/graphic.hpp"
#include "engine/ui/text.hpp"
#include "frame/panels/tab_strip.hpp"
#include "frame/panels/widgets.hpp"
#include "rooms/planets/lmd_path_player.hpp"
#include "rooms/planets/lmd_planet_gui.hpp"
#include "rooms/planets/song_manager.hpp"

namespace museum {

class GameManagerP4D : public engine::Component {
public:
    static inline GameManagerP4D* _instance = nullptr;
    static constexpr std::array<int, 4> _varnowRootMod4ToRegion{0, 3, 2, 1};
    static constexpr std::array<int, 3> _varnowPairOffsets{0, 8, 4};

    // ---- set in the scene
    engine::Ref<SongManager> songManager;
    engine::Ref<ListSelectionHelper> theGUI;
    engine::Ref<LmdPathPlayer> walkPathPlayer;   // found in the scene on first need
    engine::Ref<engine::GameObject> listHorizontal, TtgoParent, speedCube, whoChanges, tarvoPanel;
    engine::Ref<SliderProgressBar> TtGoBar;
    engine::Ref<LmdPlanetGUI> lmdPlanetGUI;   // the song tab "ItemMidiSongs"
    engine::Ref<engine::ui::TextBase> tmpHoverChord, tmpHoverNote, tmpTtogo, demoTextPlanet, textSongInfo,
        textSongStatus, tmpModelName, tmpModeCreatorGui, tarvoActiveText;
    std::shared_ptr<engine::Material> materialOn, materialOff;
    std::vector<engine::Ref<engine::GameObject>> jqzOnlyObjects;
    std::vector<engine::Ref<engine::ui::Image>> tarvoToggleImages, indicatorToggleImages;

    static constexpr std::array<const char*, 6> _tarvoTLabels{"1", "2a", "2b", "3", "4", "5"};
    static constexpr std::array<const char*, 8> _jqzBlockedMethods{
        "ModeNotesOnly_Clicked", "ModeChords_Clicked",  "ModeChicken_Clicked",  "ModeTrune_Clicked",
        "ModeVosk_Clicked",      "ShowVosk_Clicked",    "ModeTonnetze_Clicked", "ExitTonnetze_Clicked"};

    // ---- own state
    float Alpha = 0, Theta = 0;     // the room state's current angles, each frame
    float Alpha1 = 0, Theta1 = 0;   // the pending targets
    float timeToGo = 0.5f;          // seconds
    float speedCubeSpeed = 1;       // degrees a second
    bool goFast = false, fireAnimation = false;
    bool isMoving = false, wasMoving = false;
    bool demoModePlanet = false, demoModeChicken = false;
    int lastDemoMove = 0;
    bool randomWalk = false;
    float _randomDwellTimer = 0;
    int _walkNr = 0;
    std::string _walkTag = "PlanetNote";
    bool _randomButtonFired = false;
    bool _walkWasOn = false;
    std::string _lastGuiTab;
    bool songPlayClicked = false, songLoadClicked = false, songStopClicked = false;
    std::array<std::string, 12> planetNamesEn{"C", "C#", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B"};
    std::array<std::string, 12> planetNamesAll{"0 Do",  "1 Do#", "2 Ré",  "3 Mib", "4 Mi",   "5 Fa",
                                               "6 Fa#", "7 Sol", "8 Lab", "9 La",  "10 Sib", "11 Si"};
    std::string onGuiTab = "ItemInfo";
    std::string _selectedModelName;
    // T1, T2a, T2b, T3, T4, T5, planets, planet lines; the user circle and the planet indicator.
    std::array<bool, 8> tarvoToggles{};
    std::array<bool, 2> indicatorToggles{true, false};
    engine::Color tarvoActiveColor{0, 1, 0, 1}, indicatorActiveColor{0, 1, 0, 1};
    engine::Color tarvoInactiveColor{0, 0, 0.45f, 1}, indicatorInactiveColor{0, 0, 0.45f, 1};

    // The places of the notes and chords, built at start (degrees, no offset).
    std::array<engine::Vector2, 12> planetAngle{}, minorAngle{}, majorAngle{};

    // Navigation memory.
    int _lastKnownChordNr = 0;
    std::string _lastKnownChordTag = "MajorChord";
    int _pNavSrcNr = -1, _lNavSrcNr = -1, _rNavSrcNr = -1;
    std::string _pNavSrcTag, _lNavSrcTag, _rNavSrcTag;
    int _jqzNavSrcNr = -1, _jqzNavDstNr = -1;
    std::string _jqzNavSrcTag, _jqzNavDstTag;

    // ---- the panel's handlers
    void ModeNotesOnly_Clicked();
    void ModeChords_Clicked();
    void ModeChicken_Clicked();
    void ModeTrune_Clicked();
    void ShowTrune_Clicked();
    void ModeVosk_Clicked();
    void ModeJQZClicked();
    void ShowVosk_Clicked();
    void ModeTonnetze_Clicked();
    void ExitTonnetze_Clicked();
    void TarvoToggle_Clicked(int idx);
    void IndicatorToggle_Clicked(int idx);
    void ShowPlanets_Clicked();
    void ShowChords_Clicked();
    void EntSphereAClicked();
    void EntSphereBClicked();
    void EntCirclesClicked();
    void EntLinesClicked();
    void EntSphereABClicked();
    void alphaP();
    void alphaM();
    void thetaP();
    void thetaM();
    void alphaPP();
    void alphaMM();
    void thetaPP();
    void thetaMM();
    void alphaReset();
    void thetaReset();
    void Fire_clicked();
    void ttogoBarChanged();
    void PlanetHover(int nr);
    void MinChordHover(int nr);
    void MajChordHover(int nr);
    void ResetHover();
    void cardClicked();
    void StopClicked();
    void SongSelected(const std::string& songName);
    static void OptionBackLoopChanged(int il);
    void SpeedHover(bool yes);
    void PlanetClicked(int nr);
    void MinChordClicked(int nr);
    void MajChordClicked(int nr);
    void P_clicked();
    void L_clicked();
    void R_clicked();
    bool NavigateJqzPartner(int col);
    void RandomMove_Clicked();
    void DemoClickPlanet();
    void DemoClickChicken();
    // The room's song play control.
    void PlaySongClicked();
    // A song player reached this chord; it becomes the last known chord.
    static void SetLastChordFromSong(int nr, bool isMinor);

    // ---- modes and view
    void SetMode(int m);
    void ShowWhat(bool planets, bool planetLines, bool chords, bool plr, bool j);
    // The caption of mode m: a credit line, a line break and the title; "" outside 0 to 6.
    static std::string GetModeCreator(int m);
    void SetJqzOnlyModeSwitchersEnabled(bool enabled);
    void ApplyTarvoToggles();
    void ApplyIndicatorToggles();

    // ---- the walk and the demos
    void MakeRandomWalkStep();
    void EmitWalkTone();
    void MakeRandomMovePlanet();
    void MakeRandomMoveChicken();
    void AlphaClick(float step);
    void ThetaClick(float step);
    // The walk rule's neighbours of note n in the generalised Tonnetze (the room state's T flags).
    static std::vector<int> BuildTarvoNeighbors(int n);
    static int VarnowRegion(int root);
    static int VarnowPairIndex(int v);
    static int VarnowPos(int root, bool major);
    static void VarnowChordAtCell(int region, int pos, int& root, bool& major);

    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void chordClicked(int nr, bool minor);
    void angleMove(bool alpha, float step, bool fast, bool whileMoving);
    void startWalk(int nr, const std::string& tag);
    void setLabel(engine::ui::TextBase* label, const std::string& text);
    engine::Ref<engine::Renderer> whoChangesRenderer_;
    void relativeMove(int column);
    void stopWalkUnlessWalking();
    void applyMoves();
    void walkFrame();
    void walkTo(int nr, const std::string& tag);
    void WalkPLR(int op);
    void RandomMoveNotes();
    void RandomMoveNotesChords();
    void RandomMoveChicken();
    void RandomMoveTrune();
    void RandomMoveVarnow();
    void RandomMoveJqz();
    void RandomMoveTarvo();
    std::string chordName(int nr, const std::string& tag) const;
};

}  // namespace museum
