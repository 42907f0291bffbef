/*
 * Turns meshes, sprites, lines and trails into draw items for a camera's pass. Renderers enter a
 * registry when constructed, and enabling or disabling one marks the cached active list for
 * rebuilding on its next read. A Gather call prepares its mesh and goes through addMesh, which
 * emits one item per drawable submesh; mesh renderers reach it through a per-renderer cache that
 * is remade when a key changes and only re-posed after a move. Lines and trails share buildStrip,
 * which works in static scratch lists, so gathering must stay on one thread. Layer ids, gradient
 * and curve sampling, default materials and primitive objects complete it.
 */
#include "engine/render/renderers.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/physics/collider.hpp"
#include "engine/render/draw_list.hpp"

namespace engine {

// ---- sorting layers ----------------------------------------------------------------

namespace {
// A layer's id is its index here, with "Default" as 0. Names are only ever appended, so an id once
// handed out stays valid.
std::vector<std::string>& sortingLayers() {
    static std::vector<std::string> l{"Default"};
    return l;
}
}  // namespace

// An unknown name is added rather than refused: with only "Default" present, the first new name
// gets 1 and keeps it on later calls.
int SortingLayer::NameToID(const std::string& name) {
    auto& l = sortingLayers();
    for (std::size_t i = 0; i < l.size(); ++i)
        if (l[i] == name) return static_cast<int>(i);
    l.push_back(name);
    return static_cast<int>(l.size()) - 1;
}
// An id outside the list gives an empty string.
std::string SortingLayer::IDToName(int id) {
    auto& l = sortingLayers();
    return id >= 0 && id < static_cast<int>(l.size()) ? l[id] : std::string();
}
// The id doubles as the sorting value, so layers rank in the order in which their names were first
// asked for.
int SortingLayer::GetLayerValue(int id) { return id; }

// ---- gradient and curve ------------------------------------------------------------

Color Gradient::Evaluate(float t) const {
    // The scans below take the first key at or after t, so keys must be in ascending time.
    t = std::clamp(t, 0.0f, 1.0f);
    Color c = Color::white();
    if (!colorKeys.empty()) {
        if (t <= colorKeys.front().time) c = colorKeys.front().color;
        else if (t >= colorKeys.back().time) c = colorKeys.back().color;
        else
            for (std::size_t i = 1; i < colorKeys.size(); ++i)
                if (t <= colorKeys[i].time) {
                    // Two keys at the same time make a hard step: t exactly there stops at the
                    // earlier key, and any larger t blends onward from the later one.
                    auto& a = colorKeys[i - 1];
                    auto& b = colorKeys[i];
                    float span = b.time - a.time;
                    // Keys at 0.2 and 0.6 with t = 0.3 give (0.3 - 0.2) / 0.4 = 0.25, a quarter of
                    // the way from a to b.
                    c = Color::Lerp(a.color, b.color, span > 0 ? (t - a.time) / span : 1.0f);
                    break;
                }
    }
    float alpha = 1;
    if (!alphaKeys.empty()) {
        if (t <= alphaKeys.front().time) alpha = alphaKeys.front().alpha;
        else if (t >= alphaKeys.back().time) alpha = alphaKeys.back().alpha;
        else
            for (std::size_t i = 1; i < alphaKeys.size(); ++i)
                if (t <= alphaKeys[i].time) {
                    auto& a = alphaKeys[i - 1];
                    auto& b = alphaKeys[i];
                    float span = b.time - a.time;
                    alpha = a.alpha + (b.alpha - a.alpha) * (span > 0 ? (t - a.time) / span : 1.0f);
                    break;
                }
    }
    // Alpha comes from the alpha keys alone, replacing whatever the colour keys carried; without
    // alpha keys the result is opaque.
    c.a = alpha;
    return c;
}

Gradient Gradient::TwoColors(const Color& a, const Color& b) {
    Gradient g;
    g.colorKeys = {{a, 0}, {b, 1}};
    // The alphas need keys of their own, since Evaluate ignores the alpha stored in colour keys.
    g.alphaKeys = {{a.a, 0}, {b.a, 1}};
    return g;
}

float AnimationCurve::Evaluate(float t) const {
    // An empty curve counts as a constant 1, so a width multiplier then acts alone.
    if (keys.empty()) return 1.0f;
    // Outside the keys the end values hold. Unlike a gradient, t is not clamped to 0..1, so keys
    // may lie at any time.
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    for (std::size_t i = 1; i < keys.size(); ++i)
        if (t <= keys[i].time) {
            float span = keys[i].time - keys[i - 1].time;
            float u = span > 0 ? (t - keys[i - 1].time) / span : 1.0f;
            return keys[i - 1].value + (keys[i].value - keys[i - 1].value) * u;
        }
    // Reached when none of the comparisons above held, as with a NaN t.
    return keys.back().value;
}

// ---- default materials -------------------------------------------------------------

std::shared_ptr<Material> render::DefaultMaterial() {
    // Made on the first call and then shared by every caller, so a change to this object shows on
    // everything drawn with it.
    static auto m = [] {
        auto d = std::make_shared<Material>(Shader::Default());
        d->setName("Default-Material");
        return d;
    }();
    return m;
}
std::shared_ptr<Material> render::DefaultLineMaterial() {
    static auto m = [] {
        auto d = std::make_shared<Material>(Shader::Find("Lines/Default"));
        d->setName("Default-Line");
        return d;
    }();
    return m;
}
std::shared_ptr<Material> render::DefaultSpriteMaterial() {
    static auto m = [] {
        auto d = std::make_shared<Material>(Shader::Find("Sprites/Default"));
        d->setName("Sprites-Default");
        return d;
    }();
    return m;
}

// ---- Renderer ----------------------------------------------------------------------

namespace {
// Holds the renderers in construction order; both adding and erasing keep that order, and the
// active list inherits it.
std::vector<Renderer*>& registry() {
    // Never destroyed: objects still alive when the process exits unregister during static teardown.
    static auto* r = new std::vector<Renderer*>();
    return *r;
}
// The active ones, made again from the registry after an enable or disable.
std::vector<Renderer*>& activeList() {
    static auto* r = new std::vector<Renderer*>();
    return *r;
}
// Starts true so that the first Active() call builds the list.
bool g_activeDirty = true;
int g_lastDrawnFrame = -1;

// The running hash takes part in each step, so the same values mixed in another order give another
// result.
void hashMix(std::uint64_t& h, std::uint64_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); }
// Hashes the exact bits: 0 and -0 count as different, which costs at most a needless rebuild.
std::uint64_t bitsOf(float f) {
    std::uint32_t u;
    std::memcpy(&u, &f, 4);
    return u;
}
}  // namespace

