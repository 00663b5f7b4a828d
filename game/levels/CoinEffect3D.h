#pragma once
// A burst of coins flying from one display rectangle to another (the skin shop and the chest room pay out with
// it). Each coin is a copy of the coin model that spins, swells towards mid-flight and bows out sideways by its
// own random amount. The fields are set by the scene that owns the effect.
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Weak.h"

namespace engine {
class Camera;
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class RectTransform;
}

namespace clackway {

class CoinEffect3D : public engine::Component {
public:
    // The camera through which both rectangles are seen; null for rectangles drawn straight to the screen.
    engine::Camera* targetCamera = nullptr;
    // Where the coins start and end.
    engine::ui::RectTransform* fromRT = nullptr;
    engine::ui::RectTransform* toRT = nullptr;
    // Instantiated once per flying coin.
    engine::Prefab coinModel;
    // Coins per burst.
    int numOfCoin = 0;
    // Seconds of game time between two coins.
    float interval = 0.0f;
    // Largest sideways bow of a path, as a fraction of the path's length.
    float coinExtendFactor = 0.0f;
    // Growth of a coin towards mid-flight (its scale is capped at the model's own).
    float scaleFactor = 0.0f;
    // Spin axis and degrees per second of each coin.
    glm::vec3 coinRotateVec{0.0f, 1.0f, 0.0f};
    float coinRotateSpeed = 0.0f;
    // Seconds of one coin's flight.
    float moveDurationPerOne = 0.0f;
    // Depth at which the coins fly.
    float zPosition = 0.0f;

    // Starts a burst (a routine of this component; deactivating it stops the burst and removes its coins).
    void Play();

    void OnDisable() override;

    // The point of the rectangle's own plane under its projection through the camera, reduced to (x, y).
    static glm::vec2 PointOnDisplay(const engine::ui::RectTransform& rect, const engine::Camera* camera);
    // The bow of coin i's path drawn from the engine's random generator: an integer in [-f, f) times 0.01, where
    // f is coinExtendFactor × 100 truncated.
    static float DrawBulge(float coinExtendFactor);

private:
    engine::Routine BurstRoutine();
    engine::Routine FlyRoutine(glm::vec2 start, glm::vec2 end, float bulge);
    engine::Routine SpinRoutine(engine::Weak<engine::Transform> coin);

    // Coins in flight, removed when the effect is switched off.
    std::vector<engine::Weak<engine::GameObject>> _flying;
};

}  // namespace clackway
