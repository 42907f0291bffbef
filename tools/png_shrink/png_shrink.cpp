// Shrinks a PNG picture to a given width, keeping its proportions, for the guides' small
// pictures of the rooms (scripts/room-pictures):
//   png_shrink IN.png OUT.png WIDTH
// The colours keep full strength; the alpha channel is dropped, since the museum's pictures
// are opaque. Exit code 1 when the picture cannot be read, shrunk or written.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <stb_image.h>
#include <stb_image_resize.h>
#include <stb_image_write.h>

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: png_shrink IN.png OUT.png WIDTH\n");
        return 1;
    }
    const int width = std::atoi(argv[3]);
    int w = 0, h = 0, n = 0;
    unsigned char* in = stbi_load(argv[1], &w, &h, &n, 3);
    if (!in) {
        std::fprintf(stderr, "png_shrink: cannot read %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    if (width <= 0 || width > w) {
        std::fprintf(stderr, "png_shrink: the width must lie in 1 to %d\n", w);
        stbi_image_free(in);
        return 1;
    }
    const int height = (h * width + w / 2) / w;
    std::vector<unsigned char> out(static_cast<std::size_t>(width) * height * 3);
    const bool shrunk = stbir_resize_uint8(in, w, h, 0, out.data(), width, height, 0, 3) != 0;
    stbi_image_free(in);
    if (!shrunk || !stbi_write_png(argv[2], width, height, 3, out.data(), width * 3)) {
        std::fprintf(stderr, "png_shrink: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