Renderer::Renderer() { registry().push_back(this); }
// The copy shares the source's materials but owns none of them, so the first material() call on it
// makes an instance of its own instead of altering the source's. It joins the active list only
// through its own OnEnable.
Renderer::Renderer(const Renderer& o)
    : Component(o),
      shadowCastingMode(o.shadowCastingMode),
      receiveShadows(o.receiveShadows),
      sortingOrder(o.sortingOrder),
      sortingLayerID(o.sortingLayerID),
      block_(o.block_),
      materials_(o.materials_),
      owned_(o.materials_.size(), false) {
    registry().push_back(this);
}
Renderer::~Renderer() {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
    // A renderer destroyed while listed may still be in the cached active list; marking it dirty
    // makes the next Active() drop the dead pointer.
    if (listed_) g_activeDirty = true;
}
const std::vector<Renderer*>& Renderer::All() { return registry(); }

// Returns the cached vector itself. Enabling or disabling only sets a flag, so a loop over the
// list is undisturbed until the next Active() call, which refills that same vector.
const std::vector<Renderer*>& Renderer::Active() {
    auto& list = activeList();
    if (g_activeDirty) {
        list.clear();
        for (Renderer* r : registry())
            if (r->listed_) list.push_back(r);
        g_activeDirty = false;
    }
    return list;
}

void Renderer::OnEnable() {
    listed_ = true;
    g_activeDirty = true;
}

void Renderer::OnDisable() {
    listed_ = false;
    g_activeDirty = true;
}
int Renderer::lastDrawnFrame() { return g_lastDrawnFrame; }
void Renderer::setLastDrawnFrame(int f) { g_lastDrawnFrame = f; }

void Renderer::setSharedMaterial(std::shared_ptr<Material> m) {
    // The version is part of keptKey; without this step the cached draw items would go on pointing
    // at the old material.
    ++version_;
    if (materials_.empty()) {
        materials_.push_back(std::move(m));
        owned_.push_back(false);
    } else {
        // Only the first slot changes; the materials of further submeshes stay.
        materials_[0] = std::move(m);
        owned_[0] = false;
    }
}

void Renderer::setSharedMaterials(std::vector<std::shared_ptr<Material>> m) {
    ++version_;
    materials_ = std::move(m);
    // owned_ runs parallel to materials_ and must always have its length, because both are indexed
    // together.
    owned_.assign(materials_.size(), false);
}

// Gives the renderer its own copy on first access, so that edits don't reach others sharing the
// material. Later calls return that same copy without a version change.
std::shared_ptr<Material> Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owned_.push_back(false);
    }
    if (!owned_[0]) {
        // An empty first slot is filled with a copy of the default material, so the caller never
        // edits the shared default.
        const Material* src = materials_[0] ? materials_[0].get() : render::DefaultMaterial().get();
        materials_[0] = src->Copy(" (Instance)");
        owned_[0] = true;
        ++version_;
    }
    return materials_[0];
}

