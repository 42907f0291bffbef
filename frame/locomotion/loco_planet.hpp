#pragma once
// Movement for rooms that play notes in space: the visitor carries a hearing radius (the
// audio range of every "PlanetNote" and "Quark_Tone" source) that grows and shrinks from
// the keys or controllers. LocoPlanetAll_v3 walks with gravity or flies; the older
// LocoPlanetAllMini_v2 lets the radius fade while a song plays and can lock the position.
#include <memory>
#include <vector>

#include "engine/audio/audio_source.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/object.hpp"
#include "engine/render/material.hpp"
#include "frame/locomotion/base_vr_locomotion.hpp"

namespace museum {

class ISongPlayback;
class MusicState;

// Sets min distance r × 0.25 and max distance r (r raised to 0.01 first) on every source.
void ApplyHearingRadius(const std::vector<engine::Ref<engine::AudioSource>>& sources, float r);
// The audio sources of the objects tagged "PlanetNote" and "Quark_Tone" (empty entries
// for objects without one).
std::vector<engine::Ref<engine::AudioSource>> HearingSources();

class LocoPlanetAllMini_v2 : public BaseVRLocomotion {
public:
    // Position Lock (Rubik / fixed-view scenes)
    bool fixedPosition = false;
    // Flat mode: the cursor stays free and the view still, menu open or not, for a room that
    // is worked with the mouse (the Rubik cube is clicked and dragged).
    bool freeCursor = false;
    engine::Ref<engine::GameObject> mainGui;
    engine::Ref<engine::GameObject> dummyGuiPosition;
    engine::Ref<engine::GameObject> dummyPlanet;   // its scale shows the hearing radius
    engine::Ref<engine::GameObject> soundSphere;   // shown while the radius changes
    std::shared_ptr<engine::Material> materialOn;
    std::shared_ptr<engine::Material> materialOff;
    float minPlanetScale = 0.1f;
    float maxPlanetScale = 50;
    float scaleSpeed = 0.995f;   // factor per frame
    float diminishSpeed = 3;     // radius units per second
    engine::Ref<engine::GameObject> laserPointer;
    float currentPlanetScale = 1;
    engine::Ref<ISongPlayback> _songPlayer;   // the scene's song player, found at start
    float _storedRadius = -1;
    bool _wasSongPlaying = false;
    bool _diminishing = false;

    void Start() override;
    void Update() override;
    void OnReturnToMainStarted() override;
    void SetMenuState(bool menuActive) override;
    // The debug overlay on or off, for a scene control.
    void ToggleDebug();
    void ToggleMenu();

private:
    void vrInput();
    void flatInput();
    void apply();
    void songFade();
    void radiusInput();
    void applyRadius();
    void keepCursorFree();
};

class LocoPlanetAll_v3 : public BaseVRLocomotion {
public:
    // Scene Configuration
    bool variableRadius = true;
    bool flyOnlyWhenSongPlaying = false;
    MusicState* _musicState = nullptr;
    engine::Ref<engine::Component> moebiusManager;
    engine::Ref<engine::GameObject> dummyPlanet;
    engine::Ref<engine::GameObject> soundSphere;
    std::shared_ptr<engine::Material> materialOn;
    std::shared_ptr<engine::Material> materialOff;
    float initialRadius = 3;
    float minPlanetScale = 0.1f;
    float maxPlanetScale = 50;
    float scaleSpeed = 0.995f;
    float currentPlanetScale = 1;
    engine::Vector2 thumbstickInput{0, 0};
    float triggerInput = 0;
    std::vector<engine::Ref<engine::AudioSource>> _planetNoteAudioSources;
    std::vector<engine::Ref<engine::AudioSource>> _quarkToneAudioSources;

    bool EffectiveCanFly() const override;
    void Start() override;
    void Update() override;
    void HandleDebugInput() override;
    void SetMenuState(bool menuActive) override;
    void OnReturnToMainStarted() override;

private:
    engine::Routine cacheNextFrame();
    void cacheSources();
    void applyRadius();
    void vrInput(bool flying);
    void flatInput(bool flying);
    void radiusInput();
    bool cached_ = false;
};

// The movement of a room the visitor walks in: LocoPlanetAll_v3 on the rig's root, walking
// with gravity, put back where the rig starts when it falls or climbs out of the room.
LocoPlanetAll_v3* PlaceRoomLocomotion(engine::GameObject* rigRoot);

}  // namespace museum
