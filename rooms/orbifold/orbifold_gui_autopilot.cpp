// The panel's autopilot and arpeggio controls, the move previews and the piano markers.
#include <algorithm>
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/core/time.hpp"
#include "rooms/orbifold/orbifold_database.hpp"
#include "rooms/orbifold/orbifold_gui.hpp"
#include "services/music/shepard_tone_player.hpp"

namespace museum {

namespace {

// Rounds to the nearest index, since a slider holds a float: 1.9 gives 2, where a plain cast would
// give 1. With no slider the middle index 1 stands in.
int SpeedIndex(const engine::ui::Slider* s) { return s ? static_cast<int>(std::lround(s->value())) : 1; }

}  // namespace

// ---- autopilot -----------------------------------------------------------------------------

void OrbifoldGUI::SetAutopilotActive(bool on) {
    if (OrbifoldAutopilot* a = autopilot.get()) a->SetActive(on);
}

void OrbifoldGUI::SetAutopilotMode(OrbifoldAutopilot::AutopilotMode mode) {
    if (OrbifoldAutopilot* a = autopilot.get()) a->SetMode(mode);
}

// Copies the manager's current choice into the switch first and adds the listener afterwards, so
// this initial state does not run OnSelectionModeChanged. That is why the label text is also
// written here. Without a manager nothing is set up.
void OrbifoldGUI::SetupAutopilotSettings() {
    AutopilotManager* settings = AutopilotManager::Instance();
    if (!settings) return;
    if (MyToggle* t = tglSelectionMode.get()) {
        const bool alternate = settings->ActiveSelectionMode() == AutopilotManager::SelectionMode::Alternate;
        t->SetOn(alternate, false);
        // A switch that starts later (on a page not shown yet) keeps this state too.
        t->startOn = alternate;
        t->onValueChanged.AddListener(Guarded(this, [this](bool on) { OnSelectionModeChanged(on); }));
        SetText(txtSelectionMode.get(), alternate ? "Alternate" : "Random");
    }
    // The rate can change while the speed slider stays still, so the arpeggio check also has to
    // run from the manager's event.
    settings->OnRateChanged.add(this, &OrbifoldGUI::OnRateChanged);
    _settingsSubscribed = settings;
}

void OrbifoldGUI::OnSelectionModeChanged(bool alternate) {
    if (AutopilotManager* settings = AutopilotManager::Instance())
        settings->SetSelectionMode(alternate ? AutopilotManager::SelectionMode::Alternate
                                             : AutopilotManager::SelectionMode::Random);
    SetText(txtSelectionMode.get(), alternate ? "Alternate" : "Random");
}

void OrbifoldGUI::OnRateChanged(AutopilotManager::AutopilotRate) { CheckArpeggioConstraint(); }

// ---- arpeggio ------------------------------------------------------------------------------

int OrbifoldGUI::ArpeggioStepsPerNote(int i) {
    // The result divides a loop of 192 steps: index 0 gives 192 / 12 = 16 notes, index 1 gives 32
    // and index 2 gives 64. An index outside 0 to 2 counts as the middle speed.
    switch (i) {
        case 0: return 12;
        case 2: return 3;
        default: return 6;
    }
}

// Must stay in step with ArpeggioStepsPerNote: steps times subdivision is 96 at each speed (12 x
// 8, 6 x 16, 3 x 32). Changing one table alone would make the label disagree with the constraint
// check.
int OrbifoldGUI::IndexToSubdivision(int i) {
    switch (i) {
        case 0: return 8;
        case 2: return 32;
        default: return 16;
    }
}

std::string OrbifoldGUI::SubdivisionLabel(int i) { return "1/" + std::to_string(IndexToSubdivision(i)); }

// Once per bar gives 2 moves, so the loop counted here is two bars long. A rate outside the three
// named cases counts as one move per loop.
int OrbifoldGUI::MovesPerLoop(AutopilotManager::AutopilotRate rate) {
    using R = AutopilotManager::AutopilotRate;
    switch (rate) {
        case R::OncePerBar: return 2;
        case R::TwicePerBar: return 4;
        case R::ThreePerLoop: return 3;
        default: return 1;
    }
}

void OrbifoldGUI::SetArpeggioOff() {
    if (ShepardTonePlayer* e = ShepardTonePlayer::Instance.get()) e->SetArpeggioMode(ShepardTonePlayer::ArpeggioPlayMode::Off);
    RefreshArpeggioButtons();
}

void OrbifoldGUI::SetArpeggioOnce() {
    if (ShepardTonePlayer* e = ShepardTonePlayer::Instance.get()) e->SetArpeggioMode(ShepardTonePlayer::ArpeggioPlayMode::Once);
    RefreshArpeggioButtons();
}

// Reads the mode back from the player instead of trusting the button just pressed, so tints and
// text follow the player's own state. With no player the panel shows Off.
void OrbifoldGUI::RefreshArpeggioButtons() {
    using Mode = ShepardTonePlayer::ArpeggioPlayMode;
    const ShepardTonePlayer* e = ShepardTonePlayer::Instance.get();
    const Mode mode = e ? e->arpeggioPlayMode : Mode::Off;
    TintButton(btnArpOff.get(), mode == Mode::Off ? colorNavActive : colorNavInactive);
    TintButton(btnArpOnce.get(), mode == Mode::Once ? colorNavActive : colorNavInactive);
    SetText(txtArpMode.get(), mode == Mode::Once ? "Once" : "Off");
}

void OrbifoldGUI::OnArpeggioSpeedChanged(float v) {
    const int i = static_cast<int>(std::lround(v));
    // The cast takes the note denominator, not the slider index: index 2 becomes 32 before it is
    // turned into the enum.
    if (ShepardTonePlayer* e = ShepardTonePlayer::Instance.get())
        e->arpeggioSubdivision = static_cast<ShepardTonePlayer::ArpeggioSubdivision>(IndexToSubdivision(i));
    SetText(txtArpeggioSpeed.get(), SubdivisionLabel(i));
    CheckArpeggioConstraint();
}

// Called after a change of speed or of rate, because either can break the fit between notes and
// moves. It only warns; neither setting is altered.
void OrbifoldGUI::CheckArpeggioConstraint() {
    AutopilotManager* settings = AutopilotManager::Instance();
    if (!settings || !txtConstraintFeedback) return;
    // The fallback of 6 equals what the middle index gives, so a panel without the slider is
    // checked as if it stood at 1/16.
    const int steps = sldArpeggioSpeed ? ArpeggioStepsPerNote(SpeedIndex(sldArpeggioSpeed.get())) : 6;
    const int notesPerLoop = 192 / steps;
    if (AutopilotManager::ValidateArpeggioConstraint(settings->ActiveRate(), notesPerLoop)) return;
    // An older warning must stop first. Otherwise two routines would write to the same label, and
    // the older one would wipe the newer message when its fade ended.
    StopRoutine(_constraintFadeRoutine);
    _constraintFadeRoutine = StartRoutine(ConstraintWarning(k_ConstraintMessage));
}

// The message is taken by value so that the coroutine frame owns its text, however late the body
// runs.
engine::Routine OrbifoldGUI::ConstraintWarning(std::string message) {
    engine::ui::TextBase* t = txtConstraintFeedback.get();
    if (!t) co_return;
    t->text = message;
    t->color = engine::Color(1, 0, 0, 1);
    co_await engine::WaitForSeconds(2);
    // The label may be gone after any wait, so the pointer is fetched again after each suspension
    // instead of being kept across it.
    if (!(t = txtConstraintFeedback.get())) co_return;
    const engine::Color start = t->color;
    const engine::Color end(0, 0, 0, 0);
    float elapsed = 0;
    while (elapsed < 1) {
        elapsed += engine::Time::deltaTime();
        // Clamped so that a long last frame ends exactly on the end colour. At k = 0.25 the red
        // has gone from 1 to 0.75, and so has the alpha.
        const float k = std::min(elapsed, 1.0f);
        if ((t = txtConstraintFeedback.get()))
            t->color = engine::Color(start.r + (end.r - start.r) * k, start.g + (end.g - start.g) * k,
                                     start.b + (end.b - start.b) * k, start.a + (end.a - start.a) * k);
        co_await engine::NextFrame();
    }
    if ((t = txtConstraintFeedback.get())) {
        // The text is emptied before the colour goes back to opaque white; with the text still
        // there, the faded message would show up again.
        t->text.clear();
        t->color = engine::Color(1, 1, 1, 1);
    }
    _constraintFadeRoutine.reset();
}

// ---- current chord, previews, piano ------------------------------------------------------------

std::string OrbifoldGUI::StateLabel(const OrbifoldState* s) const {
    if (!s) return {};
    switch (_displayMode) {
        case DisplayMode::Full: return s->full;
        case DisplayMode::Simple: return s->simple;
        // Chord names need the database; until it exists the simple label is shown instead.
        case DisplayMode::ChordName: return OrbifoldDatabase::Instance ? OrbifoldDatabase::GetChordName(s) : s->simple;
        case DisplayMode::None: return {};
    }
    return {};
}

// Refreshes label, previews, piano and ring from one state, so they agree with each other. If the
// navigator, the loaded database or a valid current state is missing, it returns before touching
// any widget.
void OrbifoldGUI::RefreshAll() {
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    if (!nav || !db || !db->IsLoaded()) return;
    const int id = nav->CurrentStateId;
    if (id < 0 || id >= static_cast<int>(db->States().size())) return;
    const OrbifoldState* current = db->GetState(id);
    if (!current) return;
    SetText(txtCurrentState.get(), StateLabel(current));
    RefreshMovePreviews(*current);
    RefreshPianoMarkers(current->notes);
    if (Orbifold::MiniOstrel* ring = miniOstrelState.get()) ring->SetCurrentNotes(current->notes);
}

void OrbifoldGUI::RefreshMovePreviews(const OrbifoldState&) {
    const OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    if (!nav || !db) return;
    // The order of both tables is part of the logic: entry k belongs to voice k / 2, with minus at
    // even k and plus at odd k. A reordered entry would show another move's preview.
    const std::array<const Btn*, 8> buttons{&btnN1Minus, &btnN1Plus, &btnN2Minus, &btnN2Plus,
                                            &btnN3Minus, &btnN3Plus, &btnN4Minus, &btnN4Plus};
    const std::array<const Text*, 8> labels{&lblN1Minus, &lblN1Plus, &lblN2Minus, &lblN2Plus,
                                            &lblN3Minus, &lblN3Plus, &lblN4Minus, &lblN4Plus};
    const int count = static_cast<int>(db->States().size());
    for (int k = 0; k < 8; ++k) {
        // For k = 5 this asks for voice index 2 and step +1, which is the entry of btnN3Plus.
        const OrbifoldMoveResult move = nav->EvaluateMove(k / 2, k % 2 == 0 ? -1 : 1);
        std::string preview;
        // The target id is checked against the state count before the lookup, and a move that
        // fails the check leaves the preview empty, which greys its button.
        if (move.valid && move.targetStateId >= 0 && move.targetStateId < count)
            preview = StateLabel(db->GetState(move.targetStateId));
        if (engine::ui::Button* b = buttons[k]->get()) {
            b->setInteractable(!preview.empty());
            TintButton(b, preview.empty() ? colorNavInactive : colorNavActive);
        }
        SetText(labels[k]->get(), preview);
    }
}

void OrbifoldGUI::RefreshPianoMarkers(std::span<const int> notes) {
    const std::array<const engine::Ref<engine::ui::RectTransform>*, 4> markers{&pianoVoice1, &pianoVoice2,
                                                                               &pianoVoice3, &pianoVoice4};
    for (int k = 0; k < 4; ++k) {
        engine::ui::RectTransform* m = markers[k]->get();
        // Markers follow the order of the notes, one per voice. A marker with no matching note
        // stays where it is.
        if (!m || k >= static_cast<int>(notes.size())) continue;
        const int pc = notes[k] % 12;
        // The sign test comes first because % keeps the sign of a negative note, and a negative pc
        // must not index _isWhiteNote.
        const float y = pc >= 0 && _isWhiteNote[pc] ? -20.0f : 5.0f;
        // Keys are 20 units apart, so pitch class 4 puts the marker at x = 80, measured from the
        // centre of the C key.
        m->setAnchoredPosition(engine::Vector2(pc * 20.0f, y));
    }
}

// Finds a chord by its pitch classes alone, whatever the octave or voice order. Doublings still
// count: 0 0 6 6 does not match 0 6.
void OrbifoldGUI::NavigateToNotes(std::span<const int> targetNotes) {
    const OrbifoldDatabase* db = OrbifoldDatabase::Instance;
    OrbifoldNavigator* nav = OrbifoldNavigator::Instance;
    if (!db || !db->IsLoaded() || !nav) return;
    auto normalised = [](std::span<const int> notes) {
        std::vector<int> out;
        out.reserve(notes.size());
        for (int x : notes) {
            int pc = x % 12;
            // Brings negative notes into 0 to 11: -6 % 12 is -6, and adding 12 gives 6.
            if (pc < 0) pc += 12;
            out.push_back(pc);
        }
        // Sorting makes voice order irrelevant, so 9 0 6 3 and 0 3 6 9 compare equal.
        std::sort(out.begin(), out.end());
        return out;
    };
    const std::vector<int> target = normalised(targetNotes);
    for (const OrbifoldState& s : db->States()) {
        if (s.notes.size() != target.size()) continue;
        if (normalised(s.notes) == target) {
            // The first match in database order wins. If no state matches, the navigator stays
            // where it is.
            nav->GoToState(s.id);
            return;
        }
    }
}

void OrbifoldGUI::GoToC0() {
    static constexpr std::array<int, 4> c0{0, 3, 6, 9};
    NavigateToNotes(c0);
}

}  // namespace museum
