/*
 * Turns clicks on tiles into tours that play and light up, one voice to a tour. A click is
 * resolved to a star and ring, then to a clip and a path, and either starts a player at once or
 * waits in _pendingStarts for a step boundary of the running paths. Update promotes the waiting
 * starts when they are due. Players report back through SetCurrentElement and ClearCurrentElement,
 * and the tile states are computed again from those records. A TourKey links the shared maps of
 * players, voices and pending elements, so whatever ends a tour has to clear its key from each of
 * them.
 */
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"

#include <algorithm>
#include <exception>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/geometry/back_face.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {

// Taken from the player's own lead, so that boundaries are looked for, and pending starts
// promoted, at least as early as a player needs to schedule its sound.
constexpr double kMinLead = RizezOvoridoPathPlayer::ScheduleLead;

// The audio clock in seconds. Boundaries are times on this clock, so they must be compared with it
// and not with frame time.
double DspNow() { return engine::AudioSettings::dspTime(); }

const char* kTag = "[RizezOvoridoInstrumentsController] ";

}  // namespace

// A value outside the enumeration gives its number, so a log line still shows what was set.
std::string EnumName(RizezOvoridoInstrumentsController::SoundMode mode) {
    switch (mode) {
        case RizezOvoridoInstrumentsController::SoundMode::Ilvane: return "Ilvane";
        case RizezOvoridoInstrumentsController::SoundMode::Dorvan: return "Dorvan";
    }
    return std::to_string(static_cast<int>(mode));
}

// Null without a tiles controller or its settings. Callers then use their own defaults: 4 voices,
// quantised starts and the 3D display.
TilingFactor* RizezOvoridoInstrumentsController::Settings() const {
    const RizezOvoridoTilesController* tiles = tilesController.get();
    return tiles ? tiles->tilingFactor.get() : nullptr;
}

std::string RizezOvoridoInstrumentsController::TourName(const TourKey& key) {
    return RizezOvoridoRandomTransitions::TourKeyOf(key.star, RingLetterOf(key.ring));
}

// --- paths and voices ------------------------------------------------------------------------

std::vector<std::string> RizezOvoridoInstrumentsController::WrapFrom(const std::vector<std::string>& ids,
                                                                     const std::string& startElementId) {
    // Rotates the list so that the start element comes first and the order stays cyclic: A1, A2,
    // A3 from A2 gives A2, A3, A1. A start that is not in the list gives the list unchanged.
    const auto it = std::find(ids.begin(), ids.end(), startElementId);
    if (it == ids.end()) return ids;
    const std::size_t k = static_cast<std::size_t>(it - ids.begin());
    std::vector<std::string> out;
    out.reserve(ids.size());
    for (std::size_t i = 0; i < ids.size(); ++i) out.push_back(ids[(k + i) % ids.size()]);
    return out;
}

// Skips the ring letter and reads digits up to the first other character: "B10" gives 10, "C"
// gives 0. As groups count from 1, 0 means no number, and the early return keeps a long run of
// digits from overflowing.
int RizezOvoridoInstrumentsController::ParseGroupNumber(const std::string& elementId) {
    long long value = 0;
    std::size_t digits = 0;
    for (std::size_t i = 1; i < elementId.size() && elementId[i] >= '0' && elementId[i] <= '9'; ++i, ++digits) {
        value = value * 10 + (elementId[i] - '0');
        if (value > 1000000) return 0;   // far outside any ring
    }
    return digits ? static_cast<int>(value) : 0;
}

