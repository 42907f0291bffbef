/*
 * Builds the table of built-in shaders and implements materials and property blocks on top of it.
 * Property names become numbers through one shared table, and both materials and blocks keep their
 * values in lists sorted by those numbers. A material's getters look at its own values first, then
 * mostly at the shader's declared defaults. Each setter moves a version counter, and drawState()
 * and batchKey() recompute their cached results only when that counter differs from the one they
 * last saw. A new setter must therefore move the version too, or drawing goes on with old values.
 */
#include "engine/render/material.hpp"

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "engine/core/log.hpp"
#include "engine/render/texture.hpp"

namespace engine {

// Other names pass through unchanged, as a view of the caller's own characters, so the result must
// not outlive the argument.
std::string_view CanonicalPropertyName(std::string_view name) {
    if (name == "_BaseColor") return "_Color";
    if (name == "_BaseMap") return "_MainTex";
    return name;
}

namespace {

using P = ShaderProperty;
// These helpers leave the id at -1; the Shader constructor fills it in.
P col(std::string n, Color c = Color::white()) { return {P::Type::Color, std::move(n), c, 0}; }
P flt(std::string n, float v) { return {P::Type::Float, std::move(n), {}, v}; }
P tex(std::string n) { return {P::Type::Texture, std::move(n), {}, 0}; }

// Each shader sits behind a unique_ptr, so its address stays the same while the vector grows.
// Materials hold such addresses, and `add` returns one for further settings.
std::vector<std::unique_ptr<Shader>> makeShaders() {
    std::vector<std::unique_ptr<Shader>> all;
    auto add = [&](std::string name, ShaderProgram prog, int queue, CullMode cull, std::vector<P> props) {
        auto s = std::make_unique<Shader>(std::move(name), std::move(props));
        s->program = prog;
        s->renderQueue = queue;
        s->cull = cull;
        all.push_back(std::move(s));
        return all.back().get();
    };
    const int G = RenderQueue::Geometry, T = RenderQueue::Transparent;
    // The blend numbers are BlendMode values: 5 and 10 are SrcAlpha and OneMinusSrcAlpha, 1 and 0
    // are One and Zero. They are what GetFloat reports for an untouched material. The drawing
    // getters such as cull() look only at values set on the material, so "Particles/Unlit" draws
    // with its shader's CullMode::Off although it declares _Cull 2.
    auto blendProps = [](std::vector<P> p, bool transparent) {
        p.push_back(flt("_Surface", transparent ? 1.0f : 0.0f));
        p.push_back(flt("_Blend", 0));
        p.push_back(flt("_SrcBlend", transparent ? 5.0f : 1.0f));
        p.push_back(flt("_DstBlend", transparent ? 10.0f : 0.0f));
        p.push_back(flt("_ZWrite", transparent ? 0.0f : 1.0f));
        p.push_back(flt("_Cull", 2));
        return p;
    };
    // Both names of a shared slot are listed because Shader::HasProperty compares exact names; the
    // two entries end up with the same id.
    const std::vector<P> lit =
        blendProps({col("_Color"), col("_BaseColor"), tex("_MainTex"), tex("_BaseMap"), flt("_Glossiness", 0.5f),
                    flt("_Smoothness", 0.5f), flt("_Metallic", 0), col("_EmissionColor", Color::black()),
                    tex("_EmissionMap"), flt("_Mode", 0)},
                   false);
    add("Standard", ShaderProgram::Lit, G, CullMode::Back, lit);
    add("VertexLit", ShaderProgram::Lit, G, CullMode::Back, lit)->perVertexLighting = true;
    add("Unlit/Color", ShaderProgram::Unlit, G, CullMode::Back, {col("_Color")});
    add("Unlit/Texture", ShaderProgram::Unlit, G, CullMode::Back, {tex("_MainTex")});
    add("Unlit/Transparent", ShaderProgram::Unlit, T, CullMode::Back, {col("_Color"), tex("_MainTex")});
    add("Unlit/Transparent Vertex Color", ShaderProgram::Unlit, T, CullMode::Off,
        blendProps({col("_Color"), col("_BaseColor"), tex("_MainTex")}, true));
    add("Sprites/Default", ShaderProgram::Unlit, T, CullMode::Off, {col("_Color"), tex("_MainTex")});
    add("Particles/Unlit", ShaderProgram::Unlit, T, CullMode::Off,
        blendProps({col("_Color"), col("_BaseColor"), tex("_MainTex"), tex("_BaseMap")}, true));
    add("Lines/Default", ShaderProgram::Unlit, T, CullMode::Off, {col("_Color"), tex("_MainTex")});
    add("Text/Default", ShaderProgram::Unlit, T, CullMode::Off, {col("_Color"), tex("_MainTex")});
    add("Video/Screen", ShaderProgram::Video, G, CullMode::Off,
        {col("_Color"), tex("_MainTex"), flt("_Brightness", 1), flt("_Contrast", 1), flt("_Saturation", 1)});
    auto* sky = add("Skybox/Procedural", ShaderProgram::Sky, RenderQueue::Background, CullMode::Off,
                    {col("_SkyColor", {0.32f, 0.5f, 0.82f, 1}), col("_HorizonColor", {0.78f, 0.84f, 0.9f, 1}),
                     col("_GroundColor", {0.36f, 0.34f, 0.32f, 1}), flt("_Exposure", 1), flt("_Rotation", 0)});
    sky->sky = SkyKind::Procedural;
    sky = add("Skybox/Panoramic", ShaderProgram::Sky, RenderQueue::Background, CullMode::Off,
              {tex("_MainTex"), col("_Tint"), flt("_Exposure", 1), flt("_Rotation", 0)});
    sky->sky = SkyKind::Panoramic;
    sky = add("Skybox/Solid", ShaderProgram::Sky, RenderQueue::Background, CullMode::Off,
              {col("_Color", Color::black()), flt("_Rotation", 0)});
    sky->sky = SkyKind::Solid;
    return all;
}

const std::vector<std::unique_ptr<Shader>>& shaders() {
    static const auto all = makeShaders();
    return all;
}

// The result depends on the order of the calls, so equal contents must be fed in equal order to
// give equal hashes.
void hashMix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }

}  // namespace