void Renderer::setMaterial(std::shared_ptr<Material> m) {
    setSharedMaterial(std::move(m));
    // The setter above has made sure that slot 0 exists. Marking it owned makes material() hand
    // back m itself rather than a copy.
    owned_[0] = true;
}

std::vector<std::shared_ptr<Material>> Renderer::materials() {
    // Unlike material(), empty slots stay null here instead of turning into copies of the default.
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (!owned_[i] && materials_[i]) {
            materials_[i] = materials_[i]->Copy(" (Instance)");
            owned_[i] = true;
            ++version_;
        }
    return materials_;
}

// A zero-size box at the object's position, also used by mesh renderers without a mesh and lines
// without points.
Bounds Renderer::bounds() const { return Bounds(transform()->position(), Vector3(0)); }

void Renderer::addMesh(render::DrawSink& sink, const Mesh* mesh, const Matrix4x4& model, const Color& tint,
                       const Texture* texture, const Material* fallback) const {
    if (!mesh || mesh->vertexCount() == 0) return;
    const int subs = mesh->subMeshCount();
    // A colour in the property block replaces the material's colour instead of multiplying it; the
    // caller's tint multiplies whichever is used.
    const bool hasColor = block_.HasColor(PropertyId::Color);
    const Color blockColor = hasColor ? block_.GetColor(PropertyId::Color) : Color::white();
    const Texture* blockTex = block_.texturePtr(PropertyId::MainTex);
    for (int i = 0; i < subs; ++i) {
        const Material* mat = nullptr;
        // With no materials at all, every submesh uses the fallback. Otherwise a null slot uses
        // it, and submeshes past the end of the list are not drawn: three submeshes with {A, null}
        // give A, the fallback and nothing.
        if (materials_.empty()) mat = fallback;
        else if (i < static_cast<int>(materials_.size())) mat = materials_[i] ? materials_[i].get() : fallback;
        if (!mat || mesh->indices(i).empty()) continue;
        render::DrawItem it;
        it.mesh = mesh;
        it.submesh = i;
        it.material = mat;
        // The block's texture wins over the caller's, such as a sprite's picture.
        it.texture = blockTex ? blockTex : texture;
        it.model = model;
        it.tint = (hasColor ? blockColor : mat->drawState().color) * tint;
        it.sortingLayer = SortingLayer::GetLayerValue(sortingLayerID);
        it.sortingOrder = sortingOrder;
        it.renderer = this;
        sink.items.push_back(it);
    }
}

// Mixes what the cached items depend on apart from the pose, which addMeshKept tracks by its own
// stamp. Anything new that addMesh reads has to be mixed in here too, or cached items go stale.
std::uint64_t Renderer::keptKey(const Mesh* mesh, const Color& tint, const Texture* texture,
                                const Material* fallback) const {
    std::uint64_t h = reinterpret_cast<std::uintptr_t>(mesh);
    hashMix(h, mesh ? mesh->version() : 0);
    hashMix(h, version_);
    hashMix(h, block_.version());
    hashMix(h, reinterpret_cast<std::uintptr_t>(texture));
    hashMix(h, reinterpret_cast<std::uintptr_t>(fallback));
    if (fallback) hashMix(h, fallback->version());
    // The material's colour is baked into each item's tint, so a material's version has to take
    // part and not just the renderer's.
    for (const auto& m : materials_) hashMix(h, m ? m->version() : 0);
    for (float f : {tint.r, tint.g, tint.b, tint.a}) hashMix(h, bitsOf(f));
    // The factor keeps order and layer apart: order 1 with layer 2 gives 65539, order 2 with layer
    // 1 gives 131075.
    hashMix(h, static_cast<std::uint64_t>(sortingOrder) * 65537u + static_cast<std::uint64_t>(sortingLayerID));
    return h;
}

// Has three paths: a changed key rebuilds the items, a changed pose only replaces their matrices,
// and otherwise they are copied as they are. An empty result is cached as well.
void Renderer::addMeshKept(render::DrawSink& sink, const Mesh* mesh, const Color& tint, const Texture* texture,
                           const Material* fallback) const {
    const Transform* t = transform();
    const std::uint64_t key = keptKey(mesh, tint, texture, fallback);
    const Matrix4x4& model = t->localToWorldMatrix();
    if (!keptValid_ || key != keptKey_) {
        render::DrawSink made;
        // Lends the cache's storage to a temporary sink so that addMesh can fill it; swapping it
        // back avoids a new allocation on each rebuild.
        made.items.swap(kept_);
        made.items.clear();
        addMesh(made, mesh, model, tint, texture, fallback);
        kept_.swap(made.items);
        keptKey_ = key;
        keptPose_ = t->poseStamp();
        keptValid_ = true;
    } else if (keptPose_ != t->poseStamp()) {
        for (auto& it : kept_) it.model = model;
        keptPose_ = t->poseStamp();
    }
    sink.items.insert(sink.items.end(), kept_.begin(), kept_.end());
}

