// The Penrose tab of the room panel: the star and path labels in the scene, the trail
// length, the Interactive, Random, Playing, Loop and Demo panels and the tab's one Stop.
// Labels are 3-D texts under one group "HelperLabels" of the tiles controller, made from the
// star and ring flags at each refresh and placed every frame; an element carrying a path
// label is pinned, so the tiles controller shows no hover label over it.
#include <cmath>

#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/text_mesh.hpp"
#include "engine/ui/event_system.hpp"
#include "rooms/tilings/penrose/geometry/penrose_mesh_builder.hpp"
#include "rooms/tilings/penrose/geometry/projection.hpp"
#include "rooms/tilings/penrose/panel/main_gui.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/path_player.hpp"
#include "rooms/tilings/penrose/playback/work_player.hpp"
#include "rooms/tilings/penrose/tiles/label_placement.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"

namespace museum::RizezOvorido {

namespace {

using Ring = RizezOvoridoInstrument::Ring;

// Ring numbers run B, C, D, A, so ring A is 3 and not 0. A number outside 0 to 3 prints as "?".
std::string RingLetter(int ring) {
    switch (ring) {
    case 0: return "B";
    case 1: return "C";
    case 2: return "D";
    case 3: return "A";
    default: return "?";
    }
}

std::string Seconds(float v) { return engine::Format("{0:0.0} s", v); }

const char* RandomSyncLabel(RandomSyncMode m) { return m == RandomSyncMode::TourStart ? "Loop" : "Step"; }

}  // namespace

// Reverses RingLetter for the four letters: 'A' gives 3 and 'D' gives 2. Any other letter gives 0,
// the slot of B, so the result stays within the four path flags.
int RizezOvoridoMainGUI::RingIndexOf(char letter) {
    switch (letter) {
    case 'A': return 3;
    case 'B': return 0;
    case 'C': return 1;
    case 'D': return 2;
    default: return 0;
    }
}

// The table holds pointers to the fields and is read at call time, so it gives the button a field
// refers to now. A star outside 0 to 5 gives null, which the click helper in WirePenroseTab skips.
RizezOvoridoMainGUI::Button* RizezOvoridoMainGUI::StarButton(int star) const {
    const W<Button>* all[] = {&starButton0, &starButton1, &starButton2, &starButton3, &starButton4, &starButton5};
    return star >= 0 && star < 6 ? all[star]->get() : nullptr;
}

RizezOvoridoMainGUI::Button* RizezOvoridoMainGUI::PathButton(char letter) const {
    switch (letter) {
    case 'A': return pathButtonA.get();
    case 'B': return pathButtonB.get();
    case 'C': return pathButtonC.get();
    case 'D': return pathButtonD.get();
    default: return nullptr;
    }
}

// Voices count from 1, so voice 1 reads entry 0 and voice 6 entry 5; 0 or 7 gives null.
RizezOvoridoMainGUI::Text* RizezOvoridoMainGUI::VoiceText(int voice) const {
    const W<Text>* all[] = {&voiceText1, &voiceText2, &voiceText3, &voiceText4, &voiceText5, &voiceText6};
    return voice >= 1 && voice <= 6 ? all[voice - 1]->get() : nullptr;
}

RizezOvoridoMainGUI::Text* RizezOvoridoMainGUI::HatVoiceText(int voice) const {
    const W<Text>* all[] = {&hatVoiceText1, &hatVoiceText2, &hatVoiceText3, &hatVoiceText4};
    return voice >= 1 && voice <= 4 ? all[voice - 1]->get() : nullptr;
}

// --- label flags --------------------------------------------------------------------------------

void RizezOvoridoMainGUI::ReadHelperButtons(bool* stars, bool* paths) const {
    // Either pointer may be null to skip that half. A stars array needs room for six flags and a
    // paths array for four.
    if (stars)
        for (int i = 0; i < 6; ++i) stars[i] = _starVisible[i];
    // Callers see path flags in the order of AllRingLetters, while _pathVisible is indexed by ring
    // number. RingIndexOf translates between the two here and in ApplyHelperButtons, so flags read
    // by one can be handed back to the other.
    if (paths)
        for (int i = 0; i < 4; ++i) paths[i] = _pathVisible[RingIndexOf(AllRingLetters[i])];
}

void RizezOvoridoMainGUI::ApplyHelperButtons(const std::vector<bool>* stars, const std::vector<bool>* paths) {
    // A null list, or one that is too short, switches the missing flags off: a list of three turns
    // stars 3, 4 and 5 off. The flags are written directly, so star 0 is not switched on for a
    // lone path as it is in SetPathVisible.
    for (int i = 0; i < 6; ++i) _starVisible[i] = stars && static_cast<int>(stars->size()) > i && (*stars)[i];
    for (int i = 0; i < 4; ++i)
        _pathVisible[RingIndexOf(AllRingLetters[i])] = paths && static_cast<int>(paths->size()) > i && (*paths)[i];
    // Highlights and labels are both derived from the flags, so they are refreshed only after both
    // lists have been applied.
    RefreshHelperButtonHighlights();
    RefreshAllLabels();
}

// Answers from the set rebuilt at the end of RefreshAllLabels, so it is only as current as the
// last refresh. An empty id is never pinned.
bool RizezOvoridoMainGUI::IsElementPinned(const std::string& elementId) const {
    return !elementId.empty() && _pinnedElementIds.count(elementId) > 0;
}

void RizezOvoridoMainGUI::ToggleStar(int star) {
    if (star < 0 || star > 5) return;
    SetStarVisible(star, !_starVisible[star]);
}

// Keeps flag, button highlight and labels in step. The range check comes first because star
// indexes the flag array directly.
void RizezOvoridoMainGUI::SetStarVisible(int star, bool on) {
    if (star < 0 || star > 5) return;
    _starVisible[star] = on;
    SetHighlight(StarButton(star), on);
    RefreshAllLabels();
}

void RizezOvoridoMainGUI::TogglePath(char letter) { SetPathVisible(letter, !PathVisible(letter)); }

void RizezOvoridoMainGUI::SetPathVisible(char letter, bool on) {
    _pathVisible[RingIndexOf(letter)] = on;
    SetHighlight(PathButton(letter), on);
    // A path label needs both its letter and a star, so a path with no star would show nothing.
    // With all flags off, switching on 'C' therefore also switches on star 0. Switching the path
    // off again leaves star 0 on.
    if (on) {
        bool any = false;
        for (bool s : _starVisible) any = any || s;
        if (!any) {
            _starVisible[0] = true;
            SetHighlight(StarButton(0), true);
        }
    }
    RefreshAllLabels();
}

void RizezOvoridoMainGUI::SetAllStars(bool on) {
    _starVisible.fill(on);
    RefreshHelperButtonHighlights();
    RefreshAllLabels();
}

// Unlike SetPathVisible this does not switch on star 0. With no star on, the buttons light up but
// no path label is made until a star is switched on.
void RizezOvoridoMainGUI::SetAllPaths(bool on) {
    _pathVisible.fill(on);
    RefreshHelperButtonHighlights();
    RefreshAllLabels();
}

// Repaints every star and path button from the flags, for callers that change several flags at
// once.
void RizezOvoridoMainGUI::RefreshHelperButtonHighlights() {
    for (int i = 0; i < 6; ++i) SetHighlight(StarButton(i), _starVisible[i]);
    for (char letter : AllRingLetters) SetHighlight(PathButton(letter), PathVisible(letter));
}

// --- labels -------------------------------------------------------------------------------------

bool RizezOvoridoMainGUI::EnsureLabelGroup() {
    // True means that a group was found or made in this call. False covers both a group that is
    // already there and a missing tiles controller, so RefreshAllLabels tests _helperLabelsGroup
    // itself and not this result.
    if (_helperLabelsGroup) return false;
    // With the group gone, the recorded labels no longer belong to anything usable. Clearing the
    // maps makes RefreshAllLabels build them again from the flags.
    _starLabels.clear();
    _pathLabels.clear();
    _pinnedElementIds.clear();
    RizezOvoridoTilesController* tiles = tilesController.get();
    if (!tiles) return false;
    // An existing child with the group's name is taken over before a new one is made, so the
    // controller does not collect several groups.
    engine::Transform* found = nullptr;
    for (engine::Transform* child : tiles->transform()->children())
        if (child->gameObject()->name() == HelperLabelsName) {
            found = child;
            break;
        }
    if (!found) {
        engine::GameObject* go = engine::GameObject::Create(HelperLabelsName, tiles->transform());
        go->transform()->setLocalPosition({0, 0, 0});
        go->transform()->setLocalRotation(engine::QuaternionIdentity());
        found = go->transform();
    }
    _helperLabelsGroup = found->gameObject();
    return true;
}

// The visibility flags are left alone, so the next RefreshAllLabels makes a new group and brings
// the same labels back.
void RizezOvoridoMainGUI::DestroyLabelGroup() {
    if (engine::GameObject* g = _helperLabelsGroup.get()) engine::Destroy(g);
    _helperLabelsGroup = nullptr;
    _starLabels.clear();
    _pathLabels.clear();
    _pinnedElementIds.clear();
}

// Needs a live _helperLabelsGroup, which RefreshAllLabels checks before it gets here. The zero
// position is only a start: PlaceLabels moves the label to its star or element.
engine::GameObject* RizezOvoridoMainGUI::MakeLabel(const std::string& name, const std::string& text) {
    engine::GameObject* go = engine::GameObject::Create(name, _helperLabelsGroup->transform());
    go->transform()->setLocalPosition({0, 0, 0});
    go->transform()->setLocalRotation(engine::QuaternionIdentity());
    RizezOvoridoLabelPlacement::MakeNeverClickable(go);
    auto* mesh = go->AddComponent<engine::TextMesh>();
    mesh->anchor = engine::TextAnchor::MiddleCenter;
    mesh->alignment = engine::TextAlignment::Center;
    mesh->setText(text);
    return go;
}

// Compares the flags with the labels that exist, makes what is missing, destroys what is no longer
// wanted and leaves the rest. Calling it again with unchanged flags makes no second copy of a
// label that is still alive.
void RizezOvoridoMainGUI::RefreshAllLabels() {
    EnsureLabelGroup();
    if (!_helperLabelsGroup) return;
    for (int star = 0; star < 6; ++star) {
        auto it = _starLabels.find(star);
        // An entry counts only while its label still exists, so a star label destroyed elsewhere
        // is made again at the next refresh.
        const bool live = it != _starLabels.end() && it->second;
        if (_starVisible[star] && !live) {
            _starLabels[star] = MakeLabel(engine::Format("Star_{0}", star), std::to_string(star))
                                    ->GetComponent<engine::TextMesh>();
        } else if (!_starVisible[star] && it != _starLabels.end()) {
            // The whole game object is destroyed, not just its text component. The entry is erased
            // even if the label has already gone.
            if (engine::TextMesh* m = it->second.get()) engine::Destroy(m->gameObject());
            _starLabels.erase(it);
        }
    }
    for (char letter : AllRingLetters)
        for (int star = 0; star < 6; ++star) {
            // Labels exist for each pair of a visible star and a visible letter: stars 0 and 2
            // with paths B and D give four sets.
            const bool wanted = _starVisible[star] && PathVisible(letter);
            const auto key = std::make_pair(star, letter);
            auto it = _pathLabels.find(key);
            // An empty list does not count as done. TourElementIds returns nothing while the
            // instruments controller or a matching tour is absent, so the pair is tried again at
            // each refresh until ids turn up.
            if (wanted && (it == _pathLabels.end() || it->second.empty())) {
                std::vector<engine::Ref<engine::TextMesh>> labels;
                // The element id is also the label's text. PlaceLabels finds the anchor by that
                // text and the pinned set is filled from it, so it must stay the bare id without
                // any decoration.
                for (const std::string& id : TourElementIds(star, letter))
                    labels.emplace_back(MakeLabel(engine::Format("Path_{0}{1}_{2}", star, std::string(1, letter), id), id)
                                            ->GetComponent<engine::TextMesh>());
                _pathLabels[key] = std::move(labels);
            } else if (!wanted && it != _pathLabels.end()) {
                for (auto& l : it->second)
                    if (engine::TextMesh* m = l.get()) engine::Destroy(m->gameObject());
                _pathLabels.erase(it);
            }
        }
    // The set is rebuilt from the labels still alive instead of being edited as paths come and go.
    // One element can lie on several paths, and removing one of them must not unpin an id that
    // another still labels.
    _pinnedElementIds.clear();
    for (const auto& [key, labels] : _pathLabels)
        for (const auto& l : labels)
            if (const engine::TextMesh* m = l.get()) _pinnedElementIds.insert(m->text());
}

// Ring A comes from the tours for every star. For B, C and D the ids of star 0 are built by
// counting, and those of the other stars come from the tours. An unknown letter is treated as B.
std::vector<std::string> RizezOvoridoMainGUI::TourElementIds(int star, char letter) const {
    const RizezOvoridoInstrumentsController* c = instrumentsController.get();
    // The first tour that matches both star and ring wins; no controller or no match gives an
    // empty list. The raw controller pointer is captured for use within this call only.
    const auto fromTours = [c, star](Ring ring) {
        if (c)
            for (const RizezOvoridoTour& t : c->tours)
                if (t.starIndex == star && t.ring == ring) return t.elementIds;
        return std::vector<std::string>{};
    };
    if (letter == 'A') return fromTours(Ring::A);
    const char l = letter == 'C' || letter == 'D' ? letter : 'B';
    const Ring ring = l == 'C' ? Ring::C : l == 'D' ? Ring::D : Ring::B;
    if (star == 0) {
        // The ids below could be counted without the controller, but star 0 then yields nothing,
        // just as the stars that depend on tours do.
        if (!c) return {};
        // Ring C of star 0 has five elements and rings B and D ten, numbered from 1: 'C' gives C1
        // to C5 and 'D' gives D1 to D10.
        const int size = l == 'C' ? 5 : 10;
        std::vector<std::string> ids;
        for (int i = 1; i <= size; ++i) ids.push_back(std::string(1, l) + std::to_string(i));
        return ids;
    }
    return fromTours(ring);
}

void RizezOvoridoMainGUI::EnsureStarVertices() {
    if (_starVertexCache) return;
    // The cache is created before the load, so a failed load leaves six empty entries and is not
    // repeated each frame. StarWorldPosition also dereferences the cache straight after this call
    // and relies on it existing even then.
    _starVertexCache.emplace();
    const std::optional<std::string> text = engine::Resources::LoadText(kPenroseCropResource);
    if (!text) {
        engine::Debug::LogWarning(
            "[RizezOvoridoMainGUI] Could not load Resources/RizezOvorido/PenroseCropN7 — star labels unavailable.");
        return;
    }
    const CropFile crop = PenroseMeshBuilder::Parse(*text);
    const std::vector<FullStar> stars = RizezOvoridoStarReflection::FindFullStars(crop);
    const float edge = RizezOvoridoStarReflection::EdgeLength(crop);
    // Star 0 is the first full star whose distance is at most half an edge: with an edge of 1.0,
    // one at 0.4 is taken and one at 0.6 is passed over.
    for (const FullStar& s : stars)
        if (s.distance <= edge * 0.5f) {
            (*_starVertexCache)[0] = s;
            break;
        }
    if (!(*_starVertexCache)[0])
        engine::Debug::LogWarning("[RizezOvoridoMainGUI] Centre (star 0) vertex not found in the crop.");
    // Each outer star is looked up on its own, so one that is not found costs only its own label.
    // Its cache entry stays empty and the reason is logged once, because the cache is filled once.
    for (int star = 1; star < 6; ++star) {
        FullStar v;
        std::string error;
        if (RizezOvoridoStarReflection::TryFindStarVertex(crop, star, v, error)) (*_starVertexCache)[star] = v;
        else
            engine::Debug::LogWarning(engine::Format("[RizezOvoridoMainGUI] Star {0} vertex not found: {1}", star, error));
    }
}

// Gives no position for a star outside 0 to 5, a vertex that was not found or a missing tiles
// controller. PlaceLabels then leaves that label where it is.
std::optional<engine::Vector3> RizezOvoridoMainGUI::StarWorldPosition(int star) {
    if (star < 0 || star > 5) return std::nullopt;
    EnsureStarVertices();
    const std::optional<FullStar>& v = (*_starVertexCache)[star];
    RizezOvoridoTilesController* tiles = tilesController.get();
    if (!v || !tiles) return std::nullopt;
    // Vertex coordinates are in units of the crop and need the scale of the tile meshes. The first
    // tile stands for all of them, and 20 is used while there are no tiles: an x of 1.5 then
    // becomes 30.
    const float s = tiles->AllTiles().empty() ? 20.0f : tiles->AllTiles().front()->meshScale;
    const TilingFactor* f = tilingFactor.get();
    // The projection call requires this output, but it is not used here. PlaceLabels works out the
    // direction again from the world position.
    engine::Vector3 toward;
    const engine::Vector3 local =
        RizezOvoridoProjection::Project(v->x * s, v->y * s, v->index, f ? f->EffectiveP() : 0.0f, f, toward);
    // The projected point is local to the tiles controller, so it has to pass through that
    // transform for the label to follow the tiling when it is moved or turned.
    return tiles->transform()->TransformPoint(local);
}

// Position, size and colour are all written again on every call, so changed TilingFactor settings
// reach labels that already exist without making them anew.
void RizezOvoridoMainGUI::PlaceLabels() {
    const TilingFactor* f = tilingFactor.get();
    RizezOvoridoTilesController* tiles = tilesController.get();
    if (!f || !tiles) return;
    const engine::Camera* cam = engine::Camera::main();
    for (auto& [star, ref] : _starLabels) {
        engine::TextMesh* m = ref.get();
        if (!m) continue;
        const std::optional<engine::Vector3> p = StarWorldPosition(star);
        if (!p) continue;
        // The label is lifted off its vertex along the direction towards the user by the
        // configured offset. Path labels below do the same with an offset, size and colour of
        // their own.
        const engine::Vector3 toward = RizezOvoridoProjection::GetTowardUser(*p, f);
        RizezOvoridoLabelPlacement::Place(m->transform(), *p + toward * f->starLabelHeightOffset, cam, f);
        m->fontSize = f->starLabelSize;
        m->color = f->starLabelColor;
    }
    for (auto& [key, labels] : _pathLabels)
        for (auto& ref : labels) {
            engine::TextMesh* m = ref.get();
            if (!m) continue;
            const std::optional<engine::Vector3> a = tiles->GetElementAnchor(m->text());
            // An element without an anchor keeps its label at its last position, and the remaining
            // labels are still placed.
            if (!a) continue;
            const engine::Vector3 toward = RizezOvoridoProjection::GetTowardUser(*a, f);
            RizezOvoridoLabelPlacement::Place(m->transform(), *a + toward * f->labelHeightOffset, cam, f);
            m->fontSize = f->labelSize;
            m->color = f->labelColor;
        }
}

// --- trail length -------------------------------------------------------------------------------

RizezOvoridoMainGUI::Text* RizezOvoridoMainGUI::TrailText() const {
    // Where the trail text and the depth text are one and the same widget, the depth display keeps
    // it. Null is returned so that the trail length does not overwrite the depth value.
    return labelOffsetValueText && labelOffsetValueText != depthValueText ? labelOffsetValueText.get() : nullptr;
}

// Only reports a shared widget. The ignoring itself is done where the widgets are used, by the
// TrailSliderOwn and TrailResetOwn checks.
void RizezOvoridoMainGUI::WarnTrailWidgets() {
    if (labelOffsetSlider && labelOffsetSlider == depthSlider)
        engine::Debug::LogWarning("[RizezOvoridoMainGUI] labelOffsetSlider (Trail Length) is the depth slider — "
                                  "ignored. Give Trail Length its own slider.");
    if (labelOffsetResetButton && labelOffsetResetButton == depthResetButton)
        engine::Debug::LogWarning("[RizezOvoridoMainGUI] labelOffsetResetButton (Trail Length) is the depth Reset "
                                  "button — ignored. Give Trail Length its own button.");
}

void RizezOvoridoMainGUI::ShowTrailLength() {
    const TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // The limit applies to the display alone: a stored trailSeconds of 12 shows as "10.0 s" and
    // stays 12 until the slider or Reset writes a new value.
    const float v = engine::Mathf::Clamp(f->trailSeconds, 0.0f, 10.0f);
    if (TrailSliderOwn()) SetSliderValue(labelOffsetSlider.get(), v);
    SetText(TrailText(), Seconds(v));
}

void RizezOvoridoMainGUI::OnTrailLengthChanged(float value) {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // Here the limit applies to the stored value, and the text is taken from what was stored, so
    // the two agree even for input outside 0 to 10.
    f->trailSeconds = engine::Mathf::Clamp(value, 0.0f, 10.0f);
    SetText(TrailText(), Seconds(f->trailSeconds));
}

void RizezOvoridoMainGUI::OnTrailLengthReset() {
    LookUp();
    if (TilingFactor* f = tilingFactor.get()) f->trailSeconds = TilingFactor::DefaultTrailSeconds;
    // The slider and text go to the default even when no TilingFactor is found.
    if (TrailSliderOwn()) SetSliderValue(labelOffsetSlider.get(), TilingFactor::DefaultTrailSeconds);
    SetText(TrailText(), Seconds(TilingFactor::DefaultTrailSeconds));
}

// --- wiring -------------------------------------------------------------------------------------

void RizezOvoridoMainGUI::WirePenroseTab() {
    // A button that is not assigned is skipped. Listeners are added and none removed, so this
    // wiring belongs once per panel: with two on a star button, one click would switch the star on
    // and off again. Each listener keeps this panel's pointer, so the panel has to outlive them.
    const auto click = [this](Button* b, auto fn) {
        if (b) b->onClick.AddListener([this, fn] { fn(*this); });
    };
    for (int i = 0; i < 6; ++i) click(StarButton(i), [i](RizezOvoridoMainGUI& g) { g.ToggleStar(i); });
    click(starsAllButton.get(), [](RizezOvoridoMainGUI& g) { g.SetAllStars(true); });
    click(starsNoneButton.get(), [](RizezOvoridoMainGUI& g) { g.SetAllStars(false); });
    for (char letter : AllRingLetters) click(PathButton(letter), [letter](RizezOvoridoMainGUI& g) { g.TogglePath(letter); });
    click(pathsAllButton.get(), [](RizezOvoridoMainGUI& g) { g.SetAllPaths(true); });
    click(pathsNoneButton.get(), [](RizezOvoridoMainGUI& g) { g.SetAllPaths(false); });
    if (TrailSliderOwn()) labelOffsetSlider->onValueChanged.AddListener([this](float v) { OnTrailLengthChanged(v); });
    if (TrailResetOwn()) click(labelOffsetResetButton.get(), [](RizezOvoridoMainGUI& g) { g.OnTrailLengthReset(); });
    Button* stop = penroseStopButton.get();
    click(stop, [](RizezOvoridoMainGUI& g) { g.OnPenroseStop(); });
    click(soundModeIlvaneButton.get(), [](RizezOvoridoMainGUI& g) { g.OnSoundMode(0); });
    click(soundModeDorvanButton.get(), [](RizezOvoridoMainGUI& g) { g.OnSoundMode(1); });
    click(syncButton.get(), [](RizezOvoridoMainGUI& g) { g.OnSync(); });
    // The Clear, random clear and stop-work fields may refer to the same button as the tab's Stop.
    // That button then gets OnPenroseStop alone; a second handler would, in the case of Clear,
    // call StopAll after StopAllKeepMode on the same click.
    if (clearButton.get() != stop) click(clearButton.get(), [](RizezOvoridoMainGUI& g) { g.OnClear(); });
    click(showPathsButton.get(), [](RizezOvoridoMainGUI& g) { g.OnShowPaths(); });
    click(randomSyncButton.get(), [](RizezOvoridoMainGUI& g) { g.OnRandomSync(); });
    click(randomMaxMinusButton.get(), [](RizezOvoridoMainGUI& g) { g.OnRandomMinus(); });
    click(randomMaxPlusButton.get(), [](RizezOvoridoMainGUI& g) { g.OnRandomPlus(); });
    if (randomClearButton.get() != stop) click(randomClearButton.get(), [](RizezOvoridoMainGUI& g) { g.OnRandomStop(); });
    // At most six buttons are wired even if the list is longer, matching the limit used in
    // PollLoopButtons. Voices count from 1 and song slots from 0, so the first entry is voice 1
    // here but slot 0 below.
    for (std::size_t i = 0; i < loopVoiceButtons.size() && i < 6; ++i) {
        const int v = static_cast<int>(i) + 1;
        click(loopVoiceButtons[i].get(), [v](RizezOvoridoMainGUI& g) { g.OnLoopVoice(v); });
    }
    for (std::size_t i = 0; i < songButtons.size() && i < 6; ++i) {
        const int slot = static_cast<int>(i);
        click(songButtons[i].get(), [slot](RizezOvoridoMainGUI& g) { g.OnSong(slot); });
    }
    if (stopWorkButton.get() != stop) click(stopWorkButton.get(), [](RizezOvoridoMainGUI& g) { g.OnStopWork(); });
}

// Labels beside Show Path must not take its pointer hits.
void RizezOvoridoMainGUI::ShieldShowPathButton() {
    Button* b = showPathsButton.get();
    if (!b || !b->transform()->parent()) return;
    engine::Transform* parent = b->transform()->parent();
    for (engine::ui::Graphic* g : parent->gameObject()->GetComponentsInChildren<engine::ui::Graphic>(true)) {
        // Graphics that are already switched off are passed over, so a log line appears only for
        // one that is changed now.
        if (!g->raycastTarget) continue;
        engine::Transform* t = g->transform();
        if (t == parent) continue;
        bool keep = false;
        // Walks from the graphic up to the parent. It stays clickable if it belongs to Show Path
        // or sits on or under a Selectable: the text inside a neighbouring button is kept, while a
        // loose text beside the button is switched off.
        for (engine::Transform* up = t; up && up != parent; up = up->parent()) {
            if (up == b->transform() || up->gameObject()->GetComponent<engine::ui::Selectable>()) {
                keep = true;
                break;
            }
        }
        if (keep) continue;
        g->raycastTarget = false;
        engine::Debug::Log("[RizezOvoridoMainGUI] '" + t->gameObject()->name() + "' under '" +
                           parent->gameObject()->name() +
                           "' covered the Show Path button: its pointer hits switched off. Fix the scene.");
    }
}

// --- Interactive and Random panels ---------------------------------------------------------------

void RizezOvoridoMainGUI::OnSoundMode(std::int32_t mode) {
    LookUp();
    RizezOvoridoInstrumentsController* c = instrumentsController.get();
    if (!c) return;
    // The cast does not check the number, so callers must pass a value SoundMode has; the buttons
    // pass 0 and 1. The highlight is left to PollSoundMode, which sees the new mode.
    c->soundMode = static_cast<RizezOvoridoInstrumentsController::SoundMode>(mode);
    c->ApplySoundModeIfChanged();
}

void RizezOvoridoMainGUI::OnSync() {
    LookUp();
    // Only the setting flips here. PollInteractive notices the change and repaints the button, as
    // it also does for Random Sync and Show Path.
    if (TilingFactor* f = tilingFactor.get()) f->quantisedStart = !f->quantisedStart;
}

void RizezOvoridoMainGUI::OnClear() {
    LookUp();
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) c->StopAll();
}

