/*
 * Reads the system clock as 100 ns ticks unless a held value is set; whole seconds derive from the
 * same reading.
 */
#include <chrono>
#include <cmath>
#include <optional>

#include "engine/core/time.hpp"

namespace engine::UtcClock {
namespace {
std::optional<std::int64_t>& held() {
    static std::optional<std::int64_t> h;
    return h;
}
}  // namespace

std::int64_t nowTicks() {
    if (held()) return *held();
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, TicksPerSecond>>;
    return std::chrono::duration_cast<Ticks>(std::chrono::system_clock::now().time_since_epoch()).count();
}
std::int64_t nowUnixSeconds() {
    std::int64_t t = nowTicks();
    // Rounds down below zero too: -1 tick gives -1 second, where plain division would give 0.
    return t >= 0 ? t / TicksPerSecond : -((-t + TicksPerSecond - 1) / TicksPerSecond);
}
void setForTests(std::int64_t ticks) { held() = ticks; }
void advanceForTests(double seconds) {
    // Also stops a running clock, holding it at now plus the step.
    held() = nowTicks() + static_cast<std::int64_t>(std::llround(seconds * TicksPerSecond));
}
void useSystemClock() { held().reset(); }
}  // namespace engine::UtcClock
