/*
 * Turns a song's chord events into a list of timed steps and walks it in a routine that alternates
 * between moving the drawing and sounding the event. Moves go out through the static
 * DodovuPilotP4D record as start and target angles plus a fire flag. One walk runs at a time, held
 * by `walk_`, and `PlayPath` ends the old one before starting another.
 */
#include "rooms/planets/lmd_path_player.hpp"

#include <utility>

#include "engine/base/format.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/draw_any.hpp"
#include "rooms/planets/game_manager_p4d.hpp"

namespace museum {

using namespace engine;
using Pilot = DodovuPilotP4D;

namespace {
// The remainder of a negative number is negative in C++, hence the second step: -1 becomes 11.
int Mod12(int v) { return ((v % 12) + 12) % 12; }
}  // namespace

void LmdPathPlayer::Awake() {
    for (auto& s : shepardSources)
        if (AudioSource* src = s.get()) src->volume = 0.33f;
}

void LmdPathPlayer::PlayPath(const LmdSongData* song, bool reverse) {
    // Comes before the checks, so a null or empty song still ends the current walk.
    StopPath();
    if (!song || song->chords.empty()) {
        Debug::LogWarning("[LmdPathPlayer] PlayPath: song null or has no chords.");
        return;
    }
    const auto& events = song->chords;
    const std::size_t n = events.size();
    Debug::Log(Format("[LmdPathPlayer] PlayPath '{0}' — {1} chords (reverse={2}).", song->folderName, n, reverse));
    std::vector<Step> steps;
    steps.reserve(n);
    for (std::size_t j = 0; j < n; ++j) {
        if (!reverse) {
            steps.push_back({events[j], events[j].timestamp});
        } else {
            // Backwards from the last event, keeping the gaps: it starts at 0.
            const LmdChordEvent& e = events[n - 1 - j];
            // Events at 0, 2 and 5 seconds become steps at 0, 3 and 5.
            steps.push_back({e, events[n - 1].timestamp - e.timestamp});
        }
    }
    const float sync = song->audioSyncMs == kNoAudioSync ? 0.0f : song->audioSyncMs / 1000.0f;
    IsPlaying = true;
    // The walk owns copies of the steps, so it does not depend on `song` staying alive. It reads
    // `steps[0]` unchecked, relying on the empty test above.
    walk_ = StartRoutine(walk(std::move(steps), song->ttgo, sync, song->folderName));
}

Routine LmdPathPlayer::walk(std::vector<Step> steps, float travel, float sync, std::string folder) {
    const float base = Time::time();
    Pilot::timeToGo = travel;
    moveTo(steps[0].event, true);
    sound(steps[0].event);
    for (std::size_t i = 1; i < steps.size(); ++i) {
        const float at = steps[i].time;
        // An event at 5 with travel 2 and sync 0.25 moves at 3 and sounds at 5.25, counted from
        // `base`. When events are closer than the travel time, the move starts late, after the
        // previous sound.
        co_await WaitUntil([base, at, travel] { return Time::time() >= base + at - travel; });
        moveTo(steps[i].event, false);
        co_await WaitUntil([base, at, sync] { return Time::time() >= base + at + sync; });
        sound(steps[i].event);
    }
    walk_ = RoutineHandle();
    IsPlaying = false;
    Debug::Log("[LmdPathPlayer] Path complete.");
}

void LmdPathPlayer::StopPath() {
    StopRoutine(walk_);
    IsPlaying = false;
    StopWalkTones();
}

void LmdPathPlayer::moveTo(const LmdChordEvent& e, bool snap) {
    int p = 0;
    if (!e.rawSymbol.empty() && ReadNoteSymbol(e.rawSymbol, p)) {
        // For pitch classes 0 to 11 the remainders by 3 and 4 form twelve different pairs, so each
        // has its own place; 7 gives -120 and 270.
        Pilot::Alpha1 = (p % 3) * -120.0f;
        Pilot::Theta1 = (p % 4) * 90.0f;
    } else {
        // Any quality other than "Major" is treated as minor, here and in `sound`.
        const bool minor = e.quality != "Major";
        const Vector2 a = DrawAny::AngleForChord(e.rootNote, minor);
        Pilot::Alpha1 = -a.x;
        Pilot::Theta1 = -a.y;
        GameManagerP4D::SetLastChordFromSong(e.rootNote, minor);
    }
    // A snap starts at its target, so there is nothing to travel; otherwise the turn starts from
    // the record's current angles, even in the middle of another.
    Pilot::Alpha0 = snap ? Pilot::Alpha1 : Pilot::Alpha;
    Pilot::Theta0 = snap ? Pilot::Theta1 : Pilot::Theta;
    Pilot::fireAnimation = true;
}

void LmdPathPlayer::sound(const LmdChordEvent& e) {
    int p = 0;
    if (!e.rawSymbol.empty() && ReadNoteSymbol(e.rawSymbol, p)) PlayWalkNote(p);
    else PlayWalkChord(e.rootNote, e.quality != "Major");
}

void LmdPathPlayer::PlayWalkNote(int pitchClass) {
    if (shepardSources.empty() || shepardClips.empty()) return;
    const int p = Mod12(pitchClass);
    if (p >= static_cast<int>(shepardClips.size())) return;
    const auto& clip = shepardClips[static_cast<std::size_t>(p)];
    AudioSource* first = shepardSources[0].get();
    if (clip && first) first->PlayOneShot(clip);
}

void LmdPathPlayer::PlayWalkChord(int root, bool minor) {
    if (shepardSources.empty() || shepardClips.size() < 12) return;
    // Root 9 in minor gives 9, 0 and 4, wrapped to stay within the twelve clips.
    const int pcs[3] = {Mod12(root), Mod12(root + (minor ? 3 : 4)), Mod12(root + 7)};
    // With fewer than three sources the fifth is dropped first, then the third.
    const std::size_t voices = std::min<std::size_t>(3, shepardSources.size());
    for (std::size_t i = 0; i < voices; ++i) {
        const auto& clip = shepardClips[static_cast<std::size_t>(pcs[i])];
        AudioSource* s = shepardSources[i].get();
        if (clip && s) s->PlayOneShot(clip);
    }
}

void LmdPathPlayer::StopWalkTones() {
    for (auto& s : shepardSources)
        if (AudioSource* src = s.get()) src->Stop();
}

}  // namespace museum
