/*
 * Shows the twelve pitch classes as single balls, pairs or triples in several layouts, and sounds
 * and joins up the chord named in the shared VodaviVoices record. Start finds the balls, makes
 * templates, tracks and lines, and calls Reset, which rebuilds the copies for the current family
 * nDim. Update then takes the record's values, applies the key flags, writes the result back and
 * redraws; Reset and ApplyScales read the record, so the writing must come first. The Draw methods
 * set positions and tags, while ApplyScales alone sizes the notes.
 */
#include "rooms/voices/draw_voices.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/base/random.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/vodavi_voices.hpp"
#include "rooms/voices/scene_references.hpp"
#include "rooms/voices/vodavi_sheppard.hpp"
#include "rooms/voices/voice_lattices.hpp"

namespace museum {

using namespace engine;
using V = VodaviVoices;

namespace {

constexpr float kDeg = 3.14159265358979f / 180.0f;
const char* const kFaceNames[] = {"TipiFaceA", "TipiFaceB", "TipiFaceC", "TipiFaceD"};
// Where the faces of each tipi start in the face table: 2A 2B | 3A 3B 3C | 4A 4B 4C 4D.
constexpr int kFaceStart[] = {0, 2, 5};
// AutoPilot draws from the first 2n entries for n voices, so the order matters: one voice uses T
// and F, four voices use the whole table.
const char* const kAutopilotKeys[] = {"T", "F", "Y", "G", "U", "H", "I", "J"};

std::string Two(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

void Show(GameObject* go, bool on) {
    // SetActive is called only on a real change, which makes it cheap to call Show every frame. A
    // null object is ignored, so callers need no test of their own.
    if (go && go->activeSelf() != on) go->SetActive(on);
}

void Show(const Ref<GameObject>& go, bool on) { Show(go.get(), on); }

void Scale(GameObject* go, float s) {
    if (go) go->transform()->setLocalScale(Vector3(s, s, s));
}

int Mod12(int v) { return ((v % 12) + 12) % 12; }

}  // namespace

bool DrawVoices::isInCubeDance(int i, int j, int k) { return voices::isInCubeDance(i, j, k); }

GameObject* DrawVoices::TipiFace(int tipi, int face, int pc) const {
    // The tipi number is also its count of faces, so face must be below it. For tipi 4, face 2,
    // the row is 5 + 2 = 7. A note that FindNotes did not find gives null, like an index out of
    // range.
    if (tipi < 2 || tipi > 4 || face < 0 || face >= tipi || pc < 0 || pc > 11) return nullptr;
    return _faces[kFaceStart[tipi - 2] + face][pc];
}

int DrawVoices::CloneCount() const {
    // Counts the slots of the five lists, including those left null because MakeClone had no
    // template or parent.
    return static_cast<int>(_pairA.size() + _pairB.size() + _tripA.size() + _tripB.size() + _tripC.size());
}

void DrawVoices::CheckReferences() {
    // Missing references are gathered in _missing and the component carries on; the methods below
    // test the pointers they use.
    _missing = voices::ReportMissing({
        {bool(modelRoot), "modelRoot"},
        {bool(modelRootA), "modelRootA"},
        {bool(modelRootB), "modelRootB"},
        {bool(modelRootC), "modelRootC"},
        {bool(allPlanetObjects), "allPlanetObjects"},
        {bool(cubeX), "cubeX"},
        {bool(cubeY), "cubeY"},
        {bool(cubeZ), "cubeZ"},
        {bool(canvasHelp), "canvasHelp"},
        {bool(canvasPiano), "canvasPiano"},
        {bool(canvasHotkeys), "canvasHotkeys"},
        {bool(varnowCubes), "varnowCubes"},
        {bool(probe), "probe"},
        {bool(keyboard), "keyboard"},
        {bool(scaleModeText), "scaleModeText"},
        {bool(tipis2D), "tipis2D"},
        {bool(tipis3D), "tipis3D"},
        {bool(tipis4D), "tipis4D"},
        {bool(myLineRendererQ), "myLineRendererQ"}},
        "DrawVoices", this);
}

// Looks the balls up by name, "V00" to "V11", and the tipis' notes as "TipiFaceA/T00" and so on.
// It must run before the first Reset, which moves the balls from allPlanetObjects to modelRoot,
// where this search would miss them. Names not found leave null entries.
void DrawVoices::FindNotes() {
    if (GameObject* all = allPlanetObjects.get())
        for (int pc = 0; pc < 12; ++pc)
            if (Transform* t = all->transform()->Find("V" + Two(pc))) _balls[pc] = t->gameObject();
    const Ref<GameObject>* tipis[] = {&tipis2D, &tipis3D, &tipis4D};
    for (int n = 2; n <= 4; ++n) {
        GameObject* tipi = tipis[n - 2]->get();
        if (!tipi) continue;
        for (int f = 0; f < n; ++f)
            for (int pc = 0; pc < 12; ++pc)
                if (Transform* t = tipi->transform()->Find(std::string(kFaceNames[f]) + "/T" + Two(pc)))
                    _faces[kFaceStart[n - 2] + f][pc] = t->gameObject();
    }
}

// The copies show a ball's look only: its sound, collider and probe reactions stay with the
// twelve balls, so thousands of copies cost the physics and the mixer nothing.
void DrawVoices::MakeCloneTemplates() {
    _templateHolder = GameObject::Create("DrawVoices Templates (runtime)");
    // The holder alone is switched off, which hides the templates beneath it. They stay active
    // themselves, so a copy placed under an active parent shows at once.
    _templateHolder->SetActive(false);
    for (int pc = 0; pc < 12; ++pc) {
        GameObject* ball = _balls[pc];
        if (!ball) continue;
        GameObject* t = GameObject::Create(ball->name(), _templateHolder->transform());
        // Mesh and materials are shared with the ball, not duplicated, which keeps thousands of
        // copies light. The scale is not carried over, since ApplyScales sets it.
        if (auto* mf = ball->GetComponent<MeshFilter>()) t->AddComponent<MeshFilter>()->setSharedMesh(mf->sharedMesh());
        if (auto* mr = ball->GetComponent<MeshRenderer>())
            t->AddComponent<MeshRenderer>()->setSharedMaterials(mr->sharedMaterials());
        t->transform()->setLocalRotation(ball->transform()->localRotation());
        _templates[pc] = t;
    }
}

void DrawVoices::Start() {
    // The tags must be known before MakeClone and the layouts assign them. There are 13 level
    // tags, 0 to 12, matching the range that drawVarnow3D accepts.
    for (const char* tag : {"Clone", "ActiveClone", "PlanetNote"}) Tags::Add(tag);
    for (int z = 0; z <= 12; ++z) Tags::Add("CLevel" + std::to_string(z));
    CheckReferences();
    FindNotes();
    MakeCloneTemplates();

    for (int v = 0; v < 4; ++v) {
        // One source for each of four voices. The clip given here is a starting value: PlayVoices
        // sets the clip of the pitch class before it plays.
        auto* src = gameObject()->AddComponent<AudioSource>();
        src->playOnAwake = false;
        src->clip = audioClips[v];
        if (tracksMixerGroup) src->outputAudioMixerGroup = tracksMixerGroup;
        _tracks[v] = src;
    }
    if (GameObject* tpl = myLineRendererQ.get(); tpl && modelRoot)
        for (int l = 0; l < 6; ++l) {
            GameObject* line = Instantiate(tpl, modelRoot.get());
            line->setName("VoiceLine" + std::to_string(l));
            // The copy is switched on in case the template is inactive; its renderer stays off
            // until SetLine needs it.
            line->SetActive(true);
            _lines[l] = line->GetComponent<LineRenderer>();
            if (_lines[l]) {
                _lines[l]->setPositionCount(2);
                _lines[l]->setEnabled(false);
            }
        }
    if (Transform* kb = keyboard.get())
        for (int r = 0; r < 4 && r < kb->childCount(); ++r) {
            Transform* row = kb->GetChild(r);
            // Rows stand for voices and columns for pitch classes. A keyboard with fewer rows or
            // keys leaves null entries, which DrawKeyboard skips.
            for (int c = 0; c < 12 && c < row->childCount(); ++c)
                _keys[r][c] = row->GetChild(c)->gameObject()->GetComponentInChildren<ui::TextBase>(true);
        }
    if (ui::TextBase* t = scaleModeText.get()) t->text = V::scaleName[std::clamp(scaleMode, 0, V::k_ScaleCount - 1)];
    // Update returns at once until this is set, so it cannot run on half-prepared references.
    _started = true;
    Reset();
    RefreshPlanetNotesCache();
}

// Replaces the list that Update hides for pairs, triples and tipis. An object tagged after this
// call stays out of it until the next one.
void DrawVoices::RefreshPlanetNotesCache() {
    _planetNotes.clear();
    for (GameObject* go : GameObject::FindGameObjectsWithTag("PlanetNote")) _planetNotes.emplace_back(go);
}

GameObject* DrawVoices::MakeClone(int pc, const std::string& name, Transform* parent, float turn) {
    GameObject* tpl = _templates[pc];
    if (!tpl || !parent) return nullptr;
    GameObject* c = Instantiate(tpl, parent);
    c->setName(name);
    c->setTag("Clone");
    // The turn is added to the ball's own rotation, so the copies of one chord, turned by
    // different angles, can be told apart where they nearly coincide.
    if (turn != 0) c->transform()->setLocalRotation(tpl->transform()->localRotation() * AngleAxis(turn, Vec3::forward));
    return c;
}

void DrawVoices::DestroyClones() {
    for (auto* list : {&_pairA, &_pairB, &_tripA, &_tripB, &_tripC}) {
        for (GameObject* c : *list)
            if (c) Destroy(c);
        // Emptying the lists drops the pointers to destroyed copies. The empty lists are also what
        // DrawDoubleNotes and DrawTripleNotes test before placing anything.
        list->clear();
    }
}

void DrawVoices::Reset() {
    // Clears the request flags first, so one request leads to one reset. The autopilot and the
    // spin counters are put aside here and restored at the end, so the model goes on turning as
    // before.
    reset = false;
    const bool pilot = V::autoPilot;
    const int rx = mRotX, ry = mRotY, rz = mRotZ;
    V::autoPilot = false;
    V::resetWanted = false;
    mRotX = mRotY = mRotZ = 0;
    modelRotIncrement = {0, 0, 0};

    // The record decides which family is built; a change still held only in the members is
    // overwritten here.
    nDim = V::nDim;
    showMode = V::showMode;
    for (AudioSource* t : _tracks)
        if (t && t->isPlaying()) t->Stop();
    Show(allPlanetObjects, true);
    Debug::Log("** Draw Voices Reset nDim :" + std::to_string(nDim) + " Mode " + std::to_string(showMode) +
                   " Scale :" + std::to_string(scaleMode),
               this);

    // The axis cubes follow the family: Y for single notes, X and Y for pairs, X, Y and Z for
    // triples.
    Show(cubeX, false);
    Show(cubeY, true);
    Show(cubeZ, false);
    for (const Ref<GameObject>* c : {&cubeX, &cubeY, &cubeZ})
        if (GameObject* go = c->get()) go->transform()->setLocalRotation(QuaternionIdentity());
    for (GameObject* b : _balls) {
        if (!b) continue;
        Show(b, true);
        // With false the ball keeps its local position under the new parent. Once moved, the balls
        // no longer vanish when allPlanetObjects is hidden below.
        if (modelRoot) b->transform()->SetParent(modelRoot.get(), false);
    }

    DestroyClones();
    if (nDim == 2) {
        _pairA.assign(k_PairCount, nullptr);
        _pairB.assign(k_PairCount, nullptr);
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j) {
                const std::string ij = std::to_string(i) + "_" + std::to_string(j);
                // Two copies stand for one pair, the second turned by 60 degrees. The first index
                // picks the ball, so for the pair i, j copy A is taken at (i, j) and copy B at (j,
                // i).
                _pairA[i * 12 + j] = MakeClone(i, "A_" + ij, modelRoot.get(), 0);
                _pairB[i * 12 + j] = MakeClone(i, "B_" + ij, modelRoot.get(), 60);
            }
        for (GameObject* b : _balls) Show(b, false);
        Show(cubeX, true);
    } else if (nDim == 3) {
        _tripA.assign(k_TripleCount, nullptr);
        _tripB.assign(k_TripleCount, nullptr);
        _tripC.assign(k_TripleCount, nullptr);
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 12; ++j)
                for (int k = 0; k < 12; ++k) {
                    const std::string ijk = std::to_string(i) + "_" + std::to_string(j) + "_" + std::to_string(k);
                    // Numbers the triples like digits in base 12: 2, 3, 4 gives (2 * 12 + 3) * 12
                    // + 4 = 328. The three lists share this order and hold 1728 slots each.
                    const int n = (i * 12 + j) * 12 + k;
                    _tripA[n] = MakeClone(i, "A_" + ijk, modelRootA.get(), 60);
                    _tripB[n] = MakeClone(i, "B_" + ijk, modelRootB.get(), -60);
                    _tripC[n] = MakeClone(i, "C_" + ijk, modelRootC.get(), 0);
                }
        for (GameObject* b : _balls) Show(b, false);
        Show(cubeX, true);
        Show(cubeZ, true);
    }

