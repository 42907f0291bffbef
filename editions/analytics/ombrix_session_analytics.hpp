#pragma once
// The tiling phone edition's anonymous usage recorder. One component in the edition's scene
// measures each session of use (foreground time, seconds in each tiling activity, tab
// openings, demos started and completed), keeps the running session's row in stored
// preferences so that it survives a kill, keeps the rows of earlier sessions that were never
// confirmed in a bounded queue, and posts every row as JSON to a spreadsheet web app. A row
// leaves the device only when the server confirms it ("ok": true in a 2xx answer). Once per
// run it also posts a launch event to a measurement-protocol collect endpoint.
//
// Endpoints, identifiers and secrets are empty here and in the shipped settings file; only the
// user's settings file fills them (analytics_settings.hpp), so the editions send nothing as
// shipped. The secret goes only into the posted copy of a row: never into a preference, a
// stored row or a log line; no log line shows a URL.
//
// The rooms reach the recorder through museum::ITilingSessionRecorder (the rooms sit below
// the editions): the active instance registers a link there while it lives. The static
// operations do nothing without an active instance, so the room code runs unchanged in the
// museum. Everything runs on the main thread; routines interleave only at their waits.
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
#include "frame/records/session_recorders.hpp"

namespace museum {

// The record of one session; the JSON keys are the field names in this order.
struct SessionRow {
    std::string secret;  // "" when stored; only the posted copy carries the sheet's secret
    std::string client_id;
    int duration_seconds = 0;
    int tab_main = 0;
    int tab_penrose = 0;
    int tab_hat = 0;
    int sec_interactive = 0;
    int sec_random = 0;
    int sec_demo = 0;
    int sec_hat = 0;
    int demo_started = 0;
    int demo_completed = 0;
    std::string app_version;
    std::string android_version;  // the operating system's description
    std::string device_model;
    std::string screen_resolution;  // "1080x2400"
    std::string session_id;
    ZELM_FIELDS(secret, client_id, duration_seconds, tab_main, tab_penrose, tab_hat, sec_interactive, sec_random,
                sec_demo, sec_hat, demo_started, demo_completed, app_version, android_version, device_model,
                screen_resolution, session_id)
};

struct QueuedSession {
    std::string id;                 // the session id
    std::optional<SessionRow> row;  // none when the stored text had no row
    ZELM_FIELDS(id, row)
};

struct SessionQueue {
    std::vector<std::optional<QueuedSession>> items;  // oldest first; none for a null item
    ZELM_FIELDS(items)
};

// The stored texts read back. A text that cannot be read gives no record (an empty queue);
// queue items that are null, have no row or have an empty id are dropped.
std::optional<QueuedSession> ReadQueuedSession(std::string_view text);
SessionQueue ReadSessionQueue(std::string_view text);

struct Ga4Params {
    std::string app_version;
    std::string android_version;
    std::string device_model;
    std::string screen_resolution;
    std::int64_t session_id = 0;
    int engagement_time_msec = 0;
    ZELM_FIELDS(app_version, android_version, device_model, screen_resolution, session_id, engagement_time_msec)
};

using Ga4Event = AnalyticsEvent<Ga4Params>;
using Ga4Payload = AnalyticsEventPayload<Ga4Params>;

class Ombrix_SessionAnalytics : public engine::Component {
public:
    using SessionActivity = museum::SessionActivity;
    enum class SessionTab { Main = 0, Penrose = 1, Hat = 2 };

    // Settings, set in the scene; empty ones are filled from the analytics settings files.
    std::string appId;                       // prefix of every preference key and of the version
    std::vector<std::string> allowedScenes;  // scenes in which the recorder may activate
    std::string ga4MeasurementId;
    std::string ga4ApiSecret;
    std::string ga4Endpoint;  // the collect endpoint; may already carry a query
    std::string sheetEndpointUrl;
    std::string sheetSecret;
    bool sendFromEditor = false;
    ZELM_FIELDS(appId, allowedScenes, ga4MeasurementId, ga4ApiSecret, ga4Endpoint, sheetEndpointUrl, sheetSecret,
                sendFromEditor)

