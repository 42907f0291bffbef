#pragma once
// What the frame reads of the song players of the planet and Tonnetz rooms: the hub's request
// to start a song, whether the Tonnetz ride holds the visitor, and any song player that can
// say whether its song sounds (the planet locomotion fades its hearing radius meanwhile).

namespace museum {

class SongPlayerFlags {
public:
    // Request from the hub's play control: start the song from the beginning once loaded.
    static inline bool startFromRemote = false;
    // The Tonnetz ride holds the visitor on its path (the walk keys do nothing then).
    static inline bool tonnetzOnPath = false;
};

// A song player in the scene; the locomotion finds it by this interface.
class ISongPlayback {
public:
    virtual ~ISongPlayback() = default;
    virtual bool IsSongPlaying() const = 0;
};

}  // namespace museum
