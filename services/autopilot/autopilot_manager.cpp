#include "services/autopilot/autopilot_manager.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/base/files.hpp"
#include "engine/core/application.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/log.hpp"

namespace museum {

namespace {

// A stored number, or the fallback when the key is absent; a value of another type is an error.
double NumberOr(const nlohmann::json& j, const char* key, double fallback) {
    auto it = j.find(key);
    if (it == j.end() || it->is_null()) return fallback;
    if (!it->is_number())
        throw std::runtime_error(std::string("'") + key + "' is not a number but " + it->type_name());
    return it->get<double>();
}

}  // namespace

AutopilotManager* AutopilotManager::Instance() {
    if (auto* live = _instance.get(); live && !live->isDestroying()) return live;
    if (!engine::Application::isPlaying()) return nullptr;
    auto* go = engine::GameObject::Create("AutopilotManager (auto)");
    auto* m = go->AddComponent<AutopilotManager>();
    if (!_instance) _instance = m;
    return m;
}

void AutopilotManager::Awake() {
    if (auto* live = _instance.get(); live && live != this && !live->isDestroying()) {
        engine::Destroy(this);
        return;
    }
    _instance = this;
    Load();
}

void AutopilotManager::OnDestroy() {
    if (_instance.get() == this) _instance = nullptr;
}

std::string AutopilotManager::SettingsPath() {
    return engine::Paths::Combine(engine::Paths::persistentDataPath(), k_File);
}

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
    OnSettingsChanged.invoke();
    OnRateChanged.invoke(r);
    engine::Debug::Log("[AutopilotManager] Rate \u2192 " + Name(r), this);
}

void AutopilotManager::Load() {
    std::string path = SettingsPath();
    if (!engine::File::Exists(path)) return;
    try {
        std::string error;
        std::optional<std::string> text = engine::File::ReadAllText(path, &error);
        if (!text) throw std::runtime_error(error);
        nlohmann::json j = nlohmann::json::parse(*text);
        if (!j.is_object()) throw std::runtime_error("the settings are not a JSON object");
        double mode = NumberOr(j, "selectionMode", 0);
        double interval = NumberOr(j, "interval", 2);
        double rate = NumberOr(j, "rate", 0);
        _selectionMode = mode > 0 ? SelectionMode::Alternate : SelectionMode::Random;
        _interval = static_cast<float>(std::clamp(interval, double(k_MinInterval), double(k_MaxInterval)));
        _rate = static_cast<AutopilotRate>(static_cast<int>(std::clamp(std::trunc(rate), 0.0, 3.0)));
    } catch (const std::exception& e) {
        engine::Debug::LogWarning(std::string("[AutopilotManager] Load failed: ") + e.what(), this);
    }
}

void AutopilotManager::Save() const {
    nlohmann::ordered_json j;
    j["selectionMode"] = static_cast<int>(_selectionMode);
    j["interval"] = _interval;
    j["rate"] = static_cast<int>(_rate);
    // Replaced atomically: an interrupted save leaves the previous settings whole.
    std::string error;
    if (!engine::File::WriteAllText(SettingsPath(), j.dump(4), &error))
        engine::Debug::LogWarning("[AutopilotManager] Save failed: " + error, this);
}

}  // namespace museum