// ---- MeshFilter / MeshRenderer ------------------------------------------------------

std::shared_ptr<Mesh> MeshFilter::mesh() {
    // The first access swaps the shared mesh for a private copy, or for a new empty mesh when
    // there is none, so that edits stay with this object.
    if (!owned_) {
        mesh_ = mesh_ ? std::make_shared<Mesh>(*mesh_) : std::make_shared<Mesh>();
        // The check keeps the suffix from piling up when an instance is copied again.
        if (mesh_->name().find(" Instance") == std::string::npos) mesh_->setName(mesh_->name() + " Instance");
        owned_ = true;
    }
    return mesh_;
}

MeshFilter* MeshRenderer::filter() const {
    // The component search runs only when the remembered filter is gone or being destroyed.
    if (MeshFilter* mf = filter_.get(); mf && !mf->isDestroying()) return mf;
    MeshFilter* mf = GetComponent<MeshFilter>();
    filter_ = mf;
    return mf;
}

Bounds MeshRenderer::bounds() const {
    auto* mf = filter();
    if (!mf || !mf->sharedMesh()) return Renderer::bounds();
    return mf->sharedMesh()->bounds().Transformed(transform()->localToWorldMatrix());
}

void MeshRenderer::Gather(render::DrawSink& sink) {
    auto* mf = filter();
    if (!mf) return;
    const Mesh* mesh = mf->sharedMeshPtr();
    if (!mesh) return;
    // A raw pointer can be kept here because the static inside DefaultMaterial holds the material
    // alive.
    static const Material* fallback = render::DefaultMaterial().get();
    addMeshKept(sink, mesh, Color::white(), nullptr, fallback);
}

// ---- SpriteRenderer ------------------------------------------------------------------

Bounds SpriteRenderer::bounds() const {
    Vector2 s = sprite ? sprite->size() : Vector2(0);
    // The box is flat and centred on the local origin, matching the quad that Gather builds.
    return Bounds(Vector3(0), Vector3(s, 0)).Transformed(transform()->localToWorldMatrix());
}

void SpriteRenderer::Gather(render::DrawSink& sink) {
    if (!sprite || !sprite->texture()) return;
    Vector2 s = sprite->size() * 0.5f;
    if (!quad_) {
        quad_ = std::make_shared<Mesh>("Sprite");
        quad_->MarkDynamic();
    }
    // Flipping swaps texture coordinates and leaves the corners alone, so the triangles' winding
    // doesn't change. With flipX, u runs from 1 on the left to 0 on the right.
    float u0 = flipX ? 1.0f : 0.0f, u1 = 1.0f - u0, v0 = flipY ? 1.0f : 0.0f, v1 = 1.0f - v0;
    const Vector3 v[4] = {{-s.x, -s.y, 0}, {s.x, -s.y, 0}, {-s.x, s.y, 0}, {s.x, s.y, 0}};
    // The quad is refilled only when its size or flips changed. The first corner's coordinates
    // tell both flips apart, for example (1, 0) for flipX alone. The vertex count is tested first,
    // so an empty mesh is never read.
    if (quad_->vertexCount() != 4 || !std::equal(v, v + 4, quad_->vertices().begin()) ||
        quad_->uv(0)[0] != Vector2(u0, v0)) {
        quad_->Clear();
        quad_->SetVertices(v);
        quad_->setUVs(0, {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}});
        quad_->setNormals({Vec3::back, Vec3::back, Vec3::back, Vec3::back});
        // Corners run bottom left, bottom right, top left, top right; the two triangles share the
        // diagonal 0-3.
        quad_->setTriangles({0, 3, 1, 3, 0, 2});
    }
    addMesh(sink, quad_.get(), transform()->localToWorldMatrix(), color, sprite->texture().get(),
            render::DefaultSpriteMaterial().get());
}

// ---- LineRenderer ----------------------------------------------------------------------

LineRenderer::LineRenderer() {
    // A new line is one unit long along z with a constant width of 1 before the multiplier.
    points_ = {Vector3(0, 0, 0), Vector3(0, 0, 1)};
    widthCurve = AnimationCurve::Linear(0, 1, 1, 1);
    shadowCastingMode = ShadowCastingMode::Off;
}
LineRenderer::LineRenderer(const LineRenderer& o)
    : Renderer(o),
      useWorldSpace(o.useWorldSpace),
      loop(o.loop),
      widthMultiplier(o.widthMultiplier),
      widthCurve(o.widthCurve),
      colorGradient(o.colorGradient),
      numCornerVertices(o.numCornerVertices),
      numCapVertices(o.numCapVertices),
      alignment(o.alignment),
      points_(o.points_) {}

