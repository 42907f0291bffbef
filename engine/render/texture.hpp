#pragma once
// Textures: images in memory (from PNG or JPEG bytes), render targets that cameras draw
// into, and sprites over a texture.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/base/geometry.hpp"
#include "engine/base/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

enum class FilterMode { Point, Bilinear, Trilinear };
enum class TextureWrapMode { Repeat, Clamp };

// An RGBA8 picture, rows from the top.
struct Bitmap {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
    bool empty() const { return width <= 0 || height <= 0; }
    Color32 at(int x, int y) const {
        const std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // PNG encoding and writing; false (and a logged error) when it fails.
    std::vector<std::uint8_t> EncodeToPNG() const;
    bool WritePNG(const std::string& path) const;
    std::vector<std::uint8_t> EncodeToJPG(int quality = 90) const;
    // Decoding of PNG or JPEG bytes; empty when they are not a picture.
    static Bitmap Decode(const std::uint8_t* bytes, std::size_t size);
    static Bitmap LoadFile(const std::string& path);
    // The same for bytes from outside (device files): the size the header claims is
    // checked before anything is decoded, so a small file cannot claim gigabytes.
    // Empty, with the reason, when it is larger than maxWidth × maxHeight.
    static Bitmap DecodeWithin(const std::uint8_t* bytes, std::size_t size, int maxWidth, int maxHeight,
                              std::string* error = nullptr);
    static Bitmap LoadFileWithin(const std::string& path, int maxWidth, int maxHeight, std::string* error = nullptr);
};

class Texture : public Object {
public:
    Texture();
    Texture(const Texture& o);
    ~Texture() override;
    int width() const { return width_; }
    int height() const { return height_; }
    FilterMode filterMode = FilterMode::Bilinear;
    TextureWrapMode wrapMode = TextureWrapMode::Repeat;
    std::uint64_t uid() const { return uid_; }
    std::uint64_t version() const { return version_; }

protected:
    int width_ = 0, height_ = 0;
    std::uint64_t version_ = 1;

private:
    std::uint64_t uid_;
};

class Texture2D final : public Texture {
public:
    Texture2D() = default;
    Texture2D(int width, int height);
    // Replaces size and pixels with a decoded PNG or JPEG; false when the bytes are not one.
    bool LoadImage(const std::vector<std::uint8_t>& bytes);
    bool LoadImage(const std::uint8_t* bytes, std::size_t size);
    void SetPixel(int x, int y, const Color& c);  // x from the left, y from the bottom
    Color GetPixel(int x, int y) const;
    void SetPixels32(const std::vector<Color32>& pixels);  // rows from the bottom
    // Sends pixel edits to the GPU copy (uploads happen at the next draw).
    void Apply() { ++version_; }
    const Bitmap& image() const { return image_; }
    void setImage(Bitmap img);
    // In-place pixel access (same size); call Apply() after editing.
    Bitmap& editImage() { return image_; }
    std::vector<std::uint8_t> EncodeToPNG() const { return image_.EncodeToPNG(); }

    static std::shared_ptr<Texture2D> whiteTexture();
    static std::shared_ptr<Texture2D> blackTexture();

private:
    Bitmap image_;
};

// A texture that cameras and the video player draw into; its pixels live on the GPU.
class RenderTexture final : public Texture {
public:
    RenderTexture(int width, int height, int depthBits = 24);
    int depth() const { return depth_; }
    void Release() { ++version_; }
    bool Create() { return true; }
    bool IsCreated() const { return true; }
    // Pixels last drawn into it by the renderer (empty with no renderer or before a draw;
    // without a renderer, the last picture written by Write).
    Bitmap ReadPixels() const;
    // Puts a picture (rows from the top, scaled to fit by the GPU copy) into the texture,
    // as a video player does with each frame; gives back the one it held before, whose
    // room the writer may fill again.
    Bitmap Write(Bitmap picture);
    const Bitmap& written() const { return written_; }
    std::uint64_t writeVersion() const { return writeVersion_; }

private:
    int depth_;
    Bitmap written_;
    std::uint64_t writeVersion_ = 0;
};

// A picture for sprite renderers and interface images: the whole of a texture.
class Sprite final : public Object {
public:
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, float pixelsPerUnit = 100.0f);
    Sprite(std::shared_ptr<Texture> texture, Rect rect, float pixelsPerUnit);
    const std::shared_ptr<Texture>& texture() const { return texture_; }
    const Rect& rect() const { return rect_; }
    float pixelsPerUnit() const { return pixelsPerUnit_; }
    // Size in world units.
    Vector2 size() const { return {rect_.width / pixelsPerUnit_, rect_.height / pixelsPerUnit_}; }

private:
    std::shared_ptr<Texture> texture_;
    Rect rect_;
    float pixelsPerUnit_;
};

namespace render::detail {
// The live renderer reads render textures back through this (none: empty pictures).
void SetRenderTextureReader(std::function<Bitmap(const RenderTexture&)> reader);
}  // namespace render::detail

}  // namespace engine
