// The instruments controller's sound sets and what gives a tour its look: which instrument
// plays each star, the clips loaded one a frame, the six voice followers and the carrier
// copies that stand in for them, the trails that fade after a tour, the user's light and the
// follower lights with their voice colours, and the hover flash of the path a click would
// start.
#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/material.hpp"
#include "engine/render/mesh.hpp"
#include "engine/render/renderers.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

// Indexed by star number, 0 to 5. IlvaneAssignment starts from this table and may replace the
// entries of stars 1 to 5 with an instrument of their own; entry 0 stays as written here.
const std::array<const char*, 6> RizezOvoridoInstrumentsController::DefaultIlvaneAssignment = {
    "Star0", "MandoTreb", "MandoBass", "Star0", "MandoTreb", "MandoBass"};

namespace {

float Clamp(float v, float lo, float hi) { return std::clamp(v, lo, hi); }

// The floor makes negative angles wrap upwards: -90 gives 270, 450 gives 90 and 360 gives 0. A
// tiny negative angle can round to exactly 360, so the result lies in 0 to 360 with both ends
// possible.
float Wrap360(float degrees) {
    const float w = degrees - 360.0f * std::floor(degrees / 360.0f);
    return Clamp(w, 0.0f, 360.0f);
}

// An instrument counts only with a clip for each of the four rings; IlvaneAssignment keeps the
// default for a star whose own instrument lacks one.
bool Complete(const RizezOvoridoSongInstrument& i) { return i.clipA && i.clipB && i.clipC && i.clipD; }

// Runs f on the lights in the follower's whole hierarchy. The true argument takes in inactive
// objects, which matters because followers are set up while they are hidden.
template <class F>
void EachLightBelow(engine::GameObject* follower, F&& f) {
    for (engine::Light* light : follower->GetComponentsInChildren<engine::Light>(true)) f(light);
}

}  // namespace

// --- sound sets ------------------------------------------------------------------------------

void RizezOvoridoInstrumentsController::SetSoundMode(SoundMode mode) {
    // No comparison is made on this path: choosing the mode already in force still stops the tours
    // and rewrites all six star assignments.
    soundMode = mode;
    ApplySoundModeIfChanged();
}

void RizezOvoridoInstrumentsController::ApplySoundModeIfChanged() {
    _lastAppliedSoundMode = soundMode;
    // Tours are stopped before the song index and the assignments change, so none of them runs on
    // while its star already resolves to another instrument.
    StopAll();
    if (soundMode == SoundMode::Dorvan) {
        activeSongIndex = IndexOfSongOrFallback("Dorvan", 1);
        // In this mode the instruments are looked up by the star's digit: star 3 gets the name
        // "3".
        for (int s = 0; s < 6; ++s) starInstrumentAssignment[static_cast<std::size_t>(s)] = std::to_string(s);
    } else {
        activeSongIndex = IndexOfSongOrFallback("Ormeline", 0);
        // The fallback index is not checked against the list, so with no songs index 0 is already
        // outside. The null passed then yields the plain default table.
        const bool inside = activeSongIndex >= 0 && activeSongIndex < static_cast<int>(songs.size());
        starInstrumentAssignment = IlvaneAssignment(inside ? &songs[static_cast<std::size_t>(activeSongIndex)] : nullptr);
    }
    const std::string names = engine::Str::Join(
        std::vector<std::string>(starInstrumentAssignment.begin(), starInstrumentAssignment.end()), ",");
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoInstrumentsController] Sound mode applied: {0} -> activeSongIndex={1}, starInstrumentAssignment=[{2}]. All running/pending paths were stopped first.",
        EnumName(soundMode), activeSongIndex, names));
}

// The match is exact and the first song of that name wins. The returned fallback may lie outside
// the list, so users of activeSongIndex must check its range, as ActiveSong does.
int RizezOvoridoInstrumentsController::IndexOfSongOrFallback(const std::string& songName, int fallbackIndex) const {
    for (std::size_t i = 0; i < songs.size(); ++i)
        if (songs[i].songName == songName) return static_cast<int>(i);
    engine::Debug::LogWarning(engine::Format(
        "[RizezOvoridoInstrumentsController] Sound mode switch: no song named '{0}' found — falling back to index {1}.",
        songName, fallbackIndex));
    return fallbackIndex;
}