// A negative count is taken as 0. Growing adds points at zero and shrinking drops the last ones.
void LineRenderer::setPositionCount(int n) { points_.resize(static_cast<std::size_t>(std::max(n, 0)), Vector3(0)); }
void LineRenderer::SetPosition(int i, const Vector3& p) {
    // An index outside the line is logged and ignored; it does not grow the line. GetPosition
    // returns zero for one without logging.
    if (i < 0 || i >= positionCount()) {
        Debug::LogError("[LineRenderer] SetPosition(" + std::to_string(i) + ") is outside the " +
                        std::to_string(positionCount()) + " positions");
        return;
    }
    points_[i] = p;
}
Vector3 LineRenderer::GetPosition(int i) const {
    return i >= 0 && i < positionCount() ? points_[i] : Vector3(0);
}

// A two-key curve keeps its keys (a width set every frame allocates nothing).
static void SetLinearWidths(AnimationCurve& curve, float start, float end) {
    // Either way the curve ends up as a straight run from time 0 to 1, so a curve with more keys
    // loses its inner ones.
    if (curve.keys.size() == 2) {
        curve.keys[0] = {0, start};
        curve.keys[1] = {1, end};
    } else {
        curve = AnimationCurve::Linear(0, start, 1, end);
    }
}
void LineRenderer::setStartWidth(float w) { SetLinearWidths(widthCurve, w, endWidth()); }
void LineRenderer::setEndWidth(float w) { SetLinearWidths(widthCurve, startWidth(), w); }
// Likewise a two-colour gradient keeps its keys.
static void SetTwoColors(Gradient& g, const Color& start, const Color& end) {
    if (g.colorKeys.size() == 2 && g.alphaKeys.size() == 2) {
        g.colorKeys[0] = {start, 0};
        g.colorKeys[1] = {end, 1};
        g.alphaKeys[0] = {start.a, 0};
        g.alphaKeys[1] = {end.a, 1};
    } else {
        g = Gradient::TwoColors(start, end);
    }
}
void LineRenderer::setStartColor(const Color& c) { SetTwoColors(colorGradient, c, endColor()); }
void LineRenderer::setEndColor(const Color& c) { SetTwoColors(colorGradient, startColor(), c); }

Bounds LineRenderer::bounds() const {
    if (points_.empty()) return Renderer::bounds();
    Bounds b(points_[0], Vector3(0));
    for (auto& p : points_) b.Encapsulate(p);
    float w = std::max(startWidth(), endWidth()) * widthMultiplier;
    // Half the width lies on each side of the line: ends 0.2 and 0.4 wide with multiplier 1 add
    // 0.2 in each direction.
    b.extents += Vector3(w * 0.5f);
    // Widening comes before the transform because a local-space strip is also built with its width
    // in local units, so the object's scale applies to both.
    return useWorldSpace ? b : b.Transformed(transform()->localToWorldMatrix());
}

namespace {
// The working lists of a strip's build, shared by every line (all are built on the main
// thread): their storage stays from frame to frame.
struct StripScratch {
    std::vector<Vector3> pts, tangents, sides, pos;
    // `along` is the line's input to buildStrip, which reads it through a span while filling the
    // other lists; it must not be resized during the build.
    std::vector<float> t, u, along;
    std::vector<Color> col;
    std::vector<Vector2> uv;
    std::vector<int> tri;
};
StripScratch& stripScratch() {
    static StripScratch s;
    return s;
}

// Each point's length along the line, 0 at the first and 1 at the last (or back at the first
// when closed).
void lengthsAlong(std::span<const Vector3> p, bool closed, std::vector<float>& t) {
    // Points at x = 0, 1 and 4 give 0, 0.25 and 1. When closed, the way back to the first point
    // counts towards the total, so the last point stays below 1 unless it lies on the first. If
    // all points coincide, the results are 0.
    t.assign(p.size(), 0.0f);
    float total = 0;
    for (std::size_t i = 1; i < p.size(); ++i) {
        total += glm::length(p[i] - p[i - 1]);
        t[i] = total;
    }
    if (closed && p.size() > 2) total += glm::length(p.front() - p.back());
    for (auto& v : t) v = total > 0 ? v / total : 0.0f;
}

template <class T>
bool sameValues(std::span<const T> a, const std::vector<T>& b) {
    // The sizes are compared first so that std::equal can't read past the end of b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin());
}
}  // namespace

