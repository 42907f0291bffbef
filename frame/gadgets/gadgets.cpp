/*
 * Drives single scene objects frame by frame: spins, camera-facing labels, a timed near plane,
 * distance fades and path following, along with asset loads and chord playback that are set up
 * once at start. The components do not call one another; what they share comes from static records
 * such as `Vodavi::root`, `Vodavi::pathAccelerator` and the `VodaviTonnetz` thresholds. The
 * loaders start their work in Start, finish it in a completion callback and hand it back in
 * OnDestroy.
 */
#include "frame/gadgets/gadgets.hpp"

#include <cctype>
#include <cmath>

#include "engine/audio/audio_source.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/ui/rect_transform.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/planet_records.hpp"
#include "frame/records/vodavi_voices.hpp"

namespace museum {

using namespace engine;

void Rotate3Axis::Update() {
    const float dt = Time::deltaTime();
    Transform* t = transform();
    // Turns in an object's own axes do not commute, so another order of these three calls gives
    // another motion.
    t->Rotate(Vec3::up, -speedY * dt, Space::Self);
    t->Rotate(Vec3::forward, -speedX * dt, Space::Self);
    t->Rotate(Vec3::right, speedZ * dt, Space::Self);
}

void RotateCircle::Update() { transform()->Rotate(Vec3::up, -speed * Time::deltaTime(), Space::Self); }

void RotateTipi::Update() {
    const float a = VodaviVoices::tipiRotSpeed * Time::deltaTime();
    transform()->Rotate(Vec3::forward, reverse ? a : -a, Space::Self);
}

// The rect transform found here only serves as a gate: without one, Update leaves the object
// still.
void UIImageSpin::Awake() { rect_ = ui::RectTransform::Of(gameObject()); }

void UIImageSpin::Update() {
    if (!rect_) return;
    transform()->Rotate(Vector3{speedX, speedY, speedZ} * Time::deltaTime(), Space::Self);
}

// The camera is looked up this once; if there is none yet, the label keeps its rotation for good.
void TextFacesMe::Start() {
    cam_ = Camera::main();
    if (!cam_) Debug::LogWarning("[TextFacesMe] No main camera found at start");
}

void TextFacesMe::Update() {
    Camera* cam = cam_.get();
    if (!cam) return;
    Vector3 d = transform()->position() - cam->transform()->position();
    if (forceHorizontal) d.y = 0;
    // With the camera at the label, or straight above or below it once y is dropped, no direction
    // is left to look along, so the last rotation stays.
    if (glm::dot(d, d) < 1e-8f) return;
    transform()->setRotation(LookRotation(d, Vec3::up));
}

// Unlike TextFacesMe, this looks for the main camera again on each frame in which it holds none,
// so a camera that appears late or is replaced is picked up.
void BillboardFaceCamera::LateUpdate() {
    if (!cam) cam = Camera::main();
    Camera* c = cam.get();
    if (!c) return;
    Vector3 d = transform()->position() - c->transform()->position();
    if (yawOnly) d.y = 0;
    if (glm::dot(d, d) < 0.0001f) return;
    transform()->setRotation(LookRotation(d, Vec3::up));
}

// Runs through wait, smooth rise, hold and smooth fall, and gives dMin outside them. With the
// default times the bounds are 5, 15, 20 and 25 s: at t = 10, s is 0.5 and the result 2 + 0.5 * 18
// = 11. A ramp of zero length is never entered, so its division by zero cannot happen.
float AnimateTrailer::NearAt(float t) const {
    const float t1 = tWait, t2 = t1 + tToMax, t3 = t2 + tOnMax, t4 = t3 + tToMin;
    if (t < t1 || t >= t4) return dMin;
    if (t < t2) {
        const float s = (t - t1) / tToMax;
        return dMin + (3 * s * s - 2 * s * s * s) * (dMax - dMin);
    }
    if (t <= t3) return dMax;
    const float u = (t - t3) / tToMin;
    return dMin + (1 - 3 * u * u + 2 * u * u * u) * (dMax - dMin);
}

void AnimateTrailer::Start() { player = GameObject::Find("PlayerController"); }

void AnimateTrailer::Update() {
    // Without its player or its camera the ride has nothing to drive.
    if (!player || !Cam360) return;
    player->transform()->setPosition(transform()->position());
    onTime += Time::deltaTime();
    dd = NearAt(onTime);
    // The near plane has to be set before the explicit Render call for this frame's picture to use
    // it.
    Cam360->nearClipPlane = dd;
    Cam360->Render();
}

void AddressableSpriteLoader::Start() {
    Ref<SpriteRenderer> renderer = GetComponent<SpriteRenderer>();
    handle = AsyncAssets::LoadAssetAsync<Sprite>(useAddress ? AssetReference(newSpriteAddress) : newSprite);
    // The load can end after this component is gone. The callback therefore holds a checked
    // reference and tests it before doing anything else.
    Ref<AddressableSpriteLoader> self = this;
    handle.Completed([self, renderer](const AsyncOperationHandle<Sprite>& h) {
        if (!self) return;
        if (h.Status() == AsyncOperationStatus::Succeeded) {
            if (renderer) renderer->sprite = h.operation()->shared();
        } else {
            Debug::LogError("Sprite load failed.");
        }
    });
}

void AddressableSpriteLoader::OnDestroy() {
    if (!handle.IsValid()) return;
    AsyncAssets::Release(handle);
    Debug::Log("Successfully released sprite load operation.");
}

// Works in a chain: load the main prefab, build it, then load and instantiate the accessory under
// the built object. A failure at one link ends the chain there, and the handles already taken are
// left for OnDestroy.
void AssetReferenceUtility::Start() {
    objectHandle = AsyncAssets::LoadAssetAsync<Prefab>(objectToLoad);
    Ref<AssetReferenceUtility> self = this;
    objectHandle.Completed([self](const AsyncOperationHandle<Prefab>& h) {
        AssetReferenceUtility* me = self.get();
        if (!me || h.Status() != AsyncOperationStatus::Succeeded || !h.Result()) return;
        Debug::Log("Successfully loaded object.");
        me->instantiatedObject = h.Result()->build ? h.Result()->build(nullptr) : nullptr;
        Debug::Log("Successfully instantiated object.");
        // The accessory needs the built object as its parent, and it is optional: an invalid key
        // simply ends the work here.
        if (!me->instantiatedObject || !me->accessoryObjectToLoad.RuntimeKeyIsValid()) return;
        me->accessoryHandle =
            AsyncAssets::InstantiateAsync(me->accessoryObjectToLoad, me->instantiatedObject->transform(), false);
        me->accessoryHandle.Completed([](const InstantiateHandle& a) {
            if (a.Status() == AsyncOperationStatus::Succeeded)
                Debug::Log("Successfully loaded and instantiated accessory object.");
        });
    });
}

// The accessory is released before the object it hangs under is destroyed. Each step tests its own
// handle or object, since the chain in Start may have stopped at any point.
void AssetReferenceUtility::OnDestroy() {
    if (accessoryHandle.IsValid()) {
        AsyncAssets::ReleaseInstance(accessoryHandle);
        Debug::Log("Successfully released accessory object load operation, and destroyed instantiated accessory object.");
    }
    if (objectHandle.IsValid()) {
        AsyncAssets::Release(objectHandle);
        Debug::Log("Successfully released object load operation.");
    }
    if (instantiatedObject) {
        Destroy(instantiatedObject.get());
        Debug::Log("Successfully destroyed instantiated object.");
    }
}

namespace {
// A decimal integer (surrounding blanks and a sign allowed); anything else reads as 0.
int readNumber(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    bool neg = false;
    if (!s.empty() && (s.front() == '-' || s.front() == '+')) {
        neg = s.front() == '-';
        s.remove_prefix(1);
    }
    // Nine digits at most keep the value below 1,000,000,000, which fits a 32-bit int; longer
    // input reads as 0 instead of overflowing.
    if (s.empty() || s.size() > 9) return 0;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return 0;
        v = v * 10 + (c - '0');
    }
    return neg ? -v : v;
}

// Characters [from, from + n) of s; characters past the end are simply not there.
std::string_view part(const std::string& s, size_t from, size_t n) {
    // `substr` throws when it starts beyond the end, so short names are caught here and later read
    // as 0.
    if (from >= s.size()) return {};
    return std::string_view(s).substr(from, n);
}
}  // namespace

