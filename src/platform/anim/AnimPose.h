#pragma once
// Shared machinery of the Animator and the legacy clip player: binding clip
// tracks to the parts below an object, sampling clips into a pose buffer,
// blending poses and writing them to transforms, and finding the events a
// stretch of playback passed.
#include <unordered_map>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

namespace engine::anim_detail {

class PoseBinder {
public:
    void SetRoot(Transform* r) {
        root = r;
        Clear();
    }
    void Clear() {
        slots.clear();
        paths.clear();
        bindings.clear();
    }
    // Slot index for each track of the clip (-1 where the part is missing).
    const std::vector<int>& Bind(const AnimationClip& clip);
    size_t SlotCount() const { return slots.size(); }
    Transform* Slot(size_t i) const { return slots[i].Get(); }

private:
    Transform* root = nullptr;
    std::vector<Ref<Transform>> slots;
    std::vector<std::string> paths;
    std::unordered_map<const AnimationClip*, std::vector<int>> bindings;
};

enum Channel : uint8_t { kPos = 1, kRot = 2, kScale = 4 };

struct PoseBuffer {
    std::vector<Vec3> pos, scale;
    std::vector<Quat> rot;
    std::vector<uint8_t> mask;
    void Reset(size_t n) {
        pos.resize(n);
        scale.resize(n);
        rot.resize(n);
        mask.assign(n, 0);
    }
};

// Clip time for a playback time: wrapped when looping, clamped otherwise.
float ClipTime(const AnimationClip& clip, double time, bool loop);

void Sample(const AnimationClip& clip, const std::vector<int>& binding, float clipTime, PoseBuffer& out);

// dst = mix(dst, src, w) per channel; a channel missing on one side takes the
// part's current local value there.
void Blend(PoseBuffer& dst, const PoseBuffer& src, float w, const PoseBinder& binder);

void Apply(const PoseBuffer& pose, const PoseBinder& binder);

// Appends the events whose times playback passed going from time a to b
// (playback seconds since the state started); includeStart also takes events
// at exactly a (the first evaluation of a state).
void PassedEvents(const AnimationClip& clip, bool loop, double a, double b, bool includeStart,
                  std::vector<AnimationEvent>& out);

} // namespace engine::anim_detail