// Starts from the defaults and gives a star its own instrument where the song has a complete one.
// A song with a complete "Star2" and a "Star4" short of one clip changes only entry 2; star 4
// keeps "MandoTreb".
std::array<std::string, 6> RizezOvoridoInstrumentsController::IlvaneAssignment(const RizezOvoridoSong* ilvaneSong) {
    std::array<std::string, 6> a;
    for (std::size_t i = 0; i < a.size(); ++i) a[i] = DefaultIlvaneAssignment[i];
    if (!ilvaneSong) return a;
    for (int star = 1; star <= 5; ++star) {
        const std::string name = StarInstrumentName(star);
        for (const RizezOvoridoSongInstrument& i : ilvaneSong->instruments)
            if (i.instrumentName == name) {
                if (Complete(i)) a[static_cast<std::size_t>(star)] = name;
                // The first entry of that name decides, so a complete duplicate further down the
                // list is not considered.
                break;
            }
    }
    return a;
}

std::string RizezOvoridoInstrumentsController::StarInstrumentName(int star) { return "Star" + std::to_string(star); }

// Only the shown name is mapped; the stored name stays. ResolveSongInstrument handles the same
// pair of names in the other direction when it looks up an instrument.
std::string RizezOvoridoInstrumentsController::DisplayInstrumentName(const std::string& name) {
    return name == LegacyStar0Name ? std::string(Star0Name) : name;
}

// Returns a pointer into songs, so it must not be kept across a change to that list. Null means
// that the active index is out of range.
const RizezOvoridoSong* RizezOvoridoInstrumentsController::ActiveSong() const {
    if (activeSongIndex < 0 || activeSongIndex >= static_cast<int>(songs.size())) return nullptr;
    return &songs[static_cast<std::size_t>(activeSongIndex)];
}

// Goes from star to assigned name to entry of the active song. Null covers a star outside 0 to 5,
// no active song, an empty assignment and a name the song lacks, so callers need a single test.
const RizezOvoridoSongInstrument* RizezOvoridoInstrumentsController::ResolveSongInstrument(int star) const {
    if (star < 0 || star > 5) return nullptr;
    const RizezOvoridoSong* song = ActiveSong();
    if (!song) return nullptr;
    const std::string& name = starInstrumentAssignment[static_cast<std::size_t>(star)];
    if (name.empty()) return nullptr;
    for (const RizezOvoridoSongInstrument& i : song->instruments)
        if (i.instrumentName == name) return &i;
    // The old name is tried only after the whole list has failed on the current one, so an entry
    // under the current name wins wherever it stands.
    if (name == Star0Name)
        for (const RizezOvoridoSongInstrument& i : song->instruments)
            if (i.instrumentName == LegacyStar0Name) return &i;
    return nullptr;
}

engine::Routine RizezOvoridoInstrumentsController::PreloadClips() {
    static constexpr Ring kOrder[] = {Ring::A, Ring::B, Ring::C, Ring::D};
    // A copy of the clip handles: the song list may change while the routine waits.
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // All handles are gathered before the first wait. The shared pointers also keep the clips
    // alive should their song be removed in the meantime.
    for (const RizezOvoridoSong& song : songs)
        for (const RizezOvoridoSongInstrument& instrument : song.instruments)
            for (Ring ring : kOrder)
                if (std::shared_ptr<engine::AudioClip> clip = instrument.ClipFor(ring)) clips.push_back(std::move(clip));
    for (const std::shared_ptr<engine::AudioClip>& clip : clips) {
        // The state is read when the clip's turn comes, so one that has left Unloaded by then,
        // perhaps because a player asked for it, costs no frame. Three unloaded clips are
        // requested on three successive frames.
        if (clip->loadState() != engine::AudioDataLoadState::Unloaded) continue;
        co_await engine::NextFrame{};
        clip->LoadAudioData();
    }
}

