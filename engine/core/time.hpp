#pragma once
// Frame time: scaled and unscaled, real time since start, frame count, fixed step.
#include <cstdint>

namespace engine::Time {
float time();                    // scaled game time since start
double timeAsDouble();
float deltaTime();               // scaled frame delta (the fixed step inside a fixed step)
float unscaledTime();
float unscaledDeltaTime();
float realtimeSinceStartup();
double realtimeSinceStartupAsDouble();
float timeSinceLevelLoad();
int frameCount();
float timeScale();
void setTimeScale(float s);
float fixedDeltaTime();
void setFixedDeltaTime(float s);
float fixedTime();
float maximumDeltaTime();
void setMaximumDeltaTime(float s);
bool inFixedTimeStep();
}  // namespace engine::Time

// The UTC wall clock, for records that leave the device: ticks of 100 ns and whole
// seconds, both counted from the Unix epoch. Tests may hold it at a value of their own.
namespace engine::UtcClock {
constexpr std::int64_t TicksPerSecond = 10'000'000;
std::int64_t nowTicks();
std::int64_t nowUnixSeconds();
// Holds the clock at `ticks` until it is moved on or given back to the system clock.
void setForTests(std::int64_t ticks);
void advanceForTests(double seconds);
void useSystemClock();
}  // namespace engine::UtcClock
