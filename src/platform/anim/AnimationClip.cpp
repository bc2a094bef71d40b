/*
 * Builds clips from keys and events and reads values back at a given time. The Add methods insert
 * in time order, and the rest depends on that order: length() looks only at the last key of each
 * channel, and SampleKeys finds its neighbours by binary search.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>

namespace engine {

float AnimationClip::length() const {
    // Zero or a negative length means none is set. Keys ending at 1.25 and an event at 1.5 then
    // give 1.5.
    if (explicitLength > 0) return explicitLength;
    float l = 0;
    for (const Track& t : tracks) {
        if (!t.position.empty()) l = std::max(l, t.position.back().time);
        if (!t.rotation.empty()) l = std::max(l, t.rotation.back().time);
        if (!t.scale.empty()) l = std::max(l, t.scale.back().time);
    }
    for (const AnimationEvent& e : events) l = std::max(l, e.time);
    return l;
}

AnimationClip::Track& AnimationClip::TrackFor(const std::string& path) {
    for (Track& t : tracks)
        if (t.path == path) return t;
    // Adding a track can move the others in memory, so a returned reference holds only until the
    // next new path.
    tracks.push_back(Track{path, {}, {}, {}});
    return tracks.back();
}

template <typename T>
static void Insert(std::vector<AnimationClip::Key<T>>& keys, float time, const T& v) {
    // A NaN time would break the ordering that the binary searches need. The track itself has
    // already been created by then and may stay without keys.
    if (!std::isfinite(time)) return;
    auto it = std::lower_bound(keys.begin(), keys.end(), time, [](const auto& k, float t) { return k.time < t; });
    if (it != keys.end() && it->time == time)
        it->value = v;
    else
        keys.insert(it, {time, v});
}

AnimationClip& AnimationClip::AddPosition(const std::string& path, float time, const Vec3& p) {
    Insert(TrackFor(path).position, time, p);
    return *this;
}
AnimationClip& AnimationClip::AddRotation(const std::string& path, float time, const Quat& q) {
    Insert(TrackFor(path).rotation, time, glm::normalize(q));
    return *this;
}
AnimationClip& AnimationClip::AddScale(const std::string& path, float time, const Vec3& s) {
    Insert(TrackFor(path).scale, time, s);
    return *this;
}
AnimationClip& AnimationClip::AddEvent(float time, std::string functionName) {
    AnimationEvent e;
    e.time = time;
    e.functionName = std::move(functionName);
    return AddEvent(std::move(e));
}
AnimationClip& AnimationClip::AddEvent(AnimationEvent e) {
    // Unlike a key, an event with an unusable time is kept and moved to the start.
    if (!std::isfinite(e.time) || e.time < 0) e.time = 0;
    // upper_bound puts a new event after those with the same time, so they stay in the order they
    // were added.
    auto it = std::upper_bound(events.begin(), events.end(), e.time,
                               [](float t, const AnimationEvent& x) { return t < x.time; });
    events.insert(it, std::move(e));
    return *this;
}

template <typename T, typename F>
static T SampleKeys(const std::vector<AnimationClip::Key<T>>& keys, float t, F&& mix) {
    // Keys must not be empty, since front() is read at once; the pose sampler checks this before
    // calling.
    if (keys.size() == 1 || t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // The checks above leave t between the first and last key, so hi has a key before it. Keys at
    // 1 and 3 with t = 1.5 give f = 0.25.
    auto hi = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const auto& k) { return x < k.time; });
    auto lo = hi - 1;
    float span = hi->time - lo->time;
    float f = span > 0 ? (t - lo->time) / span : 1.0f;
    return mix(lo->value, hi->value, f);
}

Vec3 AnimationClip::Sample(const std::vector<Key<Vec3>>& keys, float t) {
    return SampleKeys(keys, t, [](const Vec3& a, const Vec3& b, float f) { return a + (b - a) * f; });
}

Quat AnimationClip::Sample(const std::vector<Key<Quat>>& keys, float t) {
    return SampleKeys(keys, t, [](const Quat& a, const Quat& b, float f) { return Slerp(a, b, f); });
}

} // namespace engine
