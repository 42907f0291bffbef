#include "rooms/planets/lmd_songs.hpp"

#include "engine/base/files.hpp"
#include "engine/core/log.hpp"

namespace museum {

using namespace engine;

void LmdJsonLoader::Awake() {
    if (!Instance) Instance = this;
}

void LmdJsonLoader::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

Routine LmdJsonLoader::LoadMidiBytes(LmdSongData* song) {
    if (song && !song->midiLoaded() && !song->midiPath.empty())
        if (auto bytes = File::ReadAllBytes(song->midiPath)) song->midiBytes = std::move(*bytes);
    co_return;
}

namespace {

struct PlayLines {
    const char* called;
    const char* nullSong;
    const char* noLoader;
    const char* loading;   // null: no line
    const char* loaded;    // null: no line
    const char* failedPrefix;
};

// Both followers wait for the loader the same way; only their lines differ.
Routine playSong(LmdSongData* song, const PlayLines& lines, std::string& playing) {
    if (!song) {
        Debug::LogWarning(lines.nullSong);
        co_return;
    }
    Debug::Log(lines.called + song->folderName);
    LmdJsonLoader* loader = LmdJsonLoader::Instance;
    if (!loader) {
        Debug::LogWarning(lines.noLoader);
        co_return;
    }
    if (!song->midiLoaded()) {
        if (lines.loading) Debug::Log(lines.loading + song->folderName);
        co_await loader->LoadMidiBytes(song);
    }
    if (song->midiLoaded()) {
        if (lines.loaded) Debug::Log(lines.loaded);
        playing = song->folderName;
    } else {
        Debug::LogWarning(lines.failedPrefix + song->folderName + "'.");
    }
}

}  // namespace

Routine LmdPlanetVisualizer::PlaySong(LmdSongData* song) {
    static const PlayLines lines{"[LmdPlanetVisualizer] PlaySong called: ",
                                 "[LmdPlanetVisualizer] PlaySong called with null song.",
                                 "[LmdPlanetVisualizer] LmdJsonLoader.Instance is null.",
                                 "[LmdPlanetVisualizer] Loading MIDI bytes for ",
                                 "[LmdPlanetVisualizer] MIDI bytes loaded, starting playback",
                                 "[LmdPlanetVisualizer] MIDI bytes could not be loaded for '"};
    co_await playSong(song, lines, playing);
}

Routine LmdTonnetzVisualizer::PlaySong(LmdSongData* song) {
    static const PlayLines lines{"[LmdTonnetzVisualizer] PlaySong: ", "[LmdTonnetzVisualizer] PlaySong: null song.",
                                 "[LmdTonnetzVisualizer] LmdJsonLoader null.", nullptr, nullptr,
                                 "[LmdTonnetzVisualizer] MIDI bytes failed: '"};
    co_await playSong(song, lines, playing);
}

}  // namespace museum
