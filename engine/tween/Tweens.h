#pragma once
// Starting tweens of plain values through getter and setter functions, on the running Engine's TweenRunner (or
// on a given runner). The start value is read when the tween starts (after its delay).
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "engine/tween/Tween.h"

namespace engine::tween {

class TweenRunner;

Tween To(std::function<float()> getter, std::function<void(float)> setter, float endValue, float duration);
// Integer values are rounded to the nearest integer (a half to the even one).
Tween To(std::function<int()> getter, std::function<void(int)> setter, int endValue, float duration);
Tween To(std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter, glm::vec2 endValue, float duration);
Tween To(std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter, glm::vec3 endValue, float duration);
Tween To(std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter, glm::vec4 endValue, float duration);

Tween To(TweenRunner& runner, std::function<float()> getter, std::function<void(float)> setter, float endValue,
         float duration);
Tween To(TweenRunner& runner, std::function<int()> getter, std::function<void(int)> setter, int endValue,
         float duration);
Tween To(TweenRunner& runner, std::function<glm::vec2()> getter, std::function<void(glm::vec2)> setter,
         glm::vec2 endValue, float duration);
Tween To(TweenRunner& runner, std::function<glm::vec3()> getter, std::function<void(glm::vec3)> setter,
         glm::vec3 endValue, float duration);
Tween To(TweenRunner& runner, std::function<glm::vec4()> getter, std::function<void(glm::vec4)> setter,
         glm::vec4 endValue, float duration);

// Calls the callback after the delay (a tween of nothing: pause, kill and real time apply).
Tween DelayedCall(float delay, std::function<void()> callback);

}  // namespace engine::tween
