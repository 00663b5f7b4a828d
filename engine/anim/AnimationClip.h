#pragma once
// A clip of local pose over time: position, rotation and scale keyframes and activation steps on child paths
// ("" is the animated object itself, "Arm/Hand" a grandchild by names), with a length and a loop flag.
// Poses between keys are interpolated linearly (rotations spherically); activation holds the last key's value.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Transform;
}

namespace engine::anim {

class AnimationClip {
public:
    // length < 0 throws ArgumentOutOfRangeError("length").
    AnimationClip(std::string name, float length, bool loop = false);

    const std::string& name() const noexcept { return _name; }
    float length() const noexcept { return _length; }
    bool isLooping() const noexcept { return _loop; }

    // Keys may be added in any order; a time outside 0..length throws ArgumentOutOfRangeError("time").
    AnimationClip& AddPositionKey(std::string_view path, float time, glm::vec3 localPosition);
    AnimationClip& AddRotationKey(std::string_view path, float time, const glm::quat& localRotation);
    AnimationClip& AddScaleKey(std::string_view path, float time, glm::vec3 localScale);
    AnimationClip& AddActiveKey(std::string_view path, float time, bool active);

    // Applies the pose at clip time t (clamped to 0..length) below root. Paths that do not resolve are skipped.
    void Sample(Transform& root, float time) const;

private:
    template <typename V>
    struct Key {
        float time;
        V value;
    };
    struct Track {
        std::string path;
        std::vector<Key<glm::vec3>> position;
        std::vector<Key<glm::quat>> rotation;
        std::vector<Key<glm::vec3>> scale;
        std::vector<Key<bool>> active;
    };
    Track& TrackFor(std::string_view path);
    void CheckTime(float time) const;

    std::string _name;
    float _length;
    bool _loop;
    std::vector<Track> _tracks;
};

}  // namespace engine::anim