std::vector<std::string> RizezOvoridoInstrumentsController::BuildPath(int star, Ring ring,
                                                                      const std::string& clickedElementId) const {
    // Ring A comes from the stored tours for the centre as well as for the stars. The clicked
    // element need not be in the tour; the path then begins at the tour's first element.
    if (ring == Ring::A) {
        for (const RizezOvoridoTour& t : tours)
            if (t.starIndex == star && t.ring == Ring::A)
                return t.elementIds.empty() ? std::vector<std::string>{} : WrapFrom(t.elementIds, clickedElementId);
        return {};
    }
    // For the other rings of a star the stored tour must contain the clicked element. The search
    // goes on past a tour of the same star and ring that lacks it, and ends with an empty path
    // when none has it.
    if (star != 0) {
        for (const RizezOvoridoTour& t : tours)
            if (t.starIndex == star && t.ring == ring &&
                std::find(t.elementIds.begin(), t.elementIds.end(), clickedElementId) != t.elementIds.end())
                return WrapFrom(t.elementIds, clickedElementId);
        return {};
    }
    // The centre's rings B, C and D are generated from the clicked group: B3 gives B3 .. B10, B1, B2.
    const int n = RizezOvoridoInstrument::RingSize(ring);
    const int g = ParseGroupNumber(clickedElementId);
    // An empty path tells the caller to ignore the click; a group of 7 on ring C, which has 5
    // elements, ends here.
    if (g < 1 || g > n) return {};
    std::vector<std::string> path;
    path.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        // For g = 9 and n = 10, i = 0 gives m = 8 and so B9, and i = 2 gives m = 0 and so B1.
        const int m = (g + i - 1) % n;   // g ≥ 1, so the remainder is the floor modulo
        path.push_back(RingLetterOf(ring) + std::to_string(m + 1));
    }
    return path;
}

// Gives the lowest free number from 1 up, or -1 when all are held. HandleTileClicked checks first
// that fewer than maxVoices tours hold a voice, so at least one number in the range is free for
// it.
int RizezOvoridoInstrumentsController::AcquireVoice(int maxVoices) const {
    for (int v = 1; v <= maxVoices; ++v) {
        bool held = false;
        for (const auto& [key, voice] : _voiceOfTour) held = held || voice == v;
        if (!held) return v;
    }
    return -1;
}

bool RizezOvoridoInstrumentsController::IsRunning(const TourKey& key) const { return ActivePlayer(key) != nullptr; }

// Null both for a tour without an entry and for an entry whose player object is gone, so a stale
// entry does not count as running.
RizezOvoridoPathPlayer* RizezOvoridoInstrumentsController::ActivePlayer(const TourKey& key) const {
    const auto it = _activePlayers.find(key);
    return it == _activePlayers.end() ? nullptr : it->second.get();
}

bool RizezOvoridoInstrumentsController::HasLitPaths() const {
    // A waiting start counts as lit, because its element already shows the pending state.
    if (!_pendingStarts.empty()) return true;
    for (const auto& [player, id] : _currentElementByPlayer)
        if (!id.empty()) return true;
    return false;
}

double RizezOvoridoInstrumentsController::EarliestRunningBoundaryDsp(double minLead) const {
    double best = -1;
    for (const auto& [key, ref] : _activePlayers)
        if (const RizezOvoridoPathPlayer* p = ref.get()) {
            const double t = p->NextStepBoundaryDsp(minLead);
            if (best < 0 || t < best) best = t;
        }
    return best < 0 ? DspNow() + minLead : best;
}

// --- clicks ----------------------------------------------------------------------------------

