/*
 * Refreshes part of the shared records when a scene carrying these components loads. Static fields
 * not assigned here keep what earlier scenes left in them.
 */
#include "frame/records/vodavi.hpp"

#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"

void Vodavi::Awake() {
    root = transform();
    for (auto& s : debAddTxt) s = " ";
}

void Vodavi::Start() {
    // Replaces the blanks from Awake with each slot's own index, so an unused slot shows its
    // number.
    for (std::size_t i = 0; i < debAddTxt.size(); ++i) debAddTxt[i] = std::to_string(i);
    whoIsDown = "Who Is Down ?";
    joyValues = {"Pri Idx : %", "Sec Idx  : % ", "Pri Hnd : % ", "Sec Hnd : % ", "Pri Joy : X% Y%", "Sec Joy : X% Y%"};
}

bool Vodavi::InHub() { return kHubBuildIndex == engine::SceneManager::GetActiveScene().buildIndex(); }

void VodaviPersistent::SetHubSafeSpawn() {
    LocoMainX = HubSafeSpawn.x;
    LocoMainY = HubSafeSpawn.y;
    LocoMainZ = HubSafeSpawn.z;
}

void VodaviPersistent::Awake() {
    firstStart = true;
    engine::Debug::Log(std::string("[VodaviPersistent] Awake - firstStart = ") + (firstStart ? "True" : "False"));
}

void VodaviPersistent::Start() {
    engine::Debug::Log(std::string("[VodaviPersistent] Start - firstStart = ") + (firstStart ? "True" : "False"));
}

void VodaviSong::Start() {
    // Drops the previous song's entries. The reserved room lets each list take 100 entries without
    // reallocating.
    songPlanetTypes = {};
    songPlanetTypes.reserve(100);
    songPlanetNr = {};
    songPlanetNr.reserve(100);
    songTimes = {};
    songTimes.reserve(100);
}
