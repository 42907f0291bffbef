// The instruments controller's paths of the recorded work. The work player hands over one
// timing row at a time; each becomes a silent path player that walks the row's whole tour
// from its first element over the row's duration, lighting the tiles and moving the voice's
// follower (or a carrier copy) while the sound comes from the recording. A row names the
// voice it wants; a voice still busy at the row's time (its path ends more than 0.02 s
// later) gives way to the predicted free voice with a warning, and with all six busy the
// path runs without voice on a carrier copy. A later row on the same voice ends the path
// there, whose trail fades. A failure while starting is caught and undoes what it made.
#include <algorithm>
#include <cmath>
#include <exception>

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "rooms/tilings/penrose/playback/instruments_controller.hpp"
#include "rooms/tilings/penrose/playback/work_timing.hpp"

namespace museum::RizezOvorido {

namespace {

bool IsVoice(int v) { return v >= 1 && v <= RizezOvoridoWorkTiming::VoiceCount; }

}  // namespace

std::vector<std::string> RizezOvoridoInstrumentsController::BuildWorkPath(int star, Ring ring) const {
    if (star <= 0 && ring != Ring::A) return BuildPath(0, ring, std::string(1, RingLetterOf(ring)) + "1");
    for (const RizezOvoridoTour& t : tours)
        if (t.starIndex == star && t.ring == ring)
            return t.elementIds.empty() ? std::vector<std::string>{} : BuildPath(star, ring, t.elementIds.front());
    return {};
}

std::vector<std::string> RizezOvoridoInstrumentsController::GetWorkRoute(int star, Ring ring) const {
    if (!tilesController) return {};
    try {
        return BuildWorkPath(star, ring);
    } catch (const std::exception&) {
        return {};
    }
}

RizezOvoridoPathPlayer* RizezOvoridoInstrumentsController::WorkPlayerOnVoice(int voice) const {
    for (auto it = _workPlayers.rbegin(); it != _workPlayers.rend(); ++it)
        if (RizezOvoridoPathPlayer* p = it->get(); p && !p->IsStopped() && p->workVoice == voice) return p;
    return nullptr;
}

bool RizezOvoridoInstrumentsController::WorkVoiceFree(int voice, double eventTime) const {
    const RizezOvoridoPathPlayer* p = WorkPlayerOnVoice(voice);
    return !p || p->workEndTime <= eventTime + RizezOvoridoWorkTiming::VoiceOverlapTolerance;
}

int RizezOvoridoInstrumentsController::PredictWorkVoice(int requested, double eventTime) const {
    if (IsVoice(requested) && WorkVoiceFree(requested, eventTime)) return requested;
    for (int v = 1; v <= RizezOvoridoWorkTiming::VoiceCount; ++v)
        if (FollowerForVoice(v) && WorkVoiceFree(v, eventTime)) return v;
    for (int v = 1; v <= RizezOvoridoWorkTiming::VoiceCount; ++v)
        if (WorkVoiceFree(v, eventTime)) return v;
    return 0;
}

int RizezOvoridoInstrumentsController::ResolveWorkVoice(int requested, double eventTime, int sourceLine) const {
    const int v = PredictWorkVoice(requested, eventTime);
    if (!IsVoice(requested) || v == requested) return v;
    engine::Debug::LogWarning(engine::Format(
        "[RizezOvoridoInstrumentsController] Timing line {0}: voice {1} is still busy at t={2:G6} s — {3}.", sourceLine,
        requested, eventTime, v == 0 ? std::string("no voice is free") : engine::Format("using voice {0} instead", v)));
    return v;
}

void RizezOvoridoInstrumentsController::EndWorkPathOnVoice(int voice) {
    RizezOvoridoPathPlayer* p = WorkPlayerOnVoice(voice);
    if (!p) return;
    p->StopKeepingTrail();
    std::erase_if(_workPlayers, [p](const auto& ref) { return ref.get() == p; });
}

void RizezOvoridoInstrumentsController::LaunchWorkPlayer(RizezOvoridoPathPlayer* player, const TourKey& key,
                                                         std::vector<std::string> path, engine::GameObject* carrier,
                                                         double durationSeconds, engine::GameObject* follower) {
    player->Initialize(nullptr, 1, 1, key, std::move(path), tilesController.get(), this, carrier, key.ring,
                       durationSeconds, follower);
    player->BeginPlayback();
}

RizezOvoridoPathPlayer* RizezOvoridoInstrumentsController::StartWorkPath(int star, Ring ring, double durationSeconds,
                                                                         int requestedVoice, double eventTime,
                                                                         int sourceLine) {
    RizezOvoridoPathPlayer* player = nullptr;
    engine::GameObject* follower = nullptr;
    engine::Ref<engine::GameObject> copy;
    try {
        if (!tilesController) {
            engine::Debug::LogWarning("[RizezOvoridoInstrumentsController] StartWorkPath: no tilesController — ignored.");
            return nullptr;
        }
        std::vector<std::string> path = BuildWorkPath(star, ring);
        if (path.empty()) {
            engine::Debug::LogWarning(engine::Format(
                "[RizezOvoridoInstrumentsController] StartWorkPath: no path for star {0} / {1} (is the scene built with Phase 17+ tours?) — event skipped.",
                star, ring));
            return nullptr;
        }
        // Not above 0, or not finite: such a path would never walk, or never end.
        if (!(durationSeconds > 0) || !std::isfinite(durationSeconds)) {
            engine::Debug::LogWarning(engine::Format(
                "[RizezOvoridoInstrumentsController] StartWorkPath: non-positive duration for star {0} / {1} — event skipped.",
                star, ring));
            return nullptr;
        }
        const int v = ResolveWorkVoice(requestedVoice, eventTime, sourceLine);
        if (IsVoice(v)) {
            EndWorkPathOnVoice(v);
            follower = ClaimFollowerForVoice(v);
        }
        const TourKey key{star, ring};
        engine::GameObject* carrier = follower;
        if (!carrier) {
            copy = AcquireCarrierCopy(ring, key);
            carrier = copy.get();
        }
        if (!carrier) {
            engine::Debug::LogError(engine::Format(
                "[RizezOvoridoInstrumentsController] StartWorkPath: no carrier copy for {0} — event skipped.", key));
            return nullptr;
        }
        engine::GameObject* group = EnsureChildGroup(_playersGroup, "InstrumentPlayers");
        engine::GameObject* holder = engine::GameObject::Create("WorkPath_" + key.ToString());
        holder->transform()->SetParent(group->transform(), false);
        player = holder->AddComponent<RizezOvoridoPathPlayer>();
        LaunchWorkPlayer(player, key, std::move(path), carrier, durationSeconds, follower);
        player->workVoice = v;
        player->workEndTime = eventTime + durationSeconds;
        _workPlayers.emplace_back(player);
        return player;
    } catch (const std::exception& e) {
        engine::Debug::LogError(engine::Format("[RizezOvoridoInstrumentsController] StartWorkPath(star {0}, {1}) failed: {2}",
                                               star, ring, e.what()));
        if (player) player->Stop();
        if (follower) ReleaseFollower(follower);
        engine::Destroy(copy.get());   // a carrier copy made here (a stopped player has let it go already)
        return nullptr;
    }
}

void RizezOvoridoInstrumentsController::PauseWorkPaths() {
    for (const auto& ref : _workPlayers)
        if (RizezOvoridoPathPlayer* p = ref.get()) p->Pause();
}

void RizezOvoridoInstrumentsController::ResumeWorkPaths() {
    for (const auto& ref : _workPlayers)
        if (RizezOvoridoPathPlayer* p = ref.get()) p->Resume();
}

void RizezOvoridoInstrumentsController::StopAllWorkPaths() {
    const std::vector<engine::Ref<RizezOvoridoPathPlayer>> copy = _workPlayers;
    for (const auto& ref : copy)
        if (RizezOvoridoPathPlayer* p = ref.get()) try {
                p->Stop();
            } catch (const std::exception& e) {
                engine::Debug::LogError(
                    engine::Format("[RizezOvoridoInstrumentsController] StopAllWorkPaths: {0}", e.what()));
            }
    _workPlayers.clear();
    ClearDetachedTrails();
    HideFreeFollowers();
}

int RizezOvoridoInstrumentsController::PruneWorkPaths() {
    // A stopped player's holder goes at the end of the frame: it counts as gone already.
    std::erase_if(_workPlayers, [](const auto& ref) { return !ref.get() || ref->IsStopped(); });
    return static_cast<int>(_workPlayers.size());
}

}  // namespace museum::RizezOvorido
