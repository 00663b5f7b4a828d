/*
 * Answers timing queries from the frame clock of the current Engine, looked up afresh per query
 * rather than kept, so a change of engine needs no reset here. While fixed steps run, deltaTime
 * and time switch to the fixed-step values, so code shared by both phases reads the right one.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"

namespace engine {

namespace {
const FrameClock* Clock() {
    const Engine* e = Engine::Current();
    return e ? &e->clock() : nullptr;
}
}  // namespace

float Time::deltaTime() {
    const auto* c = Clock();
    if (!c) return 0.0f;
    return c->inFixedStep ? Engine::FIXED_DELTA_TIME : c->deltaTime;
}
float Time::unscaledDeltaTime() {
    const auto* c = Clock();
    return c ? c->unscaledDeltaTime : 0.0f;
}
float Time::time() {
    const auto* c = Clock();
    if (!c) return 0.0f;
    return static_cast<float>(c->inFixedStep ? c->fixedTime : c->time);
}
float Time::unscaledTime() {
    const auto* c = Clock();
    return c ? static_cast<float>(c->unscaledTime) : 0.0f;
}
float Time::fixedTime() {
    const auto* c = Clock();
    return c ? static_cast<float>(c->fixedTime) : 0.0f;
}
float Time::timeScale() {
    const auto* c = Clock();
    return c ? c->timeScale : 1.0f;
}
void Time::setTimeScale(float scale) {
    // Without a current engine the scale is dropped, not remembered for a later one.
    if (Engine* e = Engine::Current()) e->setTimeScale(scale);
}
float Time::fixedDeltaTime() {
    // A constant, so it needs no engine.
    return Engine::FIXED_DELTA_TIME;
}
std::int64_t Time::frameCount() {
    const auto* c = Clock();
    return c ? c->frameCount : 0;
}
bool Time::inFixedTimeStep() {
    const auto* c = Clock();
    return c && c->inFixedStep;
}

}  // namespace engine
