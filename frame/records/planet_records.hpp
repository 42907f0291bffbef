#pragma once
// Static records of the planet rooms read by the frame and the favourites: the Zazuze-4Z
// pilot's display switches and requests, and the Tonnetz display's fade distances.

class DodovuPilotP4D {
public:
    static inline bool showPlanets = true;
    static inline bool showMinors = true;
    static inline bool showMajors = true;
    static inline bool showPBalls = false;
    // Display mode of the room; 4 is the hexatonic graph.
    static inline int currentMode = 1;
    static bool showVoskMode() { return currentMode == 4; }
    // Set: the room redraws.
    static inline bool forceRedraw = false;
    // One-shot request: the room stops its song.
    static inline bool songStopClicked = false;
};

// Squared distances of the Tonnetz display's fade: transparent before dMin0, fading in up to
// dMin1, fading out after dMax0, transparent after dMax1.
class VodaviTonnetz {
public:
    static inline float dMin0 = 10;
    static inline float dMin1 = 60;
    static inline float dMax0 = 200;
    static inline float dMax1 = 300;
};
