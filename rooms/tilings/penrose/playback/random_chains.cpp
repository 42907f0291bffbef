// The instruments controller's Random chains: in Random mode a click starts a chain that
// plays the clicked tour and, when it ends on an element, hops to the nearest clickable tile
// of a tour that touches it (from the random transition table) and plays that tour from
// there, gaplessly, on one voice, until no neighbour is usable. Other chains' tours and the
// chain's own recent tours are avoided as long as possible. Up to four chains run together;
// '+' adds one (switching Random mode on), '-' removes the newest, and Random mode switches
// itself off when its last chain ends.
#include <algorithm>
#include <exception>
#include <set>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_system.hpp"
#include "engine/base/format.hpp"
#include "engine/base/resources.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/geometry/element_id.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/tiles/click_target.hpp"
#include "rooms/tilings/penrose/tiles/tile.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

namespace {

using RT = RizezOvoridoRandomTransitions;

}  // namespace

// Reads the settings afresh at each call, so a change made there shows at once; without settings
// the mode counts as off.
bool RizezOvoridoInstrumentsController::RandomActive() const {
    const TilingFactor* f = Settings();
    return f && f->randomMode;
}

// Adds the starts that are counted but not yet made to the listed chains, so the number shown
// follows a press before the next PollRandomMode: two chains and one counted start give 3.
int RizezOvoridoInstrumentsController::RandomChainCount() const {
    return std::clamp(static_cast<int>(_chains.size()) + _randomStartsPending, 0, RandomChainCap);
}

// Only counts a start; PollRandomMode makes the chain later. A false return leaves both the mode
// and the count as they were.
bool RizezOvoridoInstrumentsController::AddRandomChain() {
    TilingFactor* f = Settings();
    if (!f) {
        engine::Debug::LogWarning("[Random] '+' ignored: no TilingFactor found.");
        return false;
    }
    // Counted starts weigh as much as chains here, so quick presses between two polls can't pass
    // the cap: three chains and one counted start already refuse the next.
    if (static_cast<int>(_chains.size()) + _randomStartsPending >= RandomChainCap) {
        engine::Debug::Log(engine::Format("[Random] '+' ignored: already {0} chains.", RandomChainCap));
        return false;
    }
    // _lastRandomMode is left alone, so if it holds false the next poll notices the switch, stops
    // what is playing and only then makes the counted start.
    if (!f->randomMode) f->randomMode = true;
    ++_randomStartsPending;
    return true;
}

// A counted start is newer than any listed chain, so it is taken back first and no sound changes.
// New chains are appended to the list, which makes its back the newest.
void RizezOvoridoInstrumentsController::RemoveNewestRandomChain() {
    if (_randomStartsPending > 0) {
        --_randomStartsPending;
        return;
    }
    if (!_chains.empty()) StopChain(_chains.back(), "'-' pressed: the newest chain is stopped");
}

// Like '+', but silent at the cap and without turning the mode on; PollRandomMode drops the count
// if the mode is off by then.
void RizezOvoridoInstrumentsController::RequestRandomStart() {
    if (static_cast<int>(_chains.size()) + _randomStartsPending <= RandomChainCap - 1) ++_randomStartsPending;
}

void RizezOvoridoInstrumentsController::StopRandom() {
    _randomStartsPending = 0;
    CancelHoverFlash();
    StopAll();
    if (TilingFactor* f = Settings()) f->randomMode = false;
    // Setting the remembered mode by hand keeps the next poll from taking this for a switch and
    // stopping everything a second time.
    _lastRandomMode = false;
    engine::Debug::Log("[Random] Stop — count 0, every chain stopped.");
}

// Stops the same things as StopRandom but leaves the mode alone. The mode is read before the stop,
// because that reading decides whether the empty list must be held.
void RizezOvoridoInstrumentsController::StopAllKeepMode() {
    const bool on = RandomActive();
    _randomStartsPending = 0;
    CancelHoverFlash();
    StopAll();
    // Without this hold, PollRandomMode would find the mode on with no chain and turn it off.
    _randomHeldAtZero = on;
    _lastRandomMode = RandomActive();
    engine::Debug::Log(on ? "[Random] Penrose Stop — count 0, every chain stopped, Random mode kept ON."
                          : "[Random] Penrose Stop — every path stopped, mode kept.");
}

// Both fields have to be reset: with the tried flag still set, EnsureRandomTable would go on
// returning null. The table is read again at the next click or hop that asks for it.
void RizezOvoridoInstrumentsController::ReloadRandomTable() {
    _randomTable.reset();
    _randomTableTried = false;
}