// Chord tags take the root from the end of the name and derive the other notes modulo 12: a minor
// chord on 9 gives 9, 0 and 4. Dyads and triads spell out each note in two characters: "040711" as
// a triad gives 4, 7 and 11. Any other tag leaves all numbers and the count at 0.
MakeMySound::Voices MakeMySound::Read(const std::string& tag, const std::string& name) {
    Voices v;
    if (tag == "MinorChord" || tag == "MajorChord" || tag == "PlusChord") {
        // Blanks are trimmed later, so a name ending in " 7" gives 7; a name of one character is
        // read whole.
        v.root = readNumber(name.size() >= 2 ? part(name, name.size() - 2, 2) : std::string_view(name));
        v.third = (v.root + (tag == "MinorChord" ? 3 : 4)) % 12;
        v.fifth = (v.root + (tag == "PlusChord" ? 8 : 7)) % 12;
        v.count = 3;
    }
    if (tag == "M_Single") {
        v.root = v.third = v.fifth = readNumber(name);
        v.count = 1;
    }
    // Only the first six characters are compared, so tags with a longer ending after "M_Diad" or
    // "M_Tria" match too.
    const std::string head = tag.size() >= 6 ? tag.substr(0, 6) : std::string();
    if (head == "M_Diad") {
        v.root = readNumber(part(name, 0, 2));
        v.third = readNumber(part(name, 2, 2));
        v.fifth = v.root;
        v.count = 2;
    }
    if (head == "M_Tria") {
        v.root = readNumber(part(name, 0, 2));
        v.third = readNumber(part(name, 2, 2));
        v.fifth = readNumber(part(name, 4, 2));
        v.count = 3;
    }
    return v;
}