void RizezOvoridoMainGUI::OnRandomMinus() {
    LookUp();
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) c->RemoveNewestRandomChain();
}

void RizezOvoridoMainGUI::OnRandomPlus() {
    LookUp();
    RizezOvoridoInstrumentsController* c = instrumentsController.get();
    // Four chains are the limit: with three running a fourth is still added, and with four the
    // click does nothing. PollInteractive makes the plus button unavailable at the same count.
    if (!c || c->RandomChainCount() > 3) return;
    // The demo is deselected and a playing work stopped before the chain is added, so the new
    // chain does not start on top of a song.
    _penDemoSelected = false;
    if (RizezOvoridoWorkPlayer* w = workPlayer.get(); w && w->IsPlaying()) w->StopWork();
    c->AddRandomChain();
}

void RizezOvoridoMainGUI::OnRandomSync() {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    if (!f) return;
    // Step becomes TourStart, and any other value goes back to Step.
    f->randomSyncMode = f->randomSyncMode == RandomSyncMode::Step ? RandomSyncMode::TourStart : RandomSyncMode::Step;
    engine::Debug::Log(std::string("[Random] Sync -> ") + RandomSyncLabel(f->randomSyncMode));
}

void RizezOvoridoMainGUI::OnRandomStop() {
    LookUp();
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) c->StopRandom();
}