    // This hides what is left under the old parent; the balls under modelRoot stay as set above.
    Show(allPlanetObjects, false);
    switch (nDim) {
        case 0:
            if (!V::ostrelTipi) DrawSingleNotes();
            break;
        case 1: DrawSingleNotes(); break;
        case 2: DrawDoubleNotes(); break;
        case 3: DrawTripleNotes(); break;
        default: break;
    }
    // Sizing must follow the build, because new copies have not been sized yet.
    ApplyScales();

    // Enables as many tracks as the family has voices: four for family 0, otherwise nDim.
    // PlayVoices passes over a disabled track.
    for (int v = 0; v < 4; ++v)
        if (AudioSource* t = _tracks[v]) t->setEnabled(nDim == 0 || v == 0 || (v == 1 && nDim > 1) || (v == 2 && nDim > 2));
    Show(canvasHotkeys, V::pcMode);
    V::autoPilot = pilot;
    mRotX = rx;
    mRotY = ry;
    mRotZ = rz;
}

void DrawVoices::DrawSingleNotes() {
    Debug::Log("Draw Single, Mode :" + std::to_string(showMode), this);
    const float R = spaceRadius;
    for (int i = 0; i < 12; ++i) {
        GameObject* b = _balls[i];
        if (showMode == 1) {
            const float a = 30.0f * i * kDeg;
            // Twelve steps of 30 degrees close the circle: i = 3 stands at 90 degrees, at (0, R /
            // 2).
            if (b) b->transform()->setLocalPosition({R / 2 * std::cos(a), R / 2 * std::sin(a), 0});
            V::singleRot[i] = AngleAxis(30.0f * i, Vec3::forward);
        } else {
            if (b) {
                // The line runs upwards from -R / 2 for i = 0 to 5R / 12 for i = 11, one step
                // short of R / 2.
                b->transform()->setLocalPosition({0, R * i / 12.0f - R / 2, 0});
                b->transform()->setLocalRotation(AngleAxis(180, Vec3::forward));
            }
            V::singleRot[i] = QuaternionIdentity();
        }
        if (b) V::singlePos[i] = b->transform()->localPosition();
    }
    V::modelName = showMode == 1 ? "Circle" : "Line";
    // Family 0 uses the same two layouts, but the record names it "Multi" whichever is drawn.
    if (nDim == 0) V::modelName = "Multi";
}

