/*
 * Decodes and encodes pictures through stb and keeps the pixels of textures in main memory as four
 * bytes per pixel. Bitmaps store the top row first while Texture2D counts y from the bottom, so
 * its pixel methods flip the row. Each texture takes a uid when constructed and releases the GPU
 * resource under that uid when destroyed. Reading a render texture goes through a function
 * installed with SetRenderTextureReader; until then it returns the picture last given to Write.
 */
#include "engine/render/texture.hpp"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "engine/base/files.hpp"
#include "engine/core/log.hpp"
#include "engine/render/mesh.hpp"

namespace engine {

namespace {
// Held in a function-local static, so it exists from the first call, even one made during static
// initialisation.
std::function<Bitmap(const RenderTexture&)>& rtReader() {
    static std::function<Bitmap(const RenderTexture&)> f;
    return f;
}
// Callback for stb's writers, which may deliver a picture in several pieces; ctx is the output
// vector, and each piece goes on its end.
void appendBytes(void* ctx, void* data, int size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(ctx);
    auto* p = static_cast<std::uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}
}  // namespace

void render::detail::SetRenderTextureReader(std::function<Bitmap(const RenderTexture&)> reader) {
    rtReader() = std::move(reader);
}

std::vector<std::uint8_t> Bitmap::EncodeToPNG() const {
    std::vector<std::uint8_t> out;
    if (empty()) return out;
    // Rows are packed without padding, hence a stride of width * 4. A failed write clears the
    // partial output, so an empty result is the sign of failure.
    if (!stbi_write_png_to_func(appendBytes, &out, width, height, 4, rgba.data(), width * 4)) out.clear();
    return out;
}

bool Bitmap::WritePNG(const std::string& path) const {
    auto png = EncodeToPNG();
    if (png.empty()) {
        Debug::LogError("[Bitmap] nothing to write to " + path);
        return false;
    }
    std::string error;
    if (!File::WriteAllBytes(path, png, &error)) {
        Debug::LogError("[Bitmap] could not write " + path + ": " + error);
        return false;
    }
    return true;
}

Bitmap Bitmap::Decode(const std::uint8_t* bytes, std::size_t size) {
    Bitmap img;
    // stb takes the length as an int, so a larger size must be refused before the cast.
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX)) return img;
    int w = 0, h = 0, n = 0;
    // The final 4 asks for RGBA whatever the file holds; n receives the file's own channel count
    // and is not used.
    unsigned char* px = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
    if (!px) return img;
    img.width = w;
    img.height = h;
    // The cast comes first so that the product is taken in size_t: 30000 x 30000 x 4 is
    // 3,600,000,000, more than a 32-bit int holds.
    img.rgba.assign(px, px + static_cast<std::size_t>(w) * h * 4);
    stbi_image_free(px);
    return img;
}

std::vector<std::uint8_t> Bitmap::EncodeToJPG(int quality) const {
    std::vector<std::uint8_t> out;
    if (empty()) return out;
    // Quality is forced into range, so 0 becomes 1 and 250 becomes 100. JPEG has no alpha, so
    // transparency is lost.
    if (!stbi_write_jpg_to_func(appendBytes, &out, width, height, 4, rgba.data(), std::clamp(quality, 1, 100))) out.clear();
    return out;
}

// Reads only the header first, so a picture that is too large is refused before its pixels are
// decoded. Each side is tested separately: with limits of 4096 x 4096, 5000 x 10 is refused and
// 4096 x 4096 passes. error may be null.
Bitmap Bitmap::DecodeWithin(const std::uint8_t* bytes, std::size_t size, int maxWidth, int maxHeight, std::string* error) {
    int w = 0, h = 0, n = 0;
    if (!bytes || size == 0 || size > static_cast<std::size_t>(INT32_MAX) ||
        !stbi_info_from_memory(bytes, static_cast<int>(size), &w, &h, &n)) {
        if (error) *error = "not a picture";
        return {};
    }
    if (w <= 0 || h <= 0 || w > maxWidth || h > maxHeight) {
        if (error)
            *error = "the picture claims " + std::to_string(w) + "x" + std::to_string(h) + ", more than " +
                     std::to_string(maxWidth) + "x" + std::to_string(maxHeight);
        return {};
    }
    // A readable header does not promise readable pixels, so the decoded picture is tested too.
    Bitmap img = Decode(bytes, size);
    if (img.empty() && error) *error = "the picture could not be decoded";
    return img;
}

Bitmap Bitmap::LoadFileWithin(const std::string& path, int maxWidth, int maxHeight, std::string* error) {
    std::string why;
    const auto bytes = File::ReadAllBytes(path, &why);
    if (!bytes) {
        if (error) *error = why;
        return {};
    }
    return DecodeWithin(bytes->data(), bytes->size(), maxWidth, maxHeight, error);
}

// A file that can't be read and one that can't be decoded both come back as an empty bitmap.
Bitmap Bitmap::LoadFile(const std::string& path) {
    const auto bytes = File::ReadAllBytes(path);
    if (!bytes) return {};
    return Decode(bytes->data(), bytes->size());
}

