#pragma once
// The song data set as the favourites and the frame see it: the loader with its songs, and
// the planet and Tonnetz followers that play a song once its MIDI bytes are read.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"
#include "frame/records/song_records.hpp"

namespace museum {

struct LmdSongData {
    std::string folderName;            // the song's folder in the data set (exact name)
    std::string midiPath;              // where its MIDI file is
    std::vector<std::uint8_t> midiBytes;
    bool midiLoaded() const { return !midiBytes.empty(); }
};

class LmdJsonLoader : public engine::Component {
public:
    static inline LmdJsonLoader* Instance = nullptr;
    bool IsLoaded = false;
    std::vector<std::shared_ptr<LmdSongData>> Songs;

    // Reads a song's MIDI bytes from its file (they stay empty when it cannot be read).
    engine::Routine LoadMidiBytes(LmdSongData* song);

    void Awake() override;
    void OnDestroy() override;
};

// Plays songs of the data set on the planets.
class LmdPlanetVisualizer : public engine::Component {
public:
    // Started on the caller's component: loads the MIDI bytes when needed, then plays.
    static engine::Routine PlaySong(LmdSongData* song);
    // The folder of the song being played, "" before any.
    static inline std::string playing;
};

// Follows songs of the data set on the Tonnetz; its ride keeps its state across scenes.
class LmdTonnetzVisualizer : public engine::Component {
public:
    static inline bool& OnPath = SongPlayerFlags::tonnetzOnPath;
    bool rideToggle = false;   // the ride switch the room starts with

    static void SetOnPath(bool on) { OnPath = on; }
    static engine::Routine PlaySong(LmdSongData* song);
    static inline std::string playing;

    void Awake() override { OnPath = rideToggle; }
};

}  // namespace museum
