/*
 * Draws video frames in memory as packed RGB and mixes a stereo soundtrack, both driven by the
 * same timeline and walk so that picture and sound change together. Discs, rings, lines and glyphs
 * all reach the pixels through one clipped blend. Open must succeed before the first Paint,
 * because text is drawn with the faces it loads. Paint looks up the entry for a frame, repaints
 * the still part of the picture only when that entry changes, and lays the moving parts over a
 * copy. The soundtrack needs no painter.
 */
#include "cube_dance_video.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <map>

#include "rooms/voices/cube_dance.hpp"
#include "tools/clips/timbres.hpp"

namespace cubedancevideo {

namespace cd = museum::cubedance;

namespace {

const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Channels run from 0 to 1; Blend scales them to bytes.
struct Rgb {
    double r, g, b;
};

Rgb ColourOf(cd::TriadType t) {
    const auto c = cd::KindColour(t);
    return {c[0], c[1], c[2]};
}

const char* KindWord(cd::TriadType t) {
    switch (t) {
        case cd::TriadType::Major: return "major triad";
        case cd::TriadType::Minor: return "minor triad";
        case cd::TriadType::Augmented: return "augmented triad";
    }
    return "";
}

// Pixels outside the picture are dropped here, so the shape loops may run over the edges without
// clipping.
void Blend(std::vector<std::uint8_t>& rgb, int x, int y, const Rgb& c, double a) {
    if (x < 0 || y < 0 || x >= kWidth || y >= kHeight || a <= 0) return;
    a = std::min(1.0, a);
    std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
    const double v[3] = {c.r, c.g, c.b};
    // A weighted mean, rounded: a byte of 100 under a channel of 1 with a = 0.25 gives 75 + 63.75,
    // stored as 139.
    for (int i = 0; i < 3; ++i) p[i] = static_cast<std::uint8_t>(std::lround(p[i] * (1 - a) + 255 * v[i] * a));
}

void Disc(std::vector<std::uint8_t>& rgb, double cx, double cy, double r, const Rgb& c, double alpha = 1) {
    for (int y = static_cast<int>(cy - r - 1); y <= static_cast<int>(cy + r + 1); ++y)
        for (int x = static_cast<int>(cx - r - 1); x <= static_cast<int>(cx + r + 1); ++x) {
            const double d = std::hypot(x + 0.5 - cx, y + 0.5 - cy);
            // Coverage falls from 1 to 0 over the pixel around the rim: with r = 10 it is full up
            // to 9.5 from the centre, half at 10 and gone at 10.5.
            Blend(rgb, x, y, c, alpha * std::clamp(r + 0.5 - d, 0.0, 1.0));
        }
}

void Ring(std::vector<std::uint8_t>& rgb, double cx, double cy, double r, double width, const Rgb& c) {
    for (int y = static_cast<int>(cy - r - width); y <= static_cast<int>(cy + r + width); ++y)
        for (int x = static_cast<int>(cx - r - width); x <= static_cast<int>(cx + r + width); ++x) {
            // Distance from the circle itself, not from its centre, so the band fades alike
            // inwards and outwards.
            const double d = std::abs(std::hypot(x + 0.5 - cx, y + 0.5 - cy) - r);
            Blend(rgb, x, y, c, std::clamp(width / 2 + 0.5 - d, 0.0, 1.0));
        }
}

// A line of the given width, its edge softened over a pixel.
void Line(std::vector<std::uint8_t>& rgb, double x0, double y0, double x1, double y1, double width, const Rgb& c,
          double alpha) {
    const double dx = x1 - x0, dy = y1 - y0, len2 = dx * dx + dy * dy;
    const int xa = static_cast<int>(std::min(x0, x1) - width - 1), xb = static_cast<int>(std::max(x0, x1) + width + 1);
    const int ya = static_cast<int>(std::min(y0, y1) - width - 1), yb = static_cast<int>(std::max(y0, y1) + width + 1);
    for (int y = ya; y <= yb; ++y)
        for (int x = xa; x <= xb; ++x) {
            const double px = x + 0.5 - x0, py = y + 0.5 - y0;
            // The nearest point of the segment, as a fraction of its length. Clamping it rounds
            // the ends off, and the test on len2 avoids dividing by zero when both ends coincide.
            const double t = len2 > 0 ? std::clamp((px * dx + py * dy) / len2, 0.0, 1.0) : 0.0;
            const double d = std::hypot(px - t * dx, py - t * dy);
            Blend(rgb, x, y, c, alpha * std::clamp(width / 2 + 0.5 - d, 0.0, 1.0));
        }
}

// The map: the room's layout seen from above, north up, centred at (kMapX, kMapY).
constexpr double kMapX = 505, kMapY = 168, kMapScale = 11.5;
// Layout y grows upwards and picture rows grow downwards, hence the minus: layout point (2, 3)
// lands at x = 528, y = 133.5.
std::array<double, 2> MapPoint(int node) {
    const auto p = cd::LayoutPoint(node);
    return {kMapX + p[0] * kMapScale, kMapY - p[1] * kMapScale};
}

}  // namespace

bool Painter::Open(std::string* error) {
    FT_Library lib = nullptr;
    if (FT_Init_FreeType(&lib)) {
        if (error) *error = "FreeType could not start";
        return false;
    }
    // Stored before the faces are tried, so the destructor releases the library even when this
    // method fails later.
    library_ = lib;
    FT_Face regular = nullptr, bold = nullptr;
    if (FT_New_Face(lib, kRegularFont, 0, &regular) || FT_New_Face(lib, kBoldFont, 0, &bold)) {
        if (error) *error = std::string("cannot read ") + kRegularFont + " or " + kBoldFont + " (fonts-dejavu-core)";
        // The regular face is not in its member yet, so the destructor would not release it; it
        // has to go here when only the bold one fails.
        if (regular) FT_Done_Face(regular);
        return false;
    }
    regular_ = regular;
    bold_ = bold;
    return true;
}

// Faces go before the library, since FT_Done_FreeType also destroys the faces that belong to it.
Painter::~Painter() {
    if (regular_) FT_Done_Face(static_cast<FT_Face>(regular_));
    if (bold_) FT_Done_Face(static_cast<FT_Face>(bold_));
    if (library_) FT_Done_FreeType(static_cast<FT_Library>(library_));
}

// Works in two passes: the first adds up the advances to find the width, the second renders from
// half that width left of cx. A glyph that fails to load is left out of both, so the centring
// still holds.
void Painter::text(std::vector<std::uint8_t>& rgb, const std::string& s, int size, int cx, int baseline,
                   const std::uint8_t colour[3], bool bold) {
    FT_Face face = static_cast<FT_Face>(bold ? bold_ : regular_);
    FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(size));
    long width = 0;
    // Advances are in 1/64 pixel, so the shift gives whole pixels: 1152 becomes 18. Both passes
    // must round alike.
    for (unsigned char ch : s)
        if (!FT_Load_Char(face, ch, FT_LOAD_DEFAULT)) width += face->glyph->advance.x >> 6;
    long pen = cx - width / 2;
    const Rgb c{colour[0] / 255.0, colour[1] / 255.0, colour[2] / 255.0};
    for (unsigned char ch : s) {
        if (FT_Load_Char(face, ch, FT_LOAD_RENDER)) continue;
        const FT_GlyphSlot g = face->glyph;
        for (unsigned row = 0; row < g->bitmap.rows; ++row)
            for (unsigned col = 0; col < g->bitmap.width; ++col) {
                // The glyph's grey value serves as its opacity. Rows are pitch bytes apart, which
                // can be more than the bitmap's width.
                const std::uint8_t a = g->bitmap.buffer[row * g->bitmap.pitch + col];
                Blend(rgb, static_cast<int>(pen + g->bitmap_left + col), static_cast<int>(baseline - g->bitmap_top + row),
                      c, a / 255.0);
            }
        pen += g->advance.x >> 6;
    }
}