Texture::Texture() : uid_(render::detail::NextResourceUid()) {}
// A copy needs a fresh uid: with a shared one, destroying either texture would release the
// resource the other still uses.
Texture::Texture(const Texture& o)
    : Object(o), filterMode(o.filterMode), wrapMode(o.wrapMode), width_(o.width_), height_(o.height_),
      uid_(render::detail::NextResourceUid()) {}
Texture::~Texture() { render::detail::ReleaseGpuResource(uid_); }

Texture2D::Texture2D(int w, int h) {
    image_.width = width_ = std::max(w, 0);
    image_.height = height_ = std::max(h, 0);
    // Filling with 255 makes a new texture opaque white, which whiteTexture relies on. Negative
    // sizes have become 0 and give no pixels.
    image_.rgba.assign(static_cast<std::size_t>(width_) * height_ * 4, 255);
}

bool Texture2D::LoadImage(const std::vector<std::uint8_t>& bytes) { return LoadImage(bytes.data(), bytes.size()); }

bool Texture2D::LoadImage(const std::uint8_t* bytes, std::size_t size) {
    Bitmap img = Bitmap::Decode(bytes, size);
    // On failure the texture keeps its former picture and size.
    if (img.empty()) {
        Debug::LogWarning("[Texture2D] " + name() + ": the bytes are not a PNG or JPEG picture");
        return false;
    }
    setImage(std::move(img));
    return true;
}

void Texture2D::setImage(Bitmap img) {
    // The new picture may differ in size, so width_ and height_ are taken from it again; the pixel
    // methods compute their offsets from these two.
    image_ = std::move(img);
    width_ = image_.width;
    height_ = image_.height;
    ++version_;
}

void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Color32 p = ToColor32(c);
    // In a texture 8 wide and 4 high, pixel (2, 0) lies in stored row 3, at byte (3 * 8 + 2) * 4 =
    // 104.
    std::uint8_t* d = &image_.rgba[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
    d[0] = p.r;
    d[1] = p.g;
    d[2] = p.b;
    d[3] = p.a;
}

Color Texture2D::GetPixel(int x, int y) const {
    // Must come before the clamps, whose upper bound would be -1 for an empty texture. Other
    // coordinates outside take the nearest edge pixel, whereas SetPixel ignores them.
    if (width_ == 0 || height_ == 0) return Color::clear();
    x = std::clamp(x, 0, width_ - 1);
    y = std::clamp(y, 0, height_ - 1);
    return ToColor(image_.at(x, height_ - 1 - y));
}

void Texture2D::SetPixels32(const std::vector<Color32>& pixels) {
    // A wrong count changes nothing; the loops below index both arrays by width_ and height_
    // alone. The first entry is the lower left pixel.
    if (pixels.size() != static_cast<std::size_t>(width_) * height_) {
        Debug::LogError("[Texture2D] " + name() + ": SetPixels32 needs " + std::to_string(width_ * height_) + " pixels");
        return;
    }
    for (int y = 0; y < height_; ++y)
        for (int x = 0; x < width_; ++x) {
            const Color32& c = pixels[static_cast<std::size_t>(y) * width_ + x];
            std::uint8_t* d = &image_.rgba[(static_cast<std::size_t>(height_ - 1 - y) * width_ + x) * 4];
            d[0] = c.r;
            d[1] = c.g;
            d[2] = c.b;
            d[3] = c.a;
        }
}

std::shared_ptr<Texture2D> Texture2D::whiteTexture() {
    // Made once and shared by every caller, so painting on it would show wherever it is used.
    static auto t = [] {
        auto w = std::make_shared<Texture2D>(1, 1);
        w->setName("white");
        return w;
    }();
    return t;
}

std::shared_ptr<Texture2D> Texture2D::blackTexture() {
    static auto t = [] {
        auto b = std::make_shared<Texture2D>(1, 1);
        b->setName("black");
        b->SetPixel(0, 0, Color::black());
        return b;
    }();
    return t;
}

RenderTexture::RenderTexture(int w, int h, int depthBits) : depth_(depthBits) {
    width_ = std::max(w, 1);
    height_ = std::max(h, 1);
}

Bitmap RenderTexture::ReadPixels() const { return rtReader() ? rtReader()(*this) : written_; }

Bitmap RenderTexture::Write(Bitmap picture) {
    // The swap hands the previous picture back to the caller, who can reuse its storage.
    std::swap(written_, picture);
    ++writeVersion_;
    return picture;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, float pixelsPerUnit) {
    // The size must be read here, before texture is moved from on the next line. Without a texture
    // the rectangle is empty.
    Rect r{0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f};
    return std::make_shared<Sprite>(std::move(texture), r, pixelsPerUnit);
}

// A pixelsPerUnit of zero or less becomes 100. The body tests the member texture_, as the
// parameter has been moved from by then.
Sprite::Sprite(std::shared_ptr<Texture> texture, Rect rect, float ppu)
    : texture_(std::move(texture)), rect_(rect), pixelsPerUnit_(ppu > 0 ? ppu : 100.0f) {
    if (texture_) setName(texture_->name());
}

}  // namespace engine
