#pragma once
// Frame time: scaled and unscaled, real time since start, frame count, fixed step.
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