void RizezOvoridoInstrumentsController::Start() {
    std::vector<std::string> missing;
    // Voices count from 1 and follower elements from 0, hence v - 1 here and both numbers in the
    // warning, such as "2 (element 1)".
    for (int v = 1; v <= FollowerCount; ++v) {
        engine::GameObject* f = FollowerAt(v - 1);
        if (!f) {
            missing.push_back(engine::Format("{0} (element {1})", v, v - 1));
            continue;
        }
        for (engine::Collider* c : f->GetComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
    }
    // Called for its side effect: it records each follower's scale now, before a tour can change
    // it, and RestoreFollowerScale later returns to that value.
    for (int i = 0; i < FollowerCount; ++i)
        if (engine::GameObject* f = FollowerAt(i)) FollowerBaseScale(f);
    HideFreeFollowers();
    StartRoutine(PreloadClips());
    int active = 0;
    for (RizezOvoridoInstrumentsController* c : engine::FindObjectsOfType<RizezOvoridoInstrumentsController>())
        active += c->gameObject()->activeInHierarchy();
    if (active > 1)
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoInstrumentsController] {0} copies of the tiling are active in this scene. Keep one PenroseTilesRoot.",
            active));
    // The gaps are collected into one warning for all voices. An empty slot is allowed, since
    // ClaimFollowerForVoice returns null for it.
    if (!missing.empty()) {
        std::string list;
        for (std::size_t i = 0; i < missing.size(); ++i) list += (i ? ", " : "") + missing[i];
        engine::Debug::LogWarning("[RizezOvoridoInstrumentsController] voiceFollowers: nothing assigned for voice " + list +
                                  " — the runtime copy is used there.");
    }
}

// --- followers and carriers ------------------------------------------------------------------

engine::GameObject* RizezOvoridoInstrumentsController::FollowerAt(int index) const {
    // Null stands both for an index out of range and for a slot whose reference holds no object,
    // so callers test the result and need not check the index.
    if (index < 0 || index >= FollowerCount) return nullptr;
    return voiceFollowers[static_cast<std::size_t>(index)].get();
}

int RizezOvoridoInstrumentsController::VoiceOfFollower(const engine::GameObject* follower) const {
    // Without this test a null follower would equal the first empty slot and be given that slot's
    // voice. Voices run from 1, which leaves 0 free to mean none.
    if (!follower) return 0;
    for (int i = 0; i < FollowerCount; ++i)
        if (FollowerAt(i) == follower) return i + 1;
    return 0;
}

// Expects a non-null follower: a dead reference in the list also reads as null and would match.
// Both callers here test the pointer first.
bool RizezOvoridoInstrumentsController::FollowerInUse(const engine::GameObject* follower) const {
    return std::any_of(_followersInUse.begin(), _followersInUse.end(),
                       [follower](const auto& ref) { return ref.get() == follower; });
}

// Reserves the voice's follower for one tour and returns null if there is none or another tour
// holds it. The follower is not switched on here; showing it is left to whoever claimed it. Each
// claim must be paired with ReleaseFollower, or the voice stays taken.
engine::GameObject* RizezOvoridoInstrumentsController::ClaimFollowerForVoice(int voiceSlot) {
    engine::GameObject* f = FollowerForVoice(voiceSlot);
    if (!f || FollowerInUse(f)) return nullptr;
    std::erase_if(_followersInUse, [](const auto& ref) { return !ref.get(); });
    _followersInUse.emplace_back(f);
    FollowerBaseScale(f);
    // Undoes any scaling left from earlier use. A follower met here for the first time has its
    // present scale recorded as the base and so keeps its size.
    RestoreFollowerScale(f);
    // Repeated from Start so that a follower put into a slot after start-up also has its colliders
    // off.
    for (engine::Collider* c : f->GetComponentsInChildren<engine::Collider>(true)) c->setEnabled(false);
    return f;
}

engine::GameObject* RizezOvoridoInstrumentsController::ClaimFollowerForHat(int slot1) {
    engine::GameObject* f = ClaimFollowerForVoice(slot1);
    if (!f) return nullptr;
    // Light level and voice colour are applied at the claim, so a follower put into its slot after
    // the last general update still matches the current settings.
    const float intensity = Clamp(followerLightIntensity, 0, 2);
    EachLightBelow(f, [intensity](engine::Light* l) { l->intensity = intensity; });
    ApplyVoiceColorToFollower(slot1, f, Settings());
    return f;
}

void RizezOvoridoInstrumentsController::ReleaseFollower(engine::GameObject* follower) {
    if (!follower) return;
    // Dead references are dropped in the same sweep. A follower that is not in the list is still
    // rescaled and hidden, so a second release changes nothing further.
    std::erase_if(_followersInUse, [follower](const auto& ref) { return !ref.get() || ref.get() == follower; });
    RestoreFollowerScale(follower);
    follower->SetActive(false);
}

