#include "rooms/planets/game_manager_p4d.hpp"

#include "engine/base/format.hpp"
#include "engine/base/random.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/lmd_path_player.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

namespace {

constexpr const char* kMajor = "MajorChord";
constexpr const char* kMinor = "MinorChord";
constexpr const char* kNote = "PlanetNote";

int Mod12(int v) { return ((v % 12) + 12) % 12; }
bool IsChordTag(const std::string& t) { return t == kMajor || t == kMinor; }
// A uniform whole number in [0, n).
int Pick(int n) { return Random::shared().Range(0, n); }

// The step each relative move adds to the targets from a major chord; from a minor chord the
// negated step, so a second press from the chord reached comes back.
constexpr Vector2 kPlrDelta[3] = {{40, -30}, {-80, -30}, {40, 60}};
constexpr const char* kPlrName[3] = {"P", "L", "R"};

}  // namespace

// ---------------------------------------------------------------- start and frame

void GameManagerP4D::Start() {
    Debug::Log("**Game Manager P4D Start**");
    _instance = this;
    for (int i = 0; i < 12; ++i) {
        const auto k = static_cast<std::size_t>(i);
        planetAngle[k] = {120.0f * (i % 3), -90.0f * (i % 4)};
        minorAngle[k] = planetAngle[k] + Vector2{40, 60};
        majorAngle[k] = planetAngle[k] + Vector2{80, 30};
    }
    Pilot::timeToGo = timeToGo;
    onGuiTab = "ItemInfo";
    GameObject* selected = theGUI ? theGUI->SelectedTabObject() : nullptr;
    if (selected) onGuiTab = selected->name();
    _lastGuiTab = onGuiTab;   // the tab the room opens on is no change of tab
    Debug::Log("selected " + (selected ? selected->name() : std::string("none")));
}

void GameManagerP4D::OnDestroy() {
    if (_instance == this) _instance = nullptr;
}

void GameManagerP4D::Update() {
    // A forced song start: the walk stops and the song control counts as pressed.
    if (Vodavi::forceClickSong) {
        randomWalk = false;
        songPlayClicked = true;
        PlaySongClicked();
    }
    Vodavi::forceClickSong = false;

    Pilot::songPlayClicked = songPlayClicked;
    Pilot::songLoadClicked = songLoadClicked;
    Pilot::songStopClicked = songStopClicked;
    Pilot::demoModeChicken = demoModeChicken;
    Pilot::demoModePlanet = demoModePlanet;
    songPlayClicked = songLoadClicked = songStopClicked = false;

    // This frame's angles before the demos step from them: a step from the angles of the frame
    // before would start a frame short of the last arrival and drift off the notes' grid.
    Alpha = Pilot::Alpha;
    Theta = Pilot::Theta;
    isMoving = Pilot::isMoving;
    if (goFast) Pilot::timeToGo = timeToGo / 10;

    if (demoModePlanet && !Pilot::isMoving) MakeRandomMovePlanet();
    if (demoModeChicken && !Pilot::isMoving) MakeRandomMoveChicken();
    const bool arrived = wasMoving && !isMoving;
    wasMoving = isMoving;
    if (arrived && randomWalk) EmitWalkTone();

    walkFrame();
    if (fireAnimation) applyMoves();

    Vodavi::debAddTxt[13] = Format("P4D Fire:{0} Moving:{1} Al:{2:F1} Th:{3:F1} Song:{4}", fireAnimation, isMoving, Alpha,
                                   Theta, Vodavi::songLoadStatus);

    if (ListSelectionHelper* tabs = theGUI.get())
        if (GameObject* item = tabs->SelectedTabObject()) onGuiTab = item->name();
    if (onGuiTab != _lastGuiTab) {
        if (randomWalk) {
            randomWalk = false;
            Debug::Log("[WALK_GATE] tab '" + _lastGuiTab + "' -> '" + onGuiTab + "' : walk stopped");
        }
        _lastGuiTab = onGuiTab;
    }
}