bool LineRenderer::sameAsBuilt(std::span<const Vector3> pts, std::span<const float> along, bool closed,
                               const Vector3& eye, bool ortho, const Vector3& viewDir) const {
    const Built& b = built_;
    // The view only matters to a strip that faces it, or that has round joins or caps.
    const bool faces = alignment == LineAlignment::View || numCornerVertices > 0 || numCapVertices > 0;
    // Comparisons are exact, with the cheap ones before the lists. An orthographic view matters
    // only by its direction and a perspective one only by its eye position, so turning a
    // perspective camera in place rebuilds nothing.
    return b.valid && b.closed == closed && b.widthMultiplier == widthMultiplier &&
           b.cornerVertices == numCornerVertices && b.capVertices == numCapVertices && b.alignment == alignment &&
           b.textureMode == textureMode && (!faces || (b.ortho == ortho && (ortho ? b.viewDir == viewDir : b.eye == eye))) &&
           sameValues(pts, b.points) && sameValues(along, b.along) && b.widths == widthCurve.keys &&
           b.colors == colorGradient.colorKeys && b.alphas == colorGradient.alphaKeys;
}

// Makes the strip in the space of src, with `along` giving each point's parameter for width and
// colour. The mesh is reused from camera to camera, so items that point to it show the right shape
// only until a gather for another view rebuilds it.
void LineRenderer::buildStrip(std::span<const Vector3> src, std::span<const float> along, bool closed,
                              const Vector3& eye, bool ortho, const Vector3& viewDir) {
    if (!strip_) {
        strip_ = std::make_shared<Mesh>("Line");
        strip_->MarkDynamic();
    }
    if (sameAsBuilt(src, along, closed, eye, ortho, viewDir)) return;
    // Records every input that sameAsBuilt compares. A new setting that shapes the strip has to be
    // added in both places, or changing it would leave the old mesh.
    Built& b = built_;
    b.points.assign(src.begin(), src.end());
    b.along.assign(along.begin(), along.end());
    b.widths = widthCurve.keys;
    b.colors = colorGradient.colorKeys;
    b.alphas = colorGradient.alphaKeys;
    b.eye = eye;
    b.viewDir = viewDir;
    b.widthMultiplier = widthMultiplier;
    b.cornerVertices = numCornerVertices;
    b.capVertices = numCapVertices;
    b.closed = closed;
    b.ortho = ortho;
    b.alignment = alignment;
    b.textureMode = textureMode;
    b.valid = true;

    StripScratch& s = stripScratch();
    std::vector<Vector3>& pts = s.pts;
    std::vector<float>& t = s.t;
    pts.assign(src.begin(), src.end());
    t.assign(along.begin(), along.end());
    if (closed && pts.size() > 2) {
        // Repeating the first point at parameter 1 gives the closing segment vertices of its own,
        // so colour and texture can run to their end there.
        pts.push_back(pts.front());
        t.push_back(1.0f);
    }
    const std::size_t n = pts.size();
    std::vector<Vector3>& pos = s.pos;
    std::vector<Color>& col = s.col;
    std::vector<Vector2>& uv = s.uv;
    std::vector<int>& tri = s.tri;
    pos.clear();
    col.clear();
    uv.clear();
    tri.clear();
    auto facing = [&](const Vector3& p) {
        // Orthographic rays are parallel, so one direction serves all points; in perspective each
        // point turns towards the eye. A point at the eye falls back to -z.
        Vector3 d = ortho ? -viewDir : eye - p;
        float l = glm::length(d);
        return l > 1e-8f ? d / l : Vector3(0, 0, -1);
    };
    // Returns the unit direction across the line: tangent (1, 0, 0) with facing (0, 0, -1) gives
    // (0, 1, 0).
    auto sideOf = [&](const Vector3& tangent, const Vector3& p) {
        Vector3 f = alignment == LineAlignment::TransformZ ? Vec3::back : facing(p);
        Vector3 side = glm::cross(tangent, f);
        float l = glm::length(side);
        // The cross product vanishes where the line runs straight along the facing direction. Up
        // then stands in, or right when the tangent itself is nearly vertical, since up would
        // vanish as well.
        if (l < 1e-8f) {
            side = glm::cross(tangent, std::abs(tangent.y) < 0.9f ? Vec3::up : Vec3::right);
            l = glm::length(side);
        }
        return l > 1e-8f ? side / l : Vector3(1, 0, 0);
    };
    auto segDir = [&](std::size_t a, std::size_t c) {
        Vector3 d = pts[c] - pts[a];
        float l = glm::length(d);
        // Coincident points give zero, so they add nothing to the tangent sums below.
        return l > 1e-8f ? d / l : Vector3(0);
    };
    // The texture's u at each point: the parameter, or the length along the strip.
    std::vector<float>& u = s.u;
    u.assign(t.begin(), t.end());
    // For a line the parameter is already its share of the length, but for a trail it is age.
    // Measuring again here keeps the texture evenly spread when the object changed speed.
    if (textureMode == LineTextureMode::Stretch) {
        float total = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) total += glm::length(pts[i] - pts[i - 1]);
            u[i] = total;
        }
        for (float& v : u) v = total > 0 ? v / total : 0.0f;
    }
    std::vector<Vector3>& tangents = s.tangents;
    std::vector<Vector3>& sides = s.sides;
    tangents.resize(n);
    sides.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        Vector3 d(0);
        // An inner point sums the directions of the segments before and after it, so the strip's
        // edge halves the angle of a bend. An end point has just one.
        if (i > 0) d += segDir(i - 1, i);
        if (i + 1 < n) d += segDir(i, i + 1);
        // The first point and its repeated copy must get the same tangent, or the seam would show
        // a gap.
        if (closed && n > 2 && (i == 0 || i + 1 == n)) d = segDir(n - 2, n - 1) + segDir(0, 1);
        // When the line doubles back on itself the two directions cancel out; the next segment
        // alone then decides, or the previous one at the end.
        if (glm::length(d) < 1e-8f) d = i + 1 < n ? pts[i + 1] - pts[i] : pts[i] - pts[i > 0 ? i - 1 : 0];
        // Normalizing a zero vector would give NaN, so points that all coincide get a fixed
        // direction.
        if (glm::length(d) < 1e-8f) d = Vec3::right;
        tangents[i] = glm::normalize(d);
        sides[i] = sideOf(tangents[i], pts[i]);
    }
    for (std::size_t i = 0; i < n; ++i) {
        float w = widthCurve.Evaluate(t[i]) * widthMultiplier * 0.5f;
        Color c = colorGradient.Evaluate(t[i]);
        // Each point gives two vertices, 2i on the minus side and 2i + 1 on the plus side. The
        // triangle indices rely on this order and on pos, col and uv growing together.
        pos.push_back(pts[i] - sides[i] * w);
        pos.push_back(pts[i] + sides[i] * w);
        col.push_back(c);
        col.push_back(c);
        uv.push_back({u[i], 0});
        uv.push_back({u[i], 1});
        if (i > 0) {
            int q = static_cast<int>(2 * i);
            // For i = 1, q is 2 and the quad becomes the triangles 0, 1, 3 and 0, 3, 2.
            tri.insert(tri.end(), {q - 2, q - 1, q + 1, q - 2, q + 1, q});
        }
    }
    // Round joins and caps: fans of extra vertices around a point.
    auto fan = [&](const Vector3& centre, const Vector3& from, const Vector3& axis, float angle, int steps,
                   float w, const Color& c, float uu) {
        if (steps <= 0) return;
        int ci = static_cast<int>(pos.size());
        pos.push_back(centre);
        col.push_back(c);
        uv.push_back({uu, 0.5f});
        // Makes steps + 1 rim vertices for steps triangles. Rim vertex k has index ci + 1 + k, so
        // each triangle joins the centre to the previous and the current one.
        for (int k = 0; k <= steps; ++k) {
            Quaternion q = glm::angleAxis(angle * k / steps, axis);
            pos.push_back(centre + (q * from) * w);
            col.push_back(c);
            uv.push_back({uu, 0.5f});
            if (k > 0) tri.insert(tri.end(), {ci, ci + k, ci + k + 1});
        }
    };
    if (n >= 2) {
        if (numCornerVertices > 0)
            for (std::size_t i = 1; i + 1 < n; ++i) {
                float w = widthCurve.Evaluate(t[i]) * widthMultiplier * 0.5f;
                // A join is a whole disc around the point, which covers the bend whichever way it
                // turns. One corner vertex gives max(4, 8) = 8 steps, three give 12.
                fan(pts[i], sides[i], facing(pts[i]), 2 * Mathf::PI, std::max(numCornerVertices * 4, 8), w,
                    colorGradient.Evaluate(t[i]), u[i]);
            }
        if (numCapVertices > 0 && !closed) {
            float w0 = widthCurve.Evaluate(t[0]) * widthMultiplier * 0.5f;
            float w1 = widthCurve.Evaluate(t[n - 1]) * widthMultiplier * 0.5f;
            fan(pts[0], sides[0], facing(pts[0]), Mathf::PI, numCapVertices + 1, w0, colorGradient.Evaluate(t[0]), u[0]);
            fan(pts[n - 1], -sides[n - 1], facing(pts[n - 1]), Mathf::PI, numCapVertices + 1, w1,
                colorGradient.Evaluate(t[n - 1]), u[n - 1]);
        }
    }
    // Into the mesh's own lists: a strip rebuilt every frame allocates nothing once it has its size.
    Mesh& m = *strip_;
    if (!m.normals().empty()) m.setNormals({});
    m.SetVertices(pos);
    m.SetColors(col);
    m.SetUVs(0, uv);
    if (m.subMeshCount() != 1) m.setSubMeshCount(1);
    m.SetTriangles(tri, 0);
}

