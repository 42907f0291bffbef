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
#include <array>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "frame/panels/tab_strip.hpp"
#include "rooms/planets/lmd_path_player.hpp"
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

    // ---- own state
    float Alpha = 0, Theta = 0;     // the room state's current angles, each frame
    float Alpha1 = 0, Theta1 = 0;   // the pending targets
    float timeToGo = 0.5f;          // seconds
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
    std::string onGuiTab = "ItemInfo";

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
