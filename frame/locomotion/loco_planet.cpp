/*
 * Moves the visitor through rooms with sounding objects and keeps a hearing radius that sets the
 * range of the tagged audio sources. In both movement classes the input step, VR or flat, writes
 * speed and direction into moveDirection, and a later step in the same frame turns that into
 * motion. The vertical part of moveDirection survives from frame to frame while walking, so
 * gravity can build up in it. The radius lives in currentPlanetScale and has to be pushed to the
 * sources and marker objects after a change. The older class looks its sources up on each push,
 * while the newer one works from cached lists.
 */
#include "frame/locomotion/loco_planet.hpp"

#include "engine/base/format.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/tags.hpp"
#include "engine/core/time.hpp"
#include "engine/input/input.hpp"
#include "engine/physics/physics.hpp"
#include "engine/render/renderers.hpp"
#include "engine/xr/xr.hpp"
#include "frame/input/zelm_input.hpp"
#include "frame/rig/exit_on_x_button.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/records/music_state.hpp"
#include "frame/records/song_records.hpp"

namespace museum {

using namespace engine;
using ZELMInputSystem::Axis1D;
using ZELMInputSystem::Axis2D;
using ZELMInputSystem::Button;
using ZELMInputSystem::ZELMInput;

namespace {

// Appends without clearing, so two tags can be gathered into one list and a caller that refills a
// list has to clear it first. An unknown tag adds nothing.
void taggedSources(const char* tag, std::vector<Ref<AudioSource>>& out) {
    if (!Tags::Exists(tag)) return;
    for (GameObject* go : GameObject::FindGameObjectsWithTag(tag)) out.emplace_back(go->GetComponent<AudioSource>());
}

// Accepts null, so a room may leave out the planet or the sphere.
void setScale(GameObject* go, float r) {
    if (go) go->transform()->setLocalScale({r, r, r});
}

void materialOffOn(GameObject* planet, const std::shared_ptr<Material>& on, const std::shared_ptr<Material>& off) {
    if (!planet || !on || !off) return;
    if (auto* r = planet->GetComponent<Renderer>()) r->setSharedMaterial(off);
}

// True when at least one of the keys is down; a missing keyboard counts as nothing held.
bool keyHeld(const Keyboard* kb, std::initializer_list<Key> keys) {
    if (!kb) return false;
    for (Key k : keys)
        if (kb->isPressed(k)) return true;
    return false;
}

}  // namespace

// A radius of 3 gives a min distance of 0.75 and a max of 3. The floor matters when a song fades
// the radius to 0: the sources then get 0.0025 and 0.01 instead of an empty range. Only the local
// copy is raised, so the caller's radius stays 0. Empty entries are skipped.
void ApplyHearingRadius(const std::vector<Ref<AudioSource>>& sources, float r) {
    if (r < 0.01f) r = 0.01f;
    for (const auto& s : sources)
        if (s) {
            s->minDistance = r * 0.25f;
            s->maxDistance = r;
        }
}

std::vector<Ref<AudioSource>> HearingSources() {
    std::vector<Ref<AudioSource>> out;
    taggedSources("PlanetNote", out);
    taggedSources("Quark_Tone", out);
    return out;
}

// ---------------------------------------------------------------- LocoPlanetAllMini_v2

void LocoPlanetAllMini_v2::Start() {
    _mainCamera = Camera::main();
    // The search includes inactive objects, so the laser is found even if the scene starts with it
    // hidden.
    laserPointer = GameObject::FindIncludingInactive("Laser");
    if (laserPointer) laserPointer->SetActive(false);
    // The planet's size in the scene is the starting radius, so this has to come before
    // applyRadius, which writes the radius back as a uniform scale. Without a planet the radius
    // keeps its default.
    if (dummyPlanet) currentPlanetScale = dummyPlanet->transform()->localScale().x;
    if (!VRModeDetector::IsVRInitialized()) {
        Cursor::setVisible(false);
        Cursor::setLockState(CursorLockMode::Locked);
        useMouseLook = true;
    }
    // Has to follow the block above, because it undoes the cursor lock for rooms that set
    // freeCursor.
    keepCursorFree();
    applyRadius();
    _songPlayer = FindObjectOfType<ISongPlayback>();
}

// The base call goes first so that a free cursor wins over whatever cursor state the base leaves.
void LocoPlanetAllMini_v2::SetMenuState(bool menuActive) {
    BaseVRLocomotion::SetMenuState(menuActive);
    keepCursorFree();
}

// Does nothing in VR or when freeCursor is off. Code that may lock the cursor calls this last,
// otherwise the mouse would be captured again in a room that is worked by clicking.
void LocoPlanetAllMini_v2::keepCursorFree() {
    if (!freeCursor || VRModeDetector::IsVRInitialized()) return;
    Cursor::setVisible(true);
    Cursor::setLockState(CursorLockMode::None);
    useMouseLook = false;
}

// The order counts: input fills moveDirection before apply uses it, and songFade runs before
// radiusInput so that a held key has the last word on the radius in that frame. The grounded text
// is written before apply, so it shows the state found earlier.
void LocoPlanetAllMini_v2::Update() {
    Keyboard* kb = Keyboard::current();
    auto key = [kb](Key k) { return kb && kb->isPressed(k) ? "True" : "False"; };
    const Vector2 mouse = Mouse::current() ? Mouse::current()->delta() : Vector2{0, 0};
    Vodavi::debAddTxt[20] = std::string("Up: ") + key(Key::UpArrow);
    Vodavi::debAddTxt[21] = std::string("Down: ") + key(Key::DownArrow);
    Vodavi::debAddTxt[22] = std::string("Left: ") + key(Key::LeftArrow);
    Vodavi::debAddTxt[23] = std::string("Right: ") + key(Key::RightArrow);
    Vodavi::debAddTxt[24] = std::string("Shift: ") + key(Key::LeftShift);
    Vodavi::debAddTxt[25] = std::string("Space: ") + key(Key::Space);
    Vodavi::debAddTxt[26] = "Mouse X: " + ToString(mouse.x, "F2");
    Vodavi::debAddTxt[27] = "Mouse Y: " + ToString(mouse.y, "F2");
    FormatTo(Vodavi::debAddTxt[28], "VR Mode: {0}", VRModeDetector::IsVRInitialized());
    FormatTo(Vodavi::debAddTxt[29], "Grounded: {0}", isGrounded);
    BaseVRLocomotion::Update();
    if (VRModeDetector::IsVRInitialized()) vrInput();
    else flatInput();
    apply();
    songFade();
    radiusInput();
    materialOffOn(dummyPlanet.get(), materialOn, materialOff);
    FormatTo(Vodavi::debAddTxt[2], "Sound Size {0:F2}", currentPlanetScale);
}

void LocoPlanetAllMini_v2::vrInput() {
    // In VR the lock skips this whole method, so turning, the menu button and the return
    // combination are off as well. The flat handler keeps its mouse look under the lock.
    if (fixedPosition) return;
    const Vector2 stick = ZELMInput::Get(Axis2D::PrimaryThumbstick);
    const float trigger = ZELMInput::Get(Axis1D::PrimaryIndexTrigger);
    // Blends from walkSpeed at trigger 0 to runSpeed at trigger 1. With walk 2, run 6 and the
    // trigger half pressed: 2 * (1 + 0.5 * (3 - 1)) = 4. walkSpeed is a divisor and must not be 0.
    currentSpeed = walkSpeed * (1 + trigger * (runSpeed / walkSpeed - 1));
    const Vector3 h = (flatForward() * stick.y + flatRight() * stick.x) * currentSpeed;
    // Only x and z are replaced; y belongs to gravity and jumping and must carry over to apply.
    moveDirection.x = h.x;
    moveDirection.z = h.z;
    const Vector2 turn = ZELMInput::Get(Axis2D::SecondaryThumbstick);
    transform()->Rotate(Vec3::up, turn.x * rotationSpeed * Time::deltaTime(), Space::Self);
    // The grip is read as held and the other button as newly pressed, so one press starts the
    // return once rather than on each frame.
    if (ZELMInput::Get(Button::PrimaryHandTrigger) && ZELMInput::GetDown(Button::Three)) {
        StartReturnToMain();
        Debug::Log("Grip + X pressed: Returning to main menu");
    }
    if (ZELMInput::GetDown(Button::One)) {
        Debug::Log("VR A button pressed: Toggling menu");
        ToggleMenu();
    }
    if (ZELMInput::GetDown(Button::Start)) ToggleDebug();
}

void LocoPlanetAllMini_v2::flatInput() {
    // Yaw turns the whole rig while pitch tilts just the camera, which keeps the body upright. An
    // open menu stops both, leaving the mouse to the menu.
    if (useMouseLook && !inMenu) {
        const Vector2 d = MouseDegrees();
        transform()->Rotate(Vec3::up, d.x, Space::Self);
        if (Camera* cam = camera()) cam->transform()->Rotate(Vec3::right, -d.y, Space::Self);
    }
    Keyboard* kb = Keyboard::current();
    // The position lock keeps the visitor in place; the scene cycle still goes on from here.
    HandleSceneCycleKeys(kb, "[LocoPlanetAllMini_v2] ");
    // Clears the sideways motion left from the last frame, or the rig would keep sliding. The
    // vertical part stays, so gravity still acts. Jump, menu and return keys below are not
    // reached.
    if (fixedPosition || !kb) {
        moveDirection.x = moveDirection.z = 0;
        return;
    }
    currentSpeed = kb->isPressed(Key::LeftShift) ? runSpeed : walkSpeed;
    const Vector2 in = ArrowInput(kb);
    const Vector3 h = (flatForward() * in.y + flatRight() * in.x) * currentSpeed;
    moveDirection.x = h.x;
    moveDirection.z = h.z;
    CommonJump();
    if (kb->wasPressedThisFrame(Key::B)) GoToNextScene();
    if (kb->wasPressedThisFrame(Key::R)) {
        StartReturnToMain();
        Debug::Log("Grip + X pressed: Returning to main menu");
    }
    if (kb->wasPressedThisFrame(Key::A)) ToggleMenu();
}

void LocoPlanetAllMini_v2::apply() {
    const float dt = Time::deltaTime();
    if (CharacterController* cc = characterController.get()) {
        isGrounded = cc->isGrounded();
        // While standing, the fall speed is reset to a small downward push, which keeps the
        // controller pressed to the floor and stops gravity from piling up. A positive y from a
        // jump is left alone. With gravity -10 and a frame of 0.02 s, y becomes -2.2 and the step
        // down is 0.044.
        if (isGrounded && moveDirection.y < 0) moveDirection.y = -2;
        moveDirection.y += gravity * dt;
        cc->Move(moveDirection * dt);
    } else {
        RaycastHit hit;
        // Without a controller the ground is looked for up to 1.2 units below the rig's position.
        // The rigid body then keeps its own vertical velocity, and only x and z come from the
        // input.
        isGrounded = Physics::Raycast(transform()->position(), Vec3::down, hit, 1.2f);
        if (rb) rb->setVelocity({moveDirection.x, rb->velocity().y, moveDirection.z});
    }
}

// Acts on the changes between playing and silent, found by comparing with the last frame. A
// missing player counts as silent. With radius 6 and diminishSpeed 3 the radius reaches 0 after
// two seconds, and returns to 6 when the song stops.
void LocoPlanetAllMini_v2::songFade() {
    ISongPlayback* songs = _songPlayer.get();
    const bool playing = songs && songs->IsSongPlaying();
    if (playing && !_wasSongPlaying) {
        // Saved before the first shrinking step below, so the full radius can be restored.
        _storedRadius = currentPlanetScale;
        _diminishing = true;
        Debug::Log(Format("[LocoPlanet] Song started — stored radius {0:F2}, diminishing to 0", currentPlanetScale));
    }
    if (playing && _diminishing && currentPlanetScale > 0) {
        const float step = diminishSpeed * Time::deltaTime();
        // The last step is cut off at 0 so the radius cannot turn negative.
        currentPlanetScale = currentPlanetScale > step ? currentPlanetScale - step : 0;
        applyRadius();
    }
    if (!playing && _wasSongPlaying) {
        _diminishing = false;
        // Negative means nothing is stored. The restore also overrides a radius the visitor
        // changed during the song.
        if (_storedRadius >= 0) {
            currentPlanetScale = _storedRadius;
            _storedRadius = -1;
            applyRadius();
            Debug::Log(Format("[LocoPlanet] Song stopped — radius restored to {0:F2}", currentPlanetScale));
        }
    }
    // Updated last, since both comparisons above need the previous frame's value.
    _wasSongPlaying = playing;
}

void LocoPlanetAllMini_v2::radiusInput() {
    if (!dummyPlanet || !soundSphere) return;
    bool grow = false, shrink = false;
    if (VRModeDetector::IsVRInitialized()) {
        grow = ZELMInput::Get(Button::Four);
        // A long hold of this button is left to ExitOnXButton, so it does not shrink the radius
        // meanwhile.
        shrink = ZELMInput::Get(Button::Three) && !ExitOnXButton::IsLongHolding();
    } else {
        Keyboard* kb = Keyboard::current();
        shrink = keyHeld(kb, {Key::Minus, Key::NumpadMinus});
        grow = keyHeld(kb, {Key::Equals, Key::NumpadPlus});
    }
    if (grow) {
        // Growing by hand ends the fade for the rest of this song; shrinking lets it go on.
        _diminishing = false;
        // scaleSpeed is below 1, so dividing grows and multiplying shrinks: 10 becomes 10.05 or
        // 9.95. The limit is tested before the step, so the radius can pass it by one step, as
        // 49.9 becomes about 50.15.
        if (currentPlanetScale < maxPlanetScale) currentPlanetScale /= scaleSpeed;
        applyRadius();
    } else if (shrink) {
        if (currentPlanetScale > minPlanetScale) currentPlanetScale *= scaleSpeed;
        applyRadius();
    }
    soundSphere->SetActive(grow || shrink);
}

// Looks the tagged sources up afresh, so objects added since the last call are included. The
// planet and sphere get the radius without the floor used for audio.
void LocoPlanetAllMini_v2::applyRadius() {
    ApplyHearingRadius(HearingSources(), currentPlanetScale);
    setScale(dummyPlanet.get(), currentPlanetScale);
    setScale(soundSphere.get(), currentPlanetScale);
}

void LocoPlanetAllMini_v2::ToggleDebug() {
    Vodavi::showDebug = !Vodavi::showDebug;
    Vodavi::showDebugOVR = Vodavi::showDebug;
}

// The menu takes the marker's pose at the moment of opening. Pitch and yaw are kept but roll is
// set to 0, so the menu stays level.
void LocoPlanetAllMini_v2::ToggleMenu() {
    if (!mainGui || !dummyGuiPosition) return;
    if (!inMenu) {
        Transform* marker = dummyGuiPosition->transform();
        const Vector3 e = marker->eulerAngles();
        mainGui->transform()->setPositionAndRotation(marker->position(), Euler(e.x, e.y, 0));
    }
    inMenu = !inMenu;
    mainGui->SetActive(inMenu);
    if (laserPointer) laserPointer->SetActive(inMenu);
    // In flat mode an open menu needs a visible, unlocked cursor, and closing gives the mouse back
    // to looking around. keepCursorFree must come after this, as closing locks the cursor.
    if (!VRModeDetector::IsVRInitialized()) {
        Cursor::setVisible(inMenu);
        Cursor::setLockState(inMenu ? CursorLockMode::None : CursorLockMode::Locked);
        useMouseLook = !inMenu;
    }
    keepCursorFree();
    Vodavi::guiON = inMenu;
}

void LocoPlanetAllMini_v2::OnReturnToMainStarted() { Vodavi::debAddTxt[19] = "Exit in 2 seconds..."; }

// ---------------------------------------------------------------- LocoPlanetAll_v3

bool LocoPlanetAll_v3::EffectiveCanFly() const {
    // With this flag set the music state alone decides, and a room without one walks. The base
    // rule is not asked.
    if (flyOnlyWhenSongPlaying) return _musicState && _musicState->isVideoDrivingAnimation;
    return BaseVRLocomotion::EffectiveCanFly();
}

void LocoPlanetAll_v3::Start() {
    _mainCamera = Camera::main();
    // applyRadius below already fills the caches; this routine fills them again one frame later to
    // catch sources created during the first frame.
    StartRoutine(cacheNextFrame());
    if (!xr::XRSettings::enabled()) {
        Cursor::setVisible(true);
        Cursor::setLockState(CursorLockMode::None);
    }
    // The controller has to be off when the room starts in flight, since flying sets the position
    // directly.
    if (EffectiveCanFly() && characterController) characterController->setEnabled(false);
    // A zero or negative starting radius falls back to 1.
    currentPlanetScale = initialRadius > 0 ? initialRadius : 1;
    setScale(dummyPlanet.get(), currentPlanetScale);
    setScale(soundSphere.get(), currentPlanetScale);
    applyRadius();
}

Routine LocoPlanetAll_v3::cacheNextFrame() {
    co_await NextFrame();
    cacheSources();
    applyRadius();
}

// The lists are cleared first because taggedSources appends; a second pass would otherwise hold
// each source twice. Objects tagged later are reached only after another call.
void LocoPlanetAll_v3::cacheSources() {
    _planetNoteAudioSources.clear();
    _quarkToneAudioSources.clear();
    taggedSources("PlanetNote", _planetNoteAudioSources);
    taggedSources("Quark_Tone", _quarkToneAudioSources);
    cached_ = true;
}

// Touches the audio sources only; callers scale the planet and the sphere themselves.
void LocoPlanetAll_v3::applyRadius() {
    if (!cached_) cacheSources();
    ApplyHearingRadius(_planetNoteAudioSources, currentPlanetScale);
    ApplyHearingRadius(_quarkToneAudioSources, currentPlanetScale);
}

void LocoPlanetAll_v3::Update() {
    BaseVRLocomotion::Update();
    // Asked once per frame so that the controller switch, the input and the movement below agree
    // even if the song state changes.
    const bool flying = EffectiveCanFly();
    // Enabled and flying being equal means the controller is in the wrong state, so it is switched
    // only when needed.
    if (CharacterController* cc = characterController.get(); cc && cc->enabled() == flying) cc->setEnabled(!flying);
    const bool vr = xr::XRSettings::enabled();
    if (vr) {
        thumbstickInput = ZELMInput::Get(Axis2D::PrimaryThumbstick);
        // Both triggers add up, so the sum runs to 2 and can take the speed past runSpeed. With
        // walk 2 and run 6, one full trigger gives 6 and two give 10, before SpeedMult.
        triggerInput = Mathf::Clamp(ZELMInput::Get(Axis1D::PrimaryIndexTrigger) + ZELMInput::Get(Axis1D::SecondaryIndexTrigger),
                                    0.0f, 2.0f);
        vrInput(flying);
    } else {
        flatInput(flying);
    }
    const float dt = Time::deltaTime();
    if (flying) {
        transform()->setPosition(transform()->position() + moveDirection * dt);
    } else {
        CharacterController* cc = characterController.get();
        isGrounded = cc && cc->isGrounded();
        // Gravity builds up only in the air. On the ground a falling speed is replaced by a slight
        // downward push, while an upward jump speed is kept.
        if (!isGrounded) moveDirection.y += gravity * dt;
        else if (moveDirection.y < 0) moveDirection.y = -0.5f;
        // A missing or inactive controller cannot take the move, so the transform is shifted
        // instead, without collision.
        if (cc && cc->isActiveAndEnabled()) cc->Move(moveDirection * dt);
        else transform()->setPosition(transform()->position() + moveDirection * dt);
    }
    if (variableRadius) radiusInput();
    materialOffOn(dummyPlanet.get(), materialOn, materialOff);
    FormatTo(Vodavi::debAddTxt[20], "Loco Thb:({0:F2},{1:F2}) Scale:{2:F2}", thumbstickInput.x, thumbstickInput.y,
             currentPlanetScale);
}

void LocoPlanetAll_v3::vrInput(bool flying) {
    currentSpeed = SpeedMult() * (walkSpeed + (runSpeed - walkSpeed) * triggerInput);
    Vector3 h;
    if (flying) {
        Camera* cam = camera();
        const Vector3 right = cam ? cam->transform()->right() : transform()->right();
        h = (flatForward() * thumbstickInput.y + right * thumbstickInput.x) * currentSpeed;
        // In flight the right stick's vertical axis sets the climb directly, so letting go stops
        // it. Its horizontal axis still turns the rig below.
        moveDirection = {h.x, ZELMInput::Get(Axis2D::SecondaryThumbstick).y * currentSpeed, h.z};
    } else {
        h = (flatForward() * thumbstickInput.y + flatRight() * thumbstickInput.x) * currentSpeed;
        moveDirection = {h.x, moveDirection.y, h.z};
    }
    const Vector2 turn = ZELMInput::Get(Axis2D::SecondaryThumbstick);
    transform()->Rotate(Vec3::up, turn.x * rotationSpeed * Time::deltaTime(), Space::Self);
    if (ZELMInput::Get(Button::PrimaryHandTrigger) && ZELMInput::GetDown(Button::Three)) {
        StartReturnToMain();
        Debug::Log("[LocoPlanetAll_v3] Grip + X pressed: Returning to main menu");
    }
    // The held button acts as a modifier. If both others go down in the same frame, the next scene
    // wins.
    const bool menuHeld = ZELMInput::Get(Button::Back);
    if (menuHeld && ZELMInput::GetDown(Button::Two)) {
        Debug::Log("[LocoPlanetAll_v3] VR Menu+B: GoToNextScene");
        GoToNextScene();
    } else if (menuHeld && ZELMInput::GetDown(Button::One)) {
        Debug::Log("[LocoPlanetAll_v3] VR Menu+A: GoPreviousScene");
        GoPreviousScene();
    }
}

void LocoPlanetAll_v3::flatInput(bool flying) {
    // Looking around needs the right button held, which leaves the visible cursor free for other
    // use.
    if (Mouse* mouse = Mouse::current(); mouse && mouse->isPressed(MouseButton::Right)) {
        const Vector2 d = MouseDegrees();
        ApplyMouseLook(d.x, d.y);
    }
    Keyboard* kb = Keyboard::current();
    if (!kb) {
        // Without a keyboard a flying rig stops completely, while a walking one keeps its vertical
        // speed so that gravity continues.
        moveDirection = {0, flying ? 0 : moveDirection.y, 0};
        return;
    }
    const bool shift = kb->isPressed(Key::LeftShift) || kb->isPressed(Key::RightShift);
    currentSpeed = (shift ? runSpeed : walkSpeed) * SpeedMult();
    const Vector2 in = ArrowInput(kb);
    const Vector3 h = (flatForward() * in.y + flatRight() * in.x) * currentSpeed;
    if (flying) {
        float up = 0;
        // Up wins when both directions are held.
        if (keyHeld(kb, {Key::PageUp, Key::F11})) up = currentSpeed;
        else if (keyHeld(kb, {Key::PageDown, Key::F12})) up = -currentSpeed;
        moveDirection = {h.x, up, h.z};
    } else {
        moveDirection = {h.x, moveDirection.y, h.z};
        CharacterController* cc = characterController.get();
        // Jumping is offered only with a working controller, as that is what reports the ground.
        if (cc && cc->isActiveAndEnabled()) CommonJump();
    }
    HandleHomeAndSceneKeys(kb, "[LocoPlanetAll_v3] ");
}

void LocoPlanetAll_v3::radiusInput() {
    bool grow = false, shrink = false;
    if (xr::XRSettings::enabled()) {
        grow = ZELMInput::Get(Button::Four);
        shrink = ZELMInput::Get(Button::Three);
    } else {
        Keyboard* kb = Keyboard::current();
        shrink = keyHeld(kb, {Key::Minus, Key::NumpadMinus, Key::F3});
        grow = keyHeld(kb, {Key::Equals, Key::NumpadPlus, Key::F4});
    }
    // Growing wins when both are held. The extra test for grow keeps a radius already at its
    // maximum from shrinking in that case.
    if (grow && currentPlanetScale < maxPlanetScale) currentPlanetScale /= scaleSpeed;
    else if (shrink && !grow && currentPlanetScale > minPlanetScale) currentPlanetScale *= scaleSpeed;
    if (grow || shrink) {
        applyRadius();
        setScale(dummyPlanet.get(), currentPlanetScale);
        setScale(soundSphere.get(), currentPlanetScale);
    }
    if (soundSphere) {
        // The sphere follows the rig even while hidden, so it is in the right place when it
        // appears.
        soundSphere->transform()->setPosition(transform()->position());
        soundSphere->SetActive(grow || shrink);
    }
}

void LocoPlanetAll_v3::HandleDebugInput() { BaseVRLocomotion::HandleDebugInput(); }

// Does not call the base. The desktop cursor stays visible and free whether the menu opens or
// closes, because looking around here depends on the right mouse button.
void LocoPlanetAll_v3::SetMenuState(bool menuActive) {
    inMenu = menuActive;
    if (xr::XRSettings::enabled()) return;
    Cursor::setVisible(true);
    Cursor::setLockState(CursorLockMode::None);
    useMouseLook = true;
}

void LocoPlanetAll_v3::OnReturnToMainStarted() {
    Vodavi::debAddTxt[20] = "Loco: Exit in 2 seconds...";
    Debug::Log("[LocoPlanetAll_v3] Exit sequence started");
}

LocoPlanetAll_v3* PlaceRoomLocomotion(GameObject* rigRoot) {
    if (!rigRoot) return nullptr;
    auto* loco = rigRoot->AddComponent<LocoPlanetAll_v3>();
    // Taken from the rig's present position, so the rig must already stand at its starting place
    // when this is called.
    loco->respawnPosition = rigRoot->transform()->position();
    return loco;
}

}  // namespace museum