void RizezOvoridoMainGUI::OnPenroseStop() {
    LookUp();
    // The mode is read before anything is stopped, so it describes the tab as it was at the click.
    // Read later, it could already reflect the stopped player.
    const PanelMode mode = PenroseMode();
    if (RizezOvoridoWorkPlayer* w = workPlayer.get(); w && w->IsPlaying()) w->StopWork();
    // Marks Demo as still chosen after its work has stopped; OnRandomPlus is where the mark is
    // taken away again.
    if (mode == PanelMode::Demo) _penDemoSelected = true;
    if (RizezOvoridoInstrumentsController* c = instrumentsController.get()) c->StopAllKeepMode();
    const char* name = mode == PanelMode::Demo ? "Demo" : mode == PanelMode::Random ? "Random" : "Interactive";
    engine::Debug::Log(engine::Format("[RizezOvoridoMainGUI] Penrose Stop — everything stopped, mode kept: {0}.", name));
}

void RizezOvoridoMainGUI::OnShowPaths() {
    LookUp();
    TilingFactor* f = tilingFactor.get();
    // A click that changes nothing is logged too, so a click without a log line never reached this
    // handler.
    if (!f) {
        engine::Debug::Log("[ShowPath] clicked -> no TilingFactor found, nothing changed");
        return;
    }
    f->showPaths = !f->showPaths;
    engine::Debug::Log(std::string("[ShowPath] clicked -> ") + (f->showPaths ? "ON" : "OFF"));
}