void RizezOvoridoInstrumentsController::HandleTileClicked(RizezOvoridoClickTarget* target) {
    // While interaction is suspended a click is dropped without a log line; it neither starts nor
    // stops a tour.
    if (!target || target->elementId.empty() || interactionSuspended) return;
    const std::string id = target->elementId;
    // Gives back what a failing click reserved: its voice and its pending element.
    std::optional<TourKey> reserved;
    // The checks run from cheap to binding: the id, instrument, clip and path are settled before a
    // voice is reserved, so an early return has nothing to give back.
    try {
        int star = 0, group = 0;
        char letter = '\0';
        if (!RizezOvoridoElementId::TryParseElementId(id, star, letter, group)) {
            engine::Debug::LogWarning(std::string(kTag) + "Clicked element id '" + id + "' does not parse — ignored.");
            return;
        }
        const Ring ring = RingOfLetter(letter);
        const RizezOvoridoSongInstrument* instrument = ResolveSongInstrument(star);
        if (!instrument) {
            engine::Debug::LogWarning(engine::Format(
                "[RizezOvoridoInstrumentsController] No instrument assigned for star {0} (starInstrumentAssignment / active song) — element '{1}' ignored.",
                star, id));
            return;
        }
        const std::shared_ptr<engine::AudioClip> clip = instrument->ClipFor(ring);
        if (!clip) {
            engine::Debug::LogWarning(engine::Format(
                "[RizezOvoridoInstrumentsController] Instrument '{0}' (star {1}) has no clip for path '{2}' — element '{3}' ignored.",
                instrument->instrumentName, star, ring, id));
            return;
        }
        const TourKey key{star, ring};
        // Random mode takes the click over here, before the toggling of pending and running tours
        // and the voice limit below.
        if (RandomActive()) {
            HandleRandomClick(target, *instrument, clip, key);
            return;
        }
        // A second click on a waiting tour cancels it. The loop variable is a copy that keeps the
        // entry alive for the log, and the return is needed because CancelPending changes the list
        // being walked.
        for (const std::shared_ptr<PendingStart> p : _pendingStarts)
            if (p->key == key) {
                CancelPending(p);
                engine::Debug::Log(engine::Format(
                    "[RizezOvoridoInstrumentsController] Click on PENDING tour {0} (element {1}) — cancelled, nothing plays.",
                    key, id));
                return;
            }
        // The key is the star and ring, not the element, so a click on another element of a
        // running ring stops the tour instead of moving it.
        if (IsRunning(key)) {
            StopInstrument(key);
            engine::Debug::Log(engine::Format(
                "[RizezOvoridoInstrumentsController] Click on running tour {0} (element {1}) — stopped.", key, id));
            return;
        }
        const TilingFactor* f = Settings();
        const int max = f ? f->EffectiveMaxVoices() : 4;
        // Waiting tours hold their voice from the click on, so _voiceOfTour counts running and
        // pending ones together: two running and two pending fill a limit of four.
        if (static_cast<int>(_voiceOfTour.size()) >= max) {
            engine::Debug::Log(engine::Format(
                "[RizezOvoridoInstrumentsController] Click on tour {0} (element {1}) REFUSED — all {2} voices are in use (running or pending).",
                key, id, max));
            return;
        }
        std::vector<std::string> path = BuildPath(star, ring, id);
        if (path.empty()) {
            engine::Debug::LogWarning(engine::Format(
                "[RizezOvoridoInstrumentsController] Could not build a path for tour {0} (element '{1}') — ignored.", key,
                id));
            return;
        }
        const int voice = AcquireVoice(max);
        _voiceOfTour[key] = voice;
        // Set right after the voice is taken, so that an exception from here on returns it in the
        // catch block.
        reserved = key;

        // Starts at once when there is no path to align with, when quantised starts are switched
        // off, or when the audio clock stalls, since a boundary on a stalled clock would not be
        // reached.
        const bool immediate = _activePlayers.empty() || RizezOvoridoPathPlayer::AudioClockStalled() ||
                               !(f ? f->quantisedStart : true);
        if (immediate) {
            StartPlayer(key, clip, instrument->volume, instrument->spatialBlend, std::move(path), id, std::nullopt);
            return;
        }
        const double boundary = EarliestRunningBoundaryDsp(kMinLead);
        QueuePendingStart(key, clip, instrument->volume, instrument->spatialBlend, std::move(path), id, boundary);
        engine::Debug::Log(engine::Format(
            "[RizezOvoridoInstrumentsController] Tour {0} (element {1}) PENDING — starts at the earliest next boundary among all running paths, in {2:G4} ms (boundary dsp={3:G6}), voice={4}.",
            key, id, (boundary - DspNow()) * 1000, boundary, voice));
    } catch (const std::exception& e) {
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoInstrumentsController] HandleTileClicked failed for element '{0}': {1}", id, e.what()));
        if (reserved) ReleaseReservation(*reserved);
    }
}