void GameManagerP4D::walkFrame() {
    if (_walkWasOn && !randomWalk) {
        if (!walkPathPlayer) walkPathPlayer = FindObjectOfType<LmdPathPlayer>();
        if (LmdPathPlayer* p = walkPathPlayer.get()) p->StopWalkTones();
    }
    _walkWasOn = randomWalk;
    if (randomWalk && !isMoving) {
        _randomDwellTimer -= Time::deltaTime();
        if (_randomDwellTimer <= 0) {
            _randomDwellTimer = 1;
            MakeRandomWalkStep();
        }
    }
}

void GameManagerP4D::applyMoves() {
    Pilot::Alpha0 = Alpha;
    Pilot::Theta0 = Theta;
    Pilot::Alpha1 = Alpha1;
    Pilot::Theta1 = Theta1;
    Pilot::fireAnimation = true;
    fireAnimation = false;
    goFast = false;
}

void GameManagerP4D::PlaySongClicked() {
    if (SongManager* songs = songManager.get()) songs->PlayFromStart();
}

void GameManagerP4D::SetLastChordFromSong(int nr, bool isMinor) {
    if (!_instance) return;
    _instance->_lastKnownChordNr = Mod12(nr);
    _instance->_lastKnownChordTag = isMinor ? kMinor : kMajor;
}

// ---------------------------------------------------------------- absolute moves

void GameManagerP4D::stopWalkUnlessWalking() {
    if (!_randomButtonFired) randomWalk = false;
}

std::string GameManagerP4D::chordName(int nr, const std::string& tag) const {
    return planetNamesEn[static_cast<std::size_t>(Mod12(nr))] + (tag == kMinor ? "m" : "");
}

void GameManagerP4D::PlanetClicked(int nr) {
    Debug::Log(Format("[BTN] PlanetClicked nr={0} moving={1}", nr, Pilot::isMoving));
    Vodavi::debAddTxt[13] = Format("PlanetClicked {0}", nr);
    stopWalkUnlessWalking();
    if (Pilot::isMoving) return;
    const Vector2 a = planetAngle[static_cast<std::size_t>(Mod12(nr))];
    Alpha1 = -a.x;
    Theta1 = -a.y;
    fireAnimation = true;
}

void GameManagerP4D::MinChordClicked(int nr) { chordClicked(nr, true); }
void GameManagerP4D::MajChordClicked(int nr) { chordClicked(nr, false); }

void GameManagerP4D::chordClicked(int nr, bool minor) {
    Debug::Log(Format("[{0}_CLICK] nr={1} moving={2}", minor ? "MIN" : "MAJ", nr, Pilot::isMoving));
    Vodavi::debAddTxt[13] = Format("{0}ChordClicked {1}", minor ? "Min" : "Maj", nr);
    stopWalkUnlessWalking();
    if (Pilot::isMoving) return;
    const Vector2 a = DrawAny::AngleForChord(nr, minor);
    Alpha1 = -a.x;
    Theta1 = -a.y;
    const std::string tag = minor ? kMinor : kMajor;
    const std::string from = chordName(_lastKnownChordNr, _lastKnownChordTag), to = chordName(nr, tag);
    Debug::Log(Format("[NAV] {0} → {1} Al={2:F1} Th={3:F1}", from, to, Alpha1, Theta1));
    Pilot::animDstName = to;
    _lastKnownChordNr = Mod12(nr);
    _lastKnownChordTag = tag;
    fireAnimation = true;
}

// ---------------------------------------------------------------- relative moves

void GameManagerP4D::P_clicked() { relativeMove(0); }
void GameManagerP4D::L_clicked() { relativeMove(1); }
void GameManagerP4D::R_clicked() { relativeMove(2); }

