/*
 * Turns the digits of pi, written in the base of the chosen mode, into a rain of falling note
 * balls, and keeps the rain, wind, counters and restart that go with it. Update runs a timer that
 * calls NewChar. That reads the character of piString at onChar, turns it into a digit value and
 * lets SpawnNote drop a copy of the template piNotes holds for it. ApplyModeNotes fills piString
 * and piNotes from scaleNotes and the digit strings, so both must be loaded before ReStart. The
 * edition scene, recognised in Awake, takes its own path for texts, units, counters and storms.
 */
#include "rooms/others/pi/game_manager_pi.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/physics/character_controller.hpp"
#include "engine/physics/rigidbody.hpp"
#include "engine/render/material.hpp"
#include "engine/render/renderers.hpp"
#include "frame/doors/ball_kill_floor.hpp"
#include "frame/logs/zelm_log.hpp"
#include "frame/records/vodavi.hpp"
#include "rooms/others/pi/pi_digits.hpp"
#include "rooms/others/pi/pi_room_stats.hpp"

namespace museum {

using namespace engine;

const std::array<const char*, 12> GameManagerPI::noteLetters = {"c",  "c#", "d",  "d#", "e",  "f",
                                                                "f#", "g",  "g#", "a",  "a#", "b"};
const std::array<const char*, 12> GameManagerPI::pcNoteNamesFlat = {"c",  "db", "d",  "eb", "e",  "f",
                                                                    "gb", "g",  "ab", "a",  "bb", "b"};
const std::array<const char*, 12> GameManagerPI::pcNoteNamesSharp = noteLetters;

namespace {

// Indexed by mode, like kBaseLabels, ModeTable and ModeDigits: a change to the order here must be
// made in all four. Modes 3 and 4 share base 5 and differ in their notes.
constexpr std::array<const char*, GameManagerPI::kModeCount> kCaptions = {
    "Base 7\nDiatonic", "Base 12\nChromatic", "Base 10\nMinoMajor", "Base 5\nPenta Major", "Base 5\nPenta Minor"};
constexpr std::array<const char*, GameManagerPI::kModeCount> kBaseLabels = {"7", "12", "10", "5", "5"};

// Gives null when the object, the child or its TextMesh is absent, so callers test the result once
// and leave the label out.
TextMesh* ChildText(GameObject* go, std::string_view name) {
    if (!go) return nullptr;
    Transform* child = go->transform()->Find(name);
    return child ? child->gameObject()->GetComponent<TextMesh>() : nullptr;
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
int RoundToInt(float v) { return static_cast<int>(RoundHalfEven(static_cast<double>(v))); }

}  // namespace

// ---------------------------------------------------------------- modes

const char* GameManagerPI::ModeCaption(int mode) { return kCaptions[std::clamp(mode, 0, kModeCount - 1)]; }
const char* GameManagerPI::ModeBaseLabel(int mode) { return kBaseLabels[std::clamp(mode, 0, kModeCount - 1)]; }

// The index is a digit and the entry its pitch class, with -1 for digits the mode does not use. In
// mode 0 digit 6 gives 11, and entries 7 to 11 stay -1.
std::array<int, 12> GameManagerPI::ModeTable(int mode) {
    std::array<int, 12> t;
    t.fill(-1);
    auto set = [&t](std::initializer_list<int> pcs) {
        int d = 0;
        for (int pc : pcs) t[d++] = pc;
    };
    switch (std::clamp(mode, 0, kModeCount - 1)) {
        case 0: set({0, 2, 4, 5, 7, 9, 11}); break;
        case 1: set({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}); break;
        case 2: set({0, 2, 3, 4, 5, 7, 8, 9, 10, 11}); break;
        case 3: set({0, 2, 4, 7, 9}); break;
        default: set({0, 2, 3, 7, 8}); break;
    }
    return t;
}

// Only lower-case a and b count as ten and eleven; anything else gives -1, which NewChar takes as
// a character to skip.
int GameManagerPI::DigitValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c == 'a') return 10;
    if (c == 'b') return 11;
    return -1;
}

// Modes 3 and 4 both read pi5, so they drop the same digits on different notes.
const std::string& GameManagerPI::ModeDigits(int mode) const {
    switch (std::clamp(mode, 0, kModeCount - 1)) {
        case 0: return pi7;
        case 1: return pi12;
        case 2: return pi;
        default: return pi5;
    }
}

// Clamped to the length of modeColors, not to the mode count: a list shorter than the modes
// repeats its last colour, and an empty one gives white.
Color GameManagerPI::ModeColor() const {
    if (modeColors.empty()) return Color(1, 1, 1, 1);
    return modeColors[static_cast<std::size_t>(std::clamp(piMode, 0, static_cast<int>(modeColors.size()) - 1))];
}

// ---------------------------------------------------------------- lifecycle

void GameManagerPI::Awake() {
    // Decided before Start runs, because loading the digits, wiring the wind slider and nearly
    // every readout branch on it.
    _isApkScene = SceneManager::GetActiveScene().name() == kEditionSceneName;
    if (panelRecap) panelRecap->SetActive(false);
    // Built in; the edition replaces them from its text resources at start.
    pi = std::string(pidigits::kBase10);
    pi12 = std::string(pidigits::kBase12);
    pi7 = std::string(pidigits::kBase7);
    pi5 = std::string(pidigits::kBase5);
}