// The caller must already have put the key in _voiceOfTour, since the later start reads its voice
// there. The start element is recorded as pending, which marks its tiles until the player reports
// its first element or the start is cancelled.
std::shared_ptr<RizezOvoridoInstrumentsController::PendingStart> RizezOvoridoInstrumentsController::QueuePendingStart(
    const TourKey& key, const std::shared_ptr<engine::AudioClip>& clip, float volume, float spatialBlend,
    std::vector<std::string> path, const std::string& startElementId, double boundaryDsp) {
    auto p = std::make_shared<PendingStart>();
    p->key = key;
    p->clip = clip;
    p->volume = volume;
    p->spatialBlend = spatialBlend;
    p->path = std::move(path);
    p->startElementId = startElementId;
    p->boundaryDsp = boundaryDsp;
    _pendingStarts.push_back(p);
    _pendingElementsByKey[key] = startElementId;
    RecomputeLighting();
    return p;
}

void RizezOvoridoInstrumentsController::ReleaseReservation(const TourKey& key) {
    // Only a tour that did not get to run or to wait: one that did keeps what it holds.
    if (IsRunning(key)) return;
    for (const std::shared_ptr<PendingStart>& p : _pendingStarts)
        if (p->key == key) return;
    _voiceOfTour.erase(key);
    _pendingElementsByKey.erase(key);
    RecomputeLighting();
}

// --- players ---------------------------------------------------------------------------------

engine::GameObject* RizezOvoridoInstrumentsController::EnsureChildGroup(engine::Ref<engine::GameObject>& cache,
                                                                        const char* name) {
    // Looks in the cache, then among the children by name, and creates the group last, so repeated
    // calls share one group even after the cached reference is lost. A child being destroyed is
    // passed over, as whatever is placed under it would go with it.
    if (engine::GameObject* g = cache.get()) return g;
    engine::GameObject* group = nullptr;
    for (engine::Transform* c : transform()->children())
        if (c->gameObject()->name() == name && !c->isDestroying()) {
            group = c->gameObject();
            break;
        }
    if (!group) {
        group = engine::GameObject::Create(name);
        group->transform()->SetParent(transform(), false);
    }
    cache = group;
    return group;
}

// Makes the carrier and the player for a tour, begins playback and records the player as active.
// Without a start time playback begins at once; with one it is scheduled for that boundary. The
// voice must be in _voiceOfTour beforehand, as it decides which follower is claimed; a key without
// one counts as voice 0.
void RizezOvoridoInstrumentsController::StartPlayer(const TourKey& key, std::shared_ptr<engine::AudioClip> clip,
                                                    float volume, float spatialBlend, std::vector<std::string> path,
                                                    const std::string& startElementId,
                                                    std::optional<double> explicitStartDsp) {
    const auto v = _voiceOfTour.find(key);
    const int voice = v == _voiceOfTour.end() ? 0 : v->second;
    engine::GameObject* follower = ClaimFollowerForVoice(voice);
    // The voice's follower serves as the carrier when one can be claimed; otherwise a copy is made
    // for the ring.
    engine::GameObject* carrier = follower ? follower : AcquireCarrierCopy(key.ring, key);
    if (!carrier) {
        engine::Debug::LogError(engine::Format(
            "[RizezOvoridoInstrumentsController] No carrier copy could be created for tour {0} — path not started.", key));
        // Nothing will run for this key, so its voice is freed for other tours and its pending
        // mark removed.
        _voiceOfTour.erase(key);
        _pendingElementsByKey.erase(key);
        return;
    }
    engine::GameObject* group = EnsureChildGroup(_playersGroup, "InstrumentPlayers");
    engine::GameObject* holder = engine::GameObject::Create("Player_" + key.ToString());
    holder->transform()->SetParent(group->transform(), false);
    auto* player = holder->AddComponent<RizezOvoridoPathPlayer>();
    // The length, names and duration for the log are read here because Initialize below takes the
    // clip and the path by move.
    const std::size_t n = path.size();
    const std::string joined = engine::Str::Join(path, ",");
    const double d = ClipSeconds(clip);
    const std::string clipName = clip ? clip->name() : std::string("(none)");
    player->Initialize(std::move(clip), volume, spatialBlend, key, std::move(path), tilesController.get(), this, carrier,
                       key.ring, 0, follower);
    player->BeginPlayback(explicitStartDsp);
    _activePlayers[key] = player;
    AttachChainIfAny(key, player);
    const std::string how = explicitStartDsp ? engine::Format("QUANTISED start, boundary dsp={0:G6}", *explicitStartDsp)
                                             : std::string("immediate start");
    // The step is the clip length shared among the elements: 8 s over 10 elements is logged as 800
    // ms. An empty path logs the whole clip length, which avoids a division by zero.
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoInstrumentsController] Path started: tour={0}, voice={1}, element={2}, N={3}, D={4:G4} s, step={5:G4} ms, clip={6}, {7}, path=[{8}].",
        key, voice, startElementId, static_cast<int>(n), d, n ? d / static_cast<double>(n) * 1000 : d * 1000, clipName,
        how, joined));
}