void Painter::Paint(std::vector<std::uint8_t>& rgb, int frame) {
    static const std::vector<cd::TimedChord> entries = cd::Timeline();
    static const std::vector<int> walk = cd::Walk();
    int index = 0;
    // Takes the last entry that has started, which relies on entries being in order of startFrame.
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].startFrame <= frame) index = static_cast<int>(i);
    // baseIndex_ starts at -1, so the first call always paints the base.
    if (index != baseIndex_) {
        paintBase(index);
        baseIndex_ = index;
    }
    // The copy also sizes rgb, so the caller may pass an empty vector, and it wipes the previous
    // frame's marker.
    rgb = base_;

    const std::uint8_t soft[3] = {190, 190, 200};
    char step[64];
    std::snprintf(step, sizeof step, "chord %d of %zu   %s", index + 1, entries.size(), cd::Smpte(frame).c_str());
    text(rgb, step, 16, 200, 322, soft, false);

    // The marker, gliding from the last chord to this one.
    const auto to = MapPoint(walk[index]);
    const auto from = index > 0 ? MapPoint(walk[index - 1]) : to;
    // Goes from 0 to 1 over half a second: at 25 frames a second, 5 frames into a chord gives 5 /
    // 12.5 = 0.4. On the first entry both ends are equal and the marker stands still.
    const double glide = std::clamp((frame - entries[index].startFrame) / (0.5 * cd::kFramesPerSecond), 0.0, 1.0);
    const double mx = from[0] + (to[0] - from[0]) * glide, my = from[1] + (to[1] - from[1]) * glide;
    Disc(rgb, mx, my, 10, {1, 1, 1}, 0.35);
    Ring(rgb, mx, my, 10, 2.5, {1, 1, 1});

    // The entry's index in bits, for the tests.
    for (int cell = 0; cell < 10; ++cell) {
        // Cell 1 shows bit 7 and cell 8 shows bit 0: index 5 lights cells 6 and 8 besides the two
        // ends.
        const bool on = cell == 0 || cell == 9 || ((index >> (8 - cell)) & 1);
        const std::uint8_t v = on ? 255 : 0;
        const int x0 = 20 + 14 * cell, y0 = 340;
        for (int y = y0; y < y0 + 12; ++y)
            for (int x = x0; x < x0 + 12; ++x) {
                std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
                p[0] = p[1] = p[2] = v;
            }
    }
}