namespace {
// Ids are positions in the list below: "_Color" gets 0 and "_Rotation" 18, so the first name from
// elsewhere gets 19, which is PropertyId::Count. A name inserted in only one of the two places
// would shift the ids after it and make the engine read the wrong values.
struct PropertyNames {
    std::unordered_map<std::string, int> ids;
    int next = 0;
    PropertyNames() {
        // In the order of PropertyId.
        for (const char* n : {"_Color", "_MainTex", "_Surface", "_SrcBlend", "_DstBlend", "_ZWrite", "_Cull",
                              "_EmissionColor", "_Smoothness", "_Glossiness", "_Brightness", "_Contrast",
                              "_Saturation", "_SkyColor", "_HorizonColor", "_GroundColor", "_Tint", "_Exposure",
                              "_Rotation"})
            ids.emplace(n, next++);
    }
};
PropertyNames& propertyNames() {
    // Never destroyed, so names can still be looked up during static teardown.
    static auto* names = new PropertyNames();
    return *names;
}

// Returns a pointer into the list, or null when the id has no value; adding another value may move
// the elements and invalidate it.
template <class V>
const V* findValue(const std::vector<std::pair<int, V>>& values, int id) {
    for (auto& [k, v] : values)
        if (k == id) return &v;
    return nullptr;
}
// Sets the value of `id`, keeping the list in ascending order of ids.
template <class V>
void setValue(std::vector<std::pair<int, V>>& values, int id, V v) {
    // With ids 0 and 5 present, setting 2 inserts between them, while setting 5 replaces in place.
    // The order matters to batchKey(), which hashes in list order: the same values set in another
    // sequence still give the same key.
    auto it = std::lower_bound(values.begin(), values.end(), id, [](const auto& e, int k) { return e.first < k; });
    if (it != values.end() && it->first == id) it->second = std::move(v);
    else values.insert(it, {id, std::move(v)});
}
}  // namespace

// An unknown name is not an error: it gets the next free number and keeps it. The alias is
// resolved before the lookup, so "_BaseMap" never gets a number of its own.
int Shader::PropertyToID(std::string_view name) {
    PropertyNames& names = propertyNames();
    std::string key(CanonicalPropertyName(name));
    auto it = names.ids.find(key);
    if (it != names.ids.end()) return it->second;
    return names.ids.emplace(std::move(key), names.next++).first->second;
}

Shader::Shader(std::string name, std::vector<ShaderProperty> props) : name_(std::move(name)), props_(std::move(props)) {
    for (auto& p : props_) p.id = PropertyToID(p.name);
}