void RizezOvoridoMainGUI::OnLoopVoice(int voice) {
    LookUp();
    RizezOvoridoInstrumentsController* c = instrumentsController.get();
    if (!c) return;
    // PollLoopButtons makes these buttons unavailable while a work plays, but only at its next
    // poll. This check covers a click that comes in before that.
    if (const RizezOvoridoWorkPlayer* w = workPlayer.get(); w && w->IsPlaying()) return;
    const bool on = c->TryToggleLoopOnVoice(voice);
    if (voice < 1 || voice > 6) return;
    if (static_cast<std::size_t>(voice) <= loopVoiceButtons.size())
        SetHighlight(loopVoiceButtons[voice - 1].get(), on);
    // The shown state is recorded with the highlight, so PollLoopButtons does not repaint the
    // button for a change already made here.
    _lastLoopVoice[voice - 1] = on;
}

void RizezOvoridoMainGUI::OnSong(int slot) {
    LookUp();
    if (RizezOvoridoWorkPlayer* w = workPlayer.get()) w->ClickSong(slot);
}

void RizezOvoridoMainGUI::OnStopWork() {
    LookUp();
    if (RizezOvoridoWorkPlayer* w = workPlayer.get()) w->StopWork();
}

// --- per-frame polls ----------------------------------------------------------------------------

