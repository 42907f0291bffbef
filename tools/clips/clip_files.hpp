#pragma once
// The sound files of the generators that mix the synthesised clips into longer recordings:
// a mono 48 kHz clip read back, and a mono mix written as Ogg Vorbis (through a ".part.ogg"
// file moved into place, so a broken run never leaves a half file under the final name).
#include <filesystem>
#include <vector>

namespace clipfiles {

inline constexpr int kRate = 48000;

// The clip's samples; false, with the reason on stderr, when it cannot be read or is not
// mono at 48 kHz.
bool ReadMono(const std::filesystem::path& file, std::vector<float>& samples);
// Scales the mix to the peak (when it is not silent) and writes it at `quality` (0 to 1).
bool WriteMonoOgg(const std::filesystem::path& file, std::vector<float>& mix, float peak, double quality);

}  // namespace clipfiles
