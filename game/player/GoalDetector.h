#pragma once
// Tells whether the player is completely inside the goal: every check point lies in the goal volume.
#include <vector>

#include "engine/core/Component.h"
#include "engine/di/IInitializable.h"
#include "engine/di/Injectable.h"
#include "engine/rx/ReactiveProperty.h"

namespace clackway {

class Goal;

class GoalDetector : public engine::Component, public engine::di::Injectable, public engine::di::IInitializable {
public:
    // The points that must all be inside (none: always inside).
    void setPoints(std::vector<engine::Transform*> points) { _points = std::move(points); }
    const std::vector<engine::Transform*>& points() const { return _points; }
    // The level's goal; the container's goal, when it has one, replaces it at injection.
    void setGoal(const Goal* goal) { _goal = goal; }

    void Inject(engine::di::Container& container) override;
    void Initialize() override;
    void Update() override;

    const engine::rx::ReadOnlyReactiveProperty<bool>& IsInGoal() const { return _isInGoal.AsReadOnly(); }
    bool isInGoal() const { return _isInGoal.value(); }
    void setIsInGoal(bool value) { _isInGoal.setValue(value); }

private:
    bool AllInside() const;

    std::vector<engine::Transform*> _points;
    const Goal* _goal = nullptr;
    engine::rx::ReactiveProperty<bool> _isInGoal{false};
    bool _initialized = false;
};

}  // namespace clackway
