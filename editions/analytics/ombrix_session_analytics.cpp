#include "editions/analytics/ombrix_session_analytics.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "editions/analytics/analytics_settings.hpp"
#include "engine/base/format.hpp"
#include "engine/base/guid.hpp"
#include "engine/base/json.hpp"
#include "engine/base/prefs.hpp"
#include "engine/base/strings.hpp"
#include "engine/core/application.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/log.hpp"
#include "engine/core/scene.hpp"
#include "engine/core/time.hpp"
#include "engine/net/http.hpp"
#include "engine/platform/system_info.hpp"

namespace museum {

using namespace engine;

namespace {

constexpr const char* kTag = "[Ombrix_SessionAnalytics] ";

// The rooms' view of the active recorder: every call goes to the static operations.
struct RoomLink final : ITilingSessionRecorder {
    void ReportActivity(SessionActivity activity) override { Ombrix_SessionAnalytics::ReportActivity(activity); }
    void RecordDemoStarted() override { Ombrix_SessionAnalytics::RecordDemoStarted(); }
    void RecordDemoCompleted() override { Ombrix_SessionAnalytics::RecordDemoCompleted(); }
};
RoomLink roomLink;

std::string NewSessionId() { return Guid::NewGuid().ToHexString(); }

}  // namespace

bool Ombrix_SessionAnalytics::OkTrue(std::string_view answer) {
    constexpr std::string_view space = " \t\n\v\f\r";
    for (std::size_t at = answer.find("\"ok\""); at != std::string_view::npos; at = answer.find("\"ok\"", at + 1)) {
        std::size_t i = answer.find_first_not_of(space, at + 4);
        if (i == std::string_view::npos || answer[i] != ':') continue;
        i = answer.find_first_not_of(space, i + 1);
        if (i != std::string_view::npos && answer.substr(i, 4) == "true") return true;
    }
    return false;
}

std::string Ombrix_SessionAnalytics::AppVersion() const { return appId + "-v" + Application::version(); }

std::string Ombrix_SessionAnalytics::SanitizeSessionId(const std::string& id) {
    std::string out;
    for (char c : id) {
        if (out.size() >= 64) break;
        bool keep = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-';
        if (keep) out += c;
    }
    return out;
}

// ------------------------------------------------------------------ static operations

void Ombrix_SessionAnalytics::RecordTabOpened(SessionTab tab) {
    if (instance_) instance_->AddTab(tab);
}

void Ombrix_SessionAnalytics::ReportActivity(SessionActivity activity) {
    if (instance_) instance_->AddActivity(activity);
}

void Ombrix_SessionAnalytics::RecordDemoStarted() {
    if (instance_) ++instance_->_demoStarted;
}

void Ombrix_SessionAnalytics::RecordDemoCompleted() {
    if (instance_) ++instance_->_demoCompleted;
}

void Ombrix_SessionAnalytics::AddTab(SessionTab tab) {
    switch (tab) {
        case SessionTab::Main: ++_tabMain; break;
        case SessionTab::Penrose: ++_tabPenrose; break;
        case SessionTab::Hat: ++_tabHat; break;
    }
}

void Ombrix_SessionAnalytics::AddActivity(SessionActivity activity) {
    // The first report of a frame uses the frame up, even when it adds nothing.
    const int frame = Time::frameCount();
    if (frame == _lastActivityFrame) return;
    _lastActivityFrame = frame;
    if (!_focused || _paused) return;
    const float seconds = std::min(Time::unscaledDeltaTime(), MaxFrameSeconds);
    switch (activity) {
        case SessionActivity::PenroseInteractive: _secInteractive += seconds; break;
        case SessionActivity::PenroseRandom: _secRandom += seconds; break;
        case SessionActivity::PenroseDemo: _secDemo += seconds; break;
        case SessionActivity::Hat: _secHat += seconds; break;
        default: break;
    }
}

// ------------------------------------------------------------------ life cycle

bool Ombrix_SessionAnalytics::IsAllowedScene(const std::string& sceneName) const {
    return std::any_of(allowedScenes.begin(), allowedScenes.end(),
                       [&](const std::string& s) { return !s.empty() && s == sceneName; });
}

void Ombrix_SessionAnalytics::Awake() {
    AnalyticsSettings::FillEmptyFields(*this, "Ombrix_SessionAnalytics", "[Ombrix_SessionAnalytics]");
    if (!IsAllowedScene(gameObject()->scene() ? gameObject()->scene()->name() : SceneManager::GetActiveScene().name()))
        return;
    if (appId.empty()) {
        Debug::LogWarning(std::string(kTag) + "appId is empty: analytics inactive.");
        return;
    }
    if (Application::isEditor() && !sendFromEditor) {
        Debug::Log(std::string(kTag) + "Editor: inactive (turn sendFromEditor on to test).");
        return;
    }
    if (instance_ && instance_ != this) {
        Destroy(this);
        return;
    }
    instance_ = this;
    ITilingSessionRecorder::Current = &roomLink;
    _sessionId = NewSessionId();
    _foregroundSeconds = 0;
    _ga4SessionId = std::max<std::int64_t>(1, UtcClock::nowUnixSeconds());
    _focused = true;
}

void Ombrix_SessionAnalytics::Start() {
    if (!IsActive()) return;
    MovePreviousSessionToQueue();
    SaveSnapshot();
    StartSnapshots();
    StartRoutine(LaunchSequence());
}

void Ombrix_SessionAnalytics::Update() {
    if (!IsActive() || !_focused || _paused) return;
    _foregroundSeconds += std::min(Time::unscaledDeltaTime(), MaxFrameSeconds);
}

void Ombrix_SessionAnalytics::OnApplicationPause(bool paused) {
    if (!IsActive()) return;
    if (paused) SaveSnapshot();
    _paused = paused;
    OnForegroundChanged();
}

void Ombrix_SessionAnalytics::OnApplicationFocus(bool focused) {
    if (!IsActive()) return;
    _focused = focused;
    OnForegroundChanged();
}

void Ombrix_SessionAnalytics::OnApplicationQuit() {
    if (IsActive()) SaveSnapshot();
}

void Ombrix_SessionAnalytics::OnDestroy() {
    if (!IsActive()) return;
    SaveSnapshot();
    instance_ = nullptr;
    if (ITilingSessionRecorder::Current == &roomLink) ITilingSessionRecorder::Current = nullptr;
}

void Ombrix_SessionAnalytics::StartSnapshots() {
    snapshotInvoke_ = InvokeRepeating([this] { SaveSnapshot(); }, SnapshotInterval, SnapshotInterval);
}

void Ombrix_SessionAnalytics::StopSnapshots() {
    if (snapshotInvoke_) CancelInvoke(snapshotInvoke_);
    snapshotInvoke_ = 0;
}

// ------------------------------------------------------------------ sessions

void Ombrix_SessionAnalytics::OnForegroundChanged() {
    const std::int64_t now = UtcClock::nowTicks();
    if (_focused && !_paused) {
        if (_backgroundSinceTicks != 0) {
            const double away = static_cast<double>(now - _backgroundSinceTicks) / UtcClock::TicksPerSecond;
            _backgroundSinceTicks = 0;
            if (away > NewSessionAfterBackgroundSeconds) StartNewSession(away);
        }
    } else if (_backgroundSinceTicks == 0) {
        _backgroundSinceTicks = now;
    }
}

void Ombrix_SessionAnalytics::StartNewSession(double awaySeconds) {
    SaveSnapshot();
    MovePreviousSessionToQueue();
    _sessionId = NewSessionId();
    _foregroundSeconds = 0;
    _closed = false;
    _tabMain = _tabPenrose = _tabHat = 0;
    _secInteractive = _secRandom = _secDemo = _secHat = 0;
    _demoStarted = _demoCompleted = 0;
    StopSnapshots();
    SaveSnapshot();
    StartSnapshots();
    Debug::Log(Format("[Ombrix_SessionAnalytics] back after {0:0} min in the background: previous session queued, "
                      "new session started.",
                      awaySeconds / 60.0));
    StartRoutine(SendQueueAfterDelay());
}

void Ombrix_SessionAnalytics::SaveSnapshot() {
    if (!IsActive() || _closed) return;
    QueuedSession snapshot{_sessionId, BuildRow()};
    Prefs::SetString(KeyCurrent(), Json::ToJson(snapshot, false));
    Prefs::Save();
}

SessionRow Ombrix_SessionAnalytics::BuildRow() {
    SessionRow row;
    row.secret = "";
    row.client_id = GetOrCreateClientId();
    row.duration_seconds = std::max(0, static_cast<int>(_foregroundSeconds));
    row.tab_main = _tabMain;
    row.tab_penrose = _tabPenrose;
    row.tab_hat = _tabHat;
    row.sec_interactive = static_cast<int>(_secInteractive);
    row.sec_random = static_cast<int>(_secRandom);
    row.sec_demo = static_cast<int>(_secDemo);
    row.sec_hat = static_cast<int>(_secHat);
    row.demo_started = _demoStarted;
    row.demo_completed = _demoCompleted;
    row.app_version = AppVersion();
    row.android_version = SystemInfo::operatingSystem();
    row.device_model = SystemInfo::deviceModel();
    row.screen_resolution = SystemInfo::screenResolution();
    row.session_id = SanitizeSessionId(_sessionId);
    return row;
}

std::string Ombrix_SessionAnalytics::GetOrCreateClientId() const { return GetOrCreateClientIdAt(KeyClientId()); }

// ------------------------------------------------------------------ the queue

void Ombrix_SessionAnalytics::MovePreviousSessionToQueue() {
    const std::string text = Prefs::GetString(KeyCurrent());
    if (text.empty()) return;
    std::optional<QueuedSession> previous = ReadQueuedSession(text);
    Prefs::DeleteKey(KeyCurrent());
    if (previous && previous->row && !previous->id.empty()) {
        SessionQueue queue = LoadQueue();
        const bool queued = std::any_of(queue.items.begin(), queue.items.end(),
                                        [&](const std::optional<QueuedSession>& q) { return q->id == previous->id; });
        if (!queued) queue.items.push_back(std::move(previous));
        if (queue.items.size() > static_cast<std::size_t>(MaxQueued))
            queue.items.erase(queue.items.begin(), queue.items.end() - MaxQueued);
        SaveQueue(queue);
    }
    Prefs::Save();
}

std::optional<QueuedSession> ReadQueuedSession(std::string_view text) {
    if (text.empty()) return std::nullopt;
    return Json::FromJson<QueuedSession>(text);
}

SessionQueue ReadSessionQueue(std::string_view text) {
    if (text.empty()) return {};
    std::optional<SessionQueue> queue = Json::FromJson<SessionQueue>(text);
    if (!queue) return {};
    std::erase_if(queue->items,
                  [](const std::optional<QueuedSession>& q) { return !q || !q->row || q->id.empty(); });
    return std::move(*queue);
}

SessionQueue Ombrix_SessionAnalytics::LoadQueue() const { return ReadSessionQueue(Prefs::GetString(KeyQueue())); }

void Ombrix_SessionAnalytics::SaveQueue(const SessionQueue& queue) const {
    if (queue.items.empty()) Prefs::DeleteKey(KeyQueue());
    else Prefs::SetString(KeyQueue(), Json::ToJson(queue, false));
}

// ------------------------------------------------------------------ sending

Routine Ombrix_SessionAnalytics::LaunchSequence() {
    co_await WaitForSecondsRealtime(LaunchDelay);
    StartRoutine(SendLaunchEvent());
    co_await SendQueue();
}

Routine Ombrix_SessionAnalytics::SendQueueAfterDelay() {
    co_await WaitForSecondsRealtime(LaunchDelay);
    co_await SendQueue();
}

Routine Ombrix_SessionAnalytics::SendQueue() {
    if (_queueSending) co_return;
    _queueSending = true;
    const std::vector<std::optional<QueuedSession>> items = LoadQueue().items;
    if (!items.empty()) Debug::Log(Format("[Ombrix_SessionAnalytics] sending {0} saved session(s).", items.size()));
    for (const std::optional<QueuedSession>& item : items) {
        SessionRow row = *item->row;
        row.session_id = SanitizeSessionId(item->id);
        bool confirmed = false;
        co_await PostRow(std::move(row), "saved", [&confirmed](bool ok) { confirmed = ok; });
        if (!confirmed) continue;
        // Sessions queued while this pass ran stay: the stored queue is read afresh.
        SessionQueue queue = LoadQueue();
        std::erase_if(queue.items, [&](const std::optional<QueuedSession>& q) { return q->id == item->id; });
        SaveQueue(queue);
        Prefs::Save();
    }
    _queueSending = false;
}

Routine Ombrix_SessionAnalytics::PostRow(SessionRow stored, std::string tag, std::function<void(bool)> done) {
    if (sheetEndpointUrl.empty() || sheetSecret.empty()) {
        Debug::LogWarning(std::string(kTag) + "sheetEndpointUrl / sheetSecret not assigned: session not sent (kept).");
        done(false);
        co_return;
    }
    SessionRow posted = Json::FromJson<SessionRow>(Json::ToJson(stored, false)).value_or(stored);
    posted.secret = sheetSecret;
    HttpRequest request = HttpRequest::PostJson(sheetEndpointUrl, Json::ToJson(posted, false));
    request.timeoutSeconds = RequestTimeout;
    request.redirectLimit = 32;
    ReleaseAtEnd pending{Http::Send(std::move(request))};
    co_await pending.op;
    const HttpOperation& op = *pending.op;
    const bool confirmed = op.code() >= 200 && op.code() <= 299 && !op.text().empty() &&
                           OkTrue(op.text());
    if (confirmed)
        Debug::Log(Format("[Ombrix_SessionAnalytics] session sent ({0}), HTTP {1}.", tag, op.code()));
    else
        Debug::Log(Format("[Ombrix_SessionAnalytics] session NOT confirmed ({0}), kept: result={1} HTTP={2} answer "
                          "length={3}.",
                          tag, HttpOutcomeName(op.outcome()), op.code(), Str::Length(op.text())));
    done(confirmed);
}

Routine Ombrix_SessionAnalytics::SendCurrent() {
    _currentSending = true;
    SessionRow row = BuildRow();
    const std::string sessionId = _sessionId;
    bool confirmed = false;
    co_await PostRow(std::move(row), "current", [&confirmed](bool ok) { confirmed = ok; });
    // A confirmation that arrives after a new session began closes nothing.
    if (confirmed && _sessionId == sessionId) {
        _closed = true;
        StopSnapshots();
        Prefs::DeleteKey(KeyCurrent());
        Prefs::Save();
    }
    _currentSending = false;
}

Routine Ombrix_SessionAnalytics::FlushSessionRoutine() {
    if (!IsActive() || _closed) co_return;
    SaveSnapshot();
    if (!_currentSending) StartRoutine(SendCurrent());
    const double t0 = Time::realtimeSinceStartupAsDouble();
    while (_currentSending && Time::realtimeSinceStartupAsDouble() - t0 < FlushMaxWait) co_await NextFrame();
    if (_currentSending)
        Debug::Log(std::string(kTag) + "flush: no answer within 3 s, the session stays saved for the next launch.");
}

Routine Ombrix_SessionAnalytics::SendLaunchEvent() {
    if (ga4MeasurementId.empty() || ga4ApiSecret.empty() || ga4Endpoint.empty()) {
        Debug::LogWarning(std::string(kTag) +
                          "ga4MeasurementId / ga4ApiSecret / ga4Endpoint not assigned: launch event skipped.");
        co_return;
    }
    Ga4Payload payload;
    payload.client_id = GetOrCreateClientId();
    Ga4Event launch;
    launch.name = "apk_launch";
    launch.params = {AppVersion(), SystemInfo::operatingSystem(), SystemInfo::deviceModel(),
                     SystemInfo::screenResolution(), _ga4SessionId, LaunchEngagementMsec};
    payload.events.push_back(std::move(launch));
    const std::string url = ga4Endpoint + (ga4Endpoint.find('?') != std::string::npos ? "&" : "?") +
                            "measurement_id=" + Http::EscapeQueryValue(ga4MeasurementId) +
                            "&api_secret=" + Http::EscapeQueryValue(ga4ApiSecret);
    HttpRequest request = HttpRequest::PostJson(url, Json::ToJson(payload, false));
    request.timeoutSeconds = RequestTimeout;
    ReleaseAtEnd pending{Http::Send(std::move(request))};
    co_await pending.op;
    Debug::Log(Format("[Ombrix_SessionAnalytics] apk_launch: result={0} HTTP={1}.",
                      HttpOutcomeName(pending.op->outcome()), pending.op->code()));
}

Ombrix_SessionAnalytics* AddOmbrixSessionAnalytics() {
    auto* a = GameObject::Create("Ombrix_SessionAnalytics")->AddComponent<Ombrix_SessionAnalytics>();
    a->appId = "OmbrixRizezOvorido";
    a->allowedScenes = {"OmbrixRizezOvorido"};
    return a;
}

}  // namespace museum