// PromoteDuePending has already taken the entry off the list, so after an exception no later pass
// would clean up. The pending mark, voice and chain are therefore given back here.
void RizezOvoridoInstrumentsController::PromotePending(const std::shared_ptr<PendingStart>& p) {
    try {
        StartPlayer(p->key, p->clip, p->volume, p->spatialBlend, p->path, p->startElementId, p->boundaryDsp);
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            engine::Format("[RizezOvoridoInstrumentsController] PromotePending failed for {0}: {1}", p->key, e.what()));
        _pendingElementsByKey.erase(p->key);
        _voiceOfTour.erase(p->key);
        DropChainOfPending(p);
        RecomputeLighting();
    }
}

void RizezOvoridoInstrumentsController::PromoteDuePending() {
    if (_pendingStarts.empty()) return;
    const double now = DspNow();
    // Walks backwards because entries are erased on the way. A promotion may shorten the list
    // further, hence the new check of the index in each round.
    for (std::size_t i = _pendingStarts.size(); i-- > 0;) {
        if (i >= _pendingStarts.size()) continue;
        const std::shared_ptr<PendingStart> p = _pendingStarts[i];
        // An entry is due one lead before its boundary, which leaves the player time to schedule
        // the sound. If the lead were 0.1 s, a boundary at 20.0 would be promoted in the first
        // frame at 19.9 or later.
        if (p->boundaryDsp - kMinLead > now) continue;
        // Removed before the start, so that code reached from the promotion which walks or changes
        // _pendingStarts no longer meets this entry.
        _pendingStarts.erase(_pendingStarts.begin() + static_cast<std::ptrdiff_t>(i));
        PromotePending(p);
    }
}

void RizezOvoridoInstrumentsController::CancelPending(const std::shared_ptr<PendingStart>& entry) {
    const std::shared_ptr<PendingStart> p = entry;   // the caller's reference may be the list's own
    DropChainOfPending(p);
    // Matches by pointer, so it removes this entry and leaves other waiting starts alone. An entry
    // that is no longer listed does no harm.
    std::erase(_pendingStarts, p);
    _pendingElementsByKey.erase(p->key);
    _voiceOfTour.erase(p->key);
    RecomputeLighting();
}

void RizezOvoridoInstrumentsController::CancelAllPending() {
    // CancelPending erases from _pendingStarts, so the loop runs over a copy.
    const std::vector<std::shared_ptr<PendingStart>> copy = _pendingStarts;
    for (const std::shared_ptr<PendingStart>& p : copy) CancelPending(p);
}