engine::Vector3 RizezOvoridoInstrumentsController::FollowerBaseScale(engine::GameObject* follower) {
    if (!follower) return engine::Vector3{1, 1, 1};
    const auto it = _followerBaseScale.find(follower);
    // The first scale seen stays the base for good. Calling this after something has rescaled a
    // follower not yet recorded would fix the wrong size.
    if (it != _followerBaseScale.end()) return it->second;
    const engine::Vector3 scale = follower->transform()->localScale();
    _followerBaseScale.emplace(follower, scale);
    return scale;
}

void RizezOvoridoInstrumentsController::RestoreFollowerScale(engine::GameObject* follower) {
    if (follower) follower->transform()->setLocalScale(FollowerBaseScale(follower));
}

void RizezOvoridoInstrumentsController::HideFreeFollowers() {
    // Followers held by a tour are left alone, even when they are visible.
    for (int i = 0; i < FollowerCount; ++i)
        if (engine::GameObject* f = FollowerAt(i); f && f->activeSelf() && !FollowerInUse(f)) f->SetActive(false);
}

engine::GameObject* RizezOvoridoInstrumentsController::EnsureCarriersGroup() {
    engine::GameObject* group = EnsureChildGroup(_carriersGroup, "InstrumentCarriers");
    // Copies placed under an inactive group would not be visible, so the group is switched back on
    // before each use.
    if (!group->activeSelf()) group->SetActive(true);
    return group;
}

std::shared_ptr<engine::Material> RizezOvoridoInstrumentsController::GetOrCreateDefaultCarrierMaterial() {
    // Made once and shared by the copies, so a change to this material shows on all that use it.
    if (_defaultCarrierMaterial) return _defaultCarrierMaterial;
    const engine::Shader* shader = engine::Shader::Find("Lit");
    if (!shader) shader = engine::Shader::Default();
    auto m = std::make_shared<engine::Material>(shader);
    m->setName("RizezOvoridoDefaultCarrier");
    // The two shaders may name their main colour differently; the property is tested so that the
    // grey reaches the one that exists.
    if (m->HasProperty("_BaseColor")) m->SetColor("_BaseColor", engine::Color{0.6f, 0.6f, 0.6f, 1});
    else m->SetColor("_Color", engine::Color{0.6f, 0.6f, 0.6f, 1});
    _defaultCarrierMaterial = m;
    return m;
}

// Builds a plain sphere with a mesh and a renderer only. The path player adds the light and the
// audio source in Initialize, and destroys the copy in Stop.
engine::GameObject* RizezOvoridoInstrumentsController::AcquireCarrierCopy(Ring, const TourKey& key) {
    engine::GameObject* group = EnsureCarriersGroup();
    engine::GameObject* copy = engine::GameObject::Create("Carrier_" + key.ToString());
    copy->transform()->SetParent(group->transform(), false);
    copy->transform()->setLocalScale(engine::Vector3{FallbackSphereScale, FallbackSphereScale, FallbackSphereScale});
    copy->AddComponent<engine::MeshFilter>()->setSharedMesh(engine::Mesh::GetPrimitive(engine::PrimitiveType::Sphere));
    copy->AddComponent<engine::MeshRenderer>()->setSharedMaterial(GetOrCreateDefaultCarrierMaterial());
    return copy;
}

// --- trails ----------------------------------------------------------------------------------

void RizezOvoridoInstrumentsController::AdoptDetachedTrail(RizezOvoridoPathTrace* trail, float lifetimeSeconds) {
    if (!trail) return;
    // The trail moves under a group of the controller because the player that drew it destroys its
    // own object when it stops, which would take a child trail along.
    engine::GameObject* group = EnsureChildGroup(_detachedTrailsGroup, "DetachedTrails");
    trail->Detach(group->transform(), lifetimeSeconds);
}

void RizezOvoridoInstrumentsController::ClearDetachedTrails() {
    engine::GameObject* group = _detachedTrailsGroup.get();
    if (!group) return;
    // This is a copy of the child list, so destroying children cannot disturb the loop.
    const std::vector<engine::Transform*> children = group->transform()->children();
    for (std::size_t i = children.size(); i-- > 0;) engine::Destroy(children[i]->gameObject());
}

// --- lights and colours ----------------------------------------------------------------------