void DrawVoices::DrawDoubleNotes() {
    Debug::Log("Draw Double, Mode :" + std::to_string(showMode), this);
    if (_pairA.empty()) return;
    const float R = spaceRadius, q = dInQuark;
    auto place = [](GameObject* go, const Vector3& p) {
        if (go) go->transform()->setLocalPosition(p);
    };
    // Shows the copies again, since the triangle and the lattice hide some and Reset is not run
    // for a change of radius.
    for (GameObject* c : _pairA) Show(c, true);
    for (GameObject* c : _pairB) Show(c, true);
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j) {
            GameObject* a = PairA(i, j);
            GameObject* b = PairB(j, i);
            Vector3 p{0, 0, 0}, off{q, q, 0};
            switch (showMode) {
                case 0: p = {R * i / 12 - R / 2, R * j / 12 - R / 2, 0}; break;
                case 1: {
                    // Sorting the two notes folds the square along its diagonal: (7, 4) and (4, 7)
                    // both land at (R / 12, -R / 6). The copies with j < i are hidden below, so
                    // one of the two remains.
                    const int m = std::min(i, j), n = std::max(i, j);
                    p = {R * n / 12 - R / 2, R * m / 12 - R / 2, 0};
                    break;
                }
                case 2: {
                    const float phi = 30.0f * i * kDeg;
                    p = {R / 3 * std::cos(phi), R * j / 12 - R / 2, R / 3 * std::sin(phi)};
                    V::singleRot[j] = AngleAxis(90.0f - 30.0f * j, Vec3::up);
                    break;
                }
                case 3: {
                    // The angle across the strip turns at half the speed of the angle round it.
                    // After a full circle it has turned by 180 degrees, which gives the band its
                    // twist.
                    const float phi = 30.0f * i * kDeg, g = j / 12.0f;
                    p = {std::cos(phi) * (g * std::cos(phi / 2) + R / 3), 4 * g * std::sin(phi / 2),
                         std::sin(phi) * (g * std::cos(phi / 2) + R / 4)};
                    V::singleRot[j] = AngleAxis(90.0f - 30.0f * j, Vec3::up);
                    off = {q, q / 2, 0};
                    break;
                }
                // Leaving here for an unknown mode also keeps names[showMode] below within its
                // four entries.
                default: return;
            }
            place(a, p);
            place(b, p + off);
            if (a) a->setTag("ActiveClone");
            if (showMode == 1 && j < i) {
                Show(a, false);
                Show(b, false);
            }
        }
    static const char* const names[] = {"Square", "Triangle", "Cylinder", "Moebius"};
    V::modelName = names[showMode];
    // The square is only the starting position: the lattice then moves the pairs it lists.
    if (showMode == 0) doAllVarnow2D();
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            if (GameObject* a = PairA(i, j); a && a->CompareTag("ActiveClone"))
                V::doublePos[i][j] = a->transform()->localPosition();
}

