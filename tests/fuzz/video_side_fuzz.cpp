// What lies beside a video in the theater's folders: the description file and the
// thumbnail picture, and the video's own first bytes, scanned for HEVC and 360° marks.
#include "engine/render/texture.hpp"
#include "fuzz_target.hpp"
#include "rooms/theater/populate_theater.hpp"
#include "rooms/theater/theater_controller.hpp"

namespace {
std::vector<fuzz::Seed> VideoSideSeeds() {
    return {
        {"Info", fuzz::FromText("0title: A walk\r\ndescription: through the hub\n:no key\nnocolon\n")},
        {"PngHeaderClaimingAHugePicture",
         fuzz::Bytes{1, 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                     0x7F, 0xFF, 0xFF, 0xFF,  // width
                     0x7F, 0xFF, 0xFF, 0xFF,  // height
                     8, 6, 0, 0, 0}},
        {"JpegStart", fuzz::Bytes{1, 0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0}},
        {"VideoHead", fuzz::FromText("\x02....ftypisom....hvc1 sv3d GSpherical:Spherical")},
    };
}
}  // namespace

ZELM_FUZZ_TARGET(video_side, VideoSideSeeds) {
    // The first byte picks the kind (modulo 3): 0 a description, 1 a thumbnail, 2 a video's head.
    if (size == 0) return 0;
    const std::uint8_t* rest = data + 1;
    const std::size_t n = size - 1;
    switch (data[0] % 3) {
        case 0: museum::PopulateTheater::ParseVideoInfoText(std::string(fuzz::AsText(rest, n))); break;
        case 1: engine::Bitmap::DecodeWithin(rest, n, 512, 512); break;
        default: {
            const std::string path = fuzz::ScratchFile("head.mp4", rest, n);
            museum::TheaterControllerV3::IsHevcFile(path);
            museum::TheaterControllerV3::CheckSphericalMetadata(path);
        }
    }
    return 0;
}