// Tries the resource once and remembers a failure too, so a bad or absent table logs one error
// rather than one per hop. Null is a normal result, with which a chain ends after its first tour.
const RT::Table* RizezOvoridoInstrumentsController::EnsureRandomTable() {
    if (_randomTableTried) return _randomTable.get();
    _randomTableTried = true;
    _randomTable.reset();
    const std::optional<std::string> text = engine::Resources::LoadText(RT::ResourcePath);
    if (!text) {
        engine::Debug::LogError(
            "[Random] Resources/RizezOvorido/RandomTransitions.json is missing — a chain plays the clicked path, then "
            "stops. Run ZELM/RizezOvorido/Random: Rebuild Transition Table.");
        return nullptr;
    }
    RT::ReadFailure why = RT::ReadFailure::None;
    std::string error;
    std::optional<RT::Table> table = RT::Read(*text, why, &error);
    if (!table) {
        if (why == RT::ReadFailure::NoEntries)
            engine::Debug::LogError(
                "[Random] RandomTransitions.json has no entries — a chain plays the clicked path, then stops.");
        else
            engine::Debug::LogError("[Random] RandomTransitions.json could not be read (" +
                                    (why == RT::ReadFailure::OtherVersion ? std::string("another file version")
                                                                          : error) +
                                    ") — a chain plays the clicked path, then stops.");
        return nullptr;
    }
    _randomTable = std::make_shared<RT::Table>(std::move(*table));
    return _randomTable.get();
}

// The order of the steps matters: a mode switch is handled first, so that its StopAll can't hit
// chains started in this poll, then the counted starts are made, and the check for an empty list
// comes last. With that check earlier, a '+' that had just turned the mode on would see it turned
// off before its chain existed.
void RizezOvoridoInstrumentsController::PollRandomMode() {
    const bool a = RandomActive();
    // The first poll takes the present mode as its baseline, so a mode that is on from the
    // beginning is not treated as a switch.
    if (!_lastRandomMode) _lastRandomMode = a;
    if (*_lastRandomMode != a) {
        _lastRandomMode = a;
        CancelHoverFlash();
        StopAll();
        engine::Debug::Log(std::string("[Random] Random mode ") + (a ? "ON" : "OFF") +
                           " — every running and pending path was stopped.");
    }
    if (_randomStartsPending > 0) {
        // The count is cleared before the loop and whatever the mode, so starts requested while
        // the mode is off are forgotten rather than kept for later.
        const int presses = _randomStartsPending;
        _randomStartsPending = 0;
        if (a)
            for (int i = 0; i < presses && static_cast<int>(_chains.size()) < RandomChainCap; ++i) StartOneRandomChain();
    }
    // The hold set by StopAllKeepMode has done its work once a chain exists or the mode is off;
    // after that the rule below applies again.
    if (_randomHeldAtZero && (!a || !_chains.empty())) _randomHeldAtZero = false;
    // Random mode with no chain and no hold doesn't outlast this poll, so code that turns it on
    // must also count a start. The remembered mode is set along with it, so the next poll sees no
    // switch.
    if (a && _chains.empty() && !_randomHeldAtZero)
        if (TilingFactor* f = Settings()) {
            f->randomMode = false;
            _lastRandomMode = false;
            engine::Debug::Log("[Random] Count 0 — Random mode off.");
        }
}

// Picks a clickable tile at random and sends it through the ordinary click handling. The draw is
// over tiles, not tours, so a tour with more clickable tiles comes up more often. Nothing starts
// when no tile is left to choose.
void RizezOvoridoInstrumentsController::StartOneRandomChain() {
    const RizezOvoridoTilesController* tiles = tilesController.get();
    if (!tiles) return;
    // Tours being played or reserved are left out, because HandleRandomClick would stop the chain
    // on the first kind and ignore the click on the second.
    std::set<TourKey> taken;
    for (const std::shared_ptr<Chain>& c : _chains) {
        taken.insert(c->key);
        if (c->reserved) taken.insert(*c->reserved);
    }
    std::vector<RizezOvoridoClickTarget*> targets;
    for (RizezOvoridoTile* tile : tiles->AllTiles()) {
        auto* target = tile->GetComponent<RizezOvoridoClickTarget>();
        if (!target || target->elementId.empty()) continue;
        int star = 0, group = 0;
        char letter = '\0';
        if (!RizezOvoridoElementId::TryParseElementId(target->elementId, star, letter, group)) continue;
        if (taken.count(TourKey{star, RingOfLetter(letter)})) continue;
        targets.push_back(target);
    }
    if (targets.empty()) return;
    HandleTileClicked(targets[static_cast<std::size_t>(_rng.Range(0, static_cast<int>(targets.size())))]);
}