void DrawVoices::PlaceTrio(int i, int j, int k, const Vector3& p) {
    const float q = dInQuark;
    // Small offsets scaled by q keep the three copies of a chord from covering each other. The two
    // offsets add up, so the third copy ends at p + q * (0, 0, -0.3), straight in front of or
    // behind the first.
    const Vector3 pb = p + q * Vector3(0.2f, 0.3f, -0.2f);
    const Vector3 pc = pb + q * Vector3(-0.2f, -0.3f, -0.1f);
    // The first index selects a copy's ball, so rotating the indices gives one copy for each of
    // the notes i, j and k.
    if (GameObject* a = TripleA(i, j, k)) a->transform()->setLocalPosition(p);
    if (GameObject* b = TripleB(j, k, i)) b->transform()->setLocalPosition(pb);
    if (GameObject* c = TripleC(k, i, j)) c->transform()->setLocalPosition(pc);
}

void DrawVoices::RecordTriplePositions() {
    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 12; ++j)
            for (int k = 0; k < 12; ++k)
                if (GameObject* a = TripleA(i, j, k); a && a->CompareTag("ActiveClone"))
                    V::triplePos[i][j][k] = a->transform()->localPosition();
}

void DrawVoices::DrawTripleNotes() {
    Debug::Log("Draw Triple, Mode :" + std::to_string(showMode), this);
    if (_tripA.empty()) return;
    const float R = spaceRadius;
    // Every pass starts from untagged, visible copies, so that a layout never inherits the
    // level tags or the hiding of the one before.
    for (auto* list : {&_tripA, &_tripB, &_tripC})
        for (GameObject* c : *list)
            if (c) {
                c->setTag("Clone");
                Show(c, true);
            }
    switch (showMode) {
        case 0:
            for (int i = 0; i < 12; ++i)
                for (int j = 0; j < 12; ++j)
                    for (int k = 0; k < 12; ++k) {
                        // Index 6 is the middle of an axis. Z runs against its index, so k = 0
                        // lies at R / 2 and k = 11 at -5R / 12.
                        const Vector3 p{R * i / 12 - R / 2, R * j / 12 - R / 2, R / 2 - R * k / 12};
                        PlaceTrio(i, j, k, p);
                        V::triplePos[i][j][k] = p;
                    }
            V::modelName = "Cube Space";
            break;
        case 1:
            for (int i = 0; i < 12; ++i)
                for (int j = 0; j < 12; ++j)
                    for (int k = 0; k < 12; ++k) {
                        // Everything is first gathered at the origin, so a chord that no visible
                        // level places has a defined position and does not keep that of an earlier
                        // layout.
                        PlaceTrio(i, j, k, {0, 0, 0});
                        V::triplePos[i][j][k] = {0, 0, 0};
                    }
            doAllVarnow3D();
            for (auto* list : {&_tripA, &_tripB, &_tripC})
                for (GameObject* c : *list) {
                    if (!c) continue;
                    // A copy still tagged "Clone" was placed by no row of the lattice and is
                    // hidden.
                    bool on = !c->CompareTag("Clone");
                    if (on && Str::StartsWith(c->tag(), "CLevel")) {
                        // Skips the six letters of "CLevel", so "CLevel12" gives 12. The range
                        // test must come before the lookup in cLevelVisible.
                        const int level = std::atoi(c->tag().c_str() + 6);
                        on = level >= 0 && level <= 12 && V::cLevelVisible[level];
                    }
                    Show(c, on);
                }
            V::modelName = "All Space";
            break;
        case 2:
            for (int i = 0; i < 12; ++i)
                for (int j = 0; j < 12; ++j) {
                    const Vector3 d = AngleAxis(12.0f * j, Vec3::up) * (AngleAxis(7.5f * i, Vec3::right) * Vector3(0, 0, 1));
                    for (int k = 0; k < 12; ++k) {
                        // i and j choose a direction and k the distance. The root makes the shells
                        // closer together further out: k = 2 lies at R / 2 and k = 11 at R. Adding
                        // 1 keeps k = 0 away from the centre.
                        PlaceTrio(i, j, k, d * (R * std::sqrt((k + 1) / 12.0f)));
                        if (GameObject* a = TripleA(i, j, k)) a->setTag("ActiveClone");
                    }
                }
            V::modelName = "VadidUr";
            break;
        default: return;
    }
    RecordTriplePositions();
}