// The boundary of a waiting start may have belonged to the path that has just stopped. All waiting
// starts move to the earliest boundary of the remaining players; the stopped key is skipped
// because it can still be in the map.
void RizezOvoridoInstrumentsController::ReevaluatePendingAfterStop(const TourKey& stoppedKey) {
    if (_pendingStarts.empty()) return;
    double best = -1;
    for (const auto& [key, ref] : _activePlayers)
        if (const RizezOvoridoPathPlayer* p = ref.get(); p && key != stoppedKey) {
            const double t = p->NextStepBoundaryDsp(kMinLead);
            if (best < 0 || t < best) best = t;
        }
    // With no other path running there is nothing to wait for: a boundary of now is already within
    // the lead, so the next PromoteDuePending starts the entries.
    const double at = best < 0 ? DspNow() : best;
    for (const std::shared_ptr<PendingStart>& p : _pendingStarts) p->boundaryDsp = at;
}

void RizezOvoridoInstrumentsController::StopInstrument(const TourKey& key) {
    const auto it = _activePlayers.find(key);
    if (it == _activePlayers.end()) return;
    // Copied because ClearCurrentElement can erase the map entry during Stop, which would leave
    // the iterator invalid. For the same reason the erase below goes by key and accepts that it
    // may be gone.
    const engine::Ref<RizezOvoridoPathPlayer> player = it->second;
    // Stop has to come before the erase: ClearCurrentElement frees the voice only while the key is
    // still in _activePlayers.
    if (RizezOvoridoPathPlayer* p = player.get()) p->Stop();
    _activePlayers.erase(key);
}

void RizezOvoridoInstrumentsController::StopAll() {
    _randomHeldAtZero = false;
    // The keys are gathered first because StopInstrument erases from the map. Stopping a player
    // may retime the waiting starts, but they are cancelled below before an Update can promote
    // them.
    std::vector<TourKey> keys;
    for (const auto& [key, player] : _activePlayers) keys.push_back(key);
    for (const TourKey& key : keys) StopInstrument(key);
    CancelAllPending();
    _chains.clear();
    ClearDetachedTrails();
    HideFreeFollowers();
}

// Called with the element a player has reached. From then on the tour shows as current, so its
// pending mark goes in the same step, before the lighting is computed.
void RizezOvoridoInstrumentsController::SetCurrentElement(RizezOvoridoPathPlayer* player, const TourKey& key,
                                                          const std::string& elementId) {
    _currentElementByPlayer[player] = elementId;
    _pendingElementsByKey.erase(key);
    RecomputeLighting();
}

// Ends a player's part in the shared records: its element, its entry and voice, and its chain. The
// waiting starts are retimed after the entry is gone, and the lighting comes last so that it sees
// the final records.
void RizezOvoridoInstrumentsController::ClearCurrentElement(RizezOvoridoPathPlayer* player, const TourKey& key) {
    _currentElementByPlayer.erase(player);
    const auto it = _activePlayers.find(key);
    // Entry and voice go only if they belong to this player or to one that no longer exists. A
    // newer player under the same key keeps both.
    if (it != _activePlayers.end() && (it->second.get() == player || !it->second.get())) {
        _activePlayers.erase(it);
        _voiceOfTour.erase(key);
    }
    DropChainOfPlayer(player);
    ReevaluatePendingAfterStop(key);
    RecomputeLighting();
}

// --- voice lines -----------------------------------------------------------------------------

RizezOvoridoPathPlayer* RizezOvoridoInstrumentsController::PlayerOnVoice(int voiceSlot) const {
    // A waiting tour holds a voice but has no player yet, so its voice gives null here while
    // PlayerKeyOnVoice already names it.
    for (const auto& [key, voice] : _voiceOfTour)
        if (voice == voiceSlot) return ActivePlayer(key);
    return nullptr;
}

std::string RizezOvoridoInstrumentsController::PlayerKeyOnVoice(int voiceSlot) const {
    for (const auto& [key, voice] : _voiceOfTour)
        if (voice == voiceSlot) return key.ToString();
    return "none";
}

