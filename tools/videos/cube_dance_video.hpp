#pragma once
// The cube-dance room's music video, computed from the walk that its timeline times
// (rooms/voices/cube_dance.*): every frame shows the current chord's name, its notes and
// kind, the walk's step and time code, and a map of the cube dance seen from above (the
// room's own layout) with a marker gliding to the current chord in half a second. The
// soundtrack strikes each chord at its frame on the piano timbre of tools/clips, voice-led
// (only the voice that moves a semitone changes), over an organ root.
//
// Along the lower edge of the left column a strip of ten small cells carries the entry's
// index for the tests: white cells at both ends and, between them, eight bits, most
// significant first, white = 1 (cell c's centre at x = 26 + 14 c, y = 346 of 640 x 360).
#include <cstdint>
#include <string>
#include <vector>

namespace cubedancevideo {

inline constexpr int kWidth = 640, kHeight = 360;

class Painter {
public:
    // False (with the reason in `error`) when the font cannot be read.
    bool Open(std::string* error);
    ~Painter();
    // Frame `frame` of the video into rgb (kWidth x kHeight, 3 bytes a pixel, rows from the top).
    void Paint(std::vector<std::uint8_t>& rgb, int frame);

private:
    void text(std::vector<std::uint8_t>& rgb, const std::string& s, int size, int cx, int baseline,
              const std::uint8_t colour[3], bool bold);
    // The picture of entry `index` without its marker, time code and bits.
    void paintBase(int index);
    std::vector<std::uint8_t> base_;
    int baseIndex_ = -1;
    void* library_ = nullptr;
    void* regular_ = nullptr;
    void* bold_ = nullptr;
};

// The video's length in seconds (the whole timeline).
double Seconds();
// The soundtrack, interleaved stereo at 48 kHz, Seconds() long.
std::vector<float> Soundtrack();

}  // namespace cubedancevideo