// Exact, case-sensitive match. The pointer belongs to the shader table, so callers must not delete
// it.
const Shader* Shader::Find(std::string_view name) {
    for (auto& s : shaders())
        if (s->name() == name) return s.get();
    return nullptr;
}

const Shader* Shader::Default() { return Find("Standard"); }

std::vector<std::string> Shader::Names() {
    std::vector<std::string> out;
    for (auto& s : shaders()) out.push_back(s->name());
    return out;
}

const ShaderProperty* Shader::property(std::string_view prop) const {
    for (auto& p : props_)
        if (p.name == prop) return &p;
    // An alias finds the slot it shares.
    return property(PropertyToID(prop));
}

// The first match wins: in "Standard", id 0 gives the "_Color" entry, not "_BaseColor".
const ShaderProperty* Shader::property(int id) const {
    for (auto& p : props_)
        if (p.id == id) return &p;
    return nullptr;
}

// Stricter than property(): aliases do not count here, so "Unlit/Color" has no "_BaseColor" by
// name, while a query by that name's id succeeds.
bool Shader::HasProperty(std::string_view prop) const {
    for (auto& p : props_)
        if (p.name == prop) return true;
    return false;
}

// ---- Material ----------------------------------------------------------------------

Material::Material(const Shader* shader) : shader_(shader ? shader : Shader::Default()) {
    // The shader is never null from here on, since setShader() falls back to the default in the
    // same way; the other methods use it unchecked.
    setName(shader_->name());
}

// The delegated constructor has already put the default shader in place of a missing one; the
// second lookup only decides whether to warn.
Material::Material(std::string_view shaderName) : Material(Shader::Find(shaderName)) {
    if (!Shader::Find(shaderName))
        Debug::LogWarning("[Material] shader \"" + std::string(shaderName) + "\" not found; using " + shader_->name());
}

// The version and the caches are left at their initial values, so the copy works out its own state
// and key on first use. Textures are shared with the source, not duplicated.
Material::Material(const Material& o)
    : Object(o),
      mainTextureScale(o.mainTextureScale),
      mainTextureOffset(o.mainTextureOffset),
      shader_(o.shader_),
      colors_(o.colors_),
      floats_(o.floats_),
      textures_(o.textures_),
      keywords_(o.keywords_),
      tags_(o.tags_),
      renderQueue_(o.renderQueue_) {}

std::shared_ptr<Material> Material::Copy(std::string_view suffix) const {
    auto m = std::make_shared<Material>(*this);
    m->setName(name() + std::string(suffix));
    return m;
}

// Values already set stay, even those the new shader does not declare, and the material keeps its
// name.
void Material::setShader(const Shader* s) {
    shader_ = s ? s : Shader::Default();
    changed();
}

bool Material::HasProperty(std::string_view name) const { return shader_->HasProperty(name); }
bool Material::HasProperty(int id) const { return shader_->property(id) != nullptr; }

// The shader need not declare the id, and the version moves even when the colour is the same as
// before.
void Material::SetColor(int id, const Color& c) {
    setValue(colors_, id, c);
    changed();
}

// Order: the material's own value, the shader's default, then a fixed fallback. "Unlit/Texture"
// declares no "_Color", so its main colour reads as white; other unknown colours read as clear.
Color Material::GetColor(int id) const {
    if (const Color* c = findValue(colors_, id)) return *c;
    if (auto* p = shader_->property(id); p && p->type == ShaderProperty::Type::Color) return p->color;
    return id == PropertyId::Color ? Color::white() : Color::clear();
}

void Material::SetFloat(int id, float v) {
    setValue(floats_, id, v);
    changed();
}

float Material::GetFloat(int id) const {
    if (const float* f = findValue(floats_, id)) return *f;
    if (auto* p = shader_->property(id); p && p->type == ShaderProperty::Type::Float) return p->value;
    return 0.0f;
}

void Material::SetTexture(int id, std::shared_ptr<Texture> t) {
    setValue(textures_, id, std::move(t));
    changed();
}

// Null means either that nothing was set or that null was set.
std::shared_ptr<Texture> Material::GetTexture(int id) const {
    const auto* t = findValue(textures_, id);
    return t ? *t : nullptr;
}