void RizezOvoridoMainGUI::PollInteractive() {
    // Each part below compares the live value with the one last shown and touches its widgets only
    // when they differ, so changes made outside this panel are picked up as well.
    PollLoopButtons();
    const TilingFactor* f = tilingFactor.get();
    // Without a TilingFactor, Sync is shown as on.
    const bool sync = !f || f->quantisedStart;
    if (_lastSync != sync) {
        _lastSync = sync;
        SetHighlight(syncButton.get(), sync);
    }
    if (const RizezOvoridoInstrumentsController* c = instrumentsController.get()) {
        const int count = c->RandomChainCount();
        if (count != _lastRandomCount) {
            _lastRandomCount = count;
            SetText(randomCurrentMaxText.get(), std::to_string(count));
            // Minus needs a chain to remove and plus needs room for one: at 0 only plus is
            // available, at 2 both are, at 4 only minus.
            SetAvailable(randomMaxMinusButton.get(), count > 0);
            SetAvailable(randomMaxPlusButton.get(), count < 4);
        }
    }
    if (f && _lastRandomSyncMode != f->randomSyncMode) {
        _lastRandomSyncMode = f->randomSyncMode;
        SetText(randomSyncText.get(), RandomSyncLabel(f->randomSyncMode));
        // The highlight is on in both modes, since neither of them means off; the text "Step" or
        // "Loop" tells them apart.
        SetHighlight(randomSyncButton.get(), true);
    }
    if (f && _lastShowPaths != f->showPaths) {
        _lastShowPaths = f->showPaths;
        SetHighlight(showPathsButton.get(), f->showPaths);
    }
}

