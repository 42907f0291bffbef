// Sound files: the clip loader (header, in-memory decode, conversion to the output rate,
// the choice to stream) and the streaming decoder (open, read, seek).
#include <sndfile.h>

#include <iterator>

#include "engine/audio/audio_clip.hpp"
#include "engine/audio/audio_decode.hpp"
#include "engine/core/application.hpp"
#include "fuzz_target.hpp"
#include "support/hostile_audio.hpp"

namespace {

using namespace testsupport;

std::vector<fuzz::Seed> AudioSeeds() {
    Bytes ogg = Encoded(SF_FORMAT_OGG | SF_FORMAT_VORBIS, 44100, 2, 44100);
    Bytes oggCut = ogg;
    if (!oggCut.empty()) oggCut.pop_back();
    Bytes flac = Encoded(SF_FORMAT_FLAC | SF_FORMAT_PCM_16, 8000, 1, 44000);
    return {
        {"Wav48kStereo", Wav(48000, 2, 4800)},
        {"Wav22kMono", Wav(22050, 1, 2205)},
        {"Wav8Channels", Wav(48000, 8, 480)},
        {"Wav9Channels", Wav(48000, 9, 480)},
        // the resampler's output count overflowed an int, and then 8 GB were reserved
        {"Wav1HzOverflowingTheConverter", Wav(1, 1, 44740)},
        {"Wav1Hz44000Frames", Wav(1, 1, 44000)},
        {"Flac1Hz44000Frames", PatchFlac(flac, 1, 44000)},
        {"FlacClaimingTwoToThe35Frames", PatchFlac(flac, 8000, std::uint64_t{1} << 35)},
        // the converter failed to start, and the decoder copied from a null pointer
        {"WavAtTheLargestRate", Wav(2147483647u, 1, 64)},
        {"WavDataLongerThanTheFile", Wav(48000, 2, 100, 0x7FFFFFF0)},
        {"Ogg", ogg},
        // libsndfile reports SF_COUNT_MAX frames: the length went negative
        {"OggMissingItsLastByte", oggCut},
        {"Flac8k", flac},
        {"Empty", {}},
    };
}

}  // namespace

ZELM_FUZZ_TARGET(audio_clip, AudioSeeds) {
    const std::string path = fuzz::ScratchFile("clip.bin", data, size);
    using namespace engine;
    // The clip as the museum loads it, in memory or streamed as its size decides ...
    if (auto clip = AudioClip::LoadFromFile(path)) {
        if (clip->loadState() == AudioDataLoadState::Loaded && !clip->streamed()) {
            clip->pcmAt(44100);
            float probe[64];
            clip->GetData(probe, std::size(probe), clip->samples() / 2);
        }
    }
    // ... and read through the streaming decoder, with a seek into the middle.
    audio_detail::Decoder dec(path, 48000);
    if (dec.open()) {
        std::vector<float> buf(4096 * 2);
        for (int i = 0; i < 8 && dec.read(buf.data(), 4096) > 0; ++i) {
        }
        dec.seek(dec.lengthFrames() / 2);
        for (int i = 0; i < 8 && dec.read(buf.data(), 4096) > 0; ++i) {
        }
        dec.seek(dec.lengthFrames() + 10);
        dec.read(buf.data(), 4096);
    }
    return 0;
}
