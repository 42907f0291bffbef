#pragma once
// The Voices room's one shared record: static fields that live for the whole run, written and
// read by the room's keyboard poll, its click and drag dispatchers, its renderer, its probe
// and its panel, and read by the frame (the tipi turner and the hot-key display). The record
// owns the room's action vocabulary: the names of scene controls and panel buttons become
// one-frame action flags here.
//
// Per-frame order: clicks and drags set their flags at once (pointer events come before any
// Update), the readers (the renderer, then the probe mover) run next, and the keyboard poll of
// this component runs last (order k_PollOrder), so that a flag set by a click is seen before
// the poll overwrites it with the keyboard's state. A key read by the poll is acted on in the
// next frame.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.hpp"
#include "engine/base/math.hpp"
#include "engine/core/component.hpp"

class VodaviVoices : public engine::Component {
public:
    static constexpr int k_PollOrder = 100;
    static constexpr int k_ScaleCount = 5;

    static inline bool pcMode = false;
    static inline bool ostrelTipi = true;
    static inline bool ostrelAsPoly = false;
    static inline bool varnowSpace = false;
    static inline std::array<bool, 13> cLevelVisible{true, true};
    static inline bool applyFilters = false;
    // Model family: 0 free voices, 1 single notes, 2 pairs, 3 triples.
    static inline int nDim = 1;
    static inline int showMode = 1;
    static inline int scaleMode = 0;
    static inline int scaleModeVR = 0;
    static inline bool scaleModeChangedVR = false;
    static inline std::array<std::string, k_ScaleCount> scaleName{"Chromatic", "Diatonic", "Pentatonic", "Penta min",
                                                                  "Whole Tone"};
    static inline std::array<engine::Vector3, 12> singlePos{};
    static inline std::array<engine::Quaternion, 12> singleRot{};
    static inline int onSingle = 0;
    static inline std::array<std::array<engine::Vector3, 12>, 12> doublePos{};
    static inline int onDoublei = 0, onDoublej = 0;
    static inline std::array<std::array<std::array<engine::Vector3, 12>, 12>, 12> triplePos{};
    static inline int onTriplei = 0, onTriplej = 0, onTriplek = 0;
    static inline int nVoices = 2;
    // Pitch classes of the four free voices; only the first nVoices take part.
    static inline std::array<int, 4> quadChordi{0, 3, 7, 8};
    static inline std::vector<engine::Vector3> quadChordPos;
    static inline bool moving = false;
    static inline bool modelMoving = false;
    static inline engine::Vector3 modelRootPos{0, 0, 0};
    static inline engine::Quaternion modelRootRot{1, 0, 0, 0};
    // Degrees per second about the tipis' forward axis, -500..500.
    static inline float tipiRotSpeed = 1;
    static inline int showHelp = 0;
    static inline int showPiano = 3;
    static inline int showHotKeys = 4;
    static inline bool showScales = false;
    static std::array<std::array<bool, 12>, k_ScaleCount> scaleMap;
    static inline bool ostrelOverlap = false;
    static inline bool ostrelAutoOrder = false;
    static inline std::string onGuiTabName = "ItemInfo";
    static inline std::string modelName = "ModelName";
    static inline bool resetWanted = false;
    static inline bool keyClicked = false;
    static inline bool autoPilot = false;
    static inline float tracksVolume = 0.8f;

    // One-frame action flags.
    static inline bool keyE = false, keyR = false, keyT = false, keyY = false, keyU = false, keyI = false,
                       keyO = false;
    static inline bool keyS = false, keyD = false, keyF = false, keyG = false, keyH = false, keyJ = false;
    static inline bool keyX = false, keyC = false, keyV = false, keyB = false, keyN = false;
    static inline bool keySpace = false, key0 = false, key1 = false, key2 = false, key3 = false;
    static inline bool keyEscape = false, keyF1 = false, keyF2 = false, keyF3 = false, keyF4 = false, keyF5 = false;
    static inline bool keyPlaSP = false, keyPlaSR = false, keyPlaSM = false;
    static inline bool keyModSP = false, keyModSR = false, keyModSM = false;
    static inline bool keyProbSP = false, keyProbSR = false, keyProbSM = false;
    // Never set: the volume names act on the volumes directly.
    static inline bool keyVolLP = false, keyVolLM = false, keyVolTP = false, keyVolTM = false;

    // The click dispatcher: every rule whose test holds acts on the name.
    static void KeyClicked(const std::string& name);
    // The drag dispatcher, once per drag event of a control.
    static void KeyDrag(const std::string& name);
    static void setNbVoicesOstrel(int n);
    // Switch of model family; dim 7 is the free voices drawn as tipis.
    static void setGeoModel(int dim, int modelNr);
    static void setScale(int n);
    static void setAllInScale();
    // One scale step of a pitch class; the old value itself is never a candidate.
    static void keepInScale(int& value, bool moveUp);
    // The keyboard poll of one frame.
    static void PollKeyboard();

    static std::array<std::array<bool, 12>, k_ScaleCount> DefaultScaleMap();
    // Every field back to its value at class load (tests run several rooms in one process).
    static void ResetForTests();

    int executionOrder() const override { return k_PollOrder; }
    void Awake() override;
    void Start() override;
    void Update() override;
};

namespace museum {

// The room's clip scale: entry n is the clip of note number n (at least 0 to 11).
class SheppardScale : public engine::Component {
public:
    std::vector<std::shared_ptr<engine::AudioClip>> theScale;
};

}  // namespace museum
