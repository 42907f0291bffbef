/*
 * Counts what happens in one phone session, keeps the totals in Prefs and sends them, as a rule,
 * at a later launch. Awake claims the class's slot; Start moves the last run's snapshot to the
 * unsent list, opens a new session and starts LaunchSequence, which sends the oldest unsent
 * record, then a launch ping, then repeats snapshots. ApkSessionAnalytics holds this flow, while
 * Apk_Analytics and Apk_PiAnalytics supply counters and JSON forms. Rooms report through two link
 * objects. _sessionSent allows one session send per run, shared by the launch and quit paths.
 */
#include "editions/analytics/apk_session_analytics.hpp"

#include <algorithm>
#include <memory>
#include <utility>

#include "editions/analytics/analytics_settings.hpp"
#include "engine/base/format.hpp"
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
#include "frame/records/session_recorders.hpp"
#include "rooms/others/pi/pi_room_stats.hpp"

namespace museum {

using namespace engine;

namespace {

// The values are positional, so their order must follow the fields of ApkFamily. Of the two
// messages, the first belongs to the launch ping and the second to the session send.
const ApkFamily kCompass{
    "Apk_Analytics",
    Apk_Analytics::MOBILE_SCENE,
    "QuastelCompass-v",
    Apk_Analytics::PREF_CLIENT_ID,
    Apk_Analytics::PREF_PENDING_SESSION,
    Apk_Analytics::PREF_UNSENT_SESSIONS,
    "measurementId / apiSecret not assigned in the Inspector — launch ping skipped.",
    "sheetEndpointUrl / sheetSecret not assigned — session send skipped.",
    true,
};

// With the closing flag false, log lines leave out the server's answer for pings and failed
// session sends; the line of an accepted session still carries it.
const ApkFamily kPi{
    "Apk_PiAnalytics",
    Apk_PiAnalytics::MOBILE_SCENE,
    "PELVOPi-v",
    Apk_PiAnalytics::PREF_CLIENT_ID,
    Apk_PiAnalytics::PREF_PENDING_SESSION,
    Apk_PiAnalytics::PREF_UNSENT_SESSIONS,
    "measurementId / apiSecret not assigned (Drizzon GA4) — launch ping skipped.",
    "sheetEndpointUrl / sheetSecret not assigned (Drizzon sheet) — session send skipped.",
    false,
};

// The rooms' views of the active recorders: every call goes to the static operations.
struct CompassLink final : ICompassSessionRecorder {
    void RecordModeUsed(const std::string& mode) override { Apk_Analytics::RecordModeUsed(mode); }
    void RecordGISChain() override { Apk_Analytics::RecordGISChain(); }
    void RecordWFScale() override { Apk_Analytics::RecordWFScale(); }
    void RecordOrientationGag() override { Apk_Analytics::RecordOrientationGag(); }
};
// A single object with a fixed address: Register compares that address to tell whether this
// recorder is still the current one.
CompassLink compassLink;

struct PiLink final : IPiRoomStats {
    void RecordDigitPlayed() override { Apk_PiAnalytics::RecordDigitPlayed(); }
    void RecordFunnelFull() override { Apk_PiAnalytics::RecordFunnelFull(); }
    void RecordRainValue(float v) override { Apk_PiAnalytics::RecordRainValue(v); }
    void RecordWindValue(float v) override { Apk_PiAnalytics::RecordWindValue(v); }
};
PiLink piLink;

// Reads the text into the record type and writes it out again, so equal records become equal
// strings whatever their original spacing or key order. The searches in the unsent list compare
// strings and rely on this. Empty or unreadable text gives nullopt.
template <class T>
std::optional<std::string> Normalised(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::optional<T> record = Json::FromJson<T>(text);
    if (!record) return std::nullopt;
    return Json::ToJson(*record, false);
}

// The posted body: the secret, the record's fields, then the sending run's version and device.
template <class Sheet, class Metrics>
std::string SheetFor(const std::string& metrics, const std::string& secret, const std::string& version) {
    Sheet sheet;
    std::optional<Json::Value> fields = Json::Parse(metrics);
    if (fields) Json::Overlay(*fields, sheet);
    // Set after the overlay, so the current secret, version and device replace any such fields in
    // the stored record.
    sheet.secret = secret;
    sheet.app_version = version;
    sheet.android_version = SystemInfo::operatingSystem();
    sheet.device_model = SystemInfo::deviceModel();
    sheet.screen_resolution = SystemInfo::screenResolution();
    return Json::ToJson(sheet, false);
}

}  // namespace

// ------------------------------------------------------------------ the family

bool ApkSessionAnalytics::IsActive() const {
    // Slot is not const, hence the cast; the slot is only read here. An instance that never
    // claimed it in Awake is inactive.
    return const_cast<ApkSessionAnalytics*>(this)->Slot() == this;
}

bool ApkSessionAnalytics::InScene(const char* scene, ApkSessionAnalytics* instance) {
    return instance != nullptr && SceneManager::GetActiveScene().name() == scene;
}

void ApkSessionAnalytics::Info(const std::string& line) const {
    Debug::Log("[" + std::string(family_.className) + "] " + line);
}

void ApkSessionAnalytics::Warn(const std::string& line) const {
    Debug::LogWarning("[" + std::string(family_.className) + "] " + line);
}

// Works on its own copy. Plain secrets are masked first; the ping's URL carries the secret in
// escaped form, which may not match the plain one, so queries are cut as well.
std::string ApkSessionAnalytics::ForLog(std::string text) const {
    for (const std::string* secret : {&apiSecret, &sheetSecret}) text = Str::Replace(text, *secret, "***");
    // A URL's query can carry an identifier or a secret: it is cut.
    for (std::size_t at = text.find("://"); at != std::string::npos; at = text.find("://", at + 3)) {
        // The query runs from '?' to the next blank, quote or angle bracket: with '?' at 20 and a
        // blank at 25, five characters go. When the URL ends the text, end is npos, the largest
        // value, so the test still holds and the rest is erased.
        const std::size_t end = text.find_first_of(" \t\r\n'\"<>", at);
        const std::size_t q = text.find('?', at);
        if (q != std::string::npos && q < end) text.erase(q, (end == std::string::npos ? text.size() : end) - q);
    }
    // Keeps a server's answer of several lines from breaking up the log line that quotes it.
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

// Only an instance in the family's scene that finds the slot free, or already its own, becomes
// active and registers. A second one destroys itself, and the slot test in OnDestroy keeps it from
// unregistering the first.
void ApkSessionAnalytics::Awake() {
    AnalyticsSettings::FillEmptyFields(*this, family_.className, "[" + std::string(family_.className) + "]");
    if (SceneManager::GetActiveScene().name() != family_.scene) return;
    ApkSessionAnalytics*& slot = Slot();
    if (slot && slot != this) {
        Destroy(this);
        return;
    }
    slot = this;
    _sessionSent = false;
    // The prefix ends in "v", so version 1.2 gives "QuastelCompass-v1.2" in the compass edition.
    // This replaces the constructor's value.
    appVersion = family_.versionPrefix + Application::version();
    Register(true);
}

// The order matters: snapshots overwrite the pending key, so the last run's record must leave it
// before this session begins. CountLaunch comes before any record or ping that carries the count.
void ApkSessionAnalytics::Start() {
    if (!IsActive()) return;
    MovePendingToUnsent();
    CountLaunch();
    BeginSession();
    StartRoutine(LaunchSequence());
}

void ApkSessionAnalytics::BeginSession() {
    _sessionStart = Time::realtimeSinceStartup();
    ResetCounters();
    // Set last: until then SaveSnapshot does nothing, so no record is written with an old start
    // time or old counters.
    _sessionActive = true;
}

// Android may end a paused app without another callback, so the totals are saved now. Coming back
// from a pause needs nothing, as the session simply goes on.
void ApkSessionAnalytics::OnApplicationPause(bool paused) {
    if (paused) SaveSnapshot();
}

void ApkSessionAnalytics::OnApplicationQuit() { SaveSnapshot(); }

void ApkSessionAnalytics::OnDestroy() {
    if (!IsActive()) return;
    Slot() = nullptr;
    Register(false);
}

// Whole seconds, cut rather than rounded: 59.9 gives 59. The lower bound keeps a negative
// difference out of the record.
int ApkSessionAnalytics::SessionSeconds() const {
    return std::max(0, static_cast<int>(Time::realtimeSinceStartup() - _sessionStart));
}

// Replaces the one pending record. The counters run from the start of the session, so the newest
// snapshot contains what the earlier ones held.
void ApkSessionAnalytics::SaveSnapshot() {
    if (!_sessionActive) return;
    Prefs::SetString(family_.prefPending, MetricsJson());
    Prefs::Save();
}

std::string ApkSessionAnalytics::GetOrCreateClientId() const { return GetOrCreateClientIdAt(family_.prefClientId); }

// ------------------------------------------------------------------ records of earlier runs

std::vector<std::string> ApkSessionAnalytics::LoadUnsent() const {
    const std::string text = Prefs::GetString(family_.prefUnsent);
    std::vector<std::string> records;
    if (text.empty()) return records;
    std::optional<Json::Value> list = Json::Parse(text);
    if (!list || !list->is_array()) {
        // The damaged list is deleted and saved at once, so the next launch does not meet it
        // again.
        Info("the list of unsent sessions could not be read; dropped.");
        Prefs::DeleteKey(family_.prefUnsent);
        Prefs::Save();
        return records;
    }
    // Each item goes through ReadMetrics to get the same normal form as a pending record.
    // Unreadable items are skipped one by one, and the next SaveUnsent leaves them out for good.
    for (const Json::Value& item : *list)
        if (std::optional<std::string> record = ReadMetrics(Json::Dump(item, -1))) records.push_back(std::move(*record));
    return records;
}

// Changes the stored value without calling Prefs::Save; both paths that use it save afterwards. An
// empty list removes the key instead of storing "[]".
void ApkSessionAnalytics::SaveUnsent(const std::vector<std::string>& records) const {
    if (records.empty()) {
        Prefs::DeleteKey(family_.prefUnsent);
        return;
    }
    Json::Value list = Json::Value::array();
    for (const std::string& r : records)
        if (std::optional<Json::Value> v = Json::Parse(r)) list.push_back(std::move(*v));
    Prefs::SetString(family_.prefUnsent, Json::Dump(list, -1));
}

// Moves the last run's snapshot to the end of the unsent list, then picks the front, the oldest
// record, for this launch to send.
void ApkSessionAnalytics::MovePendingToUnsent() {
    std::vector<std::string> unsent = LoadUnsent();
    const std::string pending = Prefs::GetString(family_.prefPending);
    bool dropped = false;
    if (!pending.empty()) {
        std::optional<std::string> record = ReadMetrics(pending);
        // Deleted whether or not the text was readable, so a damaged snapshot is reported once and
        // not at every launch.
        Prefs::DeleteKey(family_.prefPending);
        if (record) {
            // A record already in the list is not added again, so it cannot be sent twice from
            // there.
            if (std::find(unsent.begin(), unsent.end(), *record) == unsent.end()) unsent.push_back(std::move(*record));
            // New records join at the back, so cutting from the front drops the oldest: one record
            // above the limit removes the first.
            if (unsent.size() > static_cast<std::size_t>(MaxUnsent))
                unsent.erase(unsent.begin(), unsent.end() - MaxUnsent);
            SaveUnsent(unsent);
        } else {
            dropped = true;
            Info("the pending session of the last run could not be read; dropped.");
        }
        // One save covers both the removed pending key and the longer list.
        Prefs::Save();
    }
    // After an unreadable pending text this run sends no "previous"; the list waits.
    _pendingFromLastRun = dropped || unsent.empty() ? std::string() : unsent.front();
}

// ------------------------------------------------------------------ sending

Routine ApkSessionAnalytics::LaunchSequence() {
    // Leaves before the repeating snapshots are set up, so in the editor snapshots come only from
    // a pause, a quit or a flush.
    if (Application::isEditor() && !sendFromEditor) {
        Info("Editor play — analytics suppressed (set sendFromEditor=true to test).");
        co_return;
    }
    co_await WaitForSeconds(LaunchDelay);
    if (!_pendingFromLastRun.empty()) {
        // A copy in the routine's own frame: the callback below holds a reference to it across the
        // wait.
        const std::string record = _pendingFromLastRun;
        const std::string tag = "previous";
        // Loads the list afresh after the answer and removes just the accepted record. With three
        // unsent records, this launch sends the first and leaves two for later ones.
        const std::function<void()> accepted = [this, &record] {
            std::vector<std::string> unsent = LoadUnsent();
            auto it = std::find(unsent.begin(), unsent.end(), record);
            if (it != unsent.end()) unsent.erase(it);
            SaveUnsent(unsent);
        };
        co_await SendSessionToSheet(record, tag, accepted);
        _pendingFromLastRun.clear();
    }
    // Sent whatever became of the session record; the two do not depend on each other.
    co_await SendLaunchPing();
    // The first repeat comes a full interval later, so this snapshot covers the time until then.
    SaveSnapshot();
    snapshotInvoke_ = InvokeRepeating([this] { SaveSnapshot(); }, SNAPSHOT_INTERVAL, SNAPSHOT_INTERVAL);
}

// The arguments are the caller's named locals: it waits for the routine, so they outlive it.
Routine ApkSessionAnalytics::SendSessionToSheet(const std::string& metrics, const std::string& tag,
                                                const std::function<void()>& accepted) {
    // Set before the settings are checked and before the wait, so a skipped or failed attempt also
    // uses up this run's send. If an earlier record went out at launch, the quit send is skipped
    // and the current session stays pending for the next run.
    if (_sessionSent) {
        Info("session send (" + tag + ") skipped — already sent this run.");
        co_return;
    }
    _sessionSent = true;
    if (sheetEndpointUrl.empty() || sheetSecret.empty()) {
        Warn(family_.sheetSettingsWarning);
        co_return;
    }
    Info("sending session (" + tag + ")");
    HttpRequest request = HttpRequest::PostJson(sheetEndpointUrl, SheetJson(metrics));
    request.timeoutSeconds = RequestTimeout;
    // Lives in the routine's frame, so the request is released both at the normal end and when the
    // routine is dropped in mid-wait.
    ReleaseAtEnd pending{Http::Send(std::move(request))};
    co_await pending.op;
    const HttpOperation& op = *pending.op;
    // The HTTP code decides here: 204 counts as accepted, 302 does not. Nothing was removed
    // beforehand, so after a failure the record is still stored for a later launch.
    if (op.code() >= 200 && op.code() <= 299) {
        accepted();
        Prefs::Save();
        Info(Format("session sent OK ({0}) (HTTP {1}); pending cleared. body={2}", tag, op.code(), ForLog(op.text())));
    } else if (family_.answerInLines) {
        Info(Format("session send FAILED ({0}) (kept for retry): result={1} HTTP={2} error={3} body={4}", tag,
                    HttpOutcomeName(op.outcome()), op.code(), ForLog(op.error()), ForLog(op.text())));
    } else {
        Info(Format("session send FAILED ({0}) (kept for retry): result={1} HTTP={2} error={3}", tag,
                    HttpOutcomeName(op.outcome()), op.code(), ForLog(op.error())));
    }
}

// The ping is not stored or retried: a failure is logged and the next launch sends its own.
Routine ApkSessionAnalytics::SendLaunchPing() {
    if (measurementId.empty() || apiSecret.empty()) {
        Warn(family_.pingSettingsWarning);
        co_return;
    }
    // Escaping keeps a character such as '&' inside a value from starting a new parameter.
    const std::string url = endpoint + "?measurement_id=" + Http::EscapeQueryValue(measurementId) +
                            "&api_secret=" + Http::EscapeQueryValue(apiSecret);
    if (family_.answerInLines) Info("sending ping");
    HttpRequest request = HttpRequest::PostJson(url, Ga4Json());
    request.timeoutSeconds = RequestTimeout;
    ReleaseAtEnd pending{Http::Send(std::move(request))};
    co_await pending.op;
    const HttpOperation& op = *pending.op;
    // Judged by the request's outcome, unlike the session send, which tests the code's range.
    const bool ok = op.outcome() == HttpOutcome::Success;
    if (ok && family_.answerInLines)
        Info(Format("apk_launch sent OK (HTTP {0}). body={1}", op.code(), ForLog(op.text())));
    else if (ok)
        Info(Format("apk_launch sent OK (HTTP {0}).", op.code()));
    else if (family_.answerInLines)
        Info(Format("apk_launch ping FAILED (ignored): result={0} HTTP={1} error={2} body={3}",
                    HttpOutcomeName(op.outcome()), op.code(), ForLog(op.error()), ForLog(op.text())));
    else
        Info(Format("apk_launch ping FAILED (ignored): result={0} error={1}", HttpOutcomeName(op.outcome()),
                    ForLog(op.error())));
}

// Takes a fresh snapshot so the sent record reaches up to now, then reads it back in normal form.
// The pending key is removed only on acceptance; otherwise the next launch finds it and moves it
// to the unsent list.
Routine ApkSessionAnalytics::FlushSessionRoutine() {
    SaveSnapshot();
    const std::string text = Prefs::GetString(family_.prefPending);
    if (text.empty()) co_return;
    std::optional<std::string> record = ReadMetrics(text);
    if (!record) co_return;
    const char* key = family_.prefPending;
    const std::string tag = "quit";
    const std::function<void()> accepted = [key] { Prefs::DeleteKey(key); };
    co_await SendSessionToSheet(*record, tag, accepted);
}

// ------------------------------------------------------------------ compass

Apk_Analytics::Apk_Analytics() : ApkSessionAnalytics(kCompass) { appVersion = "QuastelCompass-v1"; }

// Sets the flag as well as the count, so ComputeMode sees the use even if RecordModeUsed was never
// called.
void Apk_Analytics::RecordGISChain() {
    Record<Apk_Analytics>([](Apk_Analytics& a) {
        a._gisUsed = true;
        ++a._gisChains;
    });
}
void Apk_Analytics::RecordWFScale() {
    Record<Apk_Analytics>([](Apk_Analytics& a) {
        a._wfUsed = true;
        ++a._wfScales;
    });
}
void Apk_Analytics::RecordOrientationGag() {
    Record<Apk_Analytics>([](Apk_Analytics& a) { a._orientationGag = true; });
}
void Apk_Analytics::RecordSkyToggle() {
    Record<Apk_Analytics>([](Apk_Analytics& a) { a._skyToggled = true; });
}
// Matches without regard to ASCII case: "gis-chain" counts as GIS, and any other non-empty name as
// WF. An empty name changes nothing. No chain or scale is counted here.
void Apk_Analytics::RecordModeUsed(const std::string& mode) {
    Record<Apk_Analytics>([&](Apk_Analytics& a) {
        if (mode.empty()) return;
        std::string upper = mode;
        for (char& c : upper) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
        if (upper.find("GIS") != std::string::npos) a._gisUsed = true;
        else a._wfUsed = true;
    });
}

// Clears the pointer only while it still names this link, so a late unregistering cannot remove
// another recorder.
void Apk_Analytics::Register(bool on) {
    if (on) ICompassSessionRecorder::Current = &compassLink;
    else if (ICompassSessionRecorder::Current == &compassLink) ICompassSessionRecorder::Current = nullptr;
}

void Apk_Analytics::ResetCounters() {
    _gisChains = _wfScales = 0;
    _orientationGag = _skyToggled = _gisUsed = _wfUsed = false;
}

std::string Apk_Analytics::ComputeMode() const {
    if (_gisUsed && _wfUsed) return "both";
    if (_gisUsed) return "GIS";
    if (_wfUsed) return "WF";
    return "none";
}

std::string Apk_Analytics::MetricsJson() {
    // Positional: the two counts are neighbours of one type, as are the two flags, so a swap would
    // compile and mix up the values.
    SessionMetrics m{GetOrCreateClientId(), SessionSeconds(), ComputeMode(), _gisChains, _wfScales, _orientationGag,
                     _skyToggled};
    return Json::ToJson(m, false);
}

std::optional<std::string> Apk_Analytics::ReadMetrics(std::string_view text) const {
    return Normalised<SessionMetrics>(text);
}

std::string Apk_Analytics::SheetJson(const std::string& metrics) const {
    return SheetFor<SheetPayload, SessionMetrics>(metrics, sheetSecret, appVersion);
}

std::string Apk_Analytics::Ga4Json() const {
    Ga4Payload payload{GetOrCreateClientId(), {}};
    payload.events.push_back({"apk_launch",
                              {appVersion, SystemInfo::operatingSystem(), SystemInfo::deviceModel(),
                               SystemInfo::screenResolution()}});
    return Json::ToJson(payload, false);
}

void Apk_Analytics::FlushSessionAndQuit() { StartRoutine(FlushThenQuit()); }

// Quits once the flush is over, even if it was skipped or failed. The request's timeout limits how
// long a silent server can hold this up.
Routine Apk_Analytics::FlushThenQuit() {
    co_await FlushSessionRoutine();
    Application::Quit();
}

// ------------------------------------------------------------------ pi

Apk_PiAnalytics::Apk_PiAnalytics() : ApkSessionAnalytics(kPi) { appVersion = "PELVOPi-v1"; }

namespace {
// The first value sets both ends; starting from 0 would put a false reading in the range. Values
// 5, 3 and 8 give 3 to 8, not 0 to 8.
void Widen(float value, bool& seen, float& lo, float& hi) {
    if (!seen) {
        lo = hi = value;
        seen = true;
        return;
    }
    lo = std::min(lo, value);
    hi = std::max(hi, value);
}
}  // namespace

void Apk_PiAnalytics::RecordRainValue(float value) {
    Record<Apk_PiAnalytics>([&](Apk_PiAnalytics& a) { Widen(value, a._rainSeen, a._rainMin, a._rainMax); });
}
void Apk_PiAnalytics::RecordWindValue(float value) {
    Record<Apk_PiAnalytics>([&](Apk_PiAnalytics& a) { Widen(value, a._windSeen, a._windMin, a._windMax); });
}
void Apk_PiAnalytics::RecordDigitPlayed() {
    Record<Apk_PiAnalytics>([](Apk_PiAnalytics& a) { ++a._digitsPlayed; });
}
void Apk_PiAnalytics::RecordFunnelFull() {
    Record<Apk_PiAnalytics>([](Apk_PiAnalytics& a) { a._funnelFull = true; });
}

void Apk_PiAnalytics::Register(bool on) {
    if (on) PiRoomStats::recorder = &piLink;
    else if (PiRoomStats::recorder == &piLink) PiRoomStats::recorder = nullptr;
}

// A stored 4 makes this launch the fifth; a missing or negative count makes it the first. Saved at
// once, so a run that ends early still counts.
void Apk_PiAnalytics::CountLaunch() {
    // A stored count of another type reads as 0.
    const int n = std::max(0, Prefs::GetInt(PREF_LAUNCH_COUNT, 0));
    _launchCount = n + 1;
    Prefs::SetInt(PREF_LAUNCH_COUNT, _launchCount);
    Prefs::Save();
}

// Leaves _launchCount alone: Start has already counted this launch when BeginSession calls this.
void Apk_PiAnalytics::ResetCounters() {
    _funnelFull = _rainSeen = _windSeen = false;
    _rainMin = _rainMax = _windMin = _windMax = 0;
    _digitsPlayed = 0;
}

std::string Apk_PiAnalytics::MetricsJson() {
    SessionMetrics m;
    m.client_id = GetOrCreateClientId();
    m.duration_seconds = SessionSeconds();
    m.funnel_full = _funnelFull;
    // The comma joins both assignments under one condition. Without a reading, the record keeps
    // its own defaults instead of the 0 set by ResetCounters.
    if (_rainSeen) m.rain_min = _rainMin, m.rain_max = _rainMax;
    if (_windSeen) m.wind_min = _windMin, m.wind_max = _windMax;
    m.digits_played = _digitsPlayed;
    m.launch_count = _launchCount;
    return Json::ToJson(m, false);
}

std::optional<std::string> Apk_PiAnalytics::ReadMetrics(std::string_view text) const {
    return Normalised<SessionMetrics>(text);
}

std::string Apk_PiAnalytics::SheetJson(const std::string& metrics) const {
    return SheetFor<SheetPayload, SessionMetrics>(metrics, sheetSecret, appVersion);
}

// Adds the launch count to the compass form's parameters, so CountLaunch must have run first, as
// Start ensures.
std::string Apk_PiAnalytics::Ga4Json() const {
    Ga4Payload payload{GetOrCreateClientId(), {}};
    payload.events.push_back({"apk_launch",
                              {appVersion, SystemInfo::operatingSystem(), SystemInfo::deviceModel(),
                               SystemInfo::screenResolution(), _launchCount}});
    return Json::ToJson(payload, false);
}

}  // namespace museum
