#pragma once
// The session recorders of the compass and pi phone editions: one family, Apk_Analytics
// (compass) and Apk_PiAnalytics (pi), told apart only by their keys, fields and log lines.
//
// Each keeps the running session of its edition's scene as one stored record (the pending
// session), snapshotted at every recorded event, every 30 s, at pause and at quit. A record
// goes to a spreadsheet web app by JSON POST at most once per run: the oldest record of an
// earlier run at launch (tag "previous") or the running one at a quit flush (tag "quit").
// Records of earlier runs are never overwritten: at start a readable pending record moves to
// a bounded list of unsent records (at most 20, oldest dropped), and an accepted answer (any
// 2xx) removes only the record that was sent. At each launch a launch event goes to a
// measurement-protocol collect endpoint.
//
// Endpoints, identifiers and secrets come from the analytics settings files
// (analytics_settings.hpp), which ship them empty. Secrets go only into the posted bodies and
// the launch URL; log lines mask them and never show a URL.
//
// The rooms reach the recorders through museum::ICompassSessionRecorder and
// museum::PiRoomStats; the active instance registers there while it lives, and only in its
// edition's scene, so the rooms record nothing inside the museum. Everything runs on the
// main thread; routines interleave only at their waits.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "editions/analytics/analytics_requests.hpp"
#include "engine/base/fields.hpp"
#include "engine/core/component.hpp"
#include "engine/core/routine.hpp"

namespace museum {

// What sets one member of the family apart: its scene, keys and log texts.
struct ApkFamily {
    const char* className;      // the settings files' section and the log prefix's name
    const char* scene;          // MOBILE_SCENE
    const char* versionPrefix;  // "QuastelCompass-v"
    const char* prefClientId;
    const char* prefPending;
    const char* prefUnsent;
    const char* pingSettingsWarning;
    const char* sheetSettingsWarning;
    bool answerInLines;  // the ping's lines and the refused line carry the answer text
};

class ApkSessionAnalytics : public engine::Component {
public:
    // Settings; empty ones are filled from the analytics settings files.
    std::string measurementId;
    std::string apiSecret;
    std::string sheetEndpointUrl;
    std::string sheetSecret;
    std::string appVersion;  // replaced at activation
    std::string endpoint;    // the collect endpoint, without a query
    bool sendFromEditor = false;
    ZELM_FIELDS(measurementId, apiSecret, sheetEndpointUrl, sheetSecret, appVersion, endpoint, sendFromEditor)

    static constexpr float SNAPSHOT_INTERVAL = 30.0f;  // seconds
    static constexpr float LaunchDelay = 3.0f;         // seconds of game time
    static constexpr double RequestTimeout = 10.0;     // seconds
    static constexpr int MaxUnsent = 20;

    // Timed: a snapshot, then the pending session posted with the tag "quit".
    engine::Routine FlushSessionRoutine();
    // The session reset of the start: clock, counters and flags.
    void BeginSession();

    void Awake() override;
    void Start() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

    const ApkFamily& family() const { return family_; }

protected:
    explicit ApkSessionAnalytics(const ApkFamily& family) : family_(family) {}

    // The member's own parts.
    virtual ApkSessionAnalytics*& Slot() = 0;                                    // its Instance
    virtual void Register(bool on) = 0;                                          // the rooms' seam
    virtual void ResetCounters() = 0;                                            // BeginSession's part
    virtual void CountLaunch() {}                                                // start, before the reset
    virtual std::string MetricsJson() = 0;                                       // BuildMetrics as JSON
    virtual std::optional<std::string> ReadMetrics(std::string_view text) const = 0;  // normalised, or none
    virtual std::string SheetJson(const std::string& metrics) const = 0;         // SheetPayload as JSON
    virtual std::string Ga4Json() const = 0;                                     // Ga4Payload as JSON

    bool IsActive() const;
    // Whether the active scene is `scene` and its recorder exists.
    static bool InScene(const char* scene, ApkSessionAnalytics* instance);
    void SaveSnapshot();
    std::string GetOrCreateClientId() const;
    // A record operation of member T: only in its scene with its recorder, then a snapshot.
    template <class T, class F>
    static void Record(F&& change) {
        T* a = T::Instance();
        if (!InScene(T::MOBILE_SCENE, a)) return;
        change(*a);
        a->SaveSnapshot();
    }
    int SessionSeconds() const;

    // The text as a log line shows it: on one line, the secrets masked, no URL query.
    std::string ForLog(std::string text) const;
    void Info(const std::string& line) const;
    void Warn(const std::string& line) const;

    float _sessionStart = 0;

private:
    friend struct ApkSessionAnalyticsProbe;  // the tests' view of the session state

    std::vector<std::string> LoadUnsent() const;
    void SaveUnsent(const std::vector<std::string>& records) const;
    void MovePendingToUnsent();
    engine::Routine LaunchSequence();
    engine::Routine SendSessionToSheet(const std::string& metrics, const std::string& tag,
                                       const std::function<void()>& accepted);
    engine::Routine SendLaunchPing();

    const ApkFamily& family_;
    bool _sessionActive = false;
    bool _sessionSent = false;
    std::string _pendingFromLastRun;
    std::uint64_t snapshotInvoke_ = 0;
};

// The compass edition's recorder.
class Apk_Analytics final : public ApkSessionAnalytics {
public:
    static constexpr const char* MOBILE_SCENE = "QuastelCompass";
    static constexpr const char* PREF_CLIENT_ID = "Apk_GA4_ClientId";
    static constexpr const char* PREF_PENDING_SESSION = "Apk_PendingSession";
    static constexpr const char* PREF_UNSENT_SESSIONS = "Apk_UnsentSessions";