void DrawVoices::doAllVarnow2D() {
    for (const voices::DyadRow& r : voices::DyadLattice()) drawVarnow2D(r.i, r.j, r.x, r.y);
    // Recording waits until the rows are placed, and stores one position under both orders of the
    // pair.
    for (const voices::DyadRow& r : voices::DyadLattice()) {
        if (GameObject* a = PairA(r.i, r.j)) {
            V::doublePos[r.i][r.j] = a->transform()->localPosition();
            V::doublePos[r.j][r.i] = a->transform()->localPosition();
        }
    }
}

void DrawVoices::drawVarnow2D(int i, int j, int x, int y) {
    const float R = spaceRadius, q = dInQuark;
    // Lattice coordinate 6 is the centre and 6 steps make one radius, so x = 9 lies at R / 2.
    const Vector3 p{(x - 6) * R / 6, (y - 6) * R / 6, 0};
    for (GameObject* a : {PairA(i, j), PairA(j, i)})
        if (a) a->transform()->setLocalPosition(p);
    if (GameObject* a = PairA(i, j)) a->setTag("ActiveClone");
    for (GameObject* b : {PairB(j, i), PairB(i, j)})
        if (b) b->transform()->setLocalPosition(p + Vector3(q, q, 0));
    // One order of the pair stays visible: copy A of (i, j) with its partner B of (j, i). For i =
    // j both orders are the same copy, and hiding it would remove the note altogether.
    if (i != j) {
        Show(PairA(j, i), false);
        Show(PairB(i, j), false);
    }
}

void DrawVoices::doAllVarnow3D() {
    Debug::Log("Draw All Varnow 3D", this);
    for (const voices::TriadRow& r : voices::TriadLattice()) drawVarnow3D(r.i, r.j, r.k, r.x, r.y, r.z, true);
}

void DrawVoices::drawVarnow3D(int i, int j, int k, float x, float y, int z, bool showIt) {
    const float R = spaceRadius;
    const Vector3 p{-x * R / 4, y * R / 4, z * R / 4};
    // Level 12 repeats the chords of level 0 on the same copies: a row that is not shown
    // leaves its copies where the level shown before put them.
    if (!(showIt && z >= 0 && z <= 12 && V::cLevelVisible[z])) return;
    const int t[3] = {i, j, k};
    const int perms[6][3] = {{0, 1, 2}, {0, 2, 1}, {1, 0, 2}, {1, 2, 0}, {2, 0, 1}, {2, 1, 0}};
    // A chord sounds the same in whatever order its notes come, so the six orders get the same
    // position. With equal notes some entries are simply written twice.
    for (const auto& o : perms) V::triplePos[t[o[0]]][t[o[1]]][t[o[2]]] = p;
    PlaceTrio(i, j, k, p);
    const std::string tag = "CLevel" + std::to_string(z);
    for (GameObject* c : {TripleA(i, j, k), TripleB(j, k, i), TripleC(k, i, j)})
        if (c) {
            c->setTag(tag);
            // The copies stay hidden here; DrawTripleNotes shows them by their level tag once the
            // rows are done.
            Show(c, false);
        }
}

bool DrawVoices::isInScale(int note) const {
    const int mode = V::scaleMode;
    // A mode outside the table puts every note out of scale, so ApplyScales would draw them all
    // small.
    if (mode < 0 || mode >= V::k_ScaleCount) return false;
    return V::DefaultScaleMap()[mode][Mod12(note)];
}

void DrawVoices::SetFaceScale(int pc, float s) {
    for (auto& face : _faces) Scale(face[pc], s);
}