// In TourStart mode the first listed chain that has a player sets the time; chains still waiting
// for their own start are passed over. In other modes, or when no chain has a player yet, the
// earliest boundary of the running paths is used.
double RizezOvoridoInstrumentsController::RandomStartBoundaryDsp() const {
    const TilingFactor* f = Settings();
    if (f && f->randomSyncMode == RandomSyncMode::TourStart)
        for (const std::shared_ptr<Chain>& c : _chains)
            if (const RizezOvoridoPathPlayer* p = c->player.get())
                return p->NextTourStartDsp(RizezOvoridoPathPlayer::ScheduleLead);
    return EarliestRunningBoundaryDsp(RizezOvoridoPathPlayer::ScheduleLead);
}

// The checks go from cheap to binding: the tour's present use, the cap, the path, then the voice.
// Nothing is recorded until all have passed, so the early refusals need no undoing.
void RizezOvoridoInstrumentsController::HandleRandomClick(RizezOvoridoClickTarget* target,
                                                          const RizezOvoridoSongInstrument& songInstrument,
                                                          const std::shared_ptr<engine::AudioClip>& clip,
                                                          const TourKey& key) {
    const std::string id = target->elementId;
    for (const std::shared_ptr<Chain>& c : _chains)
        if (c->key == key) {
            // StopChain removes the entry from the list being walked, so the loop must be left
            // straight after it.
            StopChain(c, engine::Format("click on its current tour {0}", key));
            return;
        }
    // A reserved tour becomes its chain's key only in OnChainAdvanced. Starting it here would put
    // two paths on one tour, while players and voices are stored by tour.
    for (const std::shared_ptr<Chain>& c : _chains)
        if (c->reserved && *c->reserved == key) {
            engine::Debug::Log(engine::Format(
                "[Random] Click on {0} ignored: another chain is just about to play that tour.", key));
            return;
        }
    // The result is not needed yet: the load is done now so that the first hop finds the table
    // ready, and a failed load still lets the clicked tour play.
    EnsureRandomTable();
    if (static_cast<int>(_chains.size()) >= RandomChainCap) {
        engine::Debug::Log(engine::Format(
            "[Random] Click on {0} refused: already {1} chains (press '-' or Stop first).", key, RandomChainCap));
        return;
    }
    std::vector<std::string> path = BuildPath(key.star, key.ring, id);
    if (path.empty()) {
        engine::Debug::LogWarning(
            engine::Format("[Random] Could not build a path for tour {0} (element '{1}') — ignored.", key, id));
        return;
    }
    const int voice = AcquireVoice(RandomChainCap);
    if (voice < 0) {
        engine::Debug::LogWarning("[Random] No free voice slot — ignored.");
        return;
    }
    // Voice and chain are recorded before the player exists, since AttachChainIfAny finds the
    // chain by its key when it is given a player.
    _voiceOfTour[key] = voice;
    auto chain = std::make_shared<Chain>();
    chain->serial = ++_chainSerial;
    chain->key = key;
    chain->recent = {TourName(key)};
    _chains.push_back(chain);

    // With no active player there is no running boundary to wait for, so the tour starts at once.
    // A stalled audio clock goes the same way, as a start time set on it might not be reached.
    if (_activePlayers.empty() || RizezOvoridoPathPlayer::AudioClockStalled()) {
        StartPlayer(key, clip, songInstrument.volume, songInstrument.spatialBlend, std::move(path), id, std::nullopt);
        // The start is judged by whether the tour is now running; if not, the chain and its voice
        // record are taken back, or they would hold a place under the cap.
        if (!IsRunning(key)) {
            std::erase(_chains, chain);
            _voiceOfTour.erase(key);
            return;
        }
        engine::Debug::Log(engine::Format("[Random] Chain #{0} started on {1} (element {2}), voice {3}; chains running: {4}/{5}.",
                                          chain->serial, key, id, voice, static_cast<int>(_chains.size()),
                                          RandomChainCap));
        return;
    }
    const double boundary = RandomStartBoundaryDsp();
    // The chain keeps the pending start so that StopChain can cancel it and DropChainOfPending can
    // find the chain by it. For a boundary at 12.5 s on a clock at 12.1 s, the log gives 400 ms.
    chain->pending =
        QueuePendingStart(key, clip, songInstrument.volume, songInstrument.spatialBlend, std::move(path), id, boundary);
    engine::Debug::Log(engine::Format(
        "[Random] Chain #{0} PENDING on {1} (element {2}), voice {3}; starts at the next boundary in {4:G4} ms.",
        chain->serial, key, id, voice, (boundary - engine::AudioSettings::dspTime()) * 1000));
}

