/*
 * Turns the scene into pictures once per frame, after late update. A frame that is due draws the
 * cameras in depth order, then the overlay, then writes the screenshots that have come due, and
 * last presents the window or ends the off-screen frame. Each camera pass first gathers items from
 * renderers and contributors into reused lists, and then hands them to the GL renderer.
 * Contributors sit in a list outside any instance, so they can join before a render system exists.
 * When no GL renderer could be made, the system still runs and keeps the drawn-frame number
 * moving, but draws nothing.
 */
#include "engine/render/render_system.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/format.hpp"
#include "engine/base/small_sort.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/core/transform.hpp"
#include "engine/core/walk_copy.hpp"
#include "engine/platform/screen.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/draw_list.hpp"
#include "engine/render/gl_context.hpp"
#include "engine/render/renderers.hpp"

namespace engine {

namespace {
// Points to the system created last and does not own it.
RenderSystem* g_instance = nullptr;

// Kept for the whole run: contributors may leave while static objects are torn down.
std::vector<DrawContributor*>& contributors() {
    static auto* list = new std::vector<DrawContributor*>();
    return *list;
}

// Calls `f` for each contributor (one may leave during the walk).
template <class F>
void forEachContributor(F&& f) {
    ForEachInCopy(contributors(), std::forward<F>(f));
}

// Turns the camera's settings into a pass for a target of the given size in pixels.
render::CameraPass passFor(const Camera& cam, Vector2Int targetSize) {
    render::CameraPass p;
    Transform* t = cam.transform();
    p.view.position = t->position();
    p.view.forward = t->forward();
    p.view.view = cam.worldToCameraMatrix();
    p.view.proj = cam.projectionMatrix();
    p.view.orthographic = cam.orthographic;
    p.target = cam.targetTexture;
    Rect r = cam.rect;
    // The edges are clamped, not the width, so a rectangle hanging over the side loses only the
    // part outside: x = -0.25 with width 1 on an 800-pixel target becomes 0 to 600.
    float x0 = std::clamp(r.x, 0.0f, 1.0f), x1 = std::clamp(r.x + r.width, 0.0f, 1.0f);
    float y0 = std::clamp(r.y, 0.0f, 1.0f), y1 = std::clamp(r.y + r.height, 0.0f, 1.0f);
    p.pixelRect = Rect{x0 * targetSize.x, y0 * targetSize.y, (x1 - x0) * targetSize.x, (y1 - y0) * targetSize.y};
    // Pixels per world unit, at distance 1 for a perspective camera. A view 1080 pixels high gives
    // 540 / 5 = 108 for orthographic size 5, and about 935 for a 60-degree field of view. The
    // lower limit on the size prevents a division by zero.
    p.view.pixelScale = cam.orthographic ? p.pixelRect.height * 0.5f / std::max(cam.orthographicSize, 1e-6f)
                                         : p.pixelRect.height * 0.5f / std::tan(cam.fieldOfView * 0.5f * Mathf::Deg2Rad);
    p.clearFlags = static_cast<int>(cam.clearFlags);
    p.background = Color(cam.backgroundColor.x, cam.backgroundColor.y, cam.backgroundColor.z, cam.backgroundColor.w);
    p.cullingMask = cam.cullingMask;
    return p;
}
}  // namespace

void Camera::Render() {
    if (RenderSystem* rs = RenderSystem::instance()) rs->renderCamera(*this);
}

RenderSystem* RenderSystem::instance() { return g_instance; }

void RenderSystem::AddContributor(DrawContributor* c) {
    auto& l = contributors();
    // Null and repeated entries are ignored. The order of joining is the order in which
    // contributors are called.
    if (c && std::find(l.begin(), l.end(), c) == l.end()) l.push_back(c);
}

void RenderSystem::RemoveContributor(DrawContributor* c) { std::erase(contributors(), c); }

RenderSystem::~RenderSystem() {
    // Shutdown runs first, so instance() can still return this system while contributors release
    // their resources. The pointer is then cleared only if no newer system has replaced it.
    onShutdown();
    if (g_instance == this) g_instance = nullptr;
}

std::unique_ptr<RenderSystem> RenderSystem::CreateNull() {
    // Has neither context nor renderer. The other two factories start from this and return it as
    // it is when OpenGL fails, so their callers get a system, not null.
    std::unique_ptr<RenderSystem> rs(new RenderSystem());
    g_instance = rs.get();
    return rs;
}

std::unique_ptr<RenderSystem> RenderSystem::CreateOffscreen(int width, int height) {
    auto rs = CreateNull();
    std::string error;
    auto ctx = render::GLContext::CreateOffscreen(error);
    if (!ctx) {
        Debug::LogWarning("[Render] off-screen OpenGL is not available (" + error + "); drawing nothing");
        return rs;
    }
    rs->offscreenW_ = std::max(width, 1);
    rs->offscreenH_ = std::max(height, 1);
    Screen::setSize(rs->offscreenW_, rs->offscreenH_);
    rs->initGL(std::move(ctx), width, height);
    return rs;
}

std::unique_ptr<RenderSystem> RenderSystem::CreateForWindow(void* sdlWindow) {
    auto rs = CreateNull();
    std::string error;
    auto ctx = render::GLContext::CreateForWindow(sdlWindow, error);
    if (!ctx) {
        Debug::LogWarning("[Render] the window has no OpenGL 3.3 context (" + error + "); drawing nothing");
        return rs;
    }
    rs->window_ = true;
    rs->initGL(std::move(ctx), 0, 0);
    return rs;
}

// Takes over the context only once the renderer has initialised. On failure both members stay
// empty, and the local renderer is destroyed before the context it was made with.
bool RenderSystem::initGL(std::unique_ptr<render::GLContext> ctx, int, int) {
    auto gl = std::make_unique<render::GLRenderer>();
    std::string error;
    if (!gl->init(error)) {
        Debug::LogWarning("[Render] OpenGL set-up failed (" + error + "); drawing nothing");
        return false;
    }
    context_ = std::move(ctx);
    gl_ = std::move(gl);
    Camera::setTargetSizeSource([](const RenderTexture* rt) { return Vector2Int(rt->width(), rt->height()); });
    // The reader captures this system, so onShutdown has to remove it before the object goes.
    render::detail::SetRenderTextureReader([this](const RenderTexture& rt) {
        return gl_ ? gl_->readTarget(rt) : Bitmap{};
    });
    return true;
}

const char* RenderSystem::backendName() const { return context_ ? context_->kind() : "null"; }

const render::FrameStats& RenderSystem::stats() const { return lastStats_; }

Vector2Int RenderSystem::windowPixels() const {
    if (window_ && context_) {
        Vector2Int d = context_->drawableSize();
        // A drawable size of zero falls back to the window's size, so that callers do not get an
        // empty area.
        if (d.x > 0 && d.y > 0) return d;
        return {Screen::windowWidth(), Screen::windowHeight()};
    }
    return {offscreenW_, offscreenH_};
}

Rect RenderSystem::screenRect() const {
    // A high-density window has more pixels than its size says: the screen takes its share.
    const Vector2Int px = windowPixels();
    const float sx = float(px.x) / float(Screen::windowWidth()), sy = float(px.y) / float(Screen::windowHeight());
    const Rect v = Screen::viewport();
    // Both edges are rounded and the size is their difference. At scale 1.5, x = 101 and width 301
    // give 152 to 603, 451 wide; rounding the width on its own would give 452 and end one pixel
    // too far. The size is kept at 1 or more.
    const float x0 = std::round(v.x * sx), y0 = std::round(v.y * sy);
    return Rect{x0, y0, std::max(1.0f, std::round(v.xMax() * sx) - x0), std::max(1.0f, std::round(v.yMax() * sy) - y0)};
}

Vector2Int RenderSystem::screenSize() const {
    const Rect r = screenRect();
    return {static_cast<int>(r.width), static_cast<int>(r.height)};
}

// Places the screen's picture inside one of the whole window, with black around it. An empty
// picture, or one that already fills the window, is returned unchanged.
Bitmap RenderSystem::windowPicture(Bitmap screen) const {
    const Vector2Int px = windowPixels();
    const Rect at = screenRect();
    // The rectangle is measured from the bottom, bitmap rows from the top. In a window 1080 pixels
    // high, a screen from y = 100 to 1000 starts at row 80.
    const int x0 = static_cast<int>(at.x), top = px.y - static_cast<int>(at.yMax());
    if (screen.width <= 0 || (x0 == 0 && top == 0 && screen.width == px.x && screen.height == px.y)) return screen;
    Bitmap out;
    out.width = px.x;
    out.height = px.y;
    out.rgba.assign(static_cast<std::size_t>(px.x) * px.y * 4, 0);
    // The fill above zeroed alpha as well; the bars have to be opaque black.
    for (std::size_t i = 3; i < out.rgba.size(); i += 4) out.rgba[i] = 255;
    for (int y = 0; y < screen.height; ++y) {
        const int row = top + y;
        if (row < 0 || row >= px.y) continue;
        // Clips the row to the window. With x0 = -10 the copy starts at source pixel 10 and lands
        // at column 0. Without this the memcpy could run outside the row.
        const int from = std::max(0, -x0), to = std::min(screen.width, px.x - x0);
        if (to <= from) continue;
        std::memcpy(&out.rgba[(static_cast<std::size_t>(row) * px.x + x0 + from) * 4],
                    &screen.rgba[(static_cast<std::size_t>(y) * screen.width + from) * 4],
                    static_cast<std::size_t>(to - from) * 4);
    }
    return out;
}

// Needs a renderer and a current context; renderFrame sees to both.
void RenderSystem::drawCameras() {
    gl_->collectGarbage();
    gl_->resetStats();
    Vector2Int size = screenSize();
    gl_->beginFrame(size.x, size.y);
    std::vector<Camera*>& cams = cameras_;
    Camera::allCameras(cams);
    // The sort is stable, so cameras of equal depth keep the order allCameras gave them and do not
    // swap from frame to frame.
    StableSortSmall(cams.begin(), cams.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    for (Camera* c : cams) renderCamera(*c);
    drawOverlay(size);
    // Copied after the overlay, so the figures include it and stay readable until the next frame
    // is drawn.
    lastStats_ = gl_->stats();
}

void RenderSystem::renderCamera(Camera& cam) {
    // Set before the renderer check, so the frame number advances even when nothing can be drawn.
    Renderer::setLastDrawnFrame(Time::frameCount());
    if (!gl_) return;
    context_->makeCurrent();
    Vector2Int size = cam.targetTexture ? Vector2Int(cam.targetTexture->width(), cam.targetTexture->height())
                                        : gl_->screenSize();
    if (size.x <= 0 || size.y <= 0) size = screenSize();
    render::CameraPass pass = passFor(cam, size);
    // The list is kept from frame to frame (and camera to camera): its room stays.
    render::DrawSink& sink = sink_;
    sink.items.clear();
    sink.view = &pass.view;
    overSink_.items.clear();
    overSink_.view = &pass.view;
    // Open only while the scene is gathered: items meant to lie over the scene go to the second
    // list. It is closed again before the interface is gathered into the same sink below.
    sink.over = &overSink_;
    GatherCamera(cam, sink, Time::frameCount());
    sink.over = nullptr;
    gl_->renderCamera(pass, sink);
    // Over the picture, on a cleared depth and without the sky again: the labels drawn over
    // the scene, then the camera's own interface.
    pass.clearFlags = 3;
    if (!overSink_.items.empty()) gl_->renderCamera(pass, overSink_);
    // The scene has been drawn by now, so its list can be reused for the interface.
    sink.items.clear();
    GatherOverCamera(cam, sink);
    if (!sink.items.empty()) gl_->renderCamera(pass, sink);
    // The views point into the local pass, while the sinks outlive this call.
    sink.view = overSink_.view = nullptr;
}

void RenderSystem::GatherCamera(const Camera& cam, render::DrawSink& sink, int frame) {
    GatherRenderers(cam.cullingMask, sink, frame);
    forEachContributor([&](DrawContributor* c) { c->GatherForCamera(cam, sink); });
}

void RenderSystem::GatherOverCamera(const Camera& cam, render::DrawSink& sink) {
    // By index, without a copy of the list: nothing is made per frame.
    const auto& list = contributors();
    // The size is read again at each step, so a contributor that joins during the walk is reached
    // too. None may leave here, because the one behind it would move into its place and be
    // skipped.
    for (std::size_t i = 0; i < list.size(); ++i) list[i]->GatherOverCamera(cam, sink);
}

void RenderSystem::GatherRenderers(int cullingMask, render::DrawSink& sink, int frame) {
    for (Renderer* r : Renderer::Active()) {
        if (r->isDestroying()) continue;
        if (r->shadowCastingMode == ShadowCastingMode::ShadowsOnly) continue;
        // Layer n is drawn when bit n of the mask is set: layer 5 needs the bit worth 32. Masking
        // with 31 keeps the shift within the 32 bits.
        if (!(cullingMask & (1 << (r->gameObject()->layer() & 31)))) continue;
        r->Gather(sink);
        // Marks whatever passed the tests above. The camera's view volume is not among them.
        r->markVisible(frame);
    }
}

void RenderSystem::drawOverlay(Vector2Int size) {
    if (contributors().empty()) return;
    render::CameraPass pass;
    pass.pixelRect = Rect{0, 0, static_cast<float>(size.x), static_cast<float>(size.y)};
    pass.clearFlags = 3;  // depth only: over everything drawn so far
    pass.view.orthographic = true;
    // Pixels to clip space; every item at the same depth, so order alone decides.
    Matrix4x4 proj(1.0f);
    // Scale and offset together map 0..size to -1..1: at 1920 pixels wide, x = 0 gives -1, 960
    // gives 0 and 1920 gives 1. The lower limit of 1 avoids a division by zero.
    proj[0][0] = 2.0f / std::max(size.x, 1);
    proj[1][1] = 2.0f / std::max(size.y, 1);
    proj[2][2] = 0.0f;
    proj[3][0] = -1.0f;
    proj[3][1] = -1.0f;
    pass.view.proj = proj;
    render::DrawSink& sink = overlaySink_;
    sink.items.clear();
    sink.view = &pass.view;
    forEachContributor([&](DrawContributor* c) { c->GatherOverlay(size, sink); });
    if (!sink.items.empty()) gl_->renderCamera(pass, sink);
    sink.view = nullptr;
    // Bound before the direct drawing so that it starts on the screen, and again afterwards in
    // case a contributor bound another target.
    gl_->bindScreen();
    forEachContributor([&](DrawContributor* c) { c->DrawDirect(size); });
    gl_->bindScreen();
}

void RenderSystem::renderFrame() {
    Renderer::setLastDrawnFrame(Time::frameCount());
    if (!gl_) return;
    context_->makeCurrent();
    drawCameras();
    // Tells onAfterLateUpdate that an off-screen frame is open and has to be ended, also when this
    // was called from outside the loop.
    drewThisFrame_ = true;
}

void RenderSystem::finishGpu() {
    if (gl_) gl_->finish();
}

Bitmap RenderSystem::captureScreen() {
    if (!gl_) return {};
    context_->makeCurrent();
    return gl_->readScreen();
}

void RenderSystem::requestScreenshot(std::string path, int afterFrames) {
    // A negative delay counts as 0. The picture is taken at the first frame update that reaches
    // this number.
    pending_.push_back({std::move(path), Time::frameCount() + std::max(afterFrames, 0)});
}

// Decides whether this frame is drawn, then serves the screenshots and closes the frame. With
// drawing off, a picture requested at frame 10 with a delay of 5 causes frames 14 and 15 to be
// drawn and is written at 15.
void RenderSystem::onAfterLateUpdate() {
    const int now = Time::frameCount();
    // The frame before a picture's is drawn too: what is built at a drawn frame for the next
    // one (the debug interface's font) is then in place, as in a run that draws every frame.
    const bool screenshotDue =
        std::any_of(pending_.begin(), pending_.end(), [now](const Pending& p) { return p.frame <= now + 1; });
    if (!drawing_ && !screenshotDue) {
        // An undrawn frame still counts as drawn for the renderers, so what depends on that number
        // keeps running.
        Renderer::setLastDrawnFrame(now);
        // A picture drawn between frames (renderFrame) is ended as a frame's would be.
        if (gl_ && drewThisFrame_ && !window_) gl_->endFrame();
        drewThisFrame_ = false;
        return;
    }
    renderFrame();
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->frame > now) {
            ++it;
            continue;
        }
        // Without a renderer the request is dropped with a warning; kept, it would come due again
        // every frame.
        if (!gl_) {
            Debug::LogWarning("[Screenshot] nothing is drawn without a renderer; " + it->path + " not written");
        } else {
            if (!Camera::main()) Debug::LogWarning("[Screenshot] there is no main camera; the picture is black");
            // What the window shows: the screen, and the bars beside a portrait one.
            Bitmap img = windowPicture(gl_->readScreen());
            if (img.WritePNG(it->path)) {
                ++written_;
                // The game time too: a window's frames last what the machine gives them.
                Debug::Log("[Screenshot] " + it->path + " (" + std::to_string(img.width) + "x" +
                           std::to_string(img.height) + ", frame " + std::to_string(now) + ") at " +
                           Format("{0:F2}", Time::time()) + " s");
            }
        }
        // Removed whether or not the file could be written, so a failed write is not tried again.
        it = pending_.erase(it);
    }
    if (gl_ && window_) {
        gl_->present(windowPixels(), screenRect());
        context_->swap();
    } else if (gl_ && drewThisFrame_) {
        // No swap ends an off-screen frame: without this, queued frames pile up in the driver.
        gl_->endFrame();
    }
    drewThisFrame_ = false;
}

// The order matters: contributors release their GL objects while the context is current, the hooks
// go next, then the renderer, and the context last. A second call, such as the destructor's after
// an explicit shutdown, finds no context and returns.
void RenderSystem::onShutdown() {
    if (!context_) return;
    context_->makeCurrent();
    if (gl_)
        forEachContributor([](DrawContributor* c) { c->OnRendererShutdown(); });
    render::detail::SetRenderTextureReader(nullptr);
    Camera::setTargetSizeSource(nullptr);
    gl_.reset();
    context_.reset();
}

void ScreenCapture::CaptureScreenshot(const std::string& path) {
    // Only queues the request; the file is written at the next onAfterLateUpdate, which draws a
    // frame for it even when drawing is off.
    if (RenderSystem* rs = RenderSystem::instance()) rs->requestScreenshot(path, 0);
    else Debug::LogWarning("[Screenshot] no renderer; " + path + " not written");
}

}  // namespace engine
