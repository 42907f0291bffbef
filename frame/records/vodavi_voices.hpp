#pragma once
// What the rest of the museum reads of the Voices room: the tipi models' turning speed,
// the room's key flags (set for the frame in which a key or its on-screen button was
// pressed) and the room's clip scale, one clip per note number from 0.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/core/component.hpp"

class VodaviVoices {
public:
    // Degrees per second.
    static inline float tipiRotSpeed = 0;

    static inline bool keyE = false, keyR = false, keyT = false, keyY = false, keyU = false, keyI = false,
                       keyO = false;
    static inline bool keyS = false, keyD = false, keyF = false, keyG = false, keyH = false, keyJ = false;
    static inline bool keyX = false, keyC = false, keyV = false, keyB = false, keyN = false;
    static inline bool keySpace = false, key0 = false, key1 = false, key2 = false, key3 = false;
    static inline bool keyEscape = false, keyF1 = false, keyF2 = false, keyF3 = false, keyF4 = false;
};

namespace museum {

// The room's clip scale: entry n is the clip of note number n (at least 0 to 11).
class SheppardScale : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> theScale;
};

}  // namespace museum