void GameManagerP4D::relativeMove(int c) {
    const std::string x = kPlrName[c];
    Debug::Log(Format("[{0}_CLICK] jqzMode={1} collTag='{2}' collNr={3} Al={4:F1} Th={5:F1} moving={6}", x,
                      Pilot::jqzMode(), Pilot::collTag, Pilot::collNr, Pilot::Alpha, Pilot::Theta, Pilot::isMoving));
    Vodavi::debAddTxt[13] = x + "_clicked";
    // A press of the visitor's stops the walk even when the move itself is refused.
    stopWalkUnlessWalking();
    if (Pilot::isMoving) return;
    if (Pilot::jqzMode()) {
        NavigateJqzPartner(c);
        return;
    }
    int srcNr = Mod12(Pilot::collNr);
    std::string srcTag = Pilot::collTag;
    if (!IsChordTag(srcTag)) {
        srcNr = _lastKnownChordNr;
        srcTag = _lastKnownChordTag;
        Debug::Log(Format("[PLR_NAV] {0} collTag empty — fallback to {1}({2})", x, srcTag, srcNr));
    }
    int* storedNr[3] = {&_pNavSrcNr, &_lNavSrcNr, &_rNavSrcNr};
    std::string* storedTag[3] = {&_pNavSrcTag, &_lNavSrcTag, &_rNavSrcTag};
    const bool minor = srcTag == kMinor;
    if (*storedNr[c] == srcNr && *storedTag[c] == srcTag) {
        // Pressed again from the same source: the transform is an involution, so back there.
        Debug::Log(Format("[PLR] {0} COME-BACK (involution) -> {1}ChordClicked({2})", x, minor ? "Min" : "Maj", srcNr));
        if (minor) MinChordClicked(srcNr);
        else MajChordClicked(srcNr);
        *storedNr[c] = -1;
        storedTag[c]->clear();
        return;
    }
    *storedNr[c] = srcNr;
    *storedTag[c] = srcTag;
    const Vector2 d = minor ? -kPlrDelta[c] : kPlrDelta[c];
    Alpha1 = Alpha + d.x;
    Theta1 = Theta + d.y;
    fireAnimation = true;
    Debug::Log(Format("[PLR] {0} GO (relative) -> Al1={1:F0} Th1={2:F0} src={3}({4})", x, Alpha1, Theta1, srcTag, srcNr));
}

bool GameManagerP4D::NavigateJqzPartner(int col) {
    col = std::clamp(col, 0, 2);
    int srcNr = Mod12(Pilot::collNr);
    std::string srcTag = Pilot::collTag;
    if (!IsChordTag(srcTag)) {
        Debug::Log(Format("[JQZ_NAV] collTag='{0}' empty/unknown — fallback to {1}({2})", srcTag, _lastKnownChordTag,
                          _lastKnownChordNr));
        srcNr = _lastKnownChordNr;
        srcTag = _lastKnownChordTag;
    }
    Debug::Log(Format("[JQZ_NAV] col={0} src={1}({2}) mode={3}", col, srcTag, srcNr,
                      Pilot::DisplayModeName(Pilot::currentMode)));
    const bool major = srcTag == kMajor;
    const int partner = major ? Mod12(DrawAny::JqzPartnerTable[srcNr][col] - 12) : DrawAny::JqzPartnerTable[12 + srcNr][col];
    const std::string partnerTag = major ? kMinor : kMajor;
    if (partner != _jqzNavDstNr || partnerTag != _jqzNavDstTag) {
        _jqzNavSrcNr = srcNr;
        _jqzNavSrcTag = srcTag;
        _jqzNavDstNr = partner;
        _jqzNavDstTag = partnerTag;
        Debug::Log(Format("[GOLDEN] NavigateJqzPartner → {0}ChordClicked({1}) via GOLDEN", major ? "Min" : "Maj", partner));
        if (major) MinChordClicked(partner);
        else MajChordClicked(partner);
        return true;
    }
    // Pressed again from the stale source: back to where the partner move started.
    const int backNr = _jqzNavSrcNr;
    const std::string backTag = _jqzNavSrcTag;
    _jqzNavSrcNr = _jqzNavDstNr = -1;
    _jqzNavSrcTag.clear();
    _jqzNavDstTag.clear();
    if (backTag == kMinor) MinChordClicked(backNr);
    else MajChordClicked(backNr);
    return true;
}

// ---------------------------------------------------------------- the walk and the demos

void GameManagerP4D::RandomMove_Clicked() {
    randomWalk = !randomWalk;
    Debug::Log("[BTN] RandomMove_Clicked -> randomWalk=" + ToString(randomWalk) + " tab='" + onGuiTab + "'");
    if (!randomWalk) return;
    _randomDwellTimer = 0;
    demoModePlanet = demoModeChicken = false;
    _walkNr = Mod12(Pilot::collNr);
    _walkTag = Pilot::collTag.empty() ? kNote : Pilot::collTag;
}