// Joins a new player to the chain waiting on its tour; a tour without such a chain is left alone.
// Clearing the pending start makes a later StopChain stop the player instead of cancelling.
void RizezOvoridoInstrumentsController::AttachChainIfAny(const TourKey& key, RizezOvoridoPathPlayer* player) {
    for (const std::shared_ptr<Chain>& c : _chains)
        if (c->key == key && !c->player.get()) {
            c->player = player;
            c->pending.reset();
            // The provider holds the chain weakly, so it doesn't keep a removed chain alive: once
            // the chain is gone, the provider answers false and offers no further tour.
            std::weak_ptr<Chain> weak = c;
            player->chainProvider = [this, weak](RizezOvoridoPathPlayer& p, RizezOvoridoPathPlayer::ChainPass& next) {
                const std::shared_ptr<Chain> chain = weak.lock();
                return chain && ProvideChainNext(chain, p, next);
            };
            return;
        }
}

// Fills in the next tour and returns true, or returns false to end the chain. The choice is only
// reserved here; the chain's key changes in OnChainAdvanced.
bool RizezOvoridoInstrumentsController::ProvideChainNext(const std::shared_ptr<Chain>& chain,
                                                         RizezOvoridoPathPlayer& player,
                                                         RizezOvoridoPathPlayer::ChainPass& next) {
    next = RizezOvoridoPathPlayer::ChainPass{};
    try {
        const RT::Table* table = EnsureRandomTable();
        if (!table) return false;
        const std::string tour = TourName(chain->key);
        const std::string last = player.LastElementId();
        const RT::Entry* entry = RT::Find(table, tour, last);
        if (!entry) {
            engine::Debug::LogWarning(engine::Format(
                "[Random] Chain #{0}: no table entry for tour {1} ending on '{2}' — the chain ends here. (Rebuild the "
                "table: ZELM/RizezOvorido/Random: Rebuild Transition Table.)",
                chain->serial, tour, last));
            return false;
        }
        // Tours played or reserved by other chains go into the exclusions of all three levels, so
        // even the last level doesn't share a tour between chains.
        std::set<std::string> busy;
        for (const std::shared_ptr<Chain>& c : _chains) {
            if (c == chain) continue;
            busy.insert(TourName(c->key));
            if (c->reserved) busy.insert(TourName(*c->reserved));
        }
        const TilingFactor* f = Settings();
        const double tolerance = f ? f->randomTieTolerance : 0.05;
        // Level 0 bars the recent tours, level 1 only the current one, level 2 neither. With
        // recent 3B, 4C and the chain on 4C, a lone neighbour 3B is refused at level 0 and taken
        // at level 1.
        for (int level = 0; level <= 2; ++level) {
            std::set<std::string> excluded = busy;
            if (level == 0) excluded.insert(chain->recent.begin(), chain->recent.end());
            if (level == 1) excluded.insert(tour);
            // A candidate that can't be played has its tour excluded, so the next Pick must give a
            // different one. The set is rebuilt for each level, and the loop is bounded in any
            // case.
            for (int attempt = 0; attempt < 64; ++attempt) {
                int ties = 0;
                const RT::Candidate* c = RT::Pick(
                    entry, [&excluded](const std::string& t) { return excluded.count(t) > 0; }, tolerance,
                    [this] { return _rng.valueDouble(); }, ties);
                if (!c) break;
                int star = 0;
                char letter = '?';
                if (!RT::TryParseTourKey(c->tour, star, letter)) {
                    excluded.insert(c->tour);
                    continue;
                }
                const Ring ring = RingOfLetter(letter);
                const RizezOvoridoSongInstrument* instrument = ResolveSongInstrument(star);
                const std::shared_ptr<engine::AudioClip> clip = instrument ? instrument->ClipFor(ring) : nullptr;
                if (!clip) {
                    excluded.insert(c->tour);
                    continue;
                }
                // The path begins at the candidate's own element, so the new tour starts at the
                // neighbouring tile.
                std::vector<std::string> path = BuildPath(star, ring, c->element);
                if (path.empty()) {
                    excluded.insert(c->tour);
                    continue;
                }
                if (level == 2)
                    engine::Debug::Log(engine::Format(
                        "[Random] Chain #{0}: every neighbour was excluded — exclusions relaxed completely for this step.",
                        chain->serial));
                next.clip = clip;
                next.volume = instrument->volume;
                next.spatialBlend = instrument->spatialBlend;
                next.path = std::move(path);
                next.key = TourKey{star, ring};
                // From here until OnChainAdvanced clears it, the reservation keeps other chains
                // and clicks off this tour.
                chain->reserved = next.key;
                engine::Debug::Log(engine::Format(
                    "[Random] Chain #{0}: {1} (ended on {2}) -> {3} at {4} (tile {5}, flat distance {6:F4}, tie set {7}, exclusion level {8}, recent [{9}]).",
                    chain->serial, tour, last, c->tour, c->element, c->tile, c->dist, ties, level, engine::Str::Join(chain->recent, ",")));
                return true;
            }
        }
        engine::Debug::LogWarning(engine::Format(
            "[Random] Chain #{0}: no usable neighbour for tour {1} ending on '{2}' (others busy: [{3}]) — the chain ends here.",
            chain->serial, tour, last, engine::Str::Join(std::vector<std::string>(busy.begin(), busy.end()), ",")));
        return false;
    } catch (const std::exception& e) {
        engine::Debug::LogError(
            engine::Format("[Random] ProvideChainNext failed for chain #{0}: {1}", chain->serial, e.what()));
        // The failure may come after some fields were filled, so the pass is emptied again before
        // false is returned.
        next = RizezOvoridoPathPlayer::ChainPass{};
        return false;
    }
}

