/*
 * Turns selector changes and direct play requests into one timed run of notes with a moving
 * follower. Nearly every request is reduced to a list of pitch classes and passes through
 * PlayWithFollower, which ends the running sequence before it starts RunSequence; in closed-scale
 * mode the well-formed selector's own PlayScaleOrdered is called instead. A negative entry in such
 * a list is a rest. The sequence and the flash share one follower object, and the flash gives way
 * to a running sequence.
 */
#include "rooms/compass/compass_audio.hpp"

#include <algorithm>

#include "engine/core/engine.hpp"
#include "engine/core/time.hpp"
#include "rooms/compass/compass_controller.hpp"
#include "rooms/compass/compass_quark.hpp"
#include "rooms/compass/gis_selector.hpp"
#include "rooms/compass/well_formed_selector.hpp"

namespace museum {

using namespace engine;

// The selectors are remembered a second time in _subscribedGis and _subscribedWf, so OnDestroy
// takes the listeners off the objects they were added to even if the public references have
// changed since. Without a follower prefab the notes still sound, with the same timing.
void CompassAudio::Start() {
    if (GISSelector* gis = gisSelector.get()) {
        _gisState = gis->OnStateChanged.add([this](int) { PlayGISProgression(); });
        _gisReset = gis->OnReset.add([this] { StopSequence(); });
        _subscribedGis = gis;
    }
    if (WellFormedSelector* wf = wfSelector.get()) {
        _wfChanged = wf->OnSelectionChanged.add([this] { PlayWFInCurrentMode(); });
        _subscribedWf = wf;
    }
    if (GameObject* prefab = followerPrefab.get()) {
        GameObject* f = Instantiate(prefab);
        f->setName(prefab->name() + " (runtime)");
        f->transform()->setLocalScale(Vector3(followerSize));
        f->SetActive(false);
        _followerInstance = f;
    }
}

void CompassAudio::OnDestroy() {
    if (GISSelector* gis = _subscribedGis.get()) {
        gis->OnStateChanged.remove(_gisState);
        gis->OnReset.remove(_gisReset);
    }
    if (WellFormedSelector* wf = _subscribedWf.get()) wf->OnSelectionChanged.remove(_wfChanged);
    if (GameObject* f = _followerInstance.get()) Destroy(f);
}

// Clamping to 0..4 lets RunSequence index the three timing tables without a check of its own. The
// note under way keeps the timing it started with.
void CompassAudio::SetTempoIndex(int index) {
    _tempoIndex = std::clamp(index, 0, static_cast<int>(_tempos.size()) - 1);
}

void CompassAudio::SetFollowerSize(float size) {
    followerSize = size;
    if (GameObject* f = _followerInstance.get()) f->transform()->setLocalScale(Vector3(followerSize));
}

void CompassAudio::ShowFollower(bool on) {
    if (GameObject* f = _followerInstance.get()) f->SetActive(on);
}

// ---------------------------------------------------------------- requests

void CompassAudio::PlayGISProgression() {
    const GISSelector* gis = gisSelector.get();
    if (!gis) return;
    const std::vector<int> pcs = gis->GetGISPitchClasses();
    if (pcs.empty()) return;
    PlayWithFollower(pcs, false);
}

void CompassAudio::PlayWFInCurrentMode() {
    if (!IsScaleMode) {
        PlayWFScale();
        return;
    }
    if (WellFormedSelector* wf = wfSelector.get()) wf->PlayScaleOrdered();
}

void CompassAudio::PlayWFScale() {
    const WellFormedSelector* wf = wfSelector.get();
    if (!wf) return;
    PlayWithFollower(wf->GetScalePitchClasses(), false);
}

void CompassAudio::PlaySequenceByPitchClasses(const std::vector<int>& pitchClasses) {
    PlayWithFollower(pitchClasses, false);
}

// Maps ring indices to the pitch classes of the quarks there. On a ring of 12, {0, -1, 15, 4}
// becomes three entries: the first quark's class, a rest, and the fifth quark's class, since 15 is
// dropped. An empty slot within the ring counts as a rest, so the rhythm is kept.
void CompassAudio::PlaySequenceByIndices(const std::vector<int>& indices) {
    const CompassController* c = CompassController::Instance();
    if (!c || indices.empty()) return;
    std::vector<int> pcs;
    for (int index : indices) {
        if (index == -1) {
            pcs.push_back(-1);   // a rest
            continue;
        }
        if (index < 0 || index >= static_cast<int>(c->quarks.size())) continue;   // not on the ring
        const CompassQuark* q = c->quarks[static_cast<std::size_t>(index)].get();
        pcs.push_back(q ? q->pitchClass : -1);
    }
    PlayWithFollower(pcs, false);
}

void CompassAudio::PlayWithFollower(const std::vector<int>& basePcs, bool addRootClosure) {
    // An empty request leaves a running sequence alone.
    if (basePcs.empty()) return;
    std::vector<int> list = basePcs;
    // With closure, {0, 7, 2} becomes {0, 7, 2, 0}; a single note is not doubled.
    if (addRootClosure && list.size() > 1) list.push_back(list.front());
    // This has to come before the start: StopSequence acts on _sequence and would otherwise end
    // the new run.
    StopSequence();
    _sequence = StartRoutine(RunSequence(list, list));
}

void CompassAudio::StopSequence() {
    if (_sequence.running()) StopRoutine(_sequence);
    _sequence.reset();
    ShowFollower(false);
}

// A second flash replaces the first, so its full duration counts from the latest call.
void CompassAudio::FlashFollower(float duration) {
    if (!_followerInstance || _sequence.running()) return;
    if (_flash.running()) StopRoutine(_flash);
    _flash = StartRoutine(Flash(duration));
}

// ---------------------------------------------------------------- routines

Vector3 CompassAudio::QuarkPosition(int pc) {
    const CompassController* c = CompassController::Instance();
    if (!c) return Vector3(0);
    const CompassQuark* q = GISSelector::FindQuarkAtPc(c->quarks, pc);
    return q ? q->transform()->position() : Vector3(0);
}

// The lists are taken by value because the routine outlives the call that starts it; references
// would dangle after the first suspension.
Routine CompassAudio::RunSequence(std::vector<int> path, std::vector<int> audio) {
    ShowFollower(true);
    for (std::size_t i = 0; i < path.size(); ++i) {
        const int target = path[i];
        const int sound = i < audio.size() ? audio[i] : -1;
        const std::size_t t = static_cast<std::size_t>(_tempoIndex);
        const float travel = _travels[t], leadIn = _leadIns[t];
        // What is left of the note after the glide: at index 3 that is 2 - 1.5 = 0.5 s, at index 0
        // nothing, so the next glide follows at once.
        const float dwell = _tempos[t] - travel;
        GameObject* follower = _followerInstance.get();
        const Vector3 start = follower ? follower->transform()->position() : QuarkPosition(target);
        // A rest keeps the follower where it is.
        const Vector3 end = target < 0 ? start : QuarkPosition(target);
        float elapsed = 0;
        bool fired = false;
        auto play = [&] {
            if (sound >= 0)
                if (CompassController* c = CompassController::Instance()) c->PlayClick(sound);
            fired = true;
        };
        while (elapsed < travel) {
            elapsed += Time::deltaTime();
            // Fetched again after every suspension, since the follower may have been destroyed in
            // between.
            if ((follower = _followerInstance.get())) {
                const float s = Mathf::Clamp01(elapsed / travel);
                // The easing starts and ends at rest: a quarter of the way through the travel
                // time, only about 0.16 of the distance is covered.
                follower->transform()->setPosition(start + (end - start) * (3 * s * s - 2 * s * s * s));
            }
            if (!fired && elapsed >= leadIn) play();
            co_await NextFrame();
        }
        if ((follower = _followerInstance.get())) follower->transform()->setPosition(end);
        if (!fired) play();
        if (dwell > 0) co_await WaitForSeconds(dwell);
    }
    ShowFollower(false);
    _sequence.reset();
}

Routine CompassAudio::Flash(float duration) {
    ShowFollower(true);
    co_await WaitForSeconds(duration);
    // A sequence begun during the flash is using the follower now and hides it when it ends.
    if (!_sequence.running()) ShowFollower(false);
    _flash.reset();
}

}  // namespace museum
