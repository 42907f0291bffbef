/*
 * Sends each message through Write, which echoes it to stderr, appends it to the live captures and
 * then raises the subscription event. The typed log functions only choose a type and pass an empty
 * stack trace. The console flag, trace flag and capture list sit in one state built on first use,
 * whose mutex guards the list and the echo. A LogCapture joins the list when built and leaves it
 * when destroyed, and its queries search what Write has appended.
 */
#include "engine/core/log.hpp"

#include <execinfo.h>

#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {

namespace {
struct LogState {
    std::mutex mutex;
    // Read once, when the state is first used. Unset, empty or anything starting with 0 keeps the
    // console on; "1" or "yes" silences it.
    bool console = [] {
        const char* q = std::getenv("ZELM_QUIET");
        return !(q && *q && *q != '0');
    }();
    bool stackTraces = false;
    std::vector<LogCapture*> captures;
};
LogState& state() {
    static LogState s;
    return s;
}

std::string captureStack() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** names = backtrace_symbols(frames, n);
    std::string out;
    // Starts at the fourth frame, so at most 29 of the 32 captured are listed. If the symbol
    // lookup fails, names is null and the result is empty.
    for (int i = 3; i < n && names; ++i) {
        out += names[i];
        out += '\n';
    }
    // The strings live in the same block as the array, so one free releases them all.
    std::free(names);
    return out;
}
}  // namespace

const char* LogTypeName(LogType t) {
    switch (t) {
        case LogType::Error: return "Error";
        case LogType::Assert: return "Assert";
        case LogType::Warning: return "Warning";
        case LogType::Log: return "Log";
        case LogType::Exception: return "Exception";
    }
    return "Log";
}

namespace Debug {

Event<const std::string&, const std::string&, LogType>& logMessageReceived() {
    static Event<const std::string&, const std::string&, LogType> e;
    return e;
}

void SetConsoleOutput(bool on) { state().console = on; }
void SetStackTraces(bool on) { state().stackTraces = on; }

void Write(LogType type, std::string_view message, std::string_view stackTrace, const Object* context) {
    // Copied because a string_view need not end in a null, which %s relies on, and because
    // listeners take std::string references.
    std::string msg(message);
    std::string stack(stackTrace);
    auto& s = state();
    if (stack.empty() && s.stackTraces &&
        (type == LogType::Error || type == LogType::Exception || type == LogType::Assert))
        stack = captureStack();
    {
        std::lock_guard lock(s.mutex);
        if (s.console) {
            if (type == LogType::Log)
                std::fprintf(stderr, "%s\n", msg.c_str());
            else
                std::fprintf(stderr, "%s: %s\n", LogTypeName(type), msg.c_str());
        }
        for (auto* c : s.captures) c->entries_.push_back(LogEntry{type, msg, stack, context});
    }
    // Raised after the lock is released: a listener that logs or creates a LogCapture would
    // otherwise block on the mutex its own thread holds.
    logMessageReceived().invoke(msg, stack, type);
}

void Log(std::string_view m, const Object* c) { Write(LogType::Log, m, {}, c); }
void LogWarning(std::string_view m, const Object* c) { Write(LogType::Warning, m, {}, c); }
void LogError(std::string_view m, const Object* c) { Write(LogType::Error, m, {}, c); }
void LogAssertion(std::string_view m, const Object* c) { Write(LogType::Assert, m, {}, c); }
void LogException(std::string_view m, const Object* c) { Write(LogType::Exception, m, {}, c); }

}  // namespace Debug

LogCapture::LogCapture() {
    std::lock_guard lock(state().mutex);
    state().captures.push_back(this);
}
LogCapture::~LogCapture() {
    std::lock_guard lock(state().mutex);
    std::erase(state().captures, this);
}
std::vector<std::string> LogCapture::messages() const {
    std::vector<std::string> out;
    for (auto& e : entries_) out.push_back(e.message);
    return out;
}
std::vector<std::string> LogCapture::messages(LogType type) const {
    std::vector<std::string> out;
    for (auto& e : entries_) if (e.type == type) out.push_back(e.message);
    return out;
}
bool LogCapture::contains(std::string_view f) const { return indexOf(f) >= 0; }
// Counts messages, not occurrences: "a a" counts once for "a". An empty fragment matches every
// message.
int LogCapture::count(std::string_view f) const {
    int n = 0;
    for (auto& e : entries_) if (e.message.find(f) != std::string::npos) ++n;
    return n;
}
int LogCapture::indexOf(std::string_view f, int from) const {
    for (int i = std::max(from, 0); i < static_cast<int>(entries_.size()); ++i)
        if (entries_[i].message.find(f) != std::string::npos) return i;
    return -1;
}

}  // namespace engine