void Painter::paintBase(int index) {
    static const std::vector<int> walk = cd::Walk();
    static const auto edges = cd::Edges();
    std::vector<std::uint8_t>& rgb = base_;
    rgb.assign(static_cast<std::size_t>(kWidth) * kHeight * 3, 0);
    const cd::Triad triad = cd::NodeAt(walk[index]);
    const Rgb kind = ColourOf(triad.type);

    // Background: the kind's colour, dark, brighter at the top.
    for (int y = 0; y < kHeight; ++y) {
        // Runs from 0.26 in the top row through 0.18 halfway down to just over 0.10 at the bottom.
        const double f = 0.10 + 0.16 * (1.0 - static_cast<double>(y) / kHeight);
        for (int x = 0; x < kWidth; ++x) {
            std::uint8_t* p = &rgb[(static_cast<std::size_t>(y) * kWidth + x) * 3];
            p[0] = static_cast<std::uint8_t>(255 * kind.r * f);
            p[1] = static_cast<std::uint8_t>(255 * kind.g * f);
            p[2] = static_cast<std::uint8_t>(255 * kind.b * f);
        }
    }

    // The chord: its name, notes and kind.
    const std::uint8_t white[3] = {245, 245, 240}, soft[3] = {190, 190, 200};
    // Lifts the kind's colour into the range 155 to 255, so the notes stay readable on the dark
    // background of the same hue.
    const std::uint8_t tint[3] = {static_cast<std::uint8_t>(155 + 100 * kind.r), static_cast<std::uint8_t>(155 + 100 * kind.g),
                                  static_cast<std::uint8_t>(155 + 100 * kind.b)};
    text(rgb, "CUBE DANCE", 18, 200, 40, soft, true);
    text(rgb, cd::Name(triad), 120, 200, 190, white, true);
    std::string notes;
    for (int pc : cd::PitchClasses(triad)) notes += std::string(notes.empty() ? "" : "  ") + cd::PitchName(pc);
    text(rgb, notes, 32, 200, 240, tint, false);
    text(rgb, KindWord(triad.type), 22, 200, 276, soft, false);

    // The map: its edges and nodes.
    for (const auto& [a, b] : edges) {
        const auto pa = MapPoint(a), pb = MapPoint(b);
        Line(rgb, pa[0], pa[1], pb[0], pb[1], 1.2, {0.75, 0.75, 0.85}, 0.45);
    }
    for (int n = 0; n < cd::kNodeCount; ++n) {
        const cd::Triad t = cd::NodeAt(n);
        const auto p = MapPoint(n);
        Disc(rgb, p[0], p[1], t.type == cd::TriadType::Augmented ? 6.0 : 4.5, ColourOf(t.type));
    }
}

