/*
 * Runs the hub's manager component and creates the objects that carry it. Its links to the rooms
 * are static flags: Start raises one and PlayClicked another, and neither calls a player directly.
 */
#include "rooms/hub/game_manager_main.hpp"

#include "engine/base/format.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"
#include "engine/core/time.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/light.hpp"
#include "engine/render/material.hpp"
#include "engine/xr/xr.hpp"
#include "frame/mode/vr_mode_detector.hpp"
#include "frame/records/vodavi.hpp"
#include "frame/rig/debug_ovr_inputs.hpp"
#include "frame/records/song_records.hpp"

namespace museum {

using namespace engine;

void GameManagerMain::Start() {
    Debug::Log("**Game Manager Main Start**");
    Debug::Log(Format("XR Enabled: {0}", xr::XRSettings::enabled()));
    Debug::Log(Format("XR Active: {0}", xr::XRSettings::isDeviceActive()));
    Debug::Log("XR Device: " + xr::XRSettings::loadedDeviceName());
    // The manager may be null, so it is tested before its state is logged.
    if (xr::LoaderManager* manager = xr::GeneralSettings::Manager())
        Debug::Log(Format("XR Manager exists: {0}", manager->isInitializationComplete()));
    else
        Debug::Log("XR Manager is null");
    Debug::Log(VRModeDetector::IsVRInitialized() ? "Running in VR" : "Running on PC");
    VodaviPersistent::panic = true;
}

void GameManagerMain::Update() {
    // The angle comes from the running time, not from a sum over frames, so the frame rate does
    // not matter; a full turn takes 360 / 0.4 = 900 seconds.
    if (auto sky = RenderSettings::skybox()) sky->SetFloat("_Rotation", Time::time() * k_SkyDegreesPerSecond);
    // theGUI is filled in only after the manager is created, so it may be empty. Without a
    // selected tab the last name stays.
    if (TabSelection* tabs = theGUI.get())
        if (GameObject* item = tabs->SelectedTabObject()) onGuiTab = item->name();
}

void GameManagerMain::PlayClicked() {
    Debug::Log("GMMain Play Clicked");
    SongPlayerFlags::startFromRemote = true;
}

void GameManagerMain::QuitClicked() { Application::Quit(); }

void PlaceHubManager(Camera* camera) {
    GameObject* manager = GameObject::Create("GameManagerMain");
    manager->AddComponent<GameManagerMain>();
    manager->AddComponent<VodaviSong>();

    // The first-start record lives for the run, so only the first hub visit raises it.
    if (!FindObjectOfType<VodaviPersistent>(true)) {
        GameObject* persistent = GameObject::Create("VodaviPersistent");
        persistent->AddComponent<VodaviPersistent>();
        // Without this the record would go away with the hub scene, and the next visit would make
        // a new one.
        DontDestroyOnLoad(persistent);
    }

    if (camera) PlaceDebugOVRInputs(camera->transform());
}

}  // namespace museum