void RizezOvoridoMainGUI::PollSoundMode() {
    const RizezOvoridoInstrumentsController* c = instrumentsController.get();
    if (!c) return;
    const auto mode = static_cast<std::int32_t>(c->soundMode);
    if (_lastSoundMode == mode) return;
    _lastSoundMode = mode;
    SetHighlight(soundModeIlvaneButton.get(), mode == 0);
    SetHighlight(soundModeDorvanButton.get(), mode == 1);
}

void RizezOvoridoMainGUI::PollLoopButtons() {
    const RizezOvoridoWorkPlayer* w = workPlayer.get();
    const bool playing = w && w->IsPlaying();
    const std::size_t n = std::min<std::size_t>(loopVoiceButtons.size(), 6);
    // The state of each button is saved only at the moment play begins. Saving it again on a later
    // poll would record the buttons as already switched off, and they would stay off after the
    // song.
    if (playing && !_loopBlocked) {
        _loopBlocked = true;
        for (std::size_t i = 0; i < n; ++i)
            if (Button* b = loopVoiceButtons[i].get()) {
                _loopWasInteractable[i] = b->interactable();
                SetAvailable(b, false);
            }
    } else if (!playing && _loopBlocked) {
        _loopBlocked = false;
        // Each button gets back its own earlier state, so one that was unavailable before the song
        // is not switched on by its end.
        for (std::size_t i = 0; i < n; ++i) SetAvailable(loopVoiceButtons[i].get(), _loopWasInteractable[i]);
    }
    const RizezOvoridoInstrumentsController* c = instrumentsController.get();
    for (std::size_t i = 0; i < n; ++i) {
        // The highlight follows what the controller reports, so a loop ended by Stop or Clear goes
        // dark here without a click on its button.
        const bool on = c && c->IsVoiceLooping(static_cast<int>(i) + 1);
        if (_lastLoopVoice[i] == on) continue;
        _lastLoopVoice[i] = on;
        SetHighlight(loopVoiceButtons[i].get(), on);
    }
}