// The order matters: the note objects are found first, then the digit texts loaded, then ReStart
// copies both into piNotes and piString. A missing note object is logged and leaves its slot null,
// and the digits mapped to it then drop nothing.
void GameManagerPI::Start() {
    scaleNotes.fill(nullptr);
    if (!allPlanetObjects) {
        Debug::LogError("[GameManagerPI] allPlanetObjects (12ChroNotes) is null/unassigned \u2014 note setup aborted.",
                        this);
    } else {
        for (int i = 0; i < 12; ++i) {
            // The children are named C00 to C11, the number being the pitch class.
            const std::string name = Format("C{0:00}", i);
            Transform* child = allPlanetObjects->transform()->Find(name);
            if (child) scaleNotes[i] = child->gameObject();
            else
                Debug::LogError(Format("[GameManagerPI] note 'C{0:00}' not found under '{1}' (recovery damage?) \u2014 skipped.",
                                       i, allPlanetObjects->name()),
                                this);
        }
    }
    piNotes.fill(nullptr);
    LoadPiDigits();
    ReStart();
    if (navigationTable) navigationTable->SetActive(false);

    // Wraps a method as a listener that holds a Ref instead of a bare this, so a button pressed
    // after the manager is gone finds null and does nothing.
    auto guard = [self = Ref<GameManagerPI>(this)](void (GameManagerPI::*fn)()) {
        return [self, fn] {
            if (GameManagerPI* gm = self.get()) (gm->*fn)();
        };
    };
    if (rainIncreaseButton) rainIncreaseButton->onClick.AddListener(guard(&GameManagerPI::OnRainIncrease));
    if (rainDecreaseButton) rainDecreaseButton->onClick.AddListener(guard(&GameManagerPI::OnRainDecrease));
    if (windIncreaseButton) windIncreaseButton->onClick.AddListener(guard(&GameManagerPI::OnWindIncrease));
    if (windDecreaseButton) windDecreaseButton->onClick.AddListener(guard(&GameManagerPI::OnWindDecrease));
    if (btnRecap) btnRecap->onClick.AddListener(guard(&GameManagerPI::StartRecapPlayback));
    if (_isApkScene) {
        if (windValueBar && windValueBar->slider) {
            auto changed = guard(&GameManagerPI::OnSpawnSpreadChanged);
            windValueBar->slider->onValueChanged.AddListener([changed](float) { changed(); });
        }
        UpdateRainReadout(RoundToInt(drizzonIntensity));
        UpdateWindReadout(RoundToInt(spawnSpreadXZ));
    }

    if (Orbifold::MiniOstrel* ring = miniOstrel.get()) {
        // The ring sits on the hidden recap panel: built now, it draws the melody from its start.
        if (!ring->IsBuilt()) ring->Rebuild();
        ring->SetScaleLinesEnabled(false);
        if (_isApkScene) ring->SetSegmentColoring(true);
        // Applying the scale lines showed every ball again: the mode's notes only.
        ring->SetActiveSet(BuildActiveSet());
    }
    // The object is kept apart from the component because UpdateJamControl switches it off and on
    // again.
    if (verticalOscillator) _oscGO = verticalOscillator->gameObject();
}

// TrackBall gave each kill floor a bare pointer to _spawnedBalls, which ends with this object.
// Both links are cut here for the balls still alive.
void GameManagerPI::OnDestroy() {
    // Balls may outlive the manager for a frame: they must not reach back into it.
    for (auto& ref : _spawnedBalls)
        if (GameObject* ball = ref.get())
            if (auto* kill = ball->GetComponent<BallKillFloor>()) {
                kill->track = nullptr;
                kill->onDespawn = nullptr;
            }
}

void GameManagerPI::Update() {
    if (pianoGroup) pianoGroup->setVolumeDb(PianoLevelDb());
    const float dt = Time::deltaTime();
    onTime += dt;
    // NewChar draws a new dtSpawn for each digit it drops, so the gaps vary. Once _piFinished is
    // set no further digit is taken until ReStart or SetMaxDigits clears it.
    if (!_piFinished && onTime > dtSpawn) {
        onTime = 0;
        NewChar();
    }
    // 60 / dtSpawn degrees per second is a sixth of a turn per gap: with a gap of 2 s the cube
    // turns at 30 degrees per second.
    if (Transform* cube = speedcude.get()) cube->Rotate(Vector3(0, 1, 0), (60.0f / dtSpawn) * dt, Space::Self);
    if (_isApkScene && _autoStorm) UpdateAutoStorm();
    // The backlog is looked at about four times a second, not every frame.
    _jamTimer += dt;
    if (_jamTimer >= 0.25f) {
        _jamTimer = 0;
        UpdateJamControl();
    }
}

// ---------------------------------------------------------------- digits

void GameManagerPI::LoadPiDigits() {
    if (!_isApkScene) return;
    // Each string is its own fallback: the loader returns a new string, so a missing resource
    // leaves the built-in digits in place.
    pi = LoadBaseDigits("Texts/PiBases/pi_base10", pi);
    pi12 = LoadBaseDigits("Texts/PiBases/pi_base12", pi12);
    pi7 = LoadBaseDigits("Texts/PiBases/pi_base7", pi7);
    pi5 = LoadBaseDigits("Texts/PiBases/pi_base5", pi5);
}