    static constexpr float SnapshotInterval = 30.0f;        // seconds, first call after one interval
    static constexpr double FlushMaxWait = 3.0;             // seconds of real time
    static constexpr int MaxQueued = 20;
    static constexpr double RequestTimeout = 10.0;          // seconds
    static constexpr double LaunchDelay = 3.0;              // seconds of real time
    static constexpr float MaxFrameSeconds = 0.5f;
    static constexpr double NewSessionAfterBackgroundSeconds = 1800.0;
    static constexpr int LaunchEngagementMsec = 1000;
    // Whether the answer holds the pattern "ok"\s*:\s*true anywhere (case-sensitive; white
    // space as the C locale has it). Matched by hand in one pass: a regular-expression engine
    // that recurses per character overflows the stack on a long run of white space.
    static bool OkTrue(std::string_view answer);

    // The active recorder, or none.
    static Ombrix_SessionAnalytics* Instance() { return instance_; }

    // What the rooms and the shell call; each does nothing without an active recorder.
    static void RecordTabOpened(SessionTab tab);
    static void ReportActivity(SessionActivity activity);  // once per frame, the activity on screen
    static void RecordDemoStarted();
    static void RecordDemoCompleted();

    // The flush on quit: ends at most FlushMaxWait (plus a frame) after it starts, with the
    // running session confirmed or still stored for the next launch.
    engine::Routine FlushSessionRoutine();

    std::string KeyClientId() const { return appId + ".session_analytics.client_id"; }
    std::string KeyCurrent() const { return appId + ".session_analytics.current"; }
    std::string KeyQueue() const { return appId + ".session_analytics.queue"; }
    std::string AppVersion() const;

    // Keeps only A-Z, a-z, 0-9 and '-', at most 64 of them.
    static std::string SanitizeSessionId(const std::string& id);

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationQuit() override;
    void OnDestroy() override;

private:
    friend struct OmbrixSessionAnalyticsProbe;  // the tests' view of the session state

    bool IsActive() const { return instance_ == this; }
    bool IsAllowedScene(const std::string& sceneName) const;
    void MovePreviousSessionToQueue();
    void SaveSnapshot();
    void StartSnapshots();
    void StopSnapshots();
    engine::Routine LaunchSequence();
    void OnForegroundChanged();
    void StartNewSession(double awaySeconds);
    engine::Routine SendQueueAfterDelay();
    engine::Routine SendCurrent();
    SessionRow BuildRow();
    SessionQueue LoadQueue() const;
    void SaveQueue(const SessionQueue& queue) const;
    engine::Routine SendQueue();
    std::string GetOrCreateClientId() const;
    engine::Routine PostRow(SessionRow stored, std::string tag, std::function<void(bool)> done);
    engine::Routine SendLaunchEvent();

    void AddTab(SessionTab tab);
    void AddActivity(SessionActivity activity);

    static inline Ombrix_SessionAnalytics* instance_ = nullptr;

    std::string _sessionId;
    float _foregroundSeconds = 0;
    std::int64_t _backgroundSinceTicks = 0;
    std::int64_t _ga4SessionId = 0;
    int _tabMain = 0, _tabPenrose = 0, _tabHat = 0;
    float _secInteractive = 0, _secRandom = 0, _secDemo = 0, _secHat = 0;
    int _demoStarted = 0, _demoCompleted = 0;
    int _lastActivityFrame = -1;
    bool _focused = true;
    bool _paused = false;
    bool _closed = false;
    bool _currentSending = false;
    bool _queueSending = false;

    std::uint64_t snapshotInvoke_ = 0;  // the repeating "SaveSnapshot", 0 when none
};

// The recorder as the tiling edition's scene holds it: "OmbrixRizezOvorido" as its app id and
// its one allowed scene, everything else from the settings files.
Ombrix_SessionAnalytics* AddOmbrixSessionAnalytics();

}  // namespace museum