std::string RizezOvoridoMainGUI::VoiceRow(int voice, bool occupied, int star, int ring, bool pending, bool looping,
                                          int step, int length, const std::string& instrument,
                                          const std::string& sample) {
    // A free voice shows its number and dots, the same text that InitializeVoiceTexts writes.
    if (!occupied) return engine::Format("{0}  ...", voice);
    const std::string letter = RingLetter(ring);
    // Voice 2 on ring 1 of star 3, at step 4 of 12, reads "2  C  *3  3C  4/12" followed by
    // instrument and sample. For star 0 the middle part is "0  C". A pending voice shows
    // "(pending)" in place of the step, and an empty sample shows "-".
    return engine::Format("{0}  {1}  {2}  {3}  {4}  {5}  {6}{7}", voice, letter,
                          star <= 0 ? std::string("0") : engine::Format("*{0}", star),
                          star <= 0 ? letter : engine::Format("{0}{1}", star, letter),
                          pending ? std::string("(pending)") : engine::Format("{0}/{1}", step, length), instrument,
                          sample.empty() ? std::string("-") : sample, looping ? std::string("  [LOOP]") : std::string());
}

void RizezOvoridoMainGUI::InitializeVoiceTexts() {
    for (int v = 1; v <= 6; ++v) SetText(VoiceText(v), engine::Format("{0}  ...", v));
    // The records are cleared together with the texts. An empty record means that the idle text is
    // already on show, which PollVoiceRows relies on when it skips idle voices.
    _lastVoiceRaw.fill(std::nullopt);
    _lastDemoRaw.fill(std::nullopt);
    for (int v = 1; v <= 4; ++v) SetText(HatVoiceText(v), engine::Format("{0}  ...", v));
    _lastHatRows.fill(std::string());
}

void RizezOvoridoMainGUI::PollVoiceColours() {
    const TilingFactor* f = tilingFactor.get();
    if (!f) return;
    const int key = f->VoicePaletteKey();
    // Colours are applied only when the key changes, so switching voice colours on or off takes
    // effect here only if it also changes the key.
    if (_appliedVoiceTextPalette == key) return;
    _appliedVoiceTextPalette = key;
    for (int v = 1; v <= 6; ++v) {
        Text* t = VoiceText(v);
        if (!t) continue;
        std::optional<engine::Color>& own = _authoredVoiceTextColors[v - 1];
        if (f->voiceColorsEnabled) {
            // The text's own colour is saved once, before the first palette colour replaces it. On
            // a later palette change the text already carries a palette colour, and saving that
            // would lose the original.
            if (!own) own = t->color;
            SetTextColor(t, f->VoiceTextColor(v));
        } else if (own) {
            SetTextColor(t, *own);
        }
    }
}

