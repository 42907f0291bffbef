#pragma once
// Shaders (found by name) and materials: a shader with colours, floats, textures,
// keywords, a render queue and transparency. Property blocks override a renderer's
// colour and main texture without touching the shared material.
//
// Property names stand for numbers (Shader::PropertyToID): materials keep their values by
// number, and the drawing pass reads them by number and from a state worked out once per
// change of the material, so that no name is looked up while drawing.
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/base/math.hpp"
#include "engine/core/object.hpp"

namespace engine {

class Texture;

// What the GPU runs for a shader.
enum class ShaderProgram { Unlit, Lit, Sky, Video };
enum class CullMode { Off = 0, Front = 1, Back = 2 };
enum class SkyKind { Procedural, Panoramic, Solid };

namespace RenderQueue {
inline constexpr int Background = 1000;
inline constexpr int Geometry = 2000;
inline constexpr int AlphaTest = 2450;
inline constexpr int Transparent = 3000;
inline constexpr int Overlay = 4000;
}  // namespace RenderQueue

struct ShaderProperty {
    enum class Type { Color, Float, Texture } type;
    std::string name;
    Color color{};
    float value = 0;
    int id = -1;  // the name's number
};

// The numbers of the names the engine itself reads (the first ids handed out).
namespace PropertyId {
enum : int {
    Color = 0, MainTex, Surface, SrcBlend, DstBlend, ZWrite, Cull, EmissionColor, Smoothness, Glossiness, Brightness,
    Contrast, Saturation, SkyColor, HorizonColor, GroundColor, Tint, Exposure, Rotation, Count
};
}  // namespace PropertyId

class Shader {
public:
    // The number of a property name, the same for the whole run; names that share a slot
    // ("_BaseColor" and "_Color", "_BaseMap" and "_MainTex") share it.
    static int PropertyToID(std::string_view name);
    // The shader of that name, or null when there is none.
    static const Shader* Find(std::string_view name);
    // The standard lit shader, stand-in wherever a shader is missing.
    static const Shader* Default();
    static std::vector<std::string> Names();

    const std::string& name() const { return name_; }
    bool HasProperty(std::string_view prop) const;
    const ShaderProperty* property(std::string_view prop) const;
    const ShaderProperty* property(int id) const;
    const std::vector<ShaderProperty>& properties() const { return props_; }

    ShaderProgram program = ShaderProgram::Unlit;
    int renderQueue = RenderQueue::Geometry;
    CullMode cull = CullMode::Back;
    SkyKind sky = SkyKind::Procedural;
    // A lit shader that lights each vertex rather than each pixel: for many small flat faces,
    // whose light barely changes across one, at a fraction of the fill cost.
    bool perVertexLighting = false;

    Shader(std::string name, std::vector<ShaderProperty> props);

private:
    std::string name_;
    std::vector<ShaderProperty> props_;
};

enum class BlendMode { Zero = 0, One = 1, DstColor = 2, SrcColor = 3, OneMinusDstColor = 4, SrcAlpha = 5,
                       OneMinusSrcColor = 6, DstAlpha = 7, OneMinusDstAlpha = 8, SrcAlphaSaturate = 9,
                       OneMinusSrcAlpha = 10 };

class Material final : public Object {
public:
    // A material on the shader; a null shader stands for the default one.
    explicit Material(const Shader* shader);
    explicit Material(std::string_view shaderName);
    Material(const Material& other);  // the same shader and values, the same name
    // A copy named after this one with the suffix (" (Instance)" for renderers' own copies).
    std::shared_ptr<Material> Copy(std::string_view suffix = " (Instance)") const;

    const Shader* shader() const { return shader_; }
    void setShader(const Shader* s);

    // Main colour ("_Color", the same slot as "_BaseColor") and main texture ("_MainTex" / "_BaseMap").
    Color color() const { return GetColor(PropertyId::Color); }
    void setColor(const Color& c) { SetColor(PropertyId::Color, c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(PropertyId::MainTex); }
    void setMainTexture(std::shared_ptr<Texture> t) { SetTexture(PropertyId::MainTex, std::move(t)); }
    Vector2 mainTextureScale{1, 1};
    Vector2 mainTextureOffset{0, 0};

    bool HasProperty(std::string_view name) const;
    bool HasProperty(int id) const;
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c);
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    void SetInt(std::string_view name, int v) { SetFloat(name, static_cast<float>(v)); }
    int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const;