std::string GameManagerPI::LoadBaseDigits(const std::string& resourcePath, const std::string& fallback) {
    std::string digits;
    if (auto text = Resources::LoadText(resourcePath)) {
        // Line breaks and blanks anywhere in the file are not digits.
        digits.reserve(text->size());
        // The cast is needed because isspace is undefined for negative values, which a plain char
        // can hold. Other characters that are not digits stay in and are skipped later by NewChar.
        for (char c : *text)
            if (!std::isspace(static_cast<unsigned char>(c))) digits += c;
    }
    if (digits.empty()) {
        Debug::LogWarning("[GameManagerPI] Pi digits '" + resourcePath + "' missing/empty \u2014 keeping the built-in string.",
                          this);
        return fallback;
    }
    return digits;
}

// ---------------------------------------------------------------- the run

void GameManagerPI::LabelNoteObjects() {
    const Color c = ModeColor();
    for (int i = 0; i < 12; ++i)
        if (TextMesh* label = ChildText(scaleNotes[i].get(), "PName")) {
            label->color = c;
            label->setText(useNumericNames ? std::to_string(i) : noteLetters[i]);
        }
}

// Every slot starts as the black note, and the digits of the mode then overwrite theirs. In mode 0
// digit 5 gets scaleNotes[9], while an 8 in an edited base 7 text would drop the black note.
// onChar is left alone, so the caller decides whether the run starts over.
void GameManagerPI::ApplyModeNotes() {
    piNotes.fill(blackNote);
    const std::array<int, 12> table = ModeTable(piMode);
    for (int d = 0; d < 12; ++d)
        if (table[d] >= 0) piNotes[d] = scaleNotes[table[d]];
    piString = ModeDigits(piMode);
    if (TextMesh* caption = statusTextMode.get()) caption->setText(ModeCaption(piMode));
}

// Works back from the templates in piNotes to pitch classes, in digit order. Slots whose template
// is none of the scale notes add nothing, so mode 4 gives 0, 2, 3, 7, 8, and a note object that
// was not found is left out.
std::vector<int> GameManagerPI::BuildActiveSet() const {
    std::vector<int> set;
    for (const auto& slot : piNotes) {
        const GameObject* tpl = slot.get();
        if (!tpl) continue;
        for (int pc = 0; pc < 12; ++pc)
            if (scaleNotes[pc].get() == tpl) {
                set.push_back(pc);
                break;
            }
    }
    return set;
}

// Must follow ApplyModeNotes, since the set is read from piNotes.
void GameManagerPI::HandRingsActiveSet() {
    const std::vector<int> set = BuildActiveSet();
    if (Orbifold::MiniOstrel* ring = miniOstrel.get()) ring->SetActiveSet(set);
    if (IPiFlatOstrel* flat = flatOstrel.get()) flat->SetActiveSet(set);
}

void GameManagerPI::ResetRingPaths() {
    if (Orbifold::MiniOstrel* ring = miniOstrel.get()) ring->ResetPath();
    if (IPiFlatOstrel* flat = flatOstrel.get()) flat->ResetPath();
}

// Starts the count again but destroys no balls; RestartRoutine does that before it calls here.
// Called directly, as by ToggleNoteNames, it leaves the old balls falling, and their run number
// keeps them out of the new counters.
void GameManagerPI::ReStart() {
    if (IsReplaying()) {
        HideRecap();
        ResetRingPaths();
    }
    // A mode out of range becomes 4, the same fallback as in SwitchScale, so the labels and tables
    // below agree.
    if (piMode < 0 || piMode >= kModeCount) piMode = 4;
    LabelNoteObjects();
    Vodavi::debAddTxt[kDebugLine] = "PI Restart";
    if (TextMesh* caption = statusTextMode.get()) caption->color = ModeColor();
    // Raised before any ball of the new run drops, so that callbacks of older balls no longer
    // match in TrackBall.
    ++_run;
    SpawnFirstNote();
    ApplyModeNotes();
    onTime = 0;
    // Character 0 is not dropped as a digit: the ball of SpawnFirstNote, labelled with the base,
    // opens the run instead.
    onChar = 1;
    _piFinished = false;
    _noteSequence.clear();
    _digitSequence.clear();
    _digitColors.clear();
    _noteDeltas.clear();
    _lastCaptureTime = 0;
    spawnedCount = 0;
    _waitingCount = 0;
    _missedCount = 0;
    _statusHead.clear();
    _digitNum = -1;
    _noteStr.clear();
    ResetRingPaths();
    SetRecapTexts(BuildPiNumberDisplay(0), "", "0 / 0 / " + std::to_string(maxDigits));
    HandRingsActiveSet();
}

// Changes the notes while the run goes on: the position and the counters stay, so after digit 40
// in one base comes the character at index 41 of the other base's string.
void GameManagerPI::SwitchScale(int newMode) {
    if (IsReplaying()) HideRecap();
    piMode = newMode >= 0 && newMode < 4 ? newMode : 4;
    LabelNoteObjects();
    if (TextMesh* caption = statusTextMode.get()) caption->color = ModeColor();
    ApplyModeNotes();
    HandRingsActiveSet();
}

