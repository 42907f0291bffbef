#pragma once
// The records that every room shares for one run: plain static fields, set when first
// used and kept across scene loads. Each record is also a component that a scene may
// carry; its creation and start steps refresh part of the record on every load.
#include <array>
#include <string>
#include <vector>

#include "engine/base/math.hpp"
#include "engine/core/component.hpp"
#include "engine/core/object.hpp"
#include "engine/core/transform.hpp"

class Vodavi : public engine::Component {
public:
    // The hub is the scene at build index 0.
    static constexpr int kHubBuildIndex = 0;
    static bool InHub();

    static inline std::array<std::string, 32> debAddTxt{};
    static inline std::string whoIsDown;
    static inline std::array<std::string, 6> joyValues{};
    static inline engine::Ref<engine::Transform> root;
    static inline engine::Ref<engine::Transform> centerEye;
    static inline bool showDebug = false;
    static inline bool showDebugOVR = false;
    static inline std::string whoIsDown1234;
    static inline std::string whoIsDownABXY;
    static inline float accMax = 3;
    static inline float speedMin = 6;
    static inline float actualSpeed = 0;
    static inline float kickMax = 50;
    static inline float altMax = 10;
    static inline int backLoopNr = 0;
    static inline float backLoopVol = 0.5f;
    static inline int soundNr = 0;
    static inline engine::Vector3 lastPosInMain{0, 0, 0};
    static inline bool guiON = false;
    static inline bool guiAttached = true;
    static inline int planetMoveType = 0;
    static inline std::string rubikFaceTopName = "Up";
    static inline bool rubikShuffling = false;
    static inline bool joyBClicked = false;
    static inline bool onMoebiusStrip = false;
    static inline std::string levelInfoText;
    static inline float pathAccelerator = 1;
    static inline int onSongNr = 0;
    static inline std::string lastButtonName = "zzz";
    static inline bool HorizontalMovieCardClicked = false;
    static inline bool guiOnButton = false;
    static inline bool busyLoading = false;
    static inline std::string songLoadStatus = "-- - --";
    static inline bool forceClickSong = false;
    static inline float forceSongDelay = 0;

    void Awake() override;
    void Start() override;
};

class VodaviPersistent : public engine::Component {
public:
    static inline bool firstStart = false;
    static inline bool panic = false;
    static inline float LocoMainX = 10;
    static inline float LocoMainY = 5;
    static inline float LocoMainZ = -7;
    static inline engine::Vector3 HubSafeSpawn{10, 5, -7};

    // Puts the hub's safe spawn point back as the place where the hub receives the visitor.
    static void SetHubSafeSpawn();

    void Awake() override;
    void Start() override;
};

class VodaviSong : public engine::Component {
public:
    static inline std::string songName = "XTestSong";
    static inline std::string title = "XTestTitle";
    static inline std::string artist = "XTestArtist";
    static inline float dtMinus = 0;
    static inline float lerpDuration = 0;
    static inline std::string posType = "XDefault";
    static inline int nChords = 0;
    static inline float songDelay = 0;
    static inline bool soundLoaded = false;
    static inline bool reloadMenu = false;
    static inline std::vector<std::string> songPlanetTypes;
    static inline std::vector<int> songPlanetNr;
    static inline std::vector<float> songTimes;
    static inline std::string lastSongInfo;

    void Start() override;
};
