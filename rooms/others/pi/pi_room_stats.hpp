#pragma once
// What the pi room reports to the pi edition's session statistics: every digit ball dropped,
// the end of a run, and each rain and wind value shown. The edition installs its recorder
// here while its scene runs; without one (the museum's room) every report goes nowhere.
namespace museum {

class IPiRoomStats {
public:
    virtual ~IPiRoomStats() = default;
    virtual void RecordDigitPlayed() = 0;
    virtual void RecordFunnelFull() = 0;
    virtual void RecordRainValue(float value) = 0;
    virtual void RecordWindValue(float value) = 0;
};

struct PiRoomStats {
    static inline IPiRoomStats* recorder = nullptr;

    static void RecordDigitPlayed() {
        if (recorder) recorder->RecordDigitPlayed();
    }
    static void RecordFunnelFull() {
        if (recorder) recorder->RecordFunnelFull();
    }
    static void RecordRainValue(float v) {
        if (recorder) recorder->RecordRainValue(v);
    }
    static void RecordWindValue(float v) {
        if (recorder) recorder->RecordWindValue(v);
    }
};

}  // namespace museum