bool RizezOvoridoInstrumentsController::TryGetVoiceInfo(int voiceSlot, TourKey& key, std::string& instrumentName,
                                                        std::string& sampleName, bool& isPending, bool& isLooping,
                                                        int& stepDisplay, int& pathLength) const {
    // The outputs are reset first, so a free voice returns false with empty names and zeros
    // instead of the caller's old values.
    key = TourKey{0, Ring::B};
    instrumentName.clear();
    sampleName.clear();
    isPending = isLooping = false;
    stepDisplay = pathLength = 0;
    const auto it = std::find_if(_voiceOfTour.begin(), _voiceOfTour.end(),
                                 [voiceSlot](const auto& e) { return e.second == voiceSlot; });
    if (it == _voiceOfTour.end()) return false;
    key = it->first;
    const RizezOvoridoSongInstrument* instrument = ResolveSongInstrument(key.star);
    instrumentName = instrument ? DisplayInstrumentName(instrument->instrumentName) : std::string("?");
    if (instrument)
        if (const std::shared_ptr<engine::AudioClip> clip = instrument->ClipFor(key.ring)) sampleName = clip->name();
    for (const std::shared_ptr<PendingStart>& p : _pendingStarts)
        if (p->key == key) {
            // A waiting tour returns true with step and length left at 0, since no player exists
            // to ask.
            isPending = true;
            return true;
        }
    if (const RizezOvoridoPathPlayer* p = ActivePlayer(key)) {
        stepDisplay = p->CurrentStepDisplay();
        pathLength = p->PathLength();
        isLooping = p->loopEnabled;
    }
    return true;
}

// Returns the loop state after the call, not whether it changed: false also stands for a free
// voice, a waiting tour or a chain, so a button can take the result as its state.
bool RizezOvoridoInstrumentsController::TryToggleLoopOnVoice(int voiceSlot) {
    RizezOvoridoPathPlayer* p = PlayerOnVoice(voiceSlot);
    if (!p) {
        engine::Debug::Log(engine::Format(
            "[RizezOvoridoInstrumentsController] Loop button for voice {0}: no path is running on that voice — ignored (button stays OFF).",
            voiceSlot));
        return false;
    }
    if (p->IsChain()) {
        engine::Debug::Log(engine::Format(
            "[RizezOvoridoInstrumentsController] Loop button for voice {0}: that voice is a Random chain — chains never loop, ignored.",
            voiceSlot));
        return false;
    }
    p->loopEnabled = !p->loopEnabled;
    engine::Debug::Log(engine::Format(
        "[RizezOvoridoInstrumentsController] Loop {0} on voice {1} ({2}){3}", p->loopEnabled ? "ON" : "OFF", voiceSlot,
        PlayerKeyOnVoice(voiceSlot),
        p->loopEnabled ? " — this path will relaunch at its own clip end, gapless, restarting on element 1."
                       : " — the current pass finishes and then stops."));
    return p->loopEnabled;
}

bool RizezOvoridoInstrumentsController::IsVoiceLooping(int voiceSlot) const {
    const RizezOvoridoPathPlayer* p = PlayerOnVoice(voiceSlot);
    return p && p->loopEnabled;
}

// --- lighting --------------------------------------------------------------------------------

const std::vector<RizezOvoridoTile*>& RizezOvoridoInstrumentsController::TilesWithElements() {
    const RizezOvoridoTilesController* tiles = tilesController.get();
    const std::vector<RizezOvoridoTile*>* list = tiles ? &tiles->AllTiles() : nullptr;
    // The filtered list is kept until the controller hands out another list object. The second
    // condition covers a list that was still empty when first seen and has been filled since.
    if (list != _tilesWithElementsFrom || (list && _tilesWithElements.empty() && !list->empty())) {
        _tilesWithElements.clear();
        if (list)
            for (RizezOvoridoTile* t : *list)
                if (!t->elementIds.empty()) _tilesWithElements.push_back(t);
        _tilesWithElementsFrom = list;
    }
    return _tilesWithElements;
}

