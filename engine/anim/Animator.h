#pragma once
// Plays named states (each an AnimationClip, or empty) on layers, advanced every frame by the engine's animation
// system with scaled (or unscaled) time. The first state added to a layer is its default, entered whenever the
// animator is enabled. Bool parameters drive simple transitions: while a state is current and a parameter holds a
// given value, the animator goes to the named state from its start. Normalized time is time / length and keeps
// growing past 1 (a non-looping clip then holds its last pose; a looping one wraps its pose).
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"

namespace engine::anim {

class Animator final : public engine::Component {
public:
    enum class UpdateMode : std::int32_t { Normal = 0, UnscaledTime = 1 };

    // What GetCurrentAnimatorStateInfo reports.
    struct StateInfo {
        int nameHash = 0;
        float normalizedTime = 0.0f;
        // Seconds (1 for a state without a clip).
        float length = 0.0f;
        bool loop = false;
        float speed = 1.0f;
        bool IsName(std::string_view name) const { return nameHash == StringToHash(name); }
    };

    Animator() = default;

    // The hash of a state or parameter name (32-bit FNV-1a); the same name always gives the same hash.
    static constexpr int StringToHash(std::string_view name) {
        std::uint32_t h = 2166136261u;
        for (char c : name) {
            h ^= static_cast<std::uint8_t>(c);
            h *= 16777619u;
        }
        return static_cast<int>(h);
    }

    // Authoring. A clip may be shared by several animators; null makes an empty state lasting 1 s.
    // A layer index < 0 throws ArgumentOutOfRangeError("layer"); a name already on the layer throws
    // ArgumentError("name").
    void AddState(std::string name, std::shared_ptr<const AnimationClip> clip, int layer = 0, float speed = 1.0f);
    // While `from` is current on its layer and the bool parameter equals `value`, go to `to` (both on that layer).
    void AddTransition(std::string_view from, std::string_view to, std::string_view parameter, bool value = true,
                       int layer = 0);
    int layerCount() const noexcept { return static_cast<int>(_layers.size()); }
    bool HasState(int layer, int stateNameHash) const;

    // Plays the state from normalizedTime (0 = its start). With the default time, a state that is already current
    // keeps its time and any other starts from 0. layer -1 finds the first layer that has the state. An unknown
    // state is logged as a warning and ignored; a layer outside the animator throws ArgumentOutOfRangeError("layer").
    void Play(std::string_view stateName, int layer = -1,
              float normalizedTime = -std::numeric_limits<float>::infinity());
    void Play(int stateNameHash, int layer = -1, float normalizedTime = -std::numeric_limits<float>::infinity());

    // Throws ArgumentOutOfRangeError("layerIndex") outside 0..layerCount-1.
    StateInfo GetCurrentAnimatorStateInfo(int layerIndex) const;

    // Parameters are bools, false until set; they reset when the animator is enabled again.
    void SetBool(std::string_view name, bool value) { SetBool(StringToHash(name), value); }
    void SetBool(int nameHash, bool value);
    bool GetBool(std::string_view name) const { return GetBool(StringToHash(name)); }
    bool GetBool(int nameHash) const;

    float speed() const noexcept { return _speed; }
    void setSpeed(float speed) noexcept { _speed = speed; }
    UpdateMode updateMode() const noexcept { return _updateMode; }
    void setUpdateMode(UpdateMode mode) noexcept { _updateMode = mode; }

    // Advances every layer by dt seconds (times the speeds), takes transitions, applies the pose. The animation
    // system calls it each frame; tests may call it directly.
    void Advance(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    struct Transition {
        int to;
        int parameter;
        bool value;
    };
    struct State {
        std::string name;
        int hash;
        std::shared_ptr<const AnimationClip> clip;
        float speed;
        std::vector<Transition> transitions;
        float length() const { return clip ? clip->length() : 1.0f; }
    };
    struct Layer {
        std::vector<State> states;
        int current = 0;
        float time = 0.0f;
    };
    struct Parameter {
        int hash;
        bool value;
    };

    int FindState(const Layer& layer, int hash) const;
    Layer& LayerAt(int layer, const char* paramName);
    void Enter(Layer& layer, int state, float time);
    void ApplyPose(const Layer& layer);
    void ResetToDefaults();

    std::vector<Layer> _layers;
    std::vector<Parameter> _parameters;
    float _speed = 1.0f;
    UpdateMode _updateMode = UpdateMode::Normal;
};

}  // namespace engine::anim