void GameManagerPI::ModeClicked(int modeClicked) {
    Vodavi::debAddTxt[kDebugLine] = "PI ModeIn " + std::to_string(modeClicked);
    SwitchScale(modeClicked);
}

void GameManagerPI::ToggleNoteNames() {
    useNumericNames = !useNumericNames;
    ReStart();
}

void GameManagerPI::SetSongInfinite() {
    Debug::Log("[GameManagerPI] 'Infinite' song length is coming soon \u2014 no change.", this);
}

// The rain range is refreshed first because the next gap is drawn from it further down. An empty
// string returns without ending the run.
void GameManagerPI::NewChar() {
    UpdateRain();
    if (piString.empty()) return;
    // onChar starts at 1, so a limit of 100 drops at most the 99 characters at 1 to 99. A string
    // shorter than the limit ends the run earlier.
    if (onChar >= maxDigits || onChar >= static_cast<int>(piString.size())) {
        EndRun();
        return;
    }
    const char c = piString[static_cast<std::size_t>(onChar)];
    const std::string digitChar(1, c);
    const int value = DigitValue(c);
    if (value < 0) {
        // Only an edited resource holds such a character: it is used up and drops nothing.
        Debug::LogWarning(Format("[GameManagerPI] character '{0}' at digit #{1} is not a digit \u2014 skipped.",
                                 digitChar, onChar),
                          this);
        // Without this step the same character would be met again at every tick and the rain would
        // stand still.
        ++onChar;
        return;
    }
    charNum = value;
    // The edition stores the parts and BuildApkStatusHead joins them at each refresh, so a new
    // song length shows at once; otherwise the finished text is kept in _statusHead.
    if (_isApkScene) {
        _rainPctShown = SnapDisplay(drizzonIntensity);
        _noteStr = digitChar;
        _digitNum = onChar;
    } else {
        _statusHead = "Drizzon " + std::to_string(SnapDisplay(drizzonIntensity)) + "%\nDigit #" +
                      Format("{0:0000}", onChar) + "\n  Note " + digitChar;
    }
    RefreshStatusText();
    // Sets the wait before the next ball, so a change of rain does not shorten or lengthen the gap
    // already running.
    dtSpawn = _random.Range(dtSpawnMin, dtSpawnMax);
    if (TextMesh* t = texttogo.get()) t->setText(Format("{0:F1}", dtSpawn));
    ZelmLog::D(Format("[GameManagerPI] Digit #{0:0000} '{1}' ({2})", onChar, digitChar, ModeBaseLabel(piMode)));
    SpawnNote(charNum, digitChar);
    ++onChar;
}

// x and z are drawn independently, so the balls fall over a square of side 2s, not a disc.
Vector3 GameManagerPI::RandomSpawnPoint() {
    const float s = EffectiveSpread();
    const float x = _random.Range(-s, s);
    const float z = _random.Range(-s, s);
    return {x, HeightSpawn, z};
}

// Every ball goes through here and is entered in _spawnedBalls, the list RestartRoutine clears
// away and OnDestroy walks. A template may be inactive; its copy is switched on.
GameObject* GameManagerPI::DropCopy(const GameObject* tpl, const Vector3& at) {
    GameObject* ball = Instantiate(tpl, at, Quaternion(1, 0, 0, 0));
    if (!ball) return nullptr;
    if (!ball->activeSelf()) ball->SetActive(true);
    // The note objects on show stand still; their copies fall.
    if (auto* body = ball->GetComponent<Rigidbody>()) {
        body->setIsKinematic(false);
        body->setUseGravity(true);
    }
    _spawnedBalls.emplace_back(ball);
    return ball;
}

// A null tag marks a ball that is no digit, such as the first note or the end marker: it still
// gets the kill floor and, in the edition, the lifetime, but never reaches the missed count.
void GameManagerPI::TrackBall(GameObject* ball, PiBallTag* tag) {
    auto* kill = ball->AddComponent<BallKillFloor>();
    kill->track = &_spawnedBalls;
    if (!_isApkScene) return;
    kill->maxLifetime = apkBallLifetimeSeconds;
    if (!tag) return;
    kill->piTag = tag;
    // The run number is copied into the callback, so it stays that of the ball's own run when _run
    // moves on.
    kill->onDespawn = [self = Ref<GameManagerPI>(this), run = tag->run](bool played) {
        GameManagerPI* gm = self.get();
        // A ball of an earlier run no longer counts.
        if (gm && run == gm->_run) gm->OnDigitBallDespawned(played);
    };
}