void RizezOvoridoMainGUI::PollVoiceRows() {
    PollVoiceColours();
    // Hat rows come first, then the rows of a playing work, then the ordinary voices. Only one of
    // the three fills the texts in a poll.
    if (PollHatRows()) return;
    const RizezOvoridoInstrumentsController* c = instrumentsController.get();
    if (!c) return;
    const RizezOvoridoWorkPlayer* w = workPlayer.get();
    if (w && w->IsPlaying()) {
        // On the first poll of a work every row is written whatever the records say, because the
        // texts still show ordinary voice rows.
        const bool first = !_showingDemoRows;
        _showingDemoRows = true;
        for (int v = 1; v <= 6; ++v) {
            const RizezOvoridoPathPlayer* p = c->WorkPlayerOnVoice(v);
            // The step is raised to at least 1, so a voice with no player, marked by step -1, can
            // never compare equal to one that has a player. A row reads like "3  C4 | C | 2/5".
            DemoRaw raw = p ? DemoRaw{p->CurrentElementId(), std::max(1, p->CurrentStepDisplay()), p->PathLength()}
                            : DemoRaw{std::string(), -1, -1};
            if (!first && _lastDemoRaw[v - 1] == raw) continue;
            _lastDemoRaw[v - 1] = raw;
            SetText(VoiceText(v), p ? engine::Format("{0}  {1} | {2} | {3}/{4}", v, std::get<0>(raw),
                                                     RingLetter(static_cast<int>(p->PathRing())), std::get<1>(raw),
                                                     std::get<2>(raw))
                                    : engine::Format("{0}  ...", v));
        }
        return;
    }
    // After a work ends all six rows go back to the idle text and both sets of records are
    // cleared. The loop below then rewrites only the voices in use, within the same poll.
    if (_showingDemoRows) {
        _showingDemoRows = false;
        for (int v = 1; v <= 6; ++v) SetText(VoiceText(v), engine::Format("{0}  ...", v));
        _lastVoiceRaw.fill(std::nullopt);
        _lastDemoRaw.fill(std::nullopt);
    }
    for (int v = 1; v <= 6; ++v) {
        TourKey key;
        std::string inst, sample;
        bool pending = false, looping = false;
        int step = 0, length = 0;
        const bool occupied = c->TryGetVoiceInfo(v, key, inst, sample, pending, looping, step, length);
        VoiceRaw raw = occupied ? VoiceRaw{true, key.star, static_cast<int>(key.ring), pending, looping, step, length,
                                           inst, sample}
                                : VoiceRaw{false, 0, 0, false, false, 0, 0, std::string(), std::string()};
        if (!_lastVoiceRaw[v - 1] && !occupied) {
            _lastVoiceRaw[v - 1] = raw;   // the idle text is already written
            continue;
        }
        // The raw values are compared before any text is built. They include everything the row
        // shows, so a change in any one of them rewrites it.
        if (_lastVoiceRaw[v - 1] == raw) continue;
        _lastVoiceRaw[v - 1] = raw;
        SetText(VoiceText(v), VoiceRow(v, occupied, key.star, static_cast<int>(key.ring), pending, looping, step, length,
                                       inst, sample));
    }
}

// Times are cut down to whole seconds and negative ones count as zero: 75.9 of 200.0 gives "1:15 /
// 3:20".
std::string RizezOvoridoMainGUI::WorkStatus(double current, double total) {
    const auto whole = [](double t) { return static_cast<int>(std::floor(std::max(0.0, t))); };
    const int c = whole(current), t = whole(total);
    return engine::Format("{0}:{1:00} / {2}:{3:00}", c / 60, c % 60, t / 60, t % 60);
}

void RizezOvoridoMainGUI::PollWork() {
    RizezOvoridoWorkPlayer* w = workPlayer.get();
    if (!w) return;
    const std::size_t n = std::min<std::size_t>(songButtons.size(), 6);
    for (std::size_t i = 0; i < n; ++i) {
        Button* b = songButtons[i].get();
        if (!b) continue;
        const int slot = static_cast<int>(i);
        Text* label = b->gameObject()->GetComponentInChildren<engine::ui::RichText>(true);
        if (!label) {
            // This runs on every poll, so a flag for each button keeps the warning to one per
            // button.
            if (!_songLabelWarned[i]) {
                _songLabelWarned[i] = true;
                engine::Debug::LogWarning(engine::Format(
                    "[RizezOvoridoMainGUI] Song button {0} ('{1}') has no label: its label cannot be set to the song name.",
                    slot, b->gameObject()->name()));
            }
        } else {
            const std::string name = w->SongNameOf(slot);
            // The label is compared with the name itself as well as with the record, so a text
            // changed by something else is put right at the next poll.
            if (name != _songLabelShown[i] || label->text != name) {
                _songLabelShown[i] = name;
                SetText(label, name);
            }
        }
        SetAvailable(b, w->IsSlotActive(slot));
    }
    const int selected = w->SelectedIndex();
    // Focus moves to the song button only when the selection changes. Doing it on every poll would
    // pull the focus back from whatever the user picks next.
    if (selected != _lastSongShown) {
        _lastSongShown = selected;
        SetText(songArtistText.get(), w->SelectedArtist());
        SetText(songTitleText.get(), w->SelectedTitle());
        // The selection may be negative or lie beyond the buttons, in which case only the artist
        // and title change. The button's availability was updated in the loop above, so
        // interactable() is tested against the current state.
        if (selected >= 0 && static_cast<std::size_t>(selected) < n)
            if (Button* b = songButtons[selected].get();
                b && b->isActiveAndEnabled() && b->interactable() && engine::ui::EventSystem::current())
                engine::ui::EventSystem::current()->SetSelectedGameObject(b->gameObject());
    }
    const bool playing = w->IsPlaying(), paused = w->IsPaused();
    const double total = w->TotalTime();
    // When neither playing nor paused the time counts as zero, so the bar is empty and the status
    // reads 0:00 against the total.
    const double current = playing || paused ? w->CurrentTime() : 0.0;
    // The check on total avoids dividing by zero for a work without length, and the clamp holds a
    // time past the end at 1: 30 of 120 seconds gives 0.25.
    const float ratio =
        (playing || paused) && total > 0 ? engine::Mathf::Clamp(static_cast<float>(current / total), 0.0f, 1.0f) : 0.0f;
    if (Slider* bar = workProgressBar.get(); bar && bar->value() != ratio) SetProgress(bar, ratio);
    const auto whole = [](double t) { return static_cast<int>(std::floor(std::max(0.0, t))); };
    // Whole seconds are compared, so 12.1 and 12.9 count as the same and the text is rewritten
    // about once a second. The bar above is set from the exact ratio and moves in between.
    const std::tuple<bool, bool, int, int> raw{playing, paused, whole(current), whole(total)};
    if (_lastWorkRaw == raw) return;
    _lastWorkRaw = raw;
    // Stop is highlighted when nothing is playing or paused, so it marks the stopped state and not
    // a work that could be stopped.
    SetHighlight(stopWorkButton.get(), !playing && !paused);
    SetText(workStatusText.get(), WorkStatus(current, total));
}

}  // namespace museum::RizezOvorido