// Sizes notes by the scale: full size when the notes of a copy are in it, a fifth when one is not.
// The mode comes from V::scaleMode, so a change made in the member must be published before this
// is called.
void DrawVoices::ApplyScales() {
    Debug::Log("Apply Scale : " + std::to_string(V::scaleMode) + " nDim :" + std::to_string(nDim), this);
    const float s = FullSize();
    std::array<bool, 12> in{};
    for (int pc = 0; pc < 12; ++pc) in[pc] = isInScale(pc);
    if (nDim == 0 || nDim == 1) {
        for (int pc = 0; pc < 12; ++pc) {
            Scale(_balls[pc], in[pc] ? s : s / 5);
            SetFaceScale(pc, in[pc] ? s : s / 5);
        }
    } else if (nDim == 2) {
        for (int n = 0; n < 12; ++n)
            for (int m = 0; m < 12; ++m) {
                // The test is the same for either order of the two notes, so both copies can be
                // sized with the same indices.
                const float size = in[n] && in[m] ? s : s / 5;
                Scale(PairA(n, m), size);
                Scale(PairB(n, m), size);
            }
    } else if (nDim == 3) {
        for (int n = 0; n < 12; ++n)
            for (int m = 0; m < 12; ++m)
                for (int l = 0; l < 12; ++l) {
                    float size = in[n] && in[m] && in[l] ? s : s / 5;
                    // In the lattice layout membership of the cube dance comes first: a chord
                    // outside it shrinks to an eighth even if its notes are in the scale.
                    if (showMode == 1 && !isInCubeDance(n, m, l)) size = s / 8;
                    Scale(TripleA(n, m, l), size);
                    Scale(TripleB(m, l, n), size);
                    Scale(TripleC(l, n, m), size);
                }
    }
}

void DrawVoices::AutoPilot() {
    // Family 0 takes its count from nVoices, the others from nDim. The clamp keeps the draw within
    // the eight keys of the table.
    const int n = std::clamp(nDim == 0 ? V::nVoices : nDim, 1, 4);
    const int r = Random::shared().Range(0, 2 * n);
    Debug::Log("AutoPilot : " + std::to_string(r) + "nVoices : " + std::to_string(V::nVoices) +
                   " nDim : " + std::to_string(V::nDim),
               this);
    V::KeyClicked(kAutopilotKeys[r]);
}

void DrawVoices::DrawKeyboard() {
    std::array<std::array<const char*, 12>, 4> want{};
    static const char* const digits[] = {"1", "2", "3", "4"};
    // The array starts with null pointers, and comparing a text with null is not allowed, so the
    // blanks are needed before the comparison below.
    for (auto& row : want) row.fill("");
    switch (V::nDim) {
        case 0:
            for (int v = 0; v < std::clamp(V::nVoices, 0, 4); ++v) want[v][Mod12(V::quadChordi[v])] = digits[v];
            break;
        case 1: want[0][Mod12(V::onSingle)] = "1"; break;
        case 2:
            want[0][Mod12(V::onDoublei)] = "1";
            want[1][Mod12(V::onDoublej)] = "2";
            break;
        case 3:
            want[0][Mod12(V::onTriplei)] = "1";
            want[1][Mod12(V::onTriplej)] = "2";
            want[2][Mod12(V::onTriplek)] = "3";
            break;
        default: break;
    }
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 12; ++c)
            if (ui::TextBase* t = _keys[r][c]; t && t->text != want[r][c]) t->text = want[r][c];
}

void DrawVoices::RotateModel() {
    auto spinKey = [&](bool key, int& counter, int d) {
        if (!key) return;
        counter += d;
        modelRotPaused = false;
        V::modelMoving = true;
    };
    spinKey(V::keyC, mRotX, 1);
    spinKey(V::keyV, mRotX, -1);
    spinKey(V::keyB, mRotY, 1);
    spinKey(V::keyN, mRotY, -1);
    mRotX = std::clamp(mRotX, -8, 8);
    mRotY = std::clamp(mRotY, -8, 8);
    // The speed grows with the square of the counter, and the absolute value keeps its sign: 4
    // gives a quarter of rotSpeedVodavi, -8 gives the full speed backwards.
    auto inc = [&](int m) { return rotSpeedVodavi * m * std::abs(m) / 64.0f; };
    modelRotIncrement = {inc(mRotX), inc(mRotY), inc(mRotZ)};
    if (V::keyX) {
        if (Transform* root = modelRoot.get()) root->setPositionAndRotation({0, 0, 0}, QuaternionIdentity());
        // X puts the model back in place and then takes the path of the space key as well.
        V::keySpace = true;
    }
    if (V::keySpace) {
        // Space on a paused model lets it turn again with its old counters; on a turning model it
        // clears them.
        if (modelRotPaused) modelRotPaused = false;
        else mRotX = mRotY = mRotZ = 0;
    }
    if (!V::moving && !modelRotPaused)
        if (Transform* root = modelRoot.get()) root->setRotation(root->rotation() * Euler(modelRotIncrement));
    V::modelRootRot = Euler(modelRot);
}