void GameManagerPI::SpawnNote(int noteNr, const std::string& digitChar) {
    const Vector3 at = RandomSpawnPoint();
    const GameObject* tpl = noteNr >= 0 && noteNr < 12 ? piNotes[static_cast<std::size_t>(noteNr)].get() : nullptr;
    if (!tpl) {
        Debug::LogWarning(
            Format("[GameManagerPI] piNotes[{0}] is null \u2014 skipping spawn (note source missing/not set up).", noteNr),
            this);
        return;
    }
    GameObject* ball = DropCopy(tpl, at);
    if (!ball) return;
    // Counted only once the copy exists: a missing template or a failed copy leaves the counters
    // as they were, though NewChar still uses up the digit.
    ++spawnedCount;
    PiRoomStats::RecordDigitPlayed();

    // The pitch class is found by comparing templates, as the digit is only an index into the
    // mode: digit 3 in mode 0 is pitch class 5. A template that is no scale note takes the digit
    // itself.
    int pc = -1;
    for (int i = 0; i < 12; ++i)
        if (scaleNotes[i].get() == tpl) pc = i;
    const bool isNote = pc >= 0;
    if (!isNote) pc = ((noteNr % 12) + 12) % 12;

    auto* tag = ball->AddComponent<PiBallTag>();
    tag->digitChar = digitChar;
    tag->pitchClass = pc;
    tag->run = _run;
    if (auto* r = ball->GetComponentInChildren<Renderer>(true))
        if (auto m = r->sharedMaterial()) tag->color = m->color();

    TrackBall(ball, tag);
    if (_isApkScene) {
        ++_waitingCount;
        RefreshStatusText();
    }

    if (TextMesh* label = ChildText(ball, "PName")) {
        label->color = ModeColor();
        if (useNumericNames) {
            if (isNote) label->setText(std::to_string(pc));
        } else {
            // The chromatic mode names the black keys as sharps and the others as flats: pitch
            // class 3 reads d# in mode 1 and eb elsewhere.
            label->setText(piMode == 1 ? pcNoteNamesSharp[pc] : pcNoteNamesFlat[pc]);
        }
    }
}

void GameManagerPI::SpawnFirstNote() {
    if (!firstNote) return;
    // Starts 10 below the usual height and at the centre, whatever the wind.
    GameObject* ball = DropCopy(firstNote.get(), {0, HeightSpawn - 10, 0});
    if (!ball) return;
    TrackBall(ball, nullptr);
    const Color c = ModeColor();
    if (TextMesh* label = ChildText(ball, "PName")) {
        label->color = c;
        label->setText(ModeBaseLabel(piMode));
    }
    if (TextMesh* label = ChildText(ball, "PNameB")) label->color = c;
}

// The flag makes the end happen once per finish; if SetMaxDigits reopens the run, reaching the new
// limit ends it again.
void GameManagerPI::EndRun() {
    if (_piFinished) return;
    _piFinished = true;
    PiRoomStats::RecordFunnelFull();
    DropEndMarker();
    ShowEndMessage();
    Debug::Log(Format("[GameManagerPI] End of the run after {0} digits (song length {1}).", onChar - 1, maxDigits),
               this);
}

void GameManagerPI::DropEndMarker() {
    if (!blackNote) return;
    if (GameObject* ball = DropCopy(blackNote.get(), RandomSpawnPoint())) TrackBall(ball, nullptr);
}

void GameManagerPI::ShowEndMessage() {
    if (endMessagePanel) endMessagePanel->SetActive(true);
    if (ui::TextBase* t = endMessageText.get()) t->text = endMessage;
}

// Raising the limit resumes a finished run where it stopped: ended at onChar 100 with a limit of
// 100, it goes on from index 100 when the limit becomes 200. It stays finished if the string is
// used up or _recapPausedRain is set. A lower limit takes effect at the next NewChar.
void GameManagerPI::SetMaxDigits(int n) {
    maxDigits = std::max(n, 1);
    if (_piFinished && !_recapPausedRain && onChar < maxDigits && !piString.empty() &&
        onChar < static_cast<int>(piString.size()))
        _piFinished = false;
    const std::string count = std::to_string(RecordedNoteCount());
    if (ui::TextBase* t = recapCounterText.get()) t->text = count + " / " + count + " / " + std::to_string(maxDigits);
    RefreshStatusText();
}

// ---------------------------------------------------------------- status and counters

void GameManagerPI::RefreshStatusText() {
    TextMesh* t = statusText.get();
    if (!t) return;
    t->setText((_isApkScene ? BuildApkStatusHead() : _statusHead) + CounterSuffix());
}

// _digitNum is -1 until the first digit of a run, which keeps the digit and note lines out.
std::string GameManagerPI::BuildApkStatusHead() const {
    std::string head = "Drizzon " + std::to_string(_rainPctShown) + "%";
    if (_digitNum >= 0)
        head += "\nDigit #" + std::to_string(_digitNum) + " / " + std::to_string(maxDigits) + "\nNote " + _noteStr;
    return head;
}

std::string GameManagerPI::CounterSuffix() const {
    if (!_isApkScene) return {};
    return "\nSpawned " + std::to_string(spawnedCount) + "\nWaiting " + std::to_string(_waitingCount) + "\nMissed " +
           std::to_string(_missedCount);
}

// A ball lost unplayed moves from waiting to missed, with waiting held at 0 or above; for a played
// ball only the text is refreshed.
void GameManagerPI::OnDigitBallDespawned(bool wasPlayed) {
    if (!wasPlayed) {
        ++_missedCount;
        _waitingCount = std::max(0, _waitingCount - 1);
    }
    RefreshStatusText();
}

