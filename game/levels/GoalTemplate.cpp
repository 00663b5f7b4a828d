/*
 * Turns the authored JSON into a ready-to-build goal in two stages. FromJson checks the fields and
 * fills a plain template, throwing at the first bad one, so a template that loads has positive box
 * sides, sizes and times. MakePrefab then wraps a copy of that template in a builder, which
 * creates the strip, the trigger and both emitters under the root and finally hands them to the
 * Goal component. Everything is built for a width of 1, with both emitters in the middle;
 * Goal::setWidth later spreads them out.
 */
#include "game/levels/GoalTemplate.h"

#include <fmt/format.h>

#include <string>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Material.h"
#include "engine/core/Mesh.h"
#include "engine/core/MeshBuilder.h"
#include "engine/core/MeshFilter.h"
#include "engine/core/MeshRenderer.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/resources/ResourcesJson.h"
#include "game/levels/ContentJson.h"
#include "game/levels/Goal.h"
#include "game/player/IgnoreCrashTag.h"

namespace clackway {
namespace {

using ContentJson::FieldName;
using engine::resources::ContentError;
using engine::resources::RequireField;

// A burst beyond what a particle system holds (1000) would only be dropped, one particle at a time.
constexpr std::int32_t MAX_CONFETTI = 1000;

// Reads a required number and refuses zero and negatives, naming the field within its section.
float Positive(const nlohmann::json& json, std::string_view name, const std::string& file, std::string_view where) {
    const auto value = RequireField<float>(json, name, file, where);
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // as well.
    if (!(value > 0.0f)) throw ContentError(file, FieldName(where, name), "must be positive");
    return value;
}

// Squares across and along the finish line: about a quarter metre each on a level two metres wide.
constexpr glm::ivec2 PATTERN_CELLS{8, 2};
constexpr engine::Color32 PATTERN_DARK{20, 20, 24, 255};

// Builds one emitter that stays silent until played and then throws a single burst. Both sides
// share these settings and differ only in name.
engine::anim::ParticleSystem& Emitter(engine::GameObject& root, const char* name, const GoalTemplate& goal) {
    engine::GameObject& go = engine::GameObject::Create(name, &root.transform());
    // x stays 0 here; Goal::setWidth moves each emitter to its end and keeps this height.
    go.transform().setLocalPosition({0.0f, goal.confettiHeight, 0.0f});
    // Upwards, so the confetti rises and rains back on the goal.
    go.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
    auto& particles = go.AddComponent<engine::anim::ParticleSystem>();
    particles.setPlayOnAwake(false);
    particles.setLoop(false);
    particles.setDuration(goal.confettiDuration);
    particles.setStartLifetime(goal.confettiLifetime);
    particles.setStartSpeed(goal.confettiSpeed);
    particles.setStartSize(goal.confettiSize);
    particles.setGravityModifier(goal.confettiGravity);
    particles.setShapeAngle(goal.confettiAngle);
    // With no steady rate, the burst at time 0 is the only source of particles, so each play
    // releases confettiCount of them at once.
    particles.setRateOverTime(0.0f);
    particles.SetBursts({{0.0f, goal.confettiCount}});
    // An empty list leaves the particle system's own start colour in place.
    if (!goal.confettiColors.empty()) particles.setStartColors(goal.confettiColors);
    return particles;
}

}  // namespace

engine::Prefab GoalTemplate::MakePrefab() const {
    // The builder may run long after this template is gone, so it captures a copy rather than
    // this. The mesh is made once, outside the builder, and every goal built from the prefab is
    // given the same one.
    const GoalTemplate goal = *this;
    // A unit checkered plane; the goal stretches it to the level's width and the pattern's height.
    auto patternMesh = engine::MeshBuilder::CheckerPlane({1.0f, 1.0f}, PATTERN_CELLS, engine::MeshBuilder::WHITE,
                                                         PATTERN_DARK, "GoalPattern");
    return engine::Prefab{"Goal", [goal, patternMesh](engine::GameObject& root) {
                              engine::GameObject& pattern = engine::GameObject::Create("Pattern", &root.transform());
                              // The plane measures 1 by 1, so its scale is its size: a
                              // patternHeight of 0.5 draws a strip 1 wide and 0.5 long until a
                              // width is set.
                              pattern.transform().setLocalScale({1.0f, 1.0f, goal.patternHeight});
                              pattern.AddComponent<engine::MeshFilter>(patternMesh);
                              pattern.AddComponent<engine::MeshRenderer>(goal.patternMaterial);

                              engine::GameObject& triggerObject =
                                  engine::GameObject::Create("Trigger", &root.transform());
                              auto& trigger = triggerObject.AddComponent<engine::physics::BoxCollider>();
                              trigger.setIsTrigger(true);
                              // The authored box goes into the collider's centre and size, leaving
                              // the transform's scale at 1 so that setWidth can use its x as the
                              // width.
                              trigger.setCenter(goal.triggerCenter);
                              trigger.setSize(goal.triggerSize);
                              // Reaching the goal is no crash: the player's crash volume passes through it.
                              triggerObject.AddComponent<IgnoreCrashTag>();

                              auto& left = Emitter(root, "ConfettiL", goal);
                              auto& right = Emitter(root, "ConfettiR", goal);
                              // This has to follow the scaling of the strip, because SetReferences
                              // reads the pattern's size from its local scale. Wired earlier, the
                              // goal would remember a height of 1 and setWidth would stretch the
                              // strip to it.
                              root.AddComponent<Goal>().SetReferences({&trigger, &pattern.transform(), &left, &right});
                          }};
}

GoalTemplate GoalTemplate::FromJson(const nlohmann::json& json, const std::string& file) {
    GoalTemplate goal;
    const auto& trigger = RequireField<nlohmann::json>(json, "trigger", file);
    goal.triggerCenter =
        ContentJson::ToVec3(RequireField<nlohmann::json>(trigger, "center", file, "trigger"), file, "trigger.center");
    goal.triggerSize =
        ContentJson::ToVec3(RequireField<nlohmann::json>(trigger, "size", file, "trigger"), file, "trigger.size");
    // Goal::Contains compares strictly against half of each side, so a box with a side of 0 could
    // never contain a point.
    if (!(goal.triggerSize.x > 0.0f && goal.triggerSize.y > 0.0f && goal.triggerSize.z > 0.0f))
        throw ContentError(file, "trigger.size", "every side must be positive");

    const auto& pattern = RequireField<nlohmann::json>(json, "pattern", file);
    goal.patternHeight = Positive(pattern, "height", file, "pattern");
    goal.patternMaterial = ContentJson::ToMaterial(RequireField<nlohmann::json>(pattern, "material", file, "pattern"),
                                                   file, "pattern.material");

    const auto& confetti = RequireField<nlohmann::json>(json, "confetti", file);
    // Height, speed, gravity and angle go without a sign check, so zero and negative values are
    // accepted; duration, lifetime and size must be positive.
    goal.confettiHeight = RequireField<float>(confetti, "height", file, "confetti");
    goal.confettiDuration = Positive(confetti, "duration", file, "confetti");
    goal.confettiLifetime = Positive(confetti, "lifetime", file, "confetti");
    goal.confettiSpeed = RequireField<float>(confetti, "speed", file, "confetti");
    goal.confettiSize = Positive(confetti, "size", file, "confetti");
    goal.confettiGravity = RequireField<float>(confetti, "gravity", file, "confetti");
    goal.confettiAngle = RequireField<float>(confetti, "angle", file, "confetti");
    goal.confettiCount = RequireField<std::int32_t>(confetti, "count", file, "confetti");
    // Both ends are allowed: 0 gives a goal without confetti and 1000 passes, while 1001 throws.
    if (goal.confettiCount < 0 || goal.confettiCount > MAX_CONFETTI)
        throw ContentError(file, "confetti.count", "expected 0 to " + std::to_string(MAX_CONFETTI));
    // Colours are the one optional part of the section: a missing field becomes an empty array and
    // adds nothing below.
    const auto colors =
        engine::resources::OptionalField<nlohmann::json>(confetti, "colors", file, nlohmann::json::array(), "confetti");
    if (!colors.is_array()) throw ContentError(file, "confetti.colors", "expected an array of colours");
    // The index goes into the field name, so a bad third colour is reported as confetti.colors[2].
    for (std::size_t i = 0; i < colors.size(); ++i)
        goal.confettiColors.push_back(ContentJson::ToColor(colors[i], file, fmt::format("confetti.colors[{}]", i)));
    return goal;
}

const GoalTemplate& GoalTemplate::Load(engine::resources::Resources& resources, std::string_view path) {
    // Resources gets the parser rather than a parsed template, and the file name it passes along
    // ends up in the error messages.
    return resources.Load<GoalTemplate>(
        path, [](const nlohmann::json& json, const std::string& file) { return FromJson(json, file); });
}

}  // namespace clackway