// Moves the player, the voice and the chain from the old tour to the new one. It also works when
// both keys are equal, as each old record is removed before the new one is written.
void RizezOvoridoInstrumentsController::OnChainAdvanced(RizezOvoridoPathPlayer* player, const TourKey& oldKey,
                                                        const TourKey& newKey) {
    // The old record is removed only if it still belongs to this player; another path may have
    // taken that tour.
    if (const auto it = _activePlayers.find(oldKey); it != _activePlayers.end() && it->second.get() == player)
        _activePlayers.erase(it);
    if (const auto it = _activePlayers.find(newKey); it != _activePlayers.end() && it->second.get() &&
                                                     it->second.get() != player)
        engine::Debug::LogError(engine::Format(
            "[Random] Tour {0} is already played by another path — bookkeeping overwritten (should never happen).",
            newKey));
    _activePlayers[newKey] = player;
    // The voice number is copied before its record is erased, and the chain keeps that voice on
    // the new tour.
    if (const auto v = _voiceOfTour.find(oldKey); v != _voiceOfTour.end()) {
        const int voice = v->second;
        _voiceOfTour.erase(v);
        _voiceOfTour[newKey] = voice;
    }
    for (const std::shared_ptr<Chain>& c : _chains)
        if (c->player.get() == player) {
            c->key = newKey;
            c->reserved.reset();
            // The list keeps the last two tours, the current one at the end: 3B, 4C followed by 5D
            // leaves 4C, 5D.
            c->recent.push_back(TourName(newKey));
            while (c->recent.size() > 2) c->recent.erase(c->recent.begin());
            break;
        }
}

void RizezOvoridoInstrumentsController::StopChain(const std::shared_ptr<Chain>& entry, const std::string& reason) {
    const std::shared_ptr<Chain> chain = entry;   // the caller's reference may be the list's own
    try {
        std::erase(_chains, chain);
        // A chain is either waiting for its start, playing, or has neither; in the last case only
        // its voice record is left to remove.
        if (chain->pending) CancelPending(chain->pending);
        else if (chain->player.get()) StopInstrument(chain->key);
        else _voiceOfTour.erase(chain->key);
    } catch (const std::exception& e) {
        engine::Debug::LogError(engine::Format("[Random] StopChain #{0} failed: {1}", chain->serial, e.what()));
    }
    engine::Debug::Log(engine::Format("[Random] Chain #{0} stopped ({1}).", chain->serial, reason));
}

// Only unlists the chain and cancels nothing. The first test keeps a null argument from matching
// chains that have no pending start.
void RizezOvoridoInstrumentsController::DropChainOfPending(const std::shared_ptr<PendingStart>& p) {
    std::erase_if(_chains, [&p](const std::shared_ptr<Chain>& c) { return c->pending && c->pending == p; });
}

// Needs a real player: null would match the chains that have no player yet and remove them as
// well.
void RizezOvoridoInstrumentsController::DropChainOfPlayer(const RizezOvoridoPathPlayer* player) {
    std::erase_if(_chains, [player](const std::shared_ptr<Chain>& c) { return c->player.get() == player; });
}

}  // namespace museum::RizezOvorido