// The backlog is the balls spawned minus the notes recorded: 12 spawned and 9 recorded make 3.
// Between jamDisableBelow and jamEnableAbove the oscillator keeps its state, so a backlog hovering
// at one limit does not make it flicker.
void GameManagerPI::UpdateJamControl() {
    GameObject* osc = _oscGO.get();
    if (!verticalOscillator || !osc) return;
    const int backlog = std::max(0, spawnedCount - RecordedNoteCount());
    if (backlog < jamDisableBelow) {
        if (osc->activeSelf()) osc->SetActive(false);
    } else if (backlog > jamEnableAbove) {
        if (!osc->activeSelf()) osc->SetActive(true);
    }
    // jamTier2 is tested first, so a backlog above both tiers gets jamMult2; at or below both the
    // speed is normal.
    verticalOscillator->SetSpeedMultiplier(backlog > jamTier2 ? jamMult2 : backlog > jamTier1 ? jamMult1 : 1.0f);
}

// ---------------------------------------------------------------- restart

void GameManagerPI::SetStructureVisible(bool visible) {
    for (auto& part : structureToHide)
        if (GameObject* go = part.get()) go->SetActive(visible);
}

// A second request during the wait stops the first routine and starts the wait afresh, so two
// restarts never run side by side.
void GameManagerPI::RestartPiSequence() {
    if (_restartCo) StopRoutine(_restartCo);
    _restartCo = StartRoutine(RestartRoutine());
}

Routine GameManagerPI::RestartRoutine() {
    HideRecap();
    // Stops Update from dropping digits while the structure is hidden and the balls fall; ReStart
    // clears it again.
    _piFinished = true;
    SetStructureVisible(false);
    co_await WaitForSeconds(_isApkScene ? apkRestartFallSeconds : 2.0f);
    // Destroying a ball does not touch the list, but its kill floor might in the same frame.
    const std::vector<Ref<GameObject>> balls = _spawnedBalls;
    _spawnedBalls.clear();
    for (const auto& ref : balls)
        if (GameObject* ball = ref.get()) Destroy(ball);
    SetStructureVisible(true);
    ReStart();
    // Drops the handle of the routine that is ending, so the next request finds nothing to stop.
    _restartCo.reset();
}

// ---------------------------------------------------------------- anchors

std::array<Transform*, 4> GameManagerPI::SortedAnchors() const {
    // Missing anchors count as infinitely low and so come first, and callers still have to test
    // for null. The stable sort keeps the listed order for equal heights.
    std::array<Transform*, 4> a = {downAnchor.get(), middleAnchor.get(), topAnchor.get(), skyAnchor.get()};
    auto height = [](const Transform* t) {
        return t ? t->position().y : -std::numeric_limits<float>::infinity();
    };
    std::stable_sort(a.begin(), a.end(), [&](const Transform* l, const Transform* r) { return height(l) < height(r); });
    return a;
}

// Goes to the nearest anchor above, or round to the lowest when there is none. With anchors at 0,
// 10, 20 and 30, a height of 10.2 leads to 20 and a height of 30 leads to 0. The half unit keeps
// the anchor being stood on from being chosen again.
void GameManagerPI::goUpClicked() {
    const Transform* root = playerRoot.get();
    if (!root) return;
    const float y = root->position().y;
    const auto anchors = SortedAnchors();
    for (Transform* a : anchors)
        if (a && a->position().y > y + 0.5f) return TeleportToAnchor(a);
    for (Transform* a : anchors)
        if (a) return TeleportToAnchor(a);
}

// The mirror of goUpClicked: the sorted list is walked from the top, and below the lowest anchor
// the way leads round to the highest.
void GameManagerPI::goDownClicked() {
    const Transform* root = playerRoot.get();
    if (!root) return;
    const float y = root->position().y;
    const auto anchors = SortedAnchors();
    for (auto it = anchors.rbegin(); it != anchors.rend(); ++it)
        if (*it && (*it)->position().y < y - 0.5f) return TeleportToAnchor(*it);
    for (auto it = anchors.rbegin(); it != anchors.rend(); ++it)
        if (*it) return TeleportToAnchor(*it);
}

void GameManagerPI::TeleportToAnchor(Transform* anchor) {
    Transform* root = playerRoot.get();
    if (!root || !anchor) return;
    auto* controller = root->gameObject()->GetComponent<CharacterController>();
    const bool wasOn = controller && controller->enabled();
    // The controller is off while the position is set, and comes back on only if it was on before.
    if (wasOn) controller->setEnabled(false);
    root->setPosition(anchor->position());
    if (wasOn) controller->setEnabled(true);
}

// ---------------------------------------------------------------- rain and wind

int GameManagerPI::SnapDisplay(float v) const {
    // The edition shows steps of ten, with halves going to the even ten: 94 shows 90, 85 shows 80
    // and 95 shows 100.
    if (_isApkScene) return 10 * static_cast<int>(RoundHalfEven(static_cast<double>(v) / 10.0));
    return static_cast<int>(RoundHalfEven(static_cast<double>(v)));
}

std::string GameManagerPI::WindDisplay(float v) const {
    return std::to_string(SnapDisplay(v)) + (_isApkScene ? "%" : "");
}