void LineRenderer::Gather(render::DrawSink& sink) {
    if (points_.size() < 2) return;  // no positions: nothing shows
    // The sink's view must be set before gathering, since it is used without a check.
    const auto& view = *sink.view;
    Matrix4x4 model = useWorldSpace ? Matrix4x4(1.0f) : transform()->localToWorldMatrix();
    Vector3 eye = view.position, dir = glm::normalize(view.forward);
    if (!useWorldSpace) {
        Matrix4x4 inv = glm::inverse(model);
        // Local points need the camera in local space too. The position goes in with w = 1 and the
        // direction with w = 0, so that translation doesn't affect the direction.
        eye = Vector3(inv * Vector4(view.position, 1));
        dir = glm::normalize(Vector3(inv * Vector4(view.forward, 0)));
    }
    // Two points can't enclose anything, so a looped line of two is built open.
    bool closed = loop && points_.size() > 2;
    std::vector<float>& along = stripScratch().along;
    lengthsAlong(points_, closed, along);
    buildStrip(points_, along, closed, eye, view.orthographic, dir);
    // Colours are already in the vertices, so the tint stays white.
    addMesh(sink, strip_.get(), model, Color::white(), nullptr, render::DefaultLineMaterial().get());
}

// ---- TrailRenderer -----------------------------------------------------------------------