void DrawVoices::ScaleGeometry() {
    if (V::keyPlaSP || V::keyPlaSM || V::keyPlaSR) {
        if (V::keyPlaSP) planetScale *= planetScaleIncr;
        if (V::keyPlaSM) planetScale /= planetScaleIncr;
        // The reset key is applied after the two steps, so it wins if several flags are set
        // together. The clamp then covers all three.
        if (V::keyPlaSR) planetScale = planetScaleDefault;
        planetScale = std::clamp(planetScale, planetScaleMin, planetScaleMax);
        ApplyScales();
        V::keyPlaSP = V::keyPlaSM = V::keyPlaSR = false;
    }
    if (V::keyModSP || V::keyModSM || V::keyModSR) {
        if (V::keyModSP) spaceRadius *= spaceRadiusIncr;
        if (V::keyModSM) spaceRadius /= spaceRadiusIncr;
        if (V::keyModSR) spaceRadius = spaceRadiusDefault;
        spaceRadius = std::clamp(spaceRadius, spaceRadiusMin, spaceRadiusMax);
        switch (nDim) {
            case 0:
                // A new radius moves the notes, so the layout is drawn again on the existing
                // copies. Their sizes do not depend on it, so ApplyScales is not needed.
                if (V::nVoices > 1) DrawSingleNotes();
                break;
            case 1: DrawSingleNotes(); break;
            case 2: DrawDoubleNotes(); break;
            case 3: DrawTripleNotes(); break;
            default: break;
        }
        // A held panel button keeps growing the space.
        if (!V::keyClicked) V::keyModSP = V::keyModSM = V::keyModSR = false;
    }
    if (V::keyProbSP || V::keyProbSM || V::keyProbSR) {
        if (V::keyProbSP) probeScale *= probeScaleIncr;
        if (V::keyProbSM) probeScale /= probeScaleIncr;
        if (V::keyProbSR) probeScale = probeScaleDefault;
        probeScale = std::clamp(probeScale, probeScaleMin, probeScaleMax);
        V::keyProbSP = V::keyProbSM = V::keyProbSR = false;
    }
    if (GameObject* p = probe.get()) Scale(p, probeScale);
}

void DrawVoices::StepPanel(bool key, int& step, int wrapTo, float divisor, GameObject* panel) {
    // The step rises only when the key flag is set. With wrapTo 0 it runs 0, 1, 2, 3, 0; with
    // wrapTo 2 it runs up to 6 and back to 2, so such a panel does not return to 0 by its key.
    if (key && ++step > (wrapTo == 0 ? 3 : 6)) step = wrapTo;
    // The size grows with the square of the step: the help panel at step 3 gets 9 / 8, the piano
    // at step 6 gets 36 / 24 = 1.5.
    Scale(panel, step * step / divisor);
    // A panel of size 0 is away: its contents are not drawn at all.
    if (panel)
        for (Transform* child : panel->transform()->children()) Show(child->gameObject(), step > 0);
}

void DrawVoices::SetLine(int l, const Vector3& a, const Vector3& b) {
    LineRenderer* line = _lines[l];
    if (!line) return;
    line->setEnabled(true);
    line->SetPosition(0, a);
    line->SetPosition(1, b);
}

void DrawVoices::DrawVoiceLines() {
    const int n = std::clamp(V::nVoices, 1, 4);
    // A missing ball or face counts as the origin, so a line is still drawn, with one end there.
    auto at = [](GameObject* go) { return go ? go->transform()->position() : Vector3(0, 0, 0); };
    if (!V::ostrelTipi || n == 1) {
        std::array<int, 4> p{};
        for (int v = 0; v < n; ++v) p[v] = Mod12(V::quadChordi[v]);
        std::sort(p.begin(), p.begin() + n);
        for (int v = 0; v < n; ++v) SetLine(v, at(_balls[p[v]]), at(_balls[p[(v + 1) % n]]));
        // The two diagonals join opposite corners of the sorted four, unless the chord is to be
        // shown as a bare polygon.
        if (n == 4 && !V::ostrelAsPoly) {
            SetLine(4, at(_balls[p[0]]), at(_balls[p[2]]));
            SetLine(5, at(_balls[p[1]]), at(_balls[p[3]]));
        }
        return;
    }
    std::array<int, 4> q{};
    for (int v = 0; v < 4; ++v) q[v] = Mod12(V::quadChordi[v]);
    // On the tipis voice v is marked on face v, so here the voices keep their own order and are
    // not sorted.
    auto face = [&](int f, int v) { return at(TipiFace(n, f, q[v])); };
    // Two voices need a single line; the loop below would draw it there and back.
    if (n == 2) {
        SetLine(0, face(0, 0), face(1, 1));
        return;
    }
    for (int v = 0; v < n; ++v) SetLine(v, face(v, v), face((v + 1) % n, (v + 1) % n));
    if (n == 4) {
        SetLine(4, face(2, 2), face(0, 0));
        SetLine(5, face(3, 3), face(1, 1));
    }
}

void DrawVoices::PlayVoices(bool beat) {
    std::array<bool, 4> silent{};
    for (int v = 0; v < 4; ++v) {
        AudioSource* t = _tracks[v];
        // Silence is noted before anything starts. As Update calls this in every frame that
        // reaches it, a clip that ends between beats is started again without waiting for the next
        // one.
        silent[v] = !t || !t->isPlaying();
        // On a beat every voice is struck again.
        if (beat && t && !silent[v]) {
            t->Stop();
            silent[v] = true;
        }
    }
    auto play = [&](int v, int pc) {
        AudioSource* t = _tracks[v];
        // A voice still sounding is left alone, so a change of chord is heard at the next beat or
        // when the clip ends.
        if (!t || !silent[v] || !t->isActiveAndEnabled()) return;
        t->clip = audioClips[Mod12(pc)];
        t->Play();
    };
    switch (V::nDim) {
        case 1: play(0, V::onSingle); break;
        case 2:
            play(0, V::onDoublei);
            play(1, V::onDoublej);
            break;
        case 3:
            play(0, V::onTriplei);
            play(1, V::onTriplej);
            play(2, V::onTriplek);
            break;
        case 0:
            for (int v = 0; v < std::clamp(V::nVoices, 0, 4); ++v) play(v, V::quadChordi[v]);
            // The lines are cleared before drawing, because fewer voices use fewer of them: going
            // from four to three would otherwise leave old ones standing.
            for (LineRenderer* l : _lines)
                if (l) l->setEnabled(false);
            DrawVoiceLines();
            break;
        default: break;
    }
}