// Reads the voices from the parent, prepares the three child sources, gives clips to those that
// sound, then plays them and switches off the children that are not needed.
void MakeMySound::Start() {
    Transform* parent = transform()->parent();
    const std::string name = parent ? parent->gameObject()->name() : std::string();
    const std::string tag = parent ? parent->gameObject()->tag() : std::string();
    if (showDebug) Debug::Log("Quark on Parent " + tag + " : " + name);
    const Voices v = Read(tag, name);

    auto sourceOf = [this](const char* child) -> AudioSource* {
        Transform* t = transform()->Find(child);
        AudioSource* s = t ? t->gameObject()->GetComponent<AudioSource>() : nullptr;
        if (s) {
            s->spatialBlend = 1.0f;
            s->rolloffMode = AudioRolloffMode::Linear;
            s->minDistance = 1.0f;
        }
        return s;
    };
    ton = sourceOf("Ton");
    third = sourceOf("Third");
    fifth = sourceOf("Fifth");

    const auto* scale = sheppardScale.get();
    // A voice whose number has no clip in the scale stays silent.
    auto assign = [&](AudioSource* s, int pitch, const char* which) -> bool {
        // A missing child is passed over without a warning; only a number outside the scale, or a
        // missing scale, is logged.
        if (!s) return false;
        if (!scale || pitch < 0 || pitch >= static_cast<int>(scale->theScale.size())) {
            Debug::LogWarning(std::string("[MakeMySound] No clip for pitch ") + std::to_string(pitch) + " (" +
                              which + ") under " + name);
            return false;
        }
        s->clip = scale->theScale[pitch];
        return true;
    };
    const bool tonOk = assign(ton.get(), v.root, "Ton");
    // The count is tested first, so a voice that is not wanted neither gets a clip nor logs a
    // warning.
    const bool thirdOk = v.count >= 2 && assign(third.get(), v.third, "Third");
    const bool fifthOk = v.count >= 3 && assign(fifth.get(), v.fifth, "Fifth");
    if (tonOk) ton->Play();

    auto deactivate = [this](const char* child) {
        if (Transform* t = transform()->Find(child)) t->gameObject()->SetActive(false);
    };
    if (v.count <= 1) {
        deactivate("Third");
        deactivate("Fifth");
    } else if (v.count == 2) {
        deactivate("Fifth");
        if (thirdOk) third->Play();
    } else {
        if (thirdOk) third->Play();
        if (fifthOk) fifth->Play();
    }
}