    void EnableKeyword(const std::string& k);
    void DisableKeyword(const std::string& k);
    bool IsKeywordEnabled(const std::string& k) const { return keywords_.count(k) > 0; }
    std::vector<std::string> shaderKeywords() const { return {keywords_.begin(), keywords_.end()}; }
    void SetOverrideTag(const std::string& tag, const std::string& value);
    std::string GetTag(const std::string& tag, const std::string& fallback = "") const;

    // The shader's queue unless set (-1 goes back to the shader's).
    int renderQueue() const;
    void setRenderQueue(int q);
    // Blended, drawn after the opaque objects, back to front, with no depth writes.
    bool isTransparent() const;
    // Makes the material blended (source alpha over) or opaque again.
    void SetTransparent(bool on);
    BlendMode srcBlend() const;
    BlendMode dstBlend() const;
    bool zWrite() const;
    CullMode cull() const;

    // Identity of everything but the main colour: materials that differ only in colour
    // are drawn in one batch.
    std::uint64_t batchKey() const;
    std::uint64_t version() const { return version_; }

    // What drawing reads of a material, worked out once per change (its texture scale and
    // offset, public fields, are read as they stand).
    struct DrawState {
        int renderQueue = 0;
        bool transparent = false;
        BlendMode src = BlendMode::One, dst = BlendMode::Zero;
        bool zWrite = true;
        CullMode cull = CullMode::Back;
        Color color{};
        const Texture* mainTexture = nullptr;
        Color emission{0, 0, 0, 1};          // black unless "_EMISSION" is on
        float gloss = 0.5f;
        float brightness = 1, contrast = 1, saturation = 1;
    };
    const DrawState& drawState() const;

private:
    template <class V>
    using Values = std::vector<std::pair<int, V>>;  // by id, ascending
    void changed() { ++version_; }
    const Shader* shader_;
    Values<Color> colors_;
    Values<float> floats_;
    Values<std::shared_ptr<Texture>> textures_;
    std::set<std::string> keywords_;
    std::map<std::string, std::string> tags_;
    int renderQueue_ = -1;
    std::uint64_t version_ = 1;
    mutable std::uint64_t keyVersion_ = 0, key_ = 0;
    mutable std::uint64_t stateVersion_ = 0;
    mutable DrawState state_;
};

// Per-renderer values that win over the material's: the main colour and main texture.
class MaterialPropertyBlock {
public:
    void SetColor(std::string_view name, const Color& c) { SetColor(Shader::PropertyToID(name), c); }
    void SetColor(int id, const Color& c);
    void SetFloat(std::string_view name, float v) { SetFloat(Shader::PropertyToID(name), v); }
    void SetFloat(int id, float v);
    void SetTexture(std::string_view name, std::shared_ptr<Texture> t) {
        SetTexture(Shader::PropertyToID(name), std::move(t));
    }
    void SetTexture(int id, std::shared_ptr<Texture> t);
    Color GetColor(std::string_view name) const { return GetColor(Shader::PropertyToID(name)); }
    Color GetColor(int id) const;
    float GetFloat(std::string_view name) const { return GetFloat(Shader::PropertyToID(name)); }
    float GetFloat(int id) const;
    std::shared_ptr<Texture> GetTexture(std::string_view name) const { return GetTexture(Shader::PropertyToID(name)); }
    std::shared_ptr<Texture> GetTexture(int id) const;
    // The texture without a share of its ownership (drawing).
    const Texture* texturePtr(int id) const;
    bool HasColor(std::string_view name) const { return HasColor(Shader::PropertyToID(name)); }
    bool HasColor(int id) const;
    bool HasFloat(std::string_view name) const { return HasFloat(Shader::PropertyToID(name)); }
    bool HasFloat(int id) const;
    bool HasTexture(std::string_view name) const { return HasTexture(Shader::PropertyToID(name)); }
    bool HasTexture(int id) const;
    void Clear();
    bool isEmpty() const { return colors_.empty() && floats_.empty() && textures_.empty(); }
    // Moves with every change (renderers keep what they made from the block until then).
    std::uint64_t version() const { return version_; }

private:
    template <class V>
    using Values = std::vector<std::pair<int, V>>;
    Values<Color> colors_;
    Values<float> floats_;
    Values<std::shared_ptr<Texture>> textures_;
    std::uint64_t version_ = 0;
};

// Property names that share one slot: "_BaseColor" is "_Color", "_BaseMap" is "_MainTex".
std::string_view CanonicalPropertyName(std::string_view name);

}  // namespace engine