// Computes each tile's state afresh from the current, pending and preview elements instead of
// undoing single changes. Callers therefore update the maps first and call this last; the order in
// which tours start or stop leaves no trace.
void RizezOvoridoInstrumentsController::RecomputeLighting() {
    const RizezOvoridoTilesController* tiles = tilesController.get();
    if (!tiles) return;
    auto contains = [](const auto& values, const std::string& id) {
        for (const auto& v : values)
            if (v == id) return true;
        return false;
    };
    // The few current and pending elements, gathered once.
    std::string currentIds[16];
    std::size_t currentCount = 0;
    std::vector<std::string> extraCurrent;
    for (const auto& [player, id] : _currentElementByPlayer) {
        if (id.empty()) continue;
        // Up to 16 ids fit in the fixed array; further ones go to the vector, and isCurrent looks
        // in both.
        if (currentCount < 16) currentIds[currentCount++] = id;
        else extraCurrent.push_back(id);
    }
    const std::span<const std::string> current(currentIds, currentCount);
    auto isCurrent = [&](const std::string& id) { return contains(current, id) || contains(extraCurrent, id); };
    auto isPending = [&](const std::string& id) {
        for (const auto& [key, pid] : _pendingElementsByKey)
            if (!pid.empty() && pid == id) return true;
        return false;
    };
    for (RizezOvoridoTile* tile : TilesWithElements()) {
        bool selected = false, lit = false, pending = false, flash = false;
        // A tile can belong to several elements, so the flags are collected over all its ids
        // before one state is chosen.
        for (const std::string& id : tile->elementIds) {
            if (isCurrent(id)) {
                const char letter = RizezOvoridoElementId::RingLetterOf(id);
                // Current elements of rings A and C show as Lit, those of B and D as Selected.
                if (letter == 'A' || letter == 'C') lit = true;
                else selected = true;
            } else if (isPending(id)) {
                pending = true;
            } else if (contains(_previewElementIds, id)) {
                flash = true;
            }
        }
        // The strongest claim wins, from Selected down to Flash: a tile with A2 current and B3
        // pending shows Lit.
        const TileState state = selected  ? TileState::Selected
                                : lit     ? TileState::Lit
                                : pending ? TileState::Pending
                                : flash   ? TileState::Flash
                                          : TileState::Normal;
        // Unchanged tiles are left alone, so a step of one path touches just the tiles whose state
        // differs.
        if (tile->State() != state) tile->SetState(state);
    }
    const TilingFactor* f = Settings();
    const bool threeD = !(f && f->displayMode2D);
    for (RizezOvoridoBackFace* face : tiles->AllBackFaces()) {
        // A back face shows in the 3D display while its cube is a current element; pending and
        // preview elements do not reveal it.
        const bool show = threeD && isCurrent(face->cubeId);
        if (face->IsVisible() != show) face->SetVisible(show);
    }
}

// --- lifecycle -------------------------------------------------------------------------------

void RizezOvoridoInstrumentsController::Awake() {
    // A controller that was assigned beforehand is kept; otherwise the one on the same object is
    // used.
    if (!tilesController) tilesController = GetComponent<RizezOvoridoTilesController>();
}

void RizezOvoridoInstrumentsController::Update() {
    // The last applied value is empty at first, so the mode is applied in the first Update even if
    // it was never changed. The follower light below works the same way.
    if (!_lastAppliedSoundMode || *_lastAppliedSoundMode != soundMode) ApplySoundModeIfChanged();
    ApplyUserLight();
    if (!_appliedFollowerLight || *_appliedFollowerLight != followerLightIntensity) ApplyFollowerLights();
    ApplyVoicePaletteIfChanged();
    PollRandomMode();
    // Promotion comes last, so a start queued or retimed earlier in this Update can still begin in
    // the same frame.
    PromoteDuePending();
}

// Without Update the waiting starts would not be promoted, so they are cancelled together with the
// running paths.
void RizezOvoridoInstrumentsController::OnDisable() { StopAll(); }

void RizezOvoridoInstrumentsController::OnDestroy() {
    _defaultCarrierMaterial.reset();
    // Clears state that belongs to the player class as a whole, not to this controller's players
    // alone.
    RizezOvoridoPathPlayer::ResetStatics();
}

}  // namespace museum::RizezOvorido