// Rises from dMin0 to dMin1, stays at 1, and falls from dMax0 to dMax1. With 10, 60, 200 and 300,
// q = 35 gives 25 / 50 = 0.5 and q = 250 gives -50 / -100 = 0.5.
float MaterialBlendonDistance::AlphaAt(float q, float dMin0, float dMin1, float dMax0, float dMax1) {
    float a = 0;
    if (dMin1 <= q && q < dMax1) a = 1;
    if (dMin0 < q && q < dMin1) a = (q - dMin0) / (dMin1 - dMin0);
    // This test must come after the plateau's, whose range includes the falling part: it replaces
    // the 1 set there.
    if (dMax0 < q && q < dMax1) a = (q - dMax1) / (dMax0 - dMax1);
    return a;
}

namespace {
const std::string& colorProperty() {
    static const std::string n = "_Color";
    return n;
}
const std::string& baseColorProperty() {
    static const std::string n = "_BaseColor";
    return n;
}
}  // namespace

void MaterialBlendonDistance::Start() {
    dMin0 = VodaviTonnetz::dMin0;
    dMin1 = VodaviTonnetz::dMin1;
    dMax0 = VodaviTonnetz::dMax0;
    dMax1 = VodaviTonnetz::dMax1;
    renderer_ = GetComponent<Renderer>();
    if (transform()->childCount() > 0) text_ = transform()->GetChild(0)->gameObject()->GetComponent<TextMesh>();
    block_ = MaterialPropertyBlock{};
    // The material's own colour is kept so that Update changes nothing but the alpha.
    if (renderer_ && renderer_->sharedMaterial()) baseColor = renderer_->sharedMaterial()->color();
}

void MaterialBlendonDistance::Update() {
    // Copied anew each frame, so changes to the shared thresholds take effect at once and values
    // set on this component do not last.
    dMin0 = VodaviTonnetz::dMin0;
    dMin1 = VodaviTonnetz::dMin1;
    dMax0 = VodaviTonnetz::dMax0;
    dMax1 = VodaviTonnetz::dMax1;
    Transform* root = Vodavi::root.get();
    if (!root) return;
    const Vector3 d = transform()->position() - root->position();
    alpha = AlphaAt(glm::dot(d, d), dMin0, dMin1, dMax0, dMax1);
    if (Renderer* r = renderer_.get()) {
        // The present block is fetched first so that other properties set on this renderer are
        // kept when it is written back.
        r->GetPropertyBlock(block_);
        const Color c{baseColor.r, baseColor.g, baseColor.b, alpha};
        // Shaders differ in which of the two names they read for their main colour, so both are
        // set.
        block_.SetColor(colorProperty(), c);
        block_.SetColor(baseColorProperty(), c);
        r->SetPropertyBlock(block_);
    }
    // Rounds the alpha down to a step of 1/255: 0.5 becomes 127/255.
    if (TextMesh* t = text_.get()) t->color = Color{1, 1, 1, std::floor(255 * alpha) / 255.0f};
}

void FollowPathInAdvance::Start() {
    if (demoPathCreator) distanceTravelled = advanceOnPath;
}

void FollowPathInAdvance::FixedUpdate() {
    PathCreator* p = demoPathCreator.get();
    if (!p) return;
    actualSpeed = pathSpeed * Vodavi::pathAccelerator;
    // The distance grows without being wrapped here; `endOfPathInstruction` decides what a value
    // past the path's end means.
    distanceTravelled += actualSpeed * Time::deltaTime();
    transform()->setPosition(p->GetPointAtDistance(distanceTravelled, endOfPathInstruction));
}

// A child is compared before its own descendants, and its whole branch before the next sibling, so
// a deep match in the first branch wins over a direct child further on. The parent itself is never
// compared.
Transform* TransformExtensions::FindChildRecursive(Transform* parent, const std::string& name) {
    if (!parent) return nullptr;
    for (int i = 0; i < parent->childCount(); ++i) {
        Transform* child = parent->GetChild(i);
        if (!child) continue;
        if (child->gameObject()->name() == name) return child;
        if (Transform* found = FindChildRecursive(child, name)) return found;
    }
    return nullptr;
}

}  // namespace museum