void GameManagerP4D::DemoClickPlanet() {
    demoModePlanet = !demoModePlanet;
    demoModeChicken = false;
    randomWalk = false;
    Debug::Log("[BTN] DemoClickPlanet -> " + ToString(demoModePlanet));
}

void GameManagerP4D::DemoClickChicken() {
    demoModeChicken = !demoModeChicken;
    demoModePlanet = false;
    randomWalk = false;
    Debug::Log("[BTN] DemoClickChicken -> " + ToString(demoModeChicken));
}

void GameManagerP4D::EmitWalkTone() {
    if (!walkPathPlayer) walkPathPlayer = FindObjectOfType<LmdPathPlayer>();
    LmdPathPlayer* p = walkPathPlayer.get();
    if (!p) return;
    if (_walkTag == kMajor) p->PlayWalkChord(_walkNr, false);
    else if (_walkTag == kMinor) p->PlayWalkChord(_walkNr, true);
    else p->PlayWalkNote(_walkNr);
}

void GameManagerP4D::MakeRandomWalkStep() {
    if (Pilot::isMoving) return;
    _randomButtonFired = true;
    Pilot::timeToGo = 1;
    if (Pilot::tarvoMode()) RandomMoveTarvo();
    else if (Pilot::jqzMode()) RandomMoveJqz();
    else if (Pilot::showVoskMode()) RandomMoveVarnow();
    else if (Pilot::showJBalls) RandomMoveTrune();
    else if (Pilot::showPBalls) RandomMoveChicken();
    else if (Pilot::showMinors) RandomMoveNotesChords();
    else RandomMoveNotes();
    _randomButtonFired = false;
}

void GameManagerP4D::walkTo(int nr, const std::string& tag) {
    nr = Mod12(nr);
    if (tag == kMajor) MajChordClicked(nr);
    else if (tag == kMinor) MinChordClicked(nr);
    else PlanetClicked(nr);
    _walkNr = nr;
    _walkTag = tag;
}

void GameManagerP4D::WalkPLR(int op) {
    const int r = _walkNr;
    if (_walkTag == kMajor) {
        const int to[3] = {r, r + 4, r + 9};
        walkTo(to[op], kMinor);
    } else {
        const int to[3] = {r, r + 8, r + 3};
        walkTo(to[op], kMajor);
    }
}

void GameManagerP4D::RandomMoveNotes() {
    const int steps[4] = {3, -3, 4, -4};
    walkTo(_walkNr + steps[Pick(4)], kNote);
}

void GameManagerP4D::RandomMoveNotesChords() {
    const int n = _walkNr;
    if (!IsChordTag(_walkTag)) {
        struct Move {
            int nr;
            const char* tag;
        };
        const Move moves[10] = {{n + 3, kNote},  {n + 9, kNote},  {n + 4, kNote},  {n + 8, kNote},  {n, kMajor},
                                {n + 8, kMajor}, {n + 5, kMajor}, {n, kMinor},     {n + 9, kMinor}, {n + 5, kMinor}};
        const Move& m = moves[Pick(10)];
        walkTo(m.nr, m.tag);
        return;
    }
    const int k = Pick(6);
    if (k < 3) WalkPLR(k);
    else if (k == 3) walkTo(n, kNote);
    else if (k == 4) walkTo(n + (_walkTag == kMinor ? 3 : 4), kNote);
    else walkTo(n + 7, kNote);
}

void GameManagerP4D::RandomMoveChicken() {
    if (!IsChordTag(_walkTag)) walkTo(_walkNr, kMajor);
    else WalkPLR(Pick(3));
}

void GameManagerP4D::RandomMoveTrune() {
    const int n = _walkNr;
    if (!IsChordTag(_walkTag)) {
        if (Random::shared().value() < 0.5f) walkTo(n + 5, kMinor);
        else walkTo(n, kMajor);
        return;
    }
    const int k = Pick(3);
    if (k == 1) WalkPLR(0);
    else if (k == 2) WalkPLR(1);
    else walkTo(_walkTag == kMajor ? n : n + 7, kNote);   // the note that stands for the chord
}

int GameManagerP4D::VarnowRegion(int root) { return _varnowRootMod4ToRegion[static_cast<std::size_t>(Mod12(root) % 4)]; }

