/*
 * Runs a frame of the Rubik room in a fixed order: start at most one queued turn, find which pitch
 * classes lie on the top face, then hand the result to the tones and texts. RandomClicked just
 * raises startRandom, which the next Update turns into two queues, movesForward and movesBackward.
 * Turns wait on the static flags of CubeState, which the side-turning and cube-reading code sets.
 * WhoIsUp fills toneIsActive and toneNbOccurences afresh and setTones reads them, so the first
 * must run before the second.
 */
#include "rooms/others/rubik/game_manager_rubik.hpp"

#include <algorithm>

#include "engine/base/format.hpp"
#include "engine/base/random.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/render/text_mesh.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/rubik/automate.hpp"
#include "rooms/others/rubik/read_cube.hpp"

namespace museum {

using namespace engine;

namespace {

// The pitch class a note text names, if it reads as a whole number from 0 to 11.
std::optional<int> pitchClassOf(const std::string& text) {
    // Spaces around the number are accepted: " 7 " yields 7, while "12", "-1" and "Do" yield
    // nothing.
    const std::optional<int> n = ParseInt(Str::Trim(text));
    if (!n || *n < 0 || *n > 11) return std::nullopt;
    return n;
}

// Points at the string inside the TextMesh, not at a copy, so use it at once and don't keep it;
// null means the object has no TextMesh.
const std::string* textOf(GameObject* go) {
    auto* t = go->GetComponent<TextMesh>();
    return t ? &t->text() : nullptr;
}

}  // namespace

// One overlay line is shared, so each call overwrites the one before; what stays at the end of
// Update is the top face.
void GameManagerRubik::line(const std::string& text) { Vodavi::debAddTxt[kDebugLine] = text; }

void GameManagerRubik::play(const std::shared_ptr<AudioClip>& clip) {
    if (asGui && clip) asGui->PlayOneShot(clip);
}

void GameManagerRubik::Start() {
    Debug::Log("**Game Manager Start**");
    allMoves.assign(Automate::allMoves.begin(), Automate::allMoves.end());
    nextTime = Time::time();
    cubeState = FindObjectOfType<CubeState>();
    readCube = FindObjectOfType<ReadCube>();
    toneIsActive.fill(false);
    toneNbOccurences.fill(0);
    std::string options;
    for (int i = 0; i < kOptionCount; ++i) options += (i ? " | " : "") + faceText[i] + " (" + faceTag[i] + ")";
    Debug::Log("FaceText " + options);
    UpdateTextsVisibility();
    for (std::size_t i = 0; i < rightFaceButtons.size(); ++i) {
        ui::Button* b = rightFaceButtons[i].get();
        if (!b) continue;
        // A button without its own name sends "R", which the whole-cube turn refuses.
        const std::string name = i < rightFaceMoveNames.size() ? rightFaceMoveNames[i] : "R";
        Ref<GameManagerRubik> self(this);
        // The name is captured by copy, as the local ends with this loop pass, and the Ref is
        // tested again at click time.
        b->onClick.AddListener([self, name] {
            if (GameManagerRubik* m = self.get()) m->OnRightFaceButtonClicked(name);
        });
    }
}

void GameManagerRubik::Update() {
    rubikFaceTopName = Vodavi::rubikFaceTopName;
    FormatTo(Vodavi::debAddTxt[kDebugLine], "Rotating {0} Started {1}", CubeState::autoRotating, CubeState::started);
    if (startRandom) {
        startRandom = false;
        RandomThenBack();
    }
    const float now = Time::time();
    const bool tick = now >= nextTime;
    // The schedule advances from the planned time, not from now, so late frames don't add up: with
    // dtTick 2, a tick planned for 10 and seen at 10.03 puts the next at 12. A tick that falls
    // while a side is turning is spent without a move.
    if (tick) nextTime += dtTick;
    // ReadCube raises started after its first reading, so no turn begins before the sides are
    // known.
    if (!CubeState::Busy() && CubeState::started) {
        // Forward turns go first and ignore the tick; the undoing starts once that queue is empty,
        // at most one turn per tick.
        if (!movesForward.empty()) {
            const std::string move = movesForward.front();
            movesForward.erase(movesForward.begin());
            DoMove(move);
        } else if (tick && !movesBackward.empty()) {
            const std::string move = movesBackward.front();
            DoMove(move);
            play(acFill);
            movesBackward.erase(movesBackward.begin());
        }
    }
    if (debClick) {
        if (cubeTarget) cubeTarget->transform()->Rotate(Vector3(90, 0, 0), Space::Self);
        debClick = false;
    }
    WhoIsUp();
    setTones();
    line("Top Face : " + Vodavi::rubikFaceTopName);
}

void GameManagerRubik::DoMove(const std::string& move) {
    // Waits for a side held by hand as well as for one turning.
    if (!CubeState::Busy() && CubeState::started) {
        line("Do Move " + move);
        PlayNamedMove(move, "GameManagerRubik");
        line("Done Move " + move);
    } else {
        line("Cant Move " + move);
    }
    WhoIsUp();
}

void GameManagerRubik::RandomThenBack() {
    line("Shuffle " + ToString(Time::time()));
    movesForward.clear();
    movesBackward.clear();
    Random& random = Random::shared();
    // Both queues come from the same draws: a move sits at an even index and its inverse right
    // after it, so p = 2 gives "L" from index 4 and "L'" from index 5. The 28 default entries make
    // 14 pairs, and p must stay at 13 or below, since 2 * 13 + 1 = 27 is the last index.
    const int pairs = static_cast<int>(allMovesForPlayback.size() / 2);
    for (int i = 0; i < nbOfRandomMoves; ++i) {
        const auto p = static_cast<std::size_t>(random.Range(0, pairs));
        movesForward.push_back(allMovesForPlayback[2 * p]);
        movesBackward.push_back(allMovesForPlayback[2 * p + 1]);
    }
    // An undoing must run last turn first: after U then R, the gathered U', R' becomes R', U'.
    std::reverse(movesBackward.begin(), movesBackward.end());
    moveList = movesForward;
    line("Shuffled " + ToString(Time::time()));
}

void GameManagerRubik::RandomClicked() {
    // A shuffle that hasn't been fully undone blocks a new one, since RandomThenBack clears both
    // queues and would lose the way back.
    if (!movesBackward.empty()) {
        play(acError);
        return;
    }
    startRandom = true;
    play(acSClick);
}

void GameManagerRubik::ResetClicked() { SceneManager::LoadScene(SceneManager::GetActiveScene().buildIndex()); }

void GameManagerRubik::OptionPClicked() {
    const std::string t = ToString(Time::timeSinceLevelLoad());
    line("Option P Clicked :" + t + "Face Option :" + std::to_string(optionNr));
    // Wraps past the end: from 4, the next value 5 is not below kOptionCount, so 0 is chosen.
    optionNr = optionNr + 1 >= kOptionCount ? 0 : optionNr + 1;
    UpdateTextsVisibility();
    line("Option P Clicked*:" + t + "Face Option :" + std::to_string(optionNr));
}

void GameManagerRubik::OptionMClicked() {
    const std::string t = ToString(Time::timeSinceLevelLoad());
    line("Option M Clicked :" + t + "Face Option :" + std::to_string(optionNr));
    optionNr = optionNr - 1 < 0 ? kOptionCount - 1 : optionNr - 1;
    UpdateTextsVisibility();
    line("Option M Clicked*:" + t + "Face Option :" + std::to_string(optionNr));
}

void GameManagerRubik::UpdateTextsVisibility() {
    if (optionNr < 0 || optionNr >= kOptionCount) optionNr = 0;
    const auto nr = static_cast<std::size_t>(optionNr);
    line("Txt Option :" + std::to_string(optionNr) + " " + faceText[nr] + "  " + faceTag[nr]);
    if (optionTextInGui) optionTextInGui->text = faceText[nr];
    for (int i = 0; i < kOptionCount; ++i) {
        const std::string& tag = faceTag[static_cast<std::size_t>(i)];
        if (tag.empty()) continue;
        const std::vector<GameObject*> found = Tags::Exists(tag) ? GameObject::FindGameObjectsWithTag(tag)
                                                                 : std::vector<GameObject*>{};
        for (GameObject* go : found) {
            go->SetActive(true);
            // The object stays active and just its TextMesh goes on or off, so WhoIsUp can still
            // read note numbers while another option is displayed.
            if (auto* t = go->GetComponent<TextMesh>()) t->setEnabled(i == optionNr);
        }
        line("Found i: " + std::to_string(i) + " len: " + std::to_string(found.size()) + " Tag i: " + tag);
    }
    WhoIsUp();
    line("Update Txt V * :" + ToString(Time::timeSinceLevelLoad()));
}

// Clears before counting, so repeated calls don't add up, and without a CubeState no tone is
// active. A pitch class written on three top facelets ends with a count of 3.
void GameManagerRubik::WhoIsUp() {
    CubeState* s = cubeState.get();
    toneIsActive.fill(false);
    toneNbOccurences.fill(0);
    if (!s) return;
    const std::string& top = Vodavi::rubikFaceTopName;
    // Up stands in when the marker's name matches no side.
    CubeSide side = CubeSide::Up;
    for (CubeSide c : kReadOrder)
        if (top == CubeSideName(c)) side = c;
    // Index 2 must stay the tag of the note-number texts; reordering faceTag would make this read
    // another kind of text.
    const std::string& numberTag = faceTag[2];
    for (const auto& facelet : s->side(side)) {
        GameObject* f = facelet.get();
        if (!f) continue;
        for (Transform* child : f->transform()->children()) {
            GameObject* go = child->gameObject();
            if (!go->CompareTag(numberTag)) continue;
            const std::string* text = textOf(go);
            // Only 0 to 11 index the tones; any other number text is left out.
            if (const auto n = text ? pitchClassOf(*text) : std::nullopt) {
                ++toneNbOccurences[static_cast<std::size_t>(*n)];
                toneIsActive[static_cast<std::size_t>(*n)] = true;
            }
        }
    }
}

void GameManagerRubik::WhoIsUpOldOk() {
    toneIsActive.fill(false);
    const std::string& tag = faceTag[2];
    const std::vector<GameObject*> found = Tags::Exists(tag) ? GameObject::FindGameObjectsWithTag(tag)
                                                             : std::vector<GameObject*>{};
    const std::string message = "Found + " + std::to_string(found.size()) + " Tag i: " + tag;
    line(message);
    Debug::Log(message);
    for (GameObject* go : found) {
        if (go->transform()->position().y <= 1.5f) continue;
        const std::string* text = textOf(go);
        if (const auto n = text ? pitchClassOf(*text) : std::nullopt) toneIsActive[static_cast<std::size_t>(*n)] = true;
    }
    debClick = false;
}

int GameManagerRubik::activeToneCount() const {
    return static_cast<int>(std::count(toneIsActive.begin(), toneIsActive.end(), true));
}

void GameManagerRubik::setTones() {
    std::string& readout = readout_;
    std::string& on = on_;
    readout.clear();
    on = "On";
    for (int k = 0; k < 12; ++k) {
        const bool active = toneIsActive[static_cast<std::size_t>(k)];
        readout += std::to_string(k);
        readout += ": ";
        readout += active ? "True" : "False";
        readout += '\n';
        if (active) {
            on += " : ";
            on += std::to_string(k);
        }
    }
    line(on);
    if (textFaceUp) textFaceUp->text = readout;
    const int active = activeToneCount();
    for (int k = 0; k < 12 && k < static_cast<int>(FaceUpAs.size()); ++k) {
        AudioSource* source = FaceUpAs[static_cast<std::size_t>(k)].get();
        if (!source) continue;
        const bool sounding = toneIsActive[static_cast<std::size_t>(k)];
        if (source->enabled() != sounding) source->setEnabled(sounding);
        if (!sounding) continue;
        // With maxVolume 50, a note on 3 of the 9 facelets gets 50 * 3 / 9 / 100, about 0.17, in
        // proportional mode; in shared mode four active tones get 50 / 4 / 100 = 0.125 each. The
        // divisor can't be 0 here, because silent tones have already been skipped and this one
        // counts.
        source->volume = listeningProportional
                             ? maxVolume * static_cast<float>(toneNbOccurences[static_cast<std::size_t>(k)]) / 9 / 100
                             : maxVolume / static_cast<float>(active) / 100;
    }
    if (!keyboard) return;
    Transform* keys = keyboard->transform();
    // Child order links a key to its pitch class: child k shows the count of k.
    for (int k = 0; k < 12 && k < keys->childCount(); ++k) {
        auto* text = keys->GetChild(k)->gameObject()->GetComponentInChildren<ui::TextBase>(true);
        if (!text) continue;
        const int n = toneNbOccurences[static_cast<std::size_t>(k)];
        if (n == 0) text->text = ".";
        else text->text = std::to_string(n);
    }
}

void GameManagerRubik::SetCubeSizeClick(int size) { play(size == 3 ? acSClick : acError); }

void GameManagerRubik::RotateBigCubeClick(const std::string& rAxis) {
    if (rAxis.size() < 2) {
        Debug::LogWarning(
            "[GameManagerRubik] RotateBigCubeClick ignored — expected 2-char axis+sign (e.g. \"X+\"), got '" + rAxis +
            "'");
        return;
    }
    // Kept as the room always had it: "Y" is the up axis, "Z" the right axis, and every other
    // letter, "X" among them, the forward axis.
    const Vector3 axis = rAxis[0] == 'Y' ? Vector3(0, 1, 0) : rAxis[0] == 'Z' ? Vector3(1, 0, 0) : Vector3(0, 0, 1);
    // Any sign but '+' turns backward: "Y-" gives (0, -90, 0).
    const float sign = rAxis[1] == '+' ? 1.0f : -1.0f;
    if (cubeTarget) cubeTarget->transform()->Rotate(axis * sign * 90.0f, Space::Self);
}

void GameManagerRubik::Shuffle() {
    Random& random = Random::shared();
    std::vector<std::string> moves;
    for (int i = 0; i < 6; ++i) moves.push_back(Automate::allMoves[static_cast<std::size_t>(random.Range(0, 18))]);
    // Replaces the list, so turns recorded by RandomThenBack are gone after this.
    moveList = std::move(moves);
}

}  // namespace museum