void RizezOvoridoInstrumentsController::ApplyUserLight() {
    engine::Light* light = userLight.get();
    if (!light) {
        // The setters below call this method on each change, so the flag keeps the message to one.
        if (!_userLightMissingLogged) {
            _userLightMissingLogged = true;
            engine::Debug::Log(
                "[RizezOvoridoInstrumentsController] userLight reference is empty — nothing to apply. Drag Dorvan' "
                "\"Directional Light\" (the child of the user's camera) into this field to wire it up.");
        }
        return;
    }
    // Runs once, on the first call that finds a light. SetUserLightIntensity clamps to 10, so a
    // larger value did not come through it and is taken as the old scale: 45 becomes 4.5.
    if (!_userLightLegacyMigrated) {
        _userLightLegacyMigrated = true;
        if (userLightIntensity > 10) {
            const float old = userLightIntensity;
            userLightIntensity = Clamp(old / 10, 0, 10);
            engine::Debug::Log(engine::Format(
                "[RizezOvoridoInstrumentsController] userLightIntensity {0:G4} is a Phase 19 (0..100, x10) value — migrated once to {1:G4} on the Phase 20 (0..10, direct) scale.",
                old, userLightIntensity));
        }
    }
    float factor = 1;
    if (const TilingFactor* f = Settings(); f && f->projectionMode == ProjectionMode::Sphere)
        factor = Clamp(f->sphereLightFactor, 0, 2);
    // The clamp comes after the product: a factor of 1.5 on an intensity of 8 gives 12 and is held
    // to 10.
    light->intensity = Clamp(factor * userLightIntensity, 0, 10);
    const float yaw = Wrap360(userLightYaw);
    engine::Transform* t = light->transform();
    const engine::Vector3 e = t->localEulerAngles();
    // The difference is brought to the shorter way round: yaw 350 against a present 10 gives 340,
    // then -20. Yaw 360 against 0 gives 0, so the same direction written two ways causes no write.
    float delta = std::fmod(yaw - e.y, 360.0f);
    if (delta > 180) delta -= 360;
    if (delta < -180) delta += 360;
    if (std::fabs(delta) > 0.01f) t->setLocalEulerAngles(engine::Vector3{e.x, yaw, e.z});
}

void RizezOvoridoInstrumentsController::ApplyFollowerLights() {
    // The raw value is remembered and the clamped one applied, so a later comparison with the
    // field sees exactly what was set.
    _appliedFollowerLight = followerLightIntensity;
    const float intensity = Clamp(followerLightIntensity, 0, 2);
    for (int i = 0; i < FollowerCount; ++i)
        if (engine::GameObject* f = FollowerAt(i)) EachLightBelow(f, [intensity](engine::Light* l) { l->intensity = intensity; });
}

void RizezOvoridoInstrumentsController::SetFollowerLightIntensity(float sliderValue) {
    followerLightIntensity = Clamp(sliderValue, 0, 2);
    ApplyFollowerLights();
}

void RizezOvoridoInstrumentsController::SetUserLightIntensity(float sliderValue) {
    userLightIntensity = Clamp(sliderValue, 0, 10);
    ApplyUserLight();
}

void RizezOvoridoInstrumentsController::SetUserLightYaw(float degrees) {
    userLightYaw = Wrap360(degrees);
    ApplyUserLight();
}

void RizezOvoridoInstrumentsController::ApplyVoicePaletteIfChanged() {
    const TilingFactor* f = Settings();
    // Returning before the key is stored lets the palette still be applied on a later call, once
    // settings exist.
    if (!f) return;
    const int key = f->VoicePaletteKey();
    if (_appliedPaletteKey && *_appliedPaletteKey == key) return;
    _appliedPaletteKey = key;
    TilingFactor* settings = Settings();
    for (int v = 1; v <= FollowerCount; ++v) ApplyVoiceColorToFollower(v, FollowerForVoice(v), settings);
    // Must follow the loop: ApplyVoiceColorToFollower reads the old value to learn that balls
    // still carry a tint. Setting it earlier would leave the colours on when tinting is switched
    // off.
    _ballsTinted = f->tintFollowerBalls && f->voiceColorsEnabled;
}