double Seconds() { return static_cast<double>(cd::TimelineFrames()) / cd::kFramesPerSecond; }

// Adds every note into one buffer, where tails overlap later chords, and scales the whole at the
// end.
std::vector<float> Soundtrack() {
    const std::vector<cd::TimedChord> entries = cd::Timeline();
    const std::vector<int> walk = cd::Walk();
    const std::size_t frames = static_cast<std::size_t>(std::llround(Seconds() * timbres::kRate));
    std::vector<float> out(frames * 2, 0.0f);
    std::map<int, timbres::Sound> piano, organ;
    // Makes each timbre's note once and reuses it. Here at counts stereo frames, not floats, and a
    // tail that runs past the end is cut.
    auto add = [&](std::map<int, timbres::Sound>& cache, timbres::Sound (*make)(int), int midi, std::size_t at,
                   float gain, float pan) {
        auto it = cache.find(midi);
        if (it == cache.end()) it = cache.emplace(midi, make(midi)).first;
        const timbres::Sound& s = it->second;
        // Pan lowers only the far side: -0.35 keeps the left at full gain and brings the right to
        // 0.65.
        const float l = gain * std::min(1.0f, 1.0f - pan), r = gain * std::min(1.0f, 1.0f + pan);
        for (std::size_t i = 0; i < s.frames() && at + i < frames; ++i) {
            out[2 * (at + i)] += s.data[i] * l;
            out[2 * (at + i) + 1] += s.data[i] * r;
        }
    };
    // Three voices from C E G around middle C; each step moves the one voice that changes.
    std::array<int, 3> voices{60, 64, 67};
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const cd::Triad t = cd::NodeAt(walk[i]);
        int moved = -1;
        if (i > 0) {
            int leaves = 0, comes = 0;
            cd::OneSemitoneApart(cd::NodeAt(walk[i - 1]), t, &leaves, &comes);
            // Finds the voice that holds the pitch class being left, whatever its octave.
            for (int v = 0; v < 3; ++v)
                if (((voices[v] % 12) + 12) % 12 == leaves) moved = v;
            if (moved >= 0) {
                // Taking the difference modulo 12 handles the octave wrap: 11 to 0 gives 1, a step
                // up, while 0 to 11 gives 11, a step down.
                voices[moved] += ((comes - leaves + 12) % 12) == 1 ? 1 : -1;
                // Octave shifts keep the voices within 53 to 79 without changing the pitch class:
                // 52 becomes 64 and 80 becomes 68.
                if (voices[moved] < 53) voices[moved] += 12;
                if (voices[moved] > 79) voices[moved] -= 12;
            }
        }
        const std::size_t at = static_cast<std::size_t>(entries[i].startFrame) * timbres::kRate / cd::kFramesPerSecond;
        // The moved voice is struck louder; on the first chord moved is -1 and all three sound
        // alike. The voices sit left, centre and right.
        for (int v = 0; v < 3; ++v)
            add(piano, timbres::Piano, voices[v], at, v == moved ? 0.34f : 0.22f, (v - 1) * 0.35f);
        add(organ, timbres::Organ, 36 + cd::PitchClasses(t)[0], at, 0.16f, 0.0f);
    }
    // Brings the loudest sample to 0.5, so a peak of 2 scales everything by 0.25; a silent buffer
    // is left as it is, avoiding a division by zero.
    float peak = 0;
    for (float v : out) peak = std::max(peak, std::abs(v));
    if (peak > 0)
        for (float& v : out) v *= 0.5f / peak;
    return out;
}

}  // namespace cubedancevideo