void TrailRenderer::LateUpdate() {
    // Points are stored oldest first, so expired ones are removed from the front until a young
    // enough one is met.
    const float now = Time::time();
    while (!trail_.empty() && now - trail_.front().born > time) trail_.erase(trail_.begin());
    // This test comes after the expiry, so that a trail which stopped emitting still fades away.
    if (!emitting) return;
    Vector3 p = transform()->position();
    // A point is added only once the object has moved minVertexDistance from the last one, so an
    // object at rest doesn't pile up points.
    if (trail_.empty() || glm::length(p - trail_.back().p) >= minVertexDistance) trail_.push_back({p, now});
}

Bounds TrailRenderer::bounds() const {
    Bounds b(transform()->position(), Vector3(0));
    for (auto& t : trail_) b.Encapsulate(t.p);
    return b;
}

void TrailRenderer::Gather(render::DrawSink& sink) {
    // Head (the object) first, then older points; 0 at the head, 1 at the end of the trail's time.
    // A trail that no longer emits is its points alone: it fades where it was left.
    std::vector<Vector3>& pts = pts_;
    std::vector<float>& along = along_;
    pts.clear();
    along.clear();
    const float now = Time::time();
    if (emitting) {
        pts.push_back(transform()->position());
        along.push_back(0);
    }
    for (auto it = trail_.rbegin(); it != trail_.rend(); ++it) {
        // A point dropped this frame lies exactly on the head; skipping it avoids a zero-length
        // segment.
        if (!pts.empty() && glm::length(it->p - pts.back()) < 1e-6f) continue;
        pts.push_back(it->p);
        // The parameter is the point's share of its lifetime: age 0.5 with time 2 gives 0.25.
        // Walking from newest to oldest keeps the values rising from the head.
        along.push_back(time > 0 ? std::clamp((now - it->born) / time, 0.0f, 1.0f) : 1.0f);
    }
    if (pts.size() < 2) return;
    const auto& view = *sink.view;
    // Trail points are in world space, so the view is passed on unconverted and the item's matrix
    // is the identity.
    buildStrip(pts, along, false, view.position, view.orthographic, view.forward);
    addMesh(sink, strip_.get(), Matrix4x4(1.0f), Color::white(), nullptr, render::DefaultLineMaterial().get());
}

}  // namespace engine

namespace engine {

GameObject* CreatePrimitive(PrimitiveType type) {
    // Indexed by the enumerator's value, so the names must stay in the order of PrimitiveType.
    static const char* names[] = {"Sphere", "Capsule", "Cylinder", "Cube", "Plane", "Quad"};
    GameObject* go = GameObject::Create(names[static_cast<int>(type)]);
    go->AddComponent<MeshFilter>()->setSharedMesh(Mesh::GetPrimitive(type));
    go->AddComponent<MeshRenderer>()->setSharedMaterial(render::DefaultMaterial());
    // The collider that matches the shape, so that rays and bodies meet it.
    switch (type) {
        case PrimitiveType::Sphere: go->AddComponent<SphereCollider>(); break;
        case PrimitiveType::Capsule:
        // A cylinder takes a capsule too, so its ends are rounded for physics while they are drawn
        // flat.
        case PrimitiveType::Cylinder: go->AddComponent<CapsuleCollider>(); break;
        case PrimitiveType::Cube: go->AddComponent<BoxCollider>(); break;
        case PrimitiveType::Plane:
        // The flat shapes collide with the same mesh that they draw.
        case PrimitiveType::Quad: go->AddComponent<MeshCollider>()->setSharedMesh(Mesh::GetPrimitive(type)); break;
    }
    return go;
}

}  // namespace engine
