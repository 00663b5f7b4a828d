/*
 * Play starts a burst routine that works out both end points once and then launches one flight
 * routine per coin, so flights may overlap. Each flight creates its coin, runs a spin routine
 * beside it and destroys it after landing. _flying holds weak references to the coins, which lets
 * OnDisable remove those still on their way.
 */
#include "game/levels/CoinEffect3D.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Plane.h"
#include "engine/routine/Waits.h"
#include "engine/ui/RectTransform.h"

namespace clackway {

glm::vec2 CoinEffect3D::PointOnDisplay(const engine::ui::RectTransform& rect, const engine::Camera* camera) {
    const engine::Transform& t = rect.transform();
    const glm::vec3 position = t.position();
    if (camera == nullptr) return {position.x, position.y};
    const glm::vec3 screen = camera->WorldToScreenPoint(position);
    const engine::Ray ray = camera->ScreenPointToRay({screen.x, screen.y});
    const engine::Plane plane = engine::Plane::FromNormalAndPoint(t.forward(), position);
    const float along = glm::dot(plane.normal, ray.direction);
    // A ray almost parallel to the plane would divide by nearly zero, so the rectangle's own
    // position is used. Otherwise, a ray origin 10 units behind the plane with along = 1 gives a
    // distance of 10.
    if (std::abs(along) < 1e-6f) return {position.x, position.y};
    const float distance = -plane.GetDistanceToPoint(ray.origin) / along;
    const glm::vec3 hit = ray.GetPoint(distance);
    return {hit.x, hit.y};
}

float CoinEffect3D::DrawBulge(float coinExtendFactor) {
    // A factor of 0.25 becomes 25, so the bow lies between -0.25 and 0.24 in steps of 0.01; the
    // sign picks the side.
    const int factorBase = static_cast<int>(std::trunc(coinExtendFactor * 100.0f));
    return static_cast<float>(engine::Random::Range(-factorBase, factorBase)) * 0.01f;
}

void CoinEffect3D::Play() {
    StartRoutine(BurstRoutine());
}

void CoinEffect3D::OnDisable() {
    for (const engine::Weak<engine::GameObject>& coin : _flying)
        if (engine::GameObject* object = coin.get()) engine::Destroy(*object);
    _flying.clear();
}

engine::Routine CoinEffect3D::BurstRoutine() {
    if (fromRT == nullptr || toRT == nullptr) co_return;
    const glm::vec2 start = PointOnDisplay(*fromRT, targetCamera);
    const glm::vec2 end = PointOnDisplay(*toRT, targetCamera);
    for (int i = 0; i < numOfCoin; ++i) {
        StartRoutine(FlyRoutine(start, end, DrawBulge(coinExtendFactor)));
        co_await engine::WaitForSeconds(interval);
    }
}

engine::Routine CoinEffect3D::FlyRoutine(glm::vec2 start, glm::vec2 end, float bulge) {
    engine::GameObject& coin = engine::Instantiate(coinModel);
    const engine::Weak<engine::GameObject> weak(&coin);
    _flying.push_back(weak);
    coin.transform().setPosition({start.x, start.y, zPosition});
    const glm::vec3 baseScale = coin.transform().localScale();
    const engine::RoutineHandle spin = StartRoutine(SpinRoutine(engine::Weak<engine::Transform>(&coin.transform())));

    const glm::vec2 v = end - start;
    const float length = glm::length(v);
    // Coinciding end points have no direction, and dividing by their zero length would give NaN
    // positions.
    const glm::vec2 dir = length > 0.0f ? v / length : glm::vec2(0.0f);
    const glm::vec2 normal(-dir.y, dir.x);
    float time = 0.0f;
    for (;;) {
        engine::GameObject* object = weak.get();
        if (object == nullptr) break;
        const float p = moveDurationPerOne > 0.0f ? std::min(time / moveDurationPerOne, 1.0f) : 1.0f;
        const float a = std::abs(p - 0.5f);
        engine::Transform& t = object->transform();
        // The scale is 0 at both ends. With a scaleFactor of 4, p = 0.125 gives 4 × 0.125 = 0.5 of
        // the base scale, and the cap holds full size from p = 0.25 to 0.75.
        t.setLocalScale(baseScale * std::min(scaleFactor * (0.5f - a), 1.0f));
        // The bow is 0 at both ends and 1 in the middle; at p = 0.25 it is already 1 - 0.5³ =
        // 0.875.
        const float bow = 1.0f - std::pow(2.0f * a, 3.0f);
        const glm::vec2 position = start + dir * (p * length) + normal * (bow * length * bulge);
        t.setPosition({position.x, position.y, zPosition});
        if (time >= moveDurationPerOne) {
            // The end position stays for one more frame. The coin may vanish during that wait, so
            // the weak reference is read again.
            co_await engine::NextFrame{};
            if (engine::GameObject* landed = weak.get()) engine::Destroy(*landed);
            break;
        }
        time += engine::Time::deltaTime();
        co_await engine::NextFrame{};
    }
    // Both ways out of the loop lead here, whether the coin landed or was destroyed early.
    StopRoutine(spin);
    std::erase(_flying, weak);
}

engine::Routine CoinEffect3D::SpinRoutine(engine::Weak<engine::Transform> coin) {
    // No axis, no spin (a zero axis has no rotation about it).
    if (glm::length(coinRotateVec) == 0.0f) co_return;
    for (;;) {
        engine::Transform* t = coin.get();
        if (t == nullptr) co_return;
        t->Rotate(coinRotateVec, engine::Time::deltaTime() * coinRotateSpeed);
        co_await engine::NextFrame{};
    }
}

}  // namespace clackway