void Material::EnableKeyword(const std::string& k) {
    keywords_.insert(k);
    changed();
}
void Material::DisableKeyword(const std::string& k) {
    keywords_.erase(k);
    changed();
}
void Material::SetOverrideTag(const std::string& tag, const std::string& value) {
    tags_[tag] = value;
    changed();
}
std::string Material::GetTag(const std::string& tag, const std::string& fallback) const {
    auto it = tags_.find(tag);
    if (it != tags_.end()) return it->second;
    // Without an override, this follows the shader's queue, not one set on the material.
    if (tag == "RenderType") return shader_->renderQueue >= 2500 ? "Transparent" : "Opaque";
    return fallback;
}

// An explicit queue comes first, then a "_Surface" set on the material, then the shader's queue. A
// "Standard" material with "_Surface" at 1 gives 3000 instead of 2000; sky shaders ignore
// "_Surface".
int Material::renderQueue() const {
    if (renderQueue_ >= 0) return renderQueue_;
    const float* surface = findValue(floats_, PropertyId::Surface);
    if (shader_->program != ShaderProgram::Sky && surface && *surface >= 0.5f) return RenderQueue::Transparent;
    return shader_->renderQueue;
}

void Material::setRenderQueue(int q) {
    // Every negative number becomes -1, the mark for "not set"; 0 is a valid queue.
    renderQueue_ = q < 0 ? -1 : q;
    changed();
}

// The queue alone decides: AlphaTest at 2450 is opaque, and setting queue 3000 on a "Standard"
// material is enough to blend it.
bool Material::isTransparent() const { return renderQueue() > 2500; }

// Writes the floats, keywords, tag and queue together so that readers of any of them agree.
void Material::SetTransparent(bool on) {
    SetFloat("_Surface", on ? 1.0f : 0.0f);
    SetFloat("_SrcBlend", on ? 5.0f : 1.0f);
    SetFloat("_DstBlend", on ? 10.0f : 0.0f);
    SetFloat("_ZWrite", on ? 0.0f : 1.0f);
    if (on) {
        DisableKeyword("_SURFACE_TYPE_OPAQUE");
        EnableKeyword("_SURFACE_TYPE_TRANSPARENT");
        SetOverrideTag("RenderType", "Transparent");
        setRenderQueue(RenderQueue::Transparent);
    } else {
        DisableKeyword("_SURFACE_TYPE_TRANSPARENT");
        SetOverrideTag("RenderType", "Opaque");
        // Gives the choice back to renderQueue(); with "_Surface" now 0, a "Standard" material
        // returns to 2000.
        setRenderQueue(-1);
    }
}

// Opaque materials ignore a set factor. Otherwise the float is rounded and clamped to the enum's
// range: 4.9 becomes 5 (SrcAlpha) and 12 becomes 10.
BlendMode Material::srcBlend() const {
    if (!isTransparent()) return BlendMode::One;
    const float* set = findValue(floats_, PropertyId::SrcBlend);
    float v = set ? *set : 5.0f;
    return static_cast<BlendMode>(std::clamp(static_cast<int>(v + 0.5f), 0, 10));
}

BlendMode Material::dstBlend() const {
    if (!isTransparent()) return BlendMode::Zero;
    const float* set = findValue(floats_, PropertyId::DstBlend);
    float v = set ? *set : 10.0f;
    return static_cast<BlendMode>(std::clamp(static_cast<int>(v + 0.5f), 0, 10));
}

// Unlike the blend factors, a set value counts for opaque materials too.
bool Material::zWrite() const {
    if (const float* set = findValue(floats_, PropertyId::ZWrite)) return *set >= 0.5f;
    return !isTransparent();
}

// A set value of 0 gives Off and 5 is clamped to 2 (Back).
CullMode Material::cull() const {
    if (const float* set = findValue(floats_, PropertyId::Cull))
        return static_cast<CullMode>(std::clamp(static_cast<int>(*set + 0.5f), 0, 2));
    return shader_->cull;
}

// The version starts at 1 and the stamp at 0, so the first call always computes. The reference is
// to the cached member, whose contents change at the first call after a later change.
const Material::DrawState& Material::drawState() const {
    if (stateVersion_ == version_) return state_;
    DrawState& d = state_;
    d.renderQueue = renderQueue();
    d.transparent = d.renderQueue > 2500;
    d.src = srcBlend();
    d.dst = dstBlend();
    d.zWrite = zWrite();
    d.cull = cull();
    d.color = color();
    const auto* tex = findValue(textures_, PropertyId::MainTex);
    // Borrowed pointer: the material's texture list keeps the texture alive until the slot is
    // replaced, which also moves the version.
    d.mainTexture = tex ? tex->get() : nullptr;
    d.emission = IsKeywordEnabled("_EMISSION") ? GetColor(PropertyId::EmissionColor) : Color::black();
    // The smoothness wins where it was set away from its default.
    d.gloss = HasProperty(PropertyId::Smoothness) && GetFloat(PropertyId::Smoothness) != 0.5f
                  ? GetFloat(PropertyId::Smoothness)
                  : GetFloat(PropertyId::Glossiness);
    // Among the built-in shaders only "Video/Screen" declares these three; for the others they
    // read 0 unless set on the material.
    d.brightness = GetFloat(PropertyId::Brightness);
    d.contrast = GetFloat(PropertyId::Contrast);
    d.saturation = GetFloat(PropertyId::Saturation);
    stateVersion_ = version_;
    return d;
}

