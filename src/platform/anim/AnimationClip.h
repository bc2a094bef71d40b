#pragma once
// A clip: keyframed local poses of named parts of a rigid-part character,
// plus events at fixed times.
//
// Each track names a part by its path below the animating object ("" is the
// object itself, "Arm/Hand" a nested child) and carries optional position,
// rotation and scale keys. Between keys positions and scales are
// interpolated linearly and rotations by slerp; before the first key and
// after the last the end value holds. A channel without keys is left alone.
//
// Events call handlers registered by name on the animating object (see
// AnimationEventHandlers); each fires exactly once every time playback passes
// its time.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

struct AnimationEvent {
    float time = 0;
    std::string functionName;
    float floatParameter = 0;
    int intParameter = 0;
    std::string stringParameter;
};

class AnimationClip {
public:
    explicit AnimationClip(std::string clipName = {}, float clipLength = 0, bool looping = false)
        : name(std::move(clipName)), loop(looping), explicitLength(clipLength) {}

    std::string name;
    bool loop = false;

    // Seconds; the explicit length if set, else the time of the last key or event.
    float length() const;
    void setLength(float seconds) { explicitLength = seconds; }

    template <typename T>
    struct Key {
        float time;
        T value;
    };
    struct Track {
        std::string path;
        std::vector<Key<Vec3>> position;
        std::vector<Key<Quat>> rotation;
        std::vector<Key<Vec3>> scale;
    };

    // Keys are kept sorted by time; a key at an existing time replaces it.
    AnimationClip& AddPosition(const std::string& path, float time, const Vec3& localPosition);
    AnimationClip& AddRotation(const std::string& path, float time, const Quat& localRotation);
    AnimationClip& AddEuler(const std::string& path, float time, const Vec3& localEulerDegrees) {
        return AddRotation(path, time, EulerToQuat(localEulerDegrees));
    }
    AnimationClip& AddScale(const std::string& path, float time, const Vec3& localScale);
    AnimationClip& AddEvent(float time, std::string functionName);
    AnimationClip& AddEvent(AnimationEvent e);

    const std::vector<Track>& Tracks() const { return tracks; }
    const std::vector<AnimationEvent>& Events() const { return events; }

    // Sampling helpers (time in clip seconds, already wrapped or clamped).
    static Vec3 Sample(const std::vector<Key<Vec3>>& keys, float t);
    static Quat Sample(const std::vector<Key<Quat>>& keys, float t);

private:
    Track& TrackFor(const std::string& path);
    std::vector<Track> tracks;
    std::vector<AnimationEvent> events;
    float explicitLength = 0;
};

using AnimationClipPtr = std::shared_ptr<const AnimationClip>;

} // namespace engine
