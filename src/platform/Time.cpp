/*
 * Forwards each static call to the TimeState of whichever engine is current at that moment;
 * nothing is cached here, so a current engine must exist before any call.
 */
#include "platform/Time.h"

#include "platform/Engine.h"

static TimeState& T() {
    return Engine::Current().time();
}

float Time::deltaTime() {
    return T().inFixedStep ? T().fixedDeltaTime : T().deltaTime;
}
float Time::time() {
    // Floats coarsen as the time grows: past 16384 s neighbours are about 0.002 s apart;
    // timeAsDouble avoids that.
    return static_cast<float>(T().inFixedStep ? T().fixedTime : T().time);
}
double Time::timeAsDouble() {
    return T().inFixedStep ? T().fixedTime : T().time;
}
float Time::unscaledDeltaTime() {
    return T().unscaledDeltaTime;
}
float Time::unscaledTime() {
    return static_cast<float>(T().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(T().realtime);
}
float Time::timeScale() {
    return T().timeScale;
}
void Time::SetTimeScale(float scale) {
    // NaN fails the comparison, so it too is stored as 0.
    T().timeScale = scale > 0.0f ? scale : 0.0f;
}
float Time::fixedDeltaTime() {
    return T().fixedDeltaTime;
}
float Time::fixedTime() {
    return static_cast<float>(T().fixedTime);
}
uint64_t Time::frameCount() {
    return T().frameCount;
}
int Time::targetFrameRate() {
    return T().targetFrameRate;
}
void Time::SetTargetFrameRate(int fps) {
    T().targetFrameRate = fps;
}
float Time::maximumDeltaTime() {
    return T().maximumDeltaTime;
}
