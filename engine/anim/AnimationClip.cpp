/*
 * Stores keyframes grouped by child path and writes the pose for a given time onto a transform
 * hierarchy. Adding a key checks its time, finds or creates the path's track and inserts the key
 * in time order. Sampling relies on that order, because it locates keys by binary search. A
 * channel without keys leaves that part of the target untouched, so a clip can animate rotation
 * alone.
 */
#include "engine/anim/AnimationClip.h"

#include <algorithm>
#include <utility>

#include "engine/core/Errors.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine::anim {

namespace {

template <typename K, typename V>
void Insert(std::vector<K>& keys, float time, const V& value) {
    // upper_bound puts a new key behind those with the same time, so equal times keep the order in
    // which they were added.
    auto at = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const K& k) { return t < k.time; });
    keys.insert(at, K{time, value});
}

// The key pair around t and the blend between them.
template <typename K>
std::pair<const K*, const K*> Around(const std::vector<K>& keys, float t, float& blend) {
    blend = 0.0f;
    // The list must not be empty. At or beyond either end both pointers name the same key, which
    // holds the end pose.
    if (t <= keys.front().time) return {&keys.front(), &keys.front()};
    if (t >= keys.back().time) return {&keys.back(), &keys.back()};
    // Here t lies strictly between the first and last key, so next has a predecessor and is not
    // end(). With keys at 1 and 3, t = 1.5 gives a blend of 0.25.
    auto next = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const K& k) { return v < k.time; });
    const K* b = &*next;
    const K* a = &*(next - 1);
    const float span = b->time - a->time;
    blend = span > 0.0f ? (t - a->time) / span : 1.0f;
    return {a, b};
}

// Descends one name per pass: "Arm/Hand" looks up "Arm", then "Hand" below it. An empty path
// yields root itself, and a name that is not found ends the walk with null.
Transform* Resolve(Transform& root, std::string_view path) {
    Transform* t = &root;
    while (t && !path.empty()) {
        const auto slash = path.find('/');
        t = t->Find(path.substr(0, slash));
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return t;
}

}  // namespace

AnimationClip::AnimationClip(std::string name, float length, bool loop)
    : _name(std::move(name)), _length(length), _loop(loop) {
    // Written as a negation so that NaN is rejected too.
    if (!(length >= 0.0f)) throw ArgumentOutOfRangeError("length");
}

void AnimationClip::CheckTime(float time) const {
    if (!(time >= 0.0f && time <= _length)) throw ArgumentOutOfRangeError("time");
}

// The reference points into _tracks and is valid only until another track is added, so callers use
// it at once.
AnimationClip::Track& AnimationClip::TrackFor(std::string_view path) {
    for (auto& track : _tracks)
        if (track.path == path) return track;
    _tracks.push_back(Track{std::string(path), {}, {}, {}, {}});
    return _tracks.back();
}

AnimationClip& AnimationClip::AddPositionKey(std::string_view path, float time, glm::vec3 localPosition) {
    CheckTime(time);
    Insert(TrackFor(path).position, time, localPosition);
    return *this;
}

AnimationClip& AnimationClip::AddRotationKey(std::string_view path, float time, const glm::quat& localRotation) {
    CheckTime(time);
    // Unit length is needed for the slerp in Sample.
    Insert(TrackFor(path).rotation, time, glm::normalize(localRotation));
    return *this;
}

AnimationClip& AnimationClip::AddScaleKey(std::string_view path, float time, glm::vec3 localScale) {
    CheckTime(time);
    Insert(TrackFor(path).scale, time, localScale);
    return *this;
}

AnimationClip& AnimationClip::AddActiveKey(std::string_view path, float time, bool active) {
    CheckTime(time);
    Insert(TrackFor(path).active, time, active);
    return *this;
}

void AnimationClip::Sample(Transform& root, float time) const {
    const float t = std::clamp(time, 0.0f, _length);
    for (const Track& track : _tracks) {
        Transform* target = Resolve(root, track.path);
        if (!target) continue;
        float blend = 0.0f;
        if (!track.position.empty()) {
            auto [a, b] = Around(track.position, t, blend);
            target->setLocalPosition(glm::mix(a->value, b->value, blend));
        }
        if (!track.rotation.empty()) {
            auto [a, b] = Around(track.rotation, t, blend);
            target->setLocalRotation(glm::slerp(a->value, b->value, blend));
        }
        if (!track.scale.empty()) {
            auto [a, b] = Around(track.scale, t, blend);
            target->setLocalScale(glm::mix(a->value, b->value, blend));
        }
        if (!track.active.empty()) {
            // Steps: the last key at or before t decides.
            auto next = std::upper_bound(track.active.begin(), track.active.end(), t,
                                         [](float v, const Key<bool>& k) { return v < k.time; });
            // Before the first key its value already applies: with true at 0.5 and false at 1, t =
            // 0.2 gives true and t = 1 gives false.
            const bool active = next == track.active.begin() ? track.active.front().value : (next - 1)->value;
            if (target->gameObject().activeSelf() != active) target->gameObject().SetActive(active);
        }
    }
}

}  // namespace engine::anim
