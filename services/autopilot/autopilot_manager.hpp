#pragma once
// The autopilot settings that every room shares: how the next chord is selected and how
// often the autopilots move. Kept in "AutopilotSettings.json" in the persistent data
// folder; listeners hear of every change.
#include <string>

#include "engine/base/fields.hpp"
#include "engine/core/component.hpp"
#include "engine/core/event.hpp"
#include "engine/core/object.hpp"

namespace museum {

class AutopilotManager : public engine::Component {
public:
    enum class SelectionMode { Random = 0, Alternate = 1 };
    enum class AutopilotRate { OncePerLoop = 0, OncePerBar = 1, TwicePerBar = 2, ThreePerLoop = 3 };

    static constexpr const char* k_File = "AutopilotSettings.json";
    static constexpr float k_MinInterval = 0.1f;
    static constexpr float k_MaxInterval = 30.0f;

    // The scene's manager; while the application plays, a scene without one gets
    // "AutopilotManager (auto)" on first access (it reads the file at creation).
    static AutopilotManager* Instance();

    SelectionMode ActiveSelectionMode() const { return _selectionMode; }
    void SetSelectionMode(SelectionMode m);
    float Interval() const { return _interval; }
    void SetInterval(float seconds);
    AutopilotRate ActiveRate() const { return _rate; }
    void SetRate(AutopilotRate r);

    // Subdivisions between two moves at the current rate.
    int RateSubdivisions() const { return RateSubdivisions(_rate); }
    static int RateSubdivisions(AutopilotRate rate);
    // Whether a whole four-note arpeggio fits between two moves at this rate.
    static bool ValidateArpeggioConstraint(AutopilotRate rate, int arpeggioNotesPerLoop);

    static std::string Name(SelectionMode m);
    static std::string Name(AutopilotRate r);

    // Full path of the settings file.
    static std::string SettingsPath();

    engine::Event<> OnSettingsChanged;
    engine::Event<AutopilotRate> OnRateChanged;

    void Awake() override;
    void OnDestroy() override;

    // Reads the file (defaults stay when it is missing or unreadable) and writes it.
    void Load();
    void Save() const;

    // The settings file's record, keys in this order.
    struct Data {
        long long selectionMode = 0;
        float interval = 2.0f;
        long long rate = 0;
        ZELM_FIELDS(selectionMode, interval, rate)
    };

private:
    static inline engine::Ref<AutopilotManager> _instance;
    SelectionMode _selectionMode = SelectionMode::Random;
    float _interval = 2.0f;
    AutopilotRate _rate = AutopilotRate::OncePerLoop;
};

}  // namespace museum
