/*
 * Turns the engine's log messages into file lines, counters and a bounded list in memory. Awake
 * settles which instance is the live one; OnEnable then moves old files away, subscribes and opens
 * the main file. From there a message passes through LogCallback, handle and keep, and every type
 * but Log goes on to LogCondition for its side file. Write results go to wrote, whose queued
 * notices sayWriteFailures logs as warnings, which come back in along the same path. OnDisable
 * ends the subscription and closes the file.
 */
#include "frame/logs/logger.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <map>

#include "engine/base/data_folder.hpp"
#include "engine/base/files.hpp"
#include "engine/base/format.hpp"
#include "engine/base/paths.hpp"
#include "engine/core/engine.hpp"
#include "engine/core/game_object.hpp"
#include "engine/core/scene.hpp"

namespace museum {

using namespace engine;

namespace {

std::string clockText(std::chrono::system_clock::time_point tp) { return FormatDateTime(tp, "HH:mm:ss"); }
std::string stampText(std::chrono::system_clock::time_point tp) { return FormatDateTime(tp, "yyMMdd_HHmm"); }

std::string trim(const std::string& s) {
    auto b = s.find_first_not_of(" \t\r\n\v\f");
    if (b == std::string::npos) return {};
    auto e = s.find_last_not_of(" \t\r\n\v\f");
    return s.substr(b, e - b + 1);
}

bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

std::string activeSceneName() { return SceneManager::GetActiveScene().name(); }

}  // namespace

// One slot above the limit, because keep appends first and drops the oldest entry afterwards.
Logger::Logger() { recentEntries.reserve(RingBufferMax + 1); }

// A copy starts with no open file and no subscription; it is a logger of its own.
Logger::Logger(const Logger& o)
    : Component(o),
      fName(o.fName),
      sessionDate(o.sessionDate),
      minLogLevel(o.minLogLevel),
      lastLog(o.lastLog),
      lastWarning(o.lastWarning),
      lastExec(o.lastExec),
      lastError(o.lastError),
      nWarning(o.nWarning),
      nExec(o.nExec),
      nError(o.nError),
      recentEntries(o.recentEntries) {}

// Warning becomes "*** WAR", while Log stays a bare "Log", so the stars mark the lines that matter
// in the main file.
std::string Logger::TypeTag(LogType type) {
    std::string tag = std::string(LogTypeName(type)).substr(0, 3);
    if (type == LogType::Log) return tag;
    for (auto& c : tag) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return "*** " + tag;
}

// Cuts at the last slash of either kind and keeps it: "at src/Hub.cpp:12" gives "/Hub.cpp:12".
// Without a slash, or with the only one at the very start, the whole text comes back.
std::string Logger::StackTail(const std::string& stackTrace) {
    auto slash = stackTrace.rfind('/');
    auto back = stackTrace.rfind('\\');
    long pos = -1;
    if (slash != std::string::npos) pos = static_cast<long>(slash);
    if (back != std::string::npos) pos = std::max(pos, static_cast<long>(back));
    if (pos >= 1) return stackTrace.substr(static_cast<std::size_t>(pos));
    return stackTrace;
}

std::string Logger::FirstStackFrame(const std::string& stackTrace) {
    auto nl = stackTrace.find('\n');
    if (nl != std::string::npos && nl >= 1) return trim(stackTrace.substr(0, nl));
    return trim(stackTrace);
}

namespace {

constexpr std::string_view kLogEnding = ".log.txt";

// The "yyMMdd_HHmm" a log file's name begins with, "" when it has none.
std::string stampOf(const std::string& name) {
    // The length test comes first, so that reading index 6 is valid. The stamp is six digits, an
    // underscore and four digits; only the form is checked, not whether it is a real time.
    if (name.size() < 11 || name[6] != '_' || !endsWith(name, std::string(kLogEnding))) return {};
    for (int i = 0; i < 11; ++i)
        if (i != 6 && !std::isdigit(static_cast<unsigned char>(name[i]))) return {};
    return name.substr(0, 11);
}

// The run's number within its minute: n of "<stamp>[_Type].<n>.log.txt", 0 without one.
int numberOf(const std::string& name) {
    // Callers pass only names that stampOf accepted, so the ending is there and the subtraction
    // cannot wrap.
    const std::string stem = name.substr(0, name.size() - kLogEnding.size());
    const std::size_t dot = stem.rfind('.');
    // At most six digits are taken as a number, which keeps std::stoi within the range of int.
    if (dot == std::string::npos || dot + 1 == stem.size() || stem.size() - dot > 7) return 0;
    for (std::size_t i = dot + 1; i < stem.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(stem[i]))) return 0;
    return std::stoi(stem.substr(dot + 1));
}

std::string numbered(const std::string& name, int n) {
    if (n == 0) return name;
    return name.substr(0, name.size() - kLogEnding.size()) + "." + std::to_string(n) + std::string(kLogEnding);
}

}  // namespace