int GameManagerP4D::VarnowPairIndex(int v) { return v == 0 ? 0 : v == 8 ? 1 : 2; }

int GameManagerP4D::VarnowPos(int root, bool major) {
    const int g = VarnowRegion(root);
    return 2 * VarnowPairIndex((Mod12(root) - 3 * g + 12) % 12) + (major ? 0 : 1);
}

void GameManagerP4D::VarnowChordAtCell(int region, int pos, int& root, bool& major) {
    root = (3 * region + _varnowPairOffsets[static_cast<std::size_t>(pos / 2)]) % 12;
    major = pos % 2 == 0;
}

void GameManagerP4D::RandomMoveVarnow() {
    if (!IsChordTag(_walkTag)) {
        WalkPLR(Random::shared().Range(0.0f, 1.0f) <= 0.5f ? 1 : 0);
        return;
    }
    int g = VarnowRegion(_walkNr);
    int p = VarnowPos(_walkNr, _walkTag == kMajor);
    switch (Pick(4)) {
        case 0: p = (p + 5) % 6; break;
        case 1: p = (p + 1) % 6; break;
        case 2: g = (g + 3) % 4; break;
        default: g = (g + 1) % 4; break;
    }
    int root = 0;
    bool major = true;
    VarnowChordAtCell(g, p, root, major);
    walkTo(root, major ? kMajor : kMinor);
}

void GameManagerP4D::RandomMoveJqz() {
    const int n = _walkNr;
    if (_walkTag == kMajor) {
        walkTo(DrawAny::JqzPartnerTable[n][Pick(3)] - 12, kMinor);
    } else if (_walkTag == kMinor) {
        walkTo(DrawAny::JqzPartnerTable[12 + n][Pick(3)], kMajor);
    } else {
        const int majors[3] = {n, n + 8, n + 5};
        walkTo(majors[Pick(3)], kMajor);
    }
}

std::vector<int> GameManagerP4D::BuildTarvoNeighbors(int n) {
    n = Mod12(n);
    std::vector<int> out;
    if (Pilot::showT1Balls) out.push_back(Mod12(n + 1));
    if (n % 2 == 0 && Pilot::showT2aBalls) out.push_back(Mod12(n + 2));
    if (n % 2 == 1 && Pilot::showT2bBalls) out.push_back(Mod12(n + 2));
    if (Pilot::showT3Balls) out.push_back(Mod12(n + 3));
    if (Pilot::showT4Balls) out.push_back(Mod12(n + 4));
    if (Pilot::showT5Balls) out.push_back(Mod12(n + 5));
    return out;
}

void GameManagerP4D::RandomMoveTarvo() {
    const std::vector<int> next = BuildTarvoNeighbors(_walkNr);
    if (!next.empty()) {
        walkTo(next[static_cast<std::size_t>(Pick(static_cast<int>(next.size())))], kNote);
        return;
    }
    for (int i = 0; i < 12; ++i)
        if (!BuildTarvoNeighbors(i).empty()) {
            Debug::Log(Format("[TARVO_WALK] node {0} has no neighbor -> jump to candidate {1}", _walkNr, i));
            walkTo(i, kNote);
            return;
        }
}

void GameManagerP4D::AlphaClick(float step) {
    if (Pilot::isMoving) return;
    Alpha1 = step == 0 ? 0 : Alpha + step;
    fireAnimation = true;
}

void GameManagerP4D::ThetaClick(float step) {
    if (Pilot::isMoving) return;
    Theta1 = step == 0 ? 0 : Theta + step;
    fireAnimation = true;
}

void GameManagerP4D::MakeRandomMovePlanet() {
    Random& r = Random::shared();
    if (r.value() < 0.5f) AlphaClick(r.value() < 0.5f ? 120.0f : -120.0f);
    else ThetaClick(r.value() < 0.5f ? 90.0f : -90.0f);
}

void GameManagerP4D::MakeRandomMoveChicken() {
    const int k = static_cast<int>(Random::shared().Range(0.6f, 2.99f));
    const int next = (lastDemoMove + k) % 3;
    if (next == 2) R_clicked();
    else if (next == 1) L_clicked();
    else P_clicked();
    lastDemoMove = next;
}

}  // namespace museum
