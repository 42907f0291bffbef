/*
 * Reads a mono clip into floats and writes a float mix out as Ogg Vorbis, both through libsndfile.
 * The two sides share one sample rate: the reader refuses any other and the writer stamps it on
 * its output, so nothing is resampled. Every failure returns through one helper that prints the
 * reason, which leaves the caller only a bool to test.
 */
#include "clip_files.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace fs = std::filesystem;

namespace clipfiles {

namespace {
bool Fail(const std::string& message) {
    std::fprintf(stderr, "%s\n", message.c_str());
    return false;
}
}  // namespace

bool ReadMono(const fs::path& file, std::vector<float>& samples) {
    SF_INFO info{};
    SNDFILE* sf = sf_open(file.c_str(), SFM_READ, &info);
    if (!sf) return Fail("cannot read " + file.string());
    if (info.channels != 1 || info.samplerate != kRate) {
        sf_close(sf);
        return Fail(file.string() + " is not mono at 48 kHz");
    }
    samples.resize(static_cast<std::size_t>(info.frames));
    const sf_count_t got = sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    // Cut to the frames actually decoded: if 1000 were announced and 900 came, 900 remain and the
    // read still succeeds. A negative count becomes an empty clip.
    samples.resize(static_cast<std::size_t>(std::max<sf_count_t>(0, got)));
    return true;
}

bool WriteMonoOgg(const fs::path& file, std::vector<float>& mix, float peak, double quality) {
    float top = 0;
    for (float s : mix) top = std::max(top, std::fabs(s));
    // The caller's own vector is scaled: with a top of 0.25 and a peak of 0.5 each sample doubles.
    // Silence is skipped, as it would divide by zero.
    if (top > 0)
        for (float& s : mix) s *= peak / top;
    fs::create_directories(file.parent_path());
    // For "mix.ogg" this is "mix.part.ogg" in the same folder, so the final rename stays within
    // one file system.
    const fs::path part = fs::path(file).replace_extension(".part.ogg");
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = 1;
    info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
    SNDFILE* sf = sf_open(part.c_str(), SFM_WRITE, &info);
    if (!sf) return Fail("cannot write " + part.string() + ": " + sf_strerror(nullptr));
    sf_command(sf, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    // In blocks: the encoder takes its buffers for one call on the stack.
    constexpr std::size_t kBlock = 4096;
    bool whole = true;
    for (std::size_t at = 0; at < mix.size() && whole; at += kBlock) {
        // The last block may be shorter: 10000 samples go out as 4096, 4096 and 1808.
        const sf_count_t n = static_cast<sf_count_t>(std::min(kBlock, mix.size() - at));
        whole = sf_writef_float(sf, mix.data() + at, n) == n;
    }
    // Closing lets the encoder finish the stream, so it has to come before the rename.
    sf_close(sf);
    if (!whole) return Fail("short write of " + part.string());
    std::error_code ec;
    fs::rename(part, file, ec);
    return !ec || Fail("cannot move " + part.string() + " into place");
}

}  // namespace clipfiles