std::uint64_t Material::batchKey() const {
    if (keyVersion_ == version_) return key_;
    // Starts from the shader's address, so a key means nothing outside the running process.
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(shader_);
    for (auto& [k, v] : colors_) {
        // Leaves the main colour out, so a red and a blue material with otherwise equal contents
        // get the same key.
        if (k == PropertyId::Color) continue;
        hashMix(h, static_cast<std::uint64_t>(k));
        for (float f : {v.r, v.g, v.b, v.a}) hashMix(h, std::hash<float>{}(f));
    }
    for (auto& [k, v] : floats_) {
        // The offsets keep the kinds apart: id 5 enters as 0x1005 for a float and as 0x2005 for a
        // texture.
        hashMix(h, static_cast<std::uint64_t>(k) + 0x1000);
        hashMix(h, std::hash<float>{}(v));
    }
    for (auto& [k, t] : textures_) {
        hashMix(h, static_cast<std::uint64_t>(k) + 0x2000);
        // A slot set to null still adds its id and a 0, so it hashes differently from a slot never
        // set.
        hashMix(h, t ? t->uid() : 0);
    }
    // The set iterates in sorted order, so the sequence in which keywords were enabled does not
    // matter.
    for (auto& k : keywords_) hashMix(h, std::hash<std::string>{}(k));
    // Uses the effective queue, so an explicit 2000 and a shader's own 2000 count as equal.
    // Override tags are not part of the key.
    hashMix(h, static_cast<std::uint64_t>(renderQueue()));
    for (float f : {mainTextureScale.x, mainTextureScale.y, mainTextureOffset.x, mainTextureOffset.y})
        hashMix(h, std::hash<float>{}(f));
    key_ = h;
    keyVersion_ = version_;
    return h;
}

// ---- MaterialPropertyBlock -----------------------------------------------------------

void MaterialPropertyBlock::SetColor(int id, const Color& c) {
    setValue(colors_, id, c);
    ++version_;
}
void MaterialPropertyBlock::SetFloat(int id, float v) {
    setValue(floats_, id, v);
    ++version_;
}
void MaterialPropertyBlock::SetTexture(int id, std::shared_ptr<Texture> t) {
    setValue(textures_, id, std::move(t));
    ++version_;
}
// A block knows no shader, so a missing colour reads as clear, even the main one; HasColor() tells
// that apart from a clear colour that was set.
Color MaterialPropertyBlock::GetColor(int id) const {
    const Color* c = findValue(colors_, id);
    return c ? *c : Color::clear();
}
float MaterialPropertyBlock::GetFloat(int id) const {
    const float* f = findValue(floats_, id);
    return f ? *f : 0.0f;
}
std::shared_ptr<Texture> MaterialPropertyBlock::GetTexture(int id) const {
    const auto* t = findValue(textures_, id);
    return t ? *t : nullptr;
}
// Valid only while the block keeps this texture in the slot.
const Texture* MaterialPropertyBlock::texturePtr(int id) const {
    const auto* t = findValue(textures_, id);
    return t ? t->get() : nullptr;
}
bool MaterialPropertyBlock::HasColor(int id) const { return findValue(colors_, id) != nullptr; }
bool MaterialPropertyBlock::HasFloat(int id) const { return findValue(floats_, id) != nullptr; }
// Also true for a texture set to null, where texturePtr() returns null.
bool MaterialPropertyBlock::HasTexture(int id) const { return findValue(textures_, id) != nullptr; }
// The version moves on instead of returning to 0, so anyone comparing it with a remembered one
// notices the clearing.
void MaterialPropertyBlock::Clear() {
    colors_.clear();
    floats_.clear();
    textures_.clear();
    ++version_;
}

}  // namespace engine
