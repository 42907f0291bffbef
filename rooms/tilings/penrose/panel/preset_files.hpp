#pragma once
// The view presets as records and files: five slots, each keeping the look of the Penrose
// tiling (projection, shape, hues, lights, labels), the placement of the tiling object and one
// viewpoint per platform (the VR or PC visitor, the phone's orbit camera). Defaults ship as
// the text resource "Texts/RizezOvoridoPresetsDefault"; the visitor's own presets live in
// "RizezOvorido/RizezOvoridoPresets.json" under the persistent data folder.
//
// The user file is written atomically (File::WriteAllText), so a crash mid-write leaves the
// old file whole. A file that does not parse (or is above 1 MiB) is copied aside as ".bad"
// (at most its first 1 MiB, replacing an older copy) and the list starts empty. A file that
// exists but cannot be read is read again at the next save: a save never replaces presets it
// could not read. Values are limited only when a preset is applied.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/fields.hpp"
#include "engine/base/math.hpp"
#include "rooms/tilings/penrose/tiles/tiling_factor.hpp"

namespace museum::RizezOvorido {

struct RizezOvoridoPresetObject {
    bool saved = false;
    engine::Vector3 position{0, 0, 0};
    engine::Vector3 rotation{0, 0, 0};        // world Euler angles, degrees
    engine::Vector3 scale{1, 1, 1};
    engine::Vector3 modePosition{0, 0, 0};
    engine::Vector3 modeRotation{0, 0, 0};
    ZELM_FIELDS(saved, position, rotation, scale, modePosition, modeRotation)
};

struct RizezOvoridoPresetUser {
    bool saved = false;
    std::string mode;                          // projection mode it was stored in
    engine::Vector3 eye{0, 0, 0};
    float rigYaw = 0;
    float pitch = 0;                           // (-180, 180]; 0 when stored with a headset
    ZELM_FIELDS(saved, mode, eye, rigYaw, pitch)
};

struct RizezOvoridoPresetPhone {
    bool saved = false;
    std::string mode;
    float yaw = 0, pitch = 0, distance = 0, fov = 0;
    engine::Vector3 pan{0, 0, 0};
    int sky = -1;                              // 1 black sky, 0 rotating sky, -1 none stored
    ZELM_FIELDS(saved, mode, yaw, pitch, distance, fov, pan, sky)
};

struct RizezOvoridoPreset {
    int slot = 1;
    std::string projectionMode = "PlaneVertical";
    bool mode2D = false;
    bool invertRelief = false;
    float depthP = 0.1f;
    float cylinderArcDegrees = 180;
    float sphereMaxPolarDegrees = 90;
    float planeScale = 1, planeVerticalScale = 1, cylinderScale = 1, sphereScale = 1;
    float hueLarge = 0, hueThin = 0;
    float lightIntensity = 1.25f;
    float lightDirection = 0;
    float followerLight = 0.5f;
    std::array<bool, 6> stars{};
    std::array<bool, 4> paths{};               // rings A, B, C, D
    float labelOffset = 1;
    RizezOvoridoPresetObject tiling;
    RizezOvoridoPresetUser user;
    RizezOvoridoPresetPhone phone;
    ZELM_FIELDS(slot, projectionMode, mode2D, invertRelief, depthP, cylinderArcDegrees, sphereMaxPolarDegrees,
                planeScale, planeVerticalScale, cylinderScale, sphereScale, hueLarge, hueThin, lightIntensity,
                lightDirection, followerLight, stars, paths, labelOffset, tiling, user, phone)

    // The exact name of a mode or the number of one; anything else is the vertical plane.
    ProjectionMode Mode() const;
};

struct RizezOvoridoPresetList {
    int version = 1;
    std::vector<RizezOvoridoPreset> presets;
    ZELM_FIELDS(version, presets)

    // Not in the file: the user file existed but could not be read when this list was loaded.
    bool unreadFile = false;

    // The first preset of the slot, in list order; null when none.
    const RizezOvoridoPreset* Find(int slot) const;
    static const RizezOvoridoPreset* Find(const RizezOvoridoPresetList* list, int slot) {
        return list ? list->Find(slot) : nullptr;
    }
};

class RizezOvoridoPresetFiles {
public:
    static constexpr int SlotCount = 5;
    static constexpr int Version = 1;
    static constexpr const char* DefaultsResource = "Texts/RizezOvoridoPresetsDefault";
    static constexpr const char* FolderName = "RizezOvorido";
    static constexpr const char* FileName = "RizezOvoridoPresets.json";

    static std::string UserFolder();
    static std::string UserFile();
    static RizezOvoridoPresetList LoadDefaults();
    static RizezOvoridoPresetList LoadUser();
    // True when the user file was written. The list in memory keeps its change either way;
    // a list whose file could not be read takes the file's other slots in when it reads now.
    static bool SaveUser(RizezOvoridoPresetList& list);
    // Version 1, presets sorted by slot (in place), one key per line.
    static std::string ToJson(RizezOvoridoPresetList& list);
    // Null for text that is no list or has no presets; presets of no slot 1 to 5 are dropped.
    static std::optional<RizezOvoridoPresetList> Parse(std::string_view json, const std::string& source);

private:
    enum class Read { Missing, Parsed, Unparsable, Failed };
    static Read ReadUserFile(const std::string& path, RizezOvoridoPresetList& out, std::string& error);
    static bool CopyAside(const std::string& path, std::string& error);
};

}  // namespace museum::RizezOvorido
