/*
 * Carries a saved favourite into a room when its scene starts, and gathers the same settings when
 * one is to be saved. Apply writes the settings into the room state at once, then waits in steps
 * for the song data and the SoundFont before it hands the song to the visualiser. A missing
 * favourite, song name, visualiser or song ends the routine early, with the settings already
 * written staying in force.
 */
#include "rooms/planets/favorite_applicators.hpp"

#include "engine/core/log.hpp"
#include "engine/core/routine.hpp"
#include "engine/core/time.hpp"
#include "frame/records/planet_records.hpp"
#include "rooms/planets/midi_song_player.hpp"

namespace museum {

namespace {

// Waits for the song data set, then finds the favourite's song; none (warned) when missing.
engine::Routine WaitForSong(std::string name, std::string owner, LmdSongData** out) {
    // The loader may not exist yet when the scene starts, so the wait covers both its creation and
    // the end of its loading.
    co_await engine::WaitUntil([] { return LmdJsonLoader::Instance && LmdJsonLoader::Instance->IsLoaded; });
    for (auto& s : LmdJsonLoader::Instance->Songs)
        if (s && s->folderName == name) {
            *out = s.get();
            // The first song whose folder name matches wins; without a match the caller's pointer
            // stays null, which is its sign to stop.
            co_return;
        }
    engine::Debug::LogWarning("[" + owner + "] Song not found: " + name);
}

}  // namespace

// ---- Zazuze-4Z ----

void FavoriteApplicator_Planet4D::Start() { StartRoutine(Apply()); }

engine::Routine FavoriteApplicator_Planet4D::Apply() {
    FavoriteData* fav = PendingFavoriteFor(kSceneIndex);
    if (!fav) co_return;
    ApplyFavoriteBool(*fav, "showPlanets", DodovuPilotP4D::showPlanets);
    ApplyFavoriteBool(*fav, "showMinors", DodovuPilotP4D::showMinors);
    ApplyFavoriteBool(*fav, "showMajors", DodovuPilotP4D::showMajors);
    ApplyFavoriteBool(*fav, "showPBalls", DodovuPilotP4D::showPBalls);
    // Text that does not parse leaves the mode as it was; otherwise the mode becomes 4 or 1.
    if (auto vosk = ParseFavoriteBool(fav->GetParam("showVoskMode", "False")))
        DodovuPilotP4D::currentMode = *vosk ? 4 : 1;
    DodovuPilotP4D::forceRedraw = true;
    FavoriteManager::Instance()->ClearFavorite();

    std::string song = fav->midiSongName;
    if (song.empty() || !visualizer) co_return;
    LmdSongData* found = nullptr;
    co_await WaitForSong(song, "FavoriteApplicator_Planet4D", &found);
    if (!found) co_return;
    // A song asked for before the SoundFont is ready would not start.
    co_await engine::WaitUntil([] {
        MidiSongPlayer* player = MidiSongPlayer::Instance();
        return !player || player->SoundFontSettled();
    });
    // The reference is looked up again because the visualiser may have gone during the waits. The
    // song routine is started on the visualiser, not on this component.
    if (LmdPlanetVisualizer* v = visualizer.get()) {
        v->PositionOnFirstChord(found);
        v->StartRoutine(v->PlaySong(found));
    }
}

// The keys have to match those read in Apply. Only whether Vosk mode is on is saved, not the mode
// number, so a favourite taken in mode 2 comes back as mode 1.
std::vector<SceneParam> FavoriteApplicator_Planet4D::GetFavoriteParams() {
    return {{"showPlanets", FavoriteBoolText(DodovuPilotP4D::showPlanets)},
            {"showMinors", FavoriteBoolText(DodovuPilotP4D::showMinors)},
            {"showMajors", FavoriteBoolText(DodovuPilotP4D::showMajors)},
            {"showPBalls", FavoriteBoolText(DodovuPilotP4D::showPBalls)},
            {"showVoskMode", FavoriteBoolText(DodovuPilotP4D::showVoskMode())}};
}

// ---- Tonnetz ----

void FavoriteApplicator_Tonnetz::Start() { StartRoutine(Apply()); }

engine::Routine FavoriteApplicator_Tonnetz::Apply() {
    FavoriteData* fav = PendingFavoriteFor(kSceneIndex);
    if (!fav) co_return;
    ApplyFavoriteNumber(*fav, "dMin0", "10", VodaviTonnetz::dMin0);
    ApplyFavoriteNumber(*fav, "dMin1", "60", VodaviTonnetz::dMin1);
    ApplyFavoriteNumber(*fav, "dMax0", "200", VodaviTonnetz::dMax0);
    ApplyFavoriteNumber(*fav, "dMax1", "300", VodaviTonnetz::dMax1);
    FavoriteManager::Instance()->ClearFavorite();

    std::string song = fav->midiSongName;
    if (song.empty() || !visualizer) co_return;
    LmdSongData* found = nullptr;
    co_await WaitForSong(song, "FavoriteApplicator_Tonnetz", &found);
    if (!found) co_return;
    // A song asked for before the SoundFont is ready would not start.
    const float until = engine::Time::realtimeSinceStartup() + kSoundFontWaitSeconds;
    // The wait ends with a ready SoundFont, without a player or at the deadline, whichever comes
    // first, so the song is requested even if loading never settles.
    co_await engine::WaitUntil([until] {
        MidiSongPlayer* p = MidiSongPlayer::Instance();
        return !p || p->SoundFontSettled() || engine::Time::realtimeSinceStartup() >= until;
    });
    if (LmdTonnetzVisualizer* v = visualizer.get()) v->StartRoutine(v->PlaySong(found));
}

std::vector<SceneParam> FavoriteApplicator_Tonnetz::GetFavoriteParams() {
    return {{"dMin0", FavoriteNumberText(VodaviTonnetz::dMin0)},
            {"dMin1", FavoriteNumberText(VodaviTonnetz::dMin1)},
            {"dMax0", FavoriteNumberText(VodaviTonnetz::dMax0)},
            {"dMax1", FavoriteNumberText(VodaviTonnetz::dMax1)}};
}

}  // namespace museum