void Logger::MoveLogsInto(const std::string& folder, const std::string& backup) {
    // The number after the newest run of each minute already in the backup.
    std::map<std::string, int> next;
    for (const std::string& path : Directory::GetFiles(backup, "*.log.txt")) {
        const std::string name = Paths::FileName(path);
        // An unnumbered name counts as 0, so a lone one makes the next number 1; with 0 and 3
        // present the next is 4, and the gap is not filled.
        if (std::string stamp = stampOf(name); !stamp.empty()) next[stamp] = std::max(next[stamp], numberOf(name) + 1);
    }
    // A file that cannot be moved stays where it is.
    for (const std::string& path : Directory::GetFiles(folder, "*.log.txt")) {
        const std::string name = Paths::FileName(path);
        const std::string stamp = stampOf(name);
        // The number is not advanced in this loop, so the main file and the side files of one
        // minute get the same one and stay a single run for PruneBackups. A minute new to the
        // backup starts at 0, which leaves the names unchanged.
        int n = stamp.empty() ? 0 : next[stamp];
        // A file of no run takes the first number free for its own name.
        while (stamp.empty() && File::Exists(Paths::Combine(backup, numbered(name, n)))) ++n;
        File::Move(path, Paths::Combine(backup, numbered(name, n)));
    }
}

void Logger::PruneBackups(const std::string& backup, int keepRuns) {
    using Run = std::pair<std::string, int>;  // stamp, number
    // The stamp has a fixed width with the largest unit first, so text order is time order. The
    // number is compared as an int, which puts run 10 after run 9.
    std::map<Run, std::vector<std::string>, std::greater<>> runs;  // newest first
    for (const std::string& path : Directory::GetFiles(backup, "*.log.txt")) {
        const std::string name = Paths::FileName(path);
        if (std::string stamp = stampOf(name); !stamp.empty()) runs[{stamp, numberOf(name)}].push_back(path);
    }
    int kept = 0;
    for (const auto& [run, files] : runs) {
        // With keepRuns at 30, kept is 0 to 29 for the runs that are skipped, and deletion starts
        // with the 31st.
        if (kept++ < keepRuns) continue;
        for (const std::string& f : files) File::Delete(f);
    }
}

void Logger::Awake() {
    // A surplus Logger resets the live one's last texts, but not its counts, and destroys its own
    // object. OnEnable does nothing for it because loggerInstance is another object.
    if (loggerInstance && loggerInstance != this) {
        loggerInstance->lastWarning = "Warning ?";
        loggerInstance->lastExec = "Exeception ?";
        loggerInstance->lastError = "Error ?";
        Destroy(gameObject());
        return;
    }
    loggerInstance = this;
    DontDestroyOnLoad(gameObject());
    sessionDate = stampText(std::chrono::system_clock::now());
    // LogCallback compares against this id, so Awake has to run on the main thread.
    mainThread_ = std::this_thread::get_id();
}

void Logger::MoveAllLogs() {
    const std::string folder = Paths::persistentDataPath();
    const std::string backup = Paths::Combine(folder, "Logs.bak");
    if (!Directory::Exists(backup)) {
        std::string error;
        if (!Directory::CreateDirectory(backup, &error)) Debug::Log("ex " + error);
    }
    Debug::Log("+++++Directory " + backup);
    if (!Directory::Exists(backup)) return;
    MoveLogsInto(folder, backup);
    PruneBackups(backup);
}

void Logger::OnEnable() {
    if (loggerInstance != this) return;
    // Must come before the new file is opened, or that file would be moved into the backup too.
    MoveAllLogs();
    listener_ = Debug::logMessageReceived().add(
        [this](const std::string& c, const std::string& s, LogType t) { LogCallback(c, s, t); });
    auto now = std::chrono::system_clock::now();
    fName = Paths::Combine(Paths::persistentDataPath(), stampText(now) + ".log.txt");
    // Appending: a file of that name that could not be moved aside is kept, never cut short.
    writer = File::Appender(fName);
    wrote(fName, writer.write(clockText(now) + " Start Debug \n\n"), writer.lastError());
    sayWriteFailures();
}

