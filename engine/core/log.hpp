#pragma once
// The engine's log: five message types, one subscription point, console output,
// and a capture sink for tests.
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/event.hpp"

namespace engine {

class Object;

enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType t);  // "Error", "Assert", "Warning", "Log", "Exception"

struct LogEntry {
    LogType type;
    std::string message;
    std::string stackTrace;
    const Object* context = nullptr;
};

namespace Debug {
void Log(std::string_view message, const Object* context = nullptr);
void LogWarning(std::string_view message, const Object* context = nullptr);
void LogError(std::string_view message, const Object* context = nullptr);
void LogAssertion(std::string_view message, const Object* context = nullptr);
void LogException(std::string_view message, const Object* context = nullptr);
void Write(LogType type, std::string_view message, std::string_view stackTrace = {},
           const Object* context = nullptr);

// Every message, on the thread that wrote it: (message, stack trace, type).
Event<const std::string&, const std::string&, LogType>& logMessageReceived();

// Console echo of every message (on by default; ZELM_QUIET=1 turns it off).
void SetConsoleOutput(bool on);

// Stack traces are attached to errors, assertions and exceptions when enabled.
void SetStackTraces(bool on);
}  // namespace Debug

// Records every message written while it lives; for tests.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& entries() const { return entries_; }
    std::vector<std::string> messages() const;
    std::vector<std::string> messages(LogType type) const;
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    // Index of the first message containing the fragment at or after `from`, or -1.
    int indexOf(std::string_view fragment, int from = 0) const;
    void clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    ListenerId id_ = 0;
    friend void Debug::Write(LogType, std::string_view, std::string_view, const Object*);
};

}  // namespace engine
