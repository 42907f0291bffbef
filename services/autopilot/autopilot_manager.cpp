/*
 * Holds the autopilot settings shared by the rooms in one component and mirrors them to a JSON
 * file. Awake claims the static instance and loads the file, and Instance() creates a component
 * when play is on and none is live. Each setter changes its field, then saves the whole record,
 * then raises its events, so a listener already reads the new value. Load assigns the fields
 * directly and raises no event.
 */
#include "services/autopilot/autopilot_manager.hpp"

#include <algorithm>
#include <cmath>

#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/json.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

AutopilotManager* AutopilotManager::Instance() {
    if (auto* live = _instance.get(); live && !live->isDestroying()) return live;
    if (!engine::Application::isPlaying()) return nullptr;
    auto* go = engine::GameObject::Create("AutopilotManager (auto)");
    auto* m = go->AddComponent<AutopilotManager>();
    // Fills the reference only if Awake has not already claimed it during AddComponent.
    if (!_instance) _instance = m;
    return m;
}

void AutopilotManager::Awake() {
    // A second manager removes only its own component, not the object that carries it, and returns
    // before Load. A predecessor that is already being destroyed does not count, so a new manager
    // can take over from it.
    if (auto* live = _instance.get(); live && live != this && !live->isDestroying()) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
    Load();
}

void AutopilotManager::OnDestroy() {
    // A rejected duplicate also passes through here, and must not clear the reference to the live
    // manager.
    if (_instance.get() == this) _instance = nullptr;
}

std::string AutopilotManager::SettingsPath() {
    return engine::Paths::Combine(engine::Paths::persistentDataPath(), k_File);
}

// The values divide a loop of 192 subdivisions by the moves in it: two moves give 96, three give
// 64, four give 48. The default serves OncePerLoop and any value outside the enum.
int AutopilotManager::RateSubdivisions(AutopilotRate rate) {
    switch (rate) {
        case AutopilotRate::OncePerBar: return 96;
        case AutopilotRate::TwicePerBar: return 48;
        case AutopilotRate::ThreePerLoop: return 64;
        default: return 192;
    }
}

bool AutopilotManager::ValidateArpeggioConstraint(AutopilotRate rate, int arpeggioNotesPerLoop) {
    int movesPerLoop = 1;
    switch (rate) {
        case AutopilotRate::OncePerBar: movesPerLoop = 2; break;
        case AutopilotRate::TwicePerBar: movesPerLoop = 4; break;
        case AutopilotRate::ThreePerLoop: movesPerLoop = 3; break;
        default: break;
    }
    // Integer division drops the remainder, so each move needs at least four whole notes. With
    // ThreePerLoop, 12 notes give 12 / 3 = 4 and pass, while 11 give 3 and fail.
    return arpeggioNotesPerLoop / movesPerLoop > 3;
}

std::string AutopilotManager::Name(SelectionMode m) {
    switch (m) {
        case SelectionMode::Random: return "Random";
        case SelectionMode::Alternate: return "Alternate";
    }
    return std::to_string(static_cast<int>(m));
}

std::string AutopilotManager::Name(AutopilotRate r) {
    switch (r) {
        case AutopilotRate::OncePerLoop: return "OncePerLoop";
        case AutopilotRate::OncePerBar: return "OncePerBar";
        case AutopilotRate::TwicePerBar: return "TwicePerBar";
        case AutopilotRate::ThreePerLoop: return "ThreePerLoop";
    }
    return std::to_string(static_cast<int>(r));
}

void AutopilotManager::SetSelectionMode(SelectionMode m) {
    _selectionMode = m;
    Save();
    OnSettingsChanged.invoke();
    engine::Debug::Log("[AutopilotManager] SelectionMode \u2192 " + Name(m), this);
}

void AutopilotManager::SetInterval(float seconds) {
    // A value that is not a number keeps the smallest interval rather than poisoning the file.
    _interval = std::isnan(seconds) ? k_MinInterval : std::clamp(seconds, k_MinInterval, k_MaxInterval);
    Save();
    OnSettingsChanged.invoke();
    engine::Debug::Log("[AutopilotManager] Interval \u2192 " + engine::ToString(_interval), this);
}

void AutopilotManager::SetRate(AutopilotRate r) {
    _rate = r;
    Save();
    // General listeners hear of the change before the rate listeners do. Both events are raised
    // even when the rate is the same as before.
    OnSettingsChanged.invoke();
    OnRateChanged.invoke(r);
    engine::Debug::Log("[AutopilotManager] Rate \u2192 " + Name(r), this);
}

void AutopilotManager::Load() {
    std::string path = SettingsPath();
    if (!engine::File::Exists(path)) return;
    Data data;
    std::string error;
    // A failed read returns before any field is assigned, so a partly read record never reaches
    // the live settings.
    if (!engine::Json::OverlayFile(path, data, &error, engine::Json::kMaxSettingsBytes)) {
        engine::Debug::LogWarning("[AutopilotManager] Load failed: " + error, this);
        return;
    }
    _selectionMode = data.selectionMode > 0 ? SelectionMode::Alternate : SelectionMode::Random;
    _interval = std::clamp(data.interval, k_MinInterval, k_MaxInterval);
    // Clamped as a wide integer before the cast, so the result is one of the four rates: 7 becomes
    // 3 (ThreePerLoop) and -1 becomes 0 (OncePerLoop).
    _rate = static_cast<AutopilotRate>(std::clamp<long long>(data.rate, 0, 3));
}

void AutopilotManager::Save() const {
    Data data{static_cast<long long>(_selectionMode), _interval, static_cast<long long>(_rate)};
    // Replaced atomically: an interrupted save leaves the previous settings whole.
    // A failure is said once until a save succeeds again.
    std::string error;
    const std::string path = SettingsPath();
    if (engine::File::WriteAllText(path, engine::Json::ToJson(data), &error)) engine::DataFolder::Succeeded(path);
    else if (engine::DataFolder::FirstFailure(path))
        engine::Debug::LogWarning("[AutopilotManager] Save failed: " + error, this);
}

}  // namespace museum