void Logger::OnDisable() {
    // Zero means not subscribed, as for a surplus Logger, which has no file to finish either.
    if (!listener_) return;
    writer.write("Bye " + std::to_string(nExec) + "Execptions " + std::to_string(nError) + "Errors " +
                 std::to_string(nWarning) + "Warnings\n");
    Debug::logMessageReceived().remove(listener_);
    listener_ = 0;
    writer.close();
}

void Logger::OnDestroy() {
    // Only the live instance clears the pointer; a surplus one being destroyed must leave it
    // alone.
    if (loggerInstance == this) loggerInstance = nullptr;
}

void Logger::LogCallback(const std::string& condition, const std::string& stackTrace, LogType type) {
    if (std::this_thread::get_id() != mainThread_) {
        // Messages from other threads are kept in order on the main thread.
        Ref<Logger> self(this);
        // The strings are captured as copies because the caller's may be gone when this runs, and
        // the Ref is tested because the logger may be destroyed by then.
        Engine::instance().postToMainThread([self, condition, stackTrace, type] {
            if (self) self->handle(condition, stackTrace, type);
        });
        return;
    }
    handle(condition, stackTrace, type);
}

void Logger::handle(const std::string& condition, const std::string& stackTrace, LogType type) {
    // The warning about a file that cannot be written is kept like any message, after the
    // one whose write failed; each file is said once, so this ends.
    const bool outer = !handling_;
    handling_ = true;
    keep(condition, stackTrace, type);
    if (outer) {
        sayWriteFailures();
        handling_ = false;
    }
}

// failedFiles_ remembers the paths whose last write failed, so DataFolder hears of a success only
// when such a path recovers, not on every line. A failure with error 0 is reported as EIO.
void Logger::wrote(const std::string& path, bool ok, int error) {
    if (ok) {
        if (failedFiles_.erase(path)) DataFolder::Succeeded(path);
        return;
    }
    failedFiles_.insert(path);
    if (DataFolder::FirstFailure(path))
        notices_.push_back("Cannot write to " + path + ": " + DataFolder::PlainReason(error ? error : EIO));
}

void Logger::sayWriteFailures() {
    while (!notices_.empty()) {
        // Taken off the queue before it is logged: LogWarning leads back into keep, where another
        // failed write can append to notices_ and invalidate a reference into it.
        std::string notice = std::move(notices_.front());
        notices_.erase(notices_.begin());
        Debug::LogWarning(notice);
    }
}

void Logger::keep(const std::string& condition, const std::string& stackTrace, LogType type) {
    if (condition.size() > 4 && condition.compare(0, 4, "[OVR") == 0) return;
    // With the default minLogLevel plain messages stop here, so they reach neither the file, the
    // ring nor lastLog.
    if (!ShouldLog(type)) return;
    const std::string tag = TypeTag(type);
    const std::string tail = StackTail(stackTrace);
    const auto now = std::chrono::system_clock::now();
    const std::string scene = activeSceneName();
    wrote(fName, writer.write(tag + ";" + clockText(now) + ";[" + scene + "];" + condition + ";" + tail + "\n"),
          writer.lastError());
    LogEntry e;
    e.timestamp = now;
    e.scene = scene;
    e.type = type;
    e.condition = condition;
    if (type == LogType::Error || type == LogType::Exception) e.firstStackFrame = FirstStackFrame(stackTrace);
    recentEntries.push_back(std::move(e));
    if (static_cast<int>(recentEntries.size()) > RingBufferMax) recentEntries.erase(recentEntries.begin());

    lastLog = condition;
    switch (type) {
        case LogType::Error: ++nError; lastError = condition; break;
        case LogType::Warning: ++nWarning; lastWarning = condition; break;
        case LogType::Exception: ++nExec; lastExec = condition; break;
        // Plain messages get no side file. Asserts do, though no counter or last text is kept for
        // them.
        case LogType::Log: return;
        case LogType::Assert: break;
    }
    LogCondition(condition, tail, type);
}

void Logger::LogCondition(const std::string& condition, const std::string& stackTail, LogType type) {
    // sessionDate is fixed in Awake, so a type keeps one side file for the session however long it
    // runs.
    const std::string path =
        Paths::Combine(Paths::persistentDataPath(), sessionDate + "_" + LogTypeName(type) + ".log.txt");
    const auto now = std::chrono::system_clock::now();
    std::string text;
    // The opening line is added only when the file does not exist yet, so it heads the file once.
    if (!File::Exists(path)) text = FormatDateTime(now) + ": App initialised\n";
    text += clockText(now) + ";[" + activeSceneName() + "];" + condition + ";" + stackTail + "\n";
    File::Appender side(path);
    bool ok = side.isOpen() && side.write(text);
    wrote(path, ok, side.lastError());
}

}  // namespace museum