float GameManagerPI::EffectiveSpread() const {
    // In the edition the wind is a percentage up to 200 that scales apkMaxSpread, so 50 gives a
    // quarter of it; otherwise the setting is the spread itself.
    if (_isApkScene) return std::clamp(spawnSpreadXZ / 200.0f, 0.0f, 1.0f) * apkMaxSpread;
    return spawnSpreadXZ;
}

namespace {

// The shortest and longest wait between two balls at a rain setting.
std::pair<float, float> SpawnRange(float intensity, bool apk) {
    const float x = intensity / 200.0f;
    if (apk) {
        // The mean gap falls from 4 to 0.2 as the rain rises, while the relative scatter grows.
        // Rain 0 gives 4 to 4, rain 100 gives 1.575 to 2.625 and rain 200 gives 0.1 to 0.3.
        const float c = 4.0f - 3.8f * x;
        const float h = x * c / 2.0f;
        return {c - h, c + h};
    }
    // Rain 0 gives 3.2 to 9.6 and rain 100 gives 1.6 to 4.8. At 200 the formula reaches 0, and the
    // floor of 0.15 keeps the gap from vanishing.
    const float a = std::max(((intensity * -1.25f) / 250.0f + 1.0f) * 0.8f * 4.0f, 0.15f);
    return {a, 3.0f * a};
}

}  // namespace

// Has to follow a change of drizzonIntensity, or the gaps and the piano level go on using the old
// range.
void GameManagerPI::UpdateRain() {
    drizzonIntensity = std::clamp(drizzonIntensity, 0.0f, 200.0f);
    std::tie(dtSpawnMin, dtSpawnMax) = SpawnRange(drizzonIntensity, _isApkScene);
}

float GameManagerPI::PianoLevelDb() const {
    const auto [usualMin, usualMax] = SpawnRange(100, _isApkScene);
    // Compares the sum of the gap limits at rain 100 with the present sum. In the edition rain 200
    // gives 4.2 / 0.4 = 10.5, about -6.1 dB; rain below 100 stays at 0 dB. The 0.01 keeps the
    // division finite while both limits are still zero.
    float closer = (usualMin + usualMax) / std::max(dtSpawnMin + dtSpawnMax, 0.01f);
    if (IsReplaying() && currentReplaySpeed > 1) closer *= static_cast<float>(currentReplaySpeed);
    // Notes n times as close sound 6 log10(n) dB softer: about as loud as the rain's usual.
    return closer > 1 ? -6.0f * std::log10(closer) : 0.0f;
}

namespace {

// Where a bar stands (0..1) and the value that puts it at a fraction; in double, so that a
// setting written to a bar and read back from it comes back whole.
double BarPosition(const ui::Slider& s) {
    const double span = double(s.maxValue()) - s.minValue();
    // A bar whose ends coincide has no position to measure; 0 avoids dividing by zero.
    if (span == 0) return 0;
    return std::clamp((double(s.value()) - s.minValue()) / span, 0.0, 1.0);
}
float BarValueAt(const ui::Slider& s, double f) {
    return static_cast<float>(s.minValue() + (double(s.maxValue()) - s.minValue()) * f);
}
double Fraction(float v, float max) { return std::clamp(double(v) / max, 0.0, 1.0); }

}  // namespace

void GameManagerPI::StepRain(float delta) {
    drizzonIntensity = std::clamp(drizzonIntensity + delta, 0.0f, 200.0f);
    SyncRainBar();
    UpdateRain();
    UpdateRainReadout(RoundToInt(drizzonIntensity));
}

void GameManagerPI::RainSliderChanged() {
    Vodavi::debAddTxt[kDebugLine] = "DRIZZON";
    const ui::Slider* s = drizzonValueBar ? drizzonValueBar->slider.get() : nullptr;
    // A bar at a quarter gives 50, whatever the slider's own range. Without a slider the rain goes
    // to 0, whereas OnSpawnSpreadChanged leaves the wind as it was.
    drizzonIntensity = static_cast<float>(200.0 * (s ? BarPosition(*s) : 0.0));
    UpdateRain();
    const int n = RoundToInt(drizzonIntensity);
    Vodavi::debAddTxt[kDebugLine] = "DRIZZON " + std::to_string(n);
    UpdateRainReadout(n);
}

void GameManagerPI::SyncRainBar() {
    SliderProgressBar* bar = drizzonValueBar.get();
    if (!bar || !bar->slider) return;
    bar->SetValue(BarValueAt(*bar->slider, Fraction(drizzonIntensity, 200)));
}

// The texts show the snapped value, while the statistics get the whole percentage passed in: 94 in
// the edition shows as 90% and is recorded as 94.
void GameManagerPI::UpdateRainReadout(int rainPct) {
    const int s = SnapDisplay(drizzonIntensity);
    if (_isApkScene) _rainPctShown = s;
    else _statusHead = "Drizzon " + std::to_string(s) + "%";
    RefreshStatusText();
    const std::string label = std::to_string(s) + "%";
    if (SliderProgressBar* bar = drizzonValueBar.get()) bar->SetExternalValueText(label);
    if (ui::TextBase* t = drizzonSliderValueText.get()) t->text = label;
    PiRoomStats::RecordRainValue(static_cast<float>(rainPct));
    UpdateRainWindStatus();
}