void RizezOvoridoInstrumentsController::ApplyVoiceColorToFollower(int voice, engine::GameObject* follower,
                                                                  const TilingFactor* factor) {
    if (!follower || !factor) return;
    const engine::Color colour = factor->VoiceLightColor(voice);
    EachLightBelow(follower, [&](engine::Light* l) {
        if (factor->voiceColorsEnabled) {
            // try_emplace keeps the first colour seen. A later palette change finds the entry
            // already there, so a voice colour never replaces the authored one that is restored
            // below.
            _authoredLightColors.try_emplace(l, l->color);
            l->color = colour;
        } else if (const auto it = _authoredLightColors.find(l); it != _authoredLightColors.end()) {
            l->color = it->second;
        }
    });
    const std::vector<engine::Renderer*> renderers = follower->GetComponentsInChildren<engine::Renderer>(true);
    if (factor->voiceColorsEnabled && factor->tintFollowerBalls) {
        for (engine::Renderer* r : renderers) {
            engine::MaterialPropertyBlock block;
            // The existing block is read first so that its other properties survive the change of
            // colour.
            r->GetPropertyBlock(block);
            // The voice colour replaces only red, green and blue; opacity comes from the shared
            // material, or is 1 if that has neither colour property.
            float alpha = 1;
            if (const std::shared_ptr<engine::Material> m = r->sharedMaterial()) {
                if (m->HasProperty("_BaseColor")) alpha = m->GetColor("_BaseColor").a;
                else if (m->HasProperty("_Color")) alpha = m->GetColor("_Color").a;
            }
            const engine::Color c{colour.r, colour.g, colour.b, alpha};
            block.SetColor("_BaseColor", c);
            block.SetColor("_Color", c);
            r->SetPropertyBlock(block);
        }
    } else if (_ballsTinted) {
        // An empty block removes the tint and lets the material's own colour show, along with any
        // other override the block held.
        for (engine::Renderer* r : renderers) r->SetPropertyBlock(engine::MaterialPropertyBlock{});
    }
}

// --- hover flash -----------------------------------------------------------------------------

void RizezOvoridoInstrumentsController::TriggerHoverFlash(const std::string& elementId) {
    if (elementId.empty() || interactionSuspended) return;
    int star = 0, group = 0;
    char letter = '\0';
    if (!RizezOvoridoElementId::TryParseElementId(elementId, star, letter, group)) return;
    const Ring ring = RingOfLetter(letter);
    const RizezOvoridoSongInstrument* instrument = ResolveSongInstrument(star);
    // The flash appears only where the star has a clip for this ring and that tour is not running.
    // These early returns leave a flash that is already looping as it is.
    if (!instrument || !instrument->ClipFor(ring) || IsRunning(TourKey{star, ring})) return;
    std::vector<std::string> path = BuildPath(star, ring, elementId);
    if (path.empty()) return;
    if (_flashLoopCoroutine.running()) StopRoutine(_flashLoopCoroutine);
    _flashLoopCoroutine = StartRoutine(FlashLoop(std::move(path)));
}

// The path is taken by value so that the coroutine owns it across its waits; a reference to the
// caller's list would dangle.
engine::Routine RizezOvoridoInstrumentsController::FlashLoop(std::vector<std::string> path) {
    for (;;) {
        // Settings are read anew each cycle, so edits take effect at the next flash. Without
        // settings it is lit for 0.7 s and dark for 1.3 s, a period of 2 s.
        const TilingFactor* f = Settings();
        const float duration = f ? std::max(0.0f, f->flashDuration) : 0.7f;
        const float interval = f ? std::max(0.0f, f->flashRepeatInterval) : 2.0f;
        PreviewElements(path);
        co_await engine::WaitForSeconds(duration);
        ClearPreview();
        if (interval - duration > 0) co_await engine::WaitForSeconds(interval - duration);
        else if (duration <= 0) co_await engine::NextFrame{};   // never spin within one frame
    }
}

void RizezOvoridoInstrumentsController::CancelHoverFlash() {
    // The loop is stopped before the preview is cleared; the other way round it could light the
    // path again.
    if (_flashLoopCoroutine.running()) StopRoutine(_flashLoopCoroutine);
    _flashLoopCoroutine.reset();
    ClearPreview();
}

void RizezOvoridoInstrumentsController::PreviewElements(const std::vector<std::string>& elementIds) {
    // Replaces the previous preview instead of adding to it, which is why TriggerHoverFlash can
    // swap loops without clearing in between.
    _previewElementIds.clear();
    for (const std::string& id : elementIds)
        if (!id.empty()) _previewElementIds.push_back(id);
    RecomputeLighting();
}

void RizezOvoridoInstrumentsController::ClearPreview() {
    _previewElementIds.clear();
    RecomputeLighting();
}

}  // namespace museum::RizezOvorido
