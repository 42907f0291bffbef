#pragma once
// The log keeper: every message of the engine's log goes to the run's main log file, to a
// side file per message type, and to a ring of recent entries that the log reader shows.
// Older runs' files are moved into "Logs.bak" when the keeper starts, which keeps the logs
// of the newest kBackupRuns runs. A log file that cannot be written (a full disk) is said
// once, as a warning after the message being kept, and only while its folder was not
// already said to be unwritable.
#include <chrono>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/files.hpp"
#include "engine/core/component.hpp"
#include "engine/core/log.hpp"

namespace museum {

using engine::LogType;

// One kept message.
struct LogEntry {
    std::chrono::system_clock::time_point timestamp;
    std::string scene;
    LogType type = LogType::Log;
    std::string condition;
    std::string firstStackFrame;  // errors and exceptions only
};

class Logger : public engine::Component {
public:
    static inline Logger* loggerInstance = nullptr;

    engine::File::Appender writer;  // every line goes straight to the file
    std::string fName;
    std::string sessionDate;
    LogType minLogLevel = LogType::Warning;
    std::string lastLog = "Log ?";
    std::string lastWarning = "Warning ?";
    std::string lastExec = "Exeception ?";
    std::string lastError = "Error ?";
    int nWarning = 0;
    int nExec = 0;
    int nError = 0;
    static constexpr int RingBufferMax = 500;
    static constexpr int kBackupRuns = 30;
    std::vector<LogEntry> recentEntries;

    Logger();
    Logger(const Logger& other);

    const std::vector<LogEntry>& GetRecentEntries() const { return recentEntries; }
    bool ShouldLog(LogType type) const { return !(type == LogType::Log && minLogLevel != LogType::Log); }
    void LogCallback(const std::string& condition, const std::string& stackTrace, LogType type);
    void LogCondition(const std::string& condition, const std::string& stackTail, LogType type);
    void MoveAllLogs();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // The line pieces, shared with the tests.
    static std::string TypeTag(LogType type);
    static std::string StackTail(const std::string& stackTrace);
    static std::string FirstStackFrame(const std::string& stackTrace);
    // Moves the log files of `folder` into `backup`. The files of one run share the
    // "yyMMdd_HHmm" stamp their names begin with; when that minute's names are already
    // there, the whole run takes the next number ("<stamp>.<n>.log.txt", "<stamp>_Warning.<n>.log.txt").
    static void MoveLogsInto(const std::string& folder, const std::string& backup);
    // Removes from `backup` the log files of all but the newest `keepRuns` runs (a run is a
    // stamp and a number; other files stay).
    static void PruneBackups(const std::string& backup, int keepRuns = kBackupRuns);

private:
    void handle(const std::string& condition, const std::string& stackTrace, LogType type);
    void keep(const std::string& condition, const std::string& stackTrace, LogType type);
    void wrote(const std::string& path, bool ok, int error);
    void sayWriteFailures();
    std::set<std::string> failedFiles_;
    std::vector<std::string> notices_;
    bool handling_ = false;
    engine::ListenerId listener_ = 0;
    std::thread::id mainThread_;
};

}  // namespace museum