// The sign of direction gives the way. The edition moves by 10, which matches the tens it shows,
// so one press changes the readout by one step.
void GameManagerPI::StepWind(int direction) {
    const float step = _isApkScene ? 10.0f : 1.0f;
    spawnSpreadXZ = std::clamp(spawnSpreadXZ + direction * step, 0.0f, WindMax());
    SyncWindBar();
    UpdateWindReadout(RoundToInt(spawnSpreadXZ));
}

void GameManagerPI::OnSpawnSpreadChanged() {
    const ui::Slider* s = windValueBar ? windValueBar->slider.get() : nullptr;
    if (!s) return;
    spawnSpreadXZ = static_cast<float>(WindMax() * BarPosition(*s));
    UpdateWindReadout(RoundToInt(spawnSpreadXZ));
}

// Uses the same WindMax as OnSpawnSpreadChanged; with different scales a setting written to the
// bar would be read back as another one.
void GameManagerPI::SyncWindBar() {
    SliderProgressBar* bar = windValueBar.get();
    if (!bar || !bar->slider) return;
    bar->SetValue(BarValueAt(*bar->slider, Fraction(spawnSpreadXZ, WindMax())));
}

void GameManagerPI::UpdateWindReadout(int value) {
    const std::string t = WindDisplay(spawnSpreadXZ);
    if (SliderProgressBar* bar = windValueBar.get()) bar->SetExternalValueText(t);
    if (ui::TextBase* text = windSliderValueText.get()) text->text = t;
    PiRoomStats::RecordWindValue(static_cast<float>(value));
    UpdateRainWindStatus();
}

void GameManagerPI::UpdateRainWindStatus() {
    if (ui::TextBase* t = rainWindStatusText.get())
        t->text = "Rain " + std::to_string(SnapDisplay(drizzonIntensity)) + "%   Wind " + WindDisplay(spawnSpreadXZ);
}

// Switching on jumps both values at once and draws new periods. Switching off leaves rain and wind
// at their last values.
void GameManagerPI::SetAutoStorm(bool on) {
    Debug::Log(Format("[RandomWaves] SetAutoStorm(on={0}) isApk={1}", on, _isApkScene), this);
    _autoStorm = on;
    if (on) {
        JumpRainWave();
        JumpWindWave();
    }
}

// Rain and wind run on separate clocks with periods drawn separately, so their jumps drift apart.
void GameManagerPI::UpdateAutoStorm() {
    const float dt = Time::deltaTime();
    _rainStormElapsed += dt;
    if (_rainStormPeriod <= _rainStormElapsed) JumpRainWave();
    _windStormElapsed += dt;
    if (_windStormPeriod <= _windStormElapsed) JumpWindWave();
}

void GameManagerPI::JumpRainWave() {
    _rainStormElapsed = 0;
    _rainStormPeriod = _random.Range(stormCycleMin, stormCycleMax);
    drizzonIntensity = _random.Range(stormValueMin, stormValueMax);
    Debug::Log(Format("[RandomWaves] JumpRain -> {0:F0}% (next in {1:F0}s)", drizzonIntensity, _rainStormPeriod), this);
    // Renews the gap range for the new rain; the wind needs no such step, as RandomSpawnPoint
    // reads the spread for each ball.
    UpdateRain();
    ApplyRainWaveVisual();
}

void GameManagerPI::JumpWindWave() {
    _windStormElapsed = 0;
    _windStormPeriod = _random.Range(stormCycleMin, stormCycleMax);
    spawnSpreadXZ = _random.Range(stormValueMin, stormValueMax);
    Debug::Log(Format("[RandomWaves] JumpWind -> {0:F0} (next in {1:F0}s)", spawnSpreadXZ, _windStormPeriod), this);
    ApplyWindWaveVisual();
}

void GameManagerPI::ApplyRainWaveVisual() {
    const int s = SnapDisplay(drizzonIntensity);
    const std::string label = std::to_string(s) + "%";
    if (SliderProgressBar* bar = drizzonValueBar.get()) {
        if (ui::Slider* slider = bar->slider.get())
            slider->SetValueWithoutNotify(BarValueAt(*slider, Fraction(drizzonIntensity, 200)));
        bar->SetExternalValueText(label);
    }
    if (ui::TextBase* t = drizzonSliderValueText.get()) t->text = label;
    _rainPctShown = s;
    RefreshStatusText();
    UpdateRainWindStatus();
    PiRoomStats::RecordRainValue(static_cast<float>(s));
}

void GameManagerPI::ApplyWindWaveVisual() {
    const int s = SnapDisplay(spawnSpreadXZ);
    const std::string label = WindDisplay(spawnSpreadXZ);
    if (SliderProgressBar* bar = windValueBar.get()) {
        if (ui::Slider* slider = bar->slider.get())
            slider->SetValueWithoutNotify(BarValueAt(*slider, Fraction(spawnSpreadXZ, WindMax())));
        bar->SetExternalValueText(label);
    }
    if (ui::TextBase* t = windSliderValueText.get()) t->text = label;
    UpdateRainWindStatus();
    // Records the value as shown, in tens for the edition, where UpdateWindReadout records the one
    // its caller rounded to a whole number.
    PiRoomStats::RecordWindValue(static_cast<float>(s));
}

}  // namespace museum