void DrawVoices::Update() {
    if (!_started) return;
    Vodavi::debAddTxt[4] = "Fak " + std::to_string(nDim) + "D " + std::to_string(V::nVoices) + "V /Mod " +
                           std::to_string(showMode);
    Vodavi::debAddTxt[5] = "Fak Tipi " + ToString(V::ostrelTipi);

    dTempo -= Time::deltaTime();
    Show(varnowCubes, nDim == 3 && showMode == 0);
    const bool beat = dTempo <= 0;
    // The countdown starts afresh at 60 / tempoBPM, so 120 gives a beat every half second. The
    // tempo must be above 0.
    if (beat) dTempo = 60 / tempoBPM;

    if (V::nDim > 1 || V::ostrelTipi)
        for (const Ref<GameObject>& note : _planetNotes) Show(note, false);

    if (VodaviSheppard::soundChanged) {
        // New sounds are taken once and the flag cleared. They are heard when PlayVoices next
        // gives a track its clip.
        audioClips = VodaviSheppard::nowSound;
        VodaviSheppard::soundChanged = false;
    }

    nDim = V::nDim;
    // A show mode chosen by a click or the panel is taken too: what this component published
    // last frame is in the record unless someone chose another since.
    showMode = V::showMode;
    Show(canvasHotkeys, V::pcMode);
    // canAutoPilot holds the beat of the last completed frame, so the autopilot acts one frame
    // after a beat and at most once for it.
    if (canAutoPilot && V::autoPilot) AutoPilot();

    if (V::key0) {
        if (nDim != 0) {
            nDim = 0;
        } else {
            showMode = 1;
            // Pressing 0 again within family 0 adds a voice and wraps round: 1, 2, 3, 4, 1.
            V::nVoices = V::nVoices % 4 + 1;
            V::modelName = "????";
        }
    }
    const bool familyKeys[] = {V::key1, V::key2, V::key3};
    const int showModes[] = {2, 4, 3};
    for (int f = 1; f <= 3; ++f) {
        if (!familyKeys[f - 1]) continue;
        // The first press of a family's key enters the family and keeps the show mode; further
        // presses step through its 2, 4 or 3 modes.
        if (nDim == f) showMode = (showMode + 1) % showModes[f - 1];
        else nDim = f;
    }

    auto labelScale = [&] {
        if (ui::TextBase* t = scaleModeText.get()) t->text = V::scaleName[std::clamp(scaleMode, 0, V::k_ScaleCount - 1)];
    };
    if (V::keyS) {
        scaleMode = std::max(0, scaleMode - 1);
        // Setting moving makes Update stop short of PlayVoices, so the sound and lines hold still
        // until the flag is cleared.
        V::moving = true;
        labelScale();
    }
    if (V::keyE) {
        scaleMode = std::min(V::k_ScaleCount - 1, scaleMode + 1);
        V::moving = true;
        labelScale();
    }
    if (V::scaleModeChangedVR) {
        Debug::Log("VodaviVoices.scaleChanged VR " + std::to_string(V::scaleModeVR), this);
        scaleMode = V::scaleModeVR;
        V::moving = true;
        V::scaleModeChangedVR = false;
        labelScale();
    }

    StepPanel(V::keyF1, V::showHelp, 0, 8, canvasHelp.get());
    StepPanel(V::keyF2, V::showPiano, 2, 24, canvasPiano.get());
    StepPanel(V::keyF3, V::showHotKeys, 2, 12, canvasHotkeys.get());

    // Reset reloads nDim and showMode from the record, so a change that the keys above made to
    // these members in this frame is dropped. The return also skips the publishing below.
    if (V::resetWanted) {
        Reset();
        return;
    }

    // Publishing must come before the calls below: Reset would otherwise read the old family and
    // undo the key, and ApplyScales would size for the old scale.
    V::nDim = nDim;
    V::showMode = showMode;
    V::scaleMode = scaleMode;
    if (scaleMode != oldScaleMode) ApplyScales();
    if (V::keyEscape) reset = true;
    if (nDim != oldnDim) {
        reset = true;
        Reset();
    } else if (reset) {
        Reset();
    } else if (showMode != oldShowMode && nDim == 3) {
        // Another layout of the triples reuses the 5184 copies instead of rebuilding them. They
        // must be sized again, because the lattice layout has a size rule of its own.
        DrawTripleNotes();
        ApplyScales();
    }

    canAutoPilot = beat;
    DrawKeyboard();
    // The old values are stored after the comparisons above, so a change is acted on once.
    oldnDim = nDim;
    oldShowMode = showMode;
    oldScaleMode = scaleMode;
    RotateModel();
    ScaleGeometry();
    if (V::applyFilters) {
        // A change of the visible levels needs a new pass over the triples; in other families
        // their lists are empty and the call returns early.
        DrawTripleNotes();
        V::applyFilters = false;
    }

    for (AudioSource* t : _tracks)
        if (t) t->volume = V::tracksVolume;
    if (V::nDim != 0)
        for (LineRenderer* l : _lines)
            if (l && l->enabled()) l->setEnabled(false);
    // While the probe travels (or a scale change settles) the voices and their lines stay
    // as they are.
    if (V::moving) return;
    PlayVoices(beat);
}

}  // namespace museum