    struct SessionMetrics {
        std::string client_id;
        int duration_seconds = 0;
        std::string mode_used;
        int gis_chains_completed = 0;
        int wf_scales_completed = 0;
        bool orientation_gag = false;
        bool sky_toggled = false;
        ZELM_FIELDS(client_id, duration_seconds, mode_used, gis_chains_completed, wf_scales_completed, orientation_gag,
                    sky_toggled)
    };
    struct SheetPayload {
        std::string secret;
        std::string client_id;
        int duration_seconds = 0;
        std::string mode_used;
        int gis_chains_completed = 0;
        int wf_scales_completed = 0;
        bool orientation_gag = false;
        bool sky_toggled = false;
        std::string app_version;
        std::string android_version;
        std::string device_model;
        std::string screen_resolution;
        ZELM_FIELDS(secret, client_id, duration_seconds, mode_used, gis_chains_completed, wf_scales_completed,
                    orientation_gag, sky_toggled, app_version, android_version, device_model, screen_resolution)
    };
    struct Ga4Params {
        std::string app_version;
        std::string android_version;
        std::string device_model;
        std::string screen_resolution;
        ZELM_FIELDS(app_version, android_version, device_model, screen_resolution)
    };
    using Ga4Event = AnalyticsEvent<Ga4Params>;
    using Ga4Payload = AnalyticsEventPayload<Ga4Params>;

    Apk_Analytics();

    static Apk_Analytics* Instance() { return static_cast<Apk_Analytics*>(instance_); }

    static void RecordGISChain();
    static void RecordWFScale();
    static void RecordOrientationGag();
    static void RecordSkyToggle();
    static void RecordModeUsed(const std::string& mode);

    // Starts FlushThenQuit: the flush, then the application quits.
    void FlushSessionAndQuit();

private:
    friend struct ApkSessionAnalyticsProbe;

    ApkSessionAnalytics*& Slot() override { return instance_; }
    void Register(bool on) override;
    void ResetCounters() override;
    std::string MetricsJson() override;
    std::optional<std::string> ReadMetrics(std::string_view text) const override;
    std::string SheetJson(const std::string& metrics) const override;
    std::string Ga4Json() const override;
    std::string ComputeMode() const;
    engine::Routine FlushThenQuit();

    static inline ApkSessionAnalytics* instance_ = nullptr;

    int _gisChains = 0, _wfScales = 0;
    bool _orientationGag = false, _skyToggled = false, _gisUsed = false, _wfUsed = false;
};

// The pi edition's recorder.
class Apk_PiAnalytics final : public ApkSessionAnalytics {
public:
    static constexpr const char* MOBILE_SCENE = "PELVOPi";
    static constexpr const char* PREF_CLIENT_ID = "Apk_Pi_ClientId";
    static constexpr const char* PREF_PENDING_SESSION = "Apk_Pi_PendingSession";
    static constexpr const char* PREF_UNSENT_SESSIONS = "Apk_Pi_UnsentSessions";
    static constexpr const char* PREF_LAUNCH_COUNT = "Apk_Pi_LaunchCount";

    struct SessionMetrics {
        std::string client_id;
        int duration_seconds = 0;
        bool funnel_full = false;
        float rain_min = 0, rain_max = 0, wind_min = 0, wind_max = 0;
        int digits_played = 0;
        int launch_count = 0;
        ZELM_FIELDS(client_id, duration_seconds, funnel_full, rain_min, rain_max, wind_min, wind_max, digits_played,
                    launch_count)
    };
    struct SheetPayload {
        std::string secret;
        std::string client_id;
        int duration_seconds = 0;
        bool funnel_full = false;
        float rain_min = 0, rain_max = 0, wind_min = 0, wind_max = 0;
        int digits_played = 0;
        int launch_count = 0;
        std::string app_version;
        std::string android_version;
        std::string device_model;
        std::string screen_resolution;
        ZELM_FIELDS(secret, client_id, duration_seconds, funnel_full, rain_min, rain_max, wind_min, wind_max,
                    digits_played, launch_count, app_version, android_version, device_model, screen_resolution)
    };
    struct Ga4Params {
        std::string app_version;
        std::string android_version;
        std::string device_model;
        std::string screen_resolution;
        int launch_count = 0;
        ZELM_FIELDS(app_version, android_version, device_model, screen_resolution, launch_count)
    };
    using Ga4Event = AnalyticsEvent<Ga4Params>;
    using Ga4Payload = AnalyticsEventPayload<Ga4Params>;

    Apk_PiAnalytics();

    static Apk_PiAnalytics* Instance() { return static_cast<Apk_PiAnalytics*>(instance_); }

    static void RecordRainValue(float value);
    static void RecordWindValue(float value);
    static void RecordDigitPlayed();
    static void RecordFunnelFull();

private:
    friend struct ApkSessionAnalyticsProbe;

    ApkSessionAnalytics*& Slot() override { return instance_; }
    void Register(bool on) override;
    void ResetCounters() override;
    void CountLaunch() override;
    std::string MetricsJson() override;
    std::optional<std::string> ReadMetrics(std::string_view text) const override;
    std::string SheetJson(const std::string& metrics) const override;
    std::string Ga4Json() const override;

    static inline ApkSessionAnalytics* instance_ = nullptr;

    bool _funnelFull = false, _rainSeen = false, _windSeen = false;
    float _rainMin = 0, _rainMax = 0, _windMin = 0, _windMax = 0;
    int _digitsPlayed = 0, _launchCount = 0;
};

}  // namespace museum
