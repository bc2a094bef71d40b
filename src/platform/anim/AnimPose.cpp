/*
 * Turns animation clips into transform changes by way of pose buffers. Bind gives each track of a
 * clip a slot, Sample writes key values into those slots, Blend mixes two buffers slot by slot,
 * and Apply writes the result to the bound transforms. Slot numbers tie the binder and the buffers
 * together, and mask bits tell which channels hold a value. Bind can add slots, so buffers need
 * sizing after it; Sample skips slots beyond the mask.
 */
#include "platform/anim/AnimPose.h"

#include <algorithm>
#include <cmath>

namespace engine::anim_detail {

const std::vector<int>& PoseBinder::Bind(const AnimationClip& clip) {
    // Results are cached by clip address until Clear. Tracks added to a clip after its first Bind
    // stay unbound, and Sample stops at the shorter list.
    auto it = bindings.find(&clip);
    if (it != bindings.end()) return it->second;
    std::vector<int> b;
    for (const auto& track : clip.Tracks()) {
        int slot = -1;
        // Clips that animate the same path share one slot, which is what lets Blend mix them.
        for (size_t i = 0; i < paths.size(); ++i)
            if (paths[i] == track.path) slot = static_cast<int>(i);
        if (slot < 0 && root) {
            Transform* t = track.path.empty() ? root : root->Find(track.path);
            if (t) {
                slot = static_cast<int>(slots.size());
                slots.emplace_back(t);
                paths.push_back(track.path);
            }
        }
        // A missing part still gets an entry, so that binding[i] keeps matching track i.
        b.push_back(slot);
    }
    return bindings.emplace(&clip, std::move(b)).first->second;
}

float ClipTime(const AnimationClip& clip, double time, bool loop) {
    const double len = clip.length();
    if (len <= 0) return 0;
    if (loop) {
        double t = std::fmod(time, len);
        // fmod keeps the sign of its first argument: with length 2, time -0.5 gives -0.5 and
        // becomes 1.5 here.
        if (t < 0) t += len;
        return static_cast<float>(t);
    }
    return static_cast<float>(std::clamp(time, 0.0, len));
}

void Sample(const AnimationClip& clip, const std::vector<int>& binding, float t, PoseBuffer& out) {
    const auto& tracks = clip.Tracks();
    for (size_t i = 0; i < tracks.size() && i < binding.size(); ++i) {
        int s = binding[i];
        if (s < 0 || static_cast<size_t>(s) >= out.mask.size()) continue;
        const auto& tr = tracks[i];
        if (!tr.position.empty()) {
            out.pos[size_t(s)] = AnimationClip::Sample(tr.position, t);
            // Only channels with keys set their bit; Blend and Apply go by the mask, not by the
            // stored values.
            out.mask[size_t(s)] |= kPos;
        }
        if (!tr.rotation.empty()) {
            out.rot[size_t(s)] = AnimationClip::Sample(tr.rotation, t);
            out.mask[size_t(s)] |= kRot;
        }
        if (!tr.scale.empty()) {
            out.scale[size_t(s)] = AnimationClip::Sample(tr.scale, t);
            out.mask[size_t(s)] |= kScale;
        }
    }
}

void Blend(PoseBuffer& dst, const PoseBuffer& src, float w, const PoseBinder& binder) {
    const size_t n = std::min(dst.mask.size(), src.mask.size());
    for (size_t i = 0; i < n; ++i) {
        const uint8_t s = src.mask[i];
        const uint8_t d = dst.mask[i];
        if (!(s | d)) continue;
        Transform* t = binder.Slot(i);
        // This branch needs no current values, so it works even when the part is gone.
        if (w >= 1.0f) {
            // Full weight: src wins where it has values.
            if (s & kPos) dst.pos[i] = src.pos[i];
            if (s & kRot) dst.rot[i] = src.rot[i];
            if (s & kScale) dst.scale[i] = src.scale[i];
            dst.mask[i] = d | s;
            continue;
        }
        // A partial weight may need the part's current pose, so without a transform dst stays as
        // it was.
        if (!t) continue;
        auto mixV = [&](uint8_t ch, Vec3& a, const Vec3& b, const Vec3& cur) {
            // If only src has a position, x = 6, and the part stands at x = 2, a weight of 0.25
            // gives 2 + (6 - 2) * 0.25 = 3.
            Vec3 from = (d & ch) ? a : cur;
            Vec3 to = (s & ch) ? b : cur;
            a = from + (to - from) * w;
        };
        if ((s | d) & kPos) mixV(kPos, dst.pos[i], src.pos[i], t->localPosition());
        if ((s | d) & kScale) mixV(kScale, dst.scale[i], src.scale[i], t->localScale());
        if ((s | d) & kRot) {
            Quat from = (d & kRot) ? dst.rot[i] : t->localRotation();
            Quat to = (s & kRot) ? src.rot[i] : t->localRotation();
            dst.rot[i] = Slerp(from, to, w);
        }
        dst.mask[i] = d | s;
    }
}

void Apply(const PoseBuffer& pose, const PoseBinder& binder) {
    for (size_t i = 0; i < pose.mask.size(); ++i) {
        const uint8_t m = pose.mask[i];
        if (!m) continue;
        Transform* t = binder.Slot(i);
        if (!t) continue;
        if ((m & kPos) && (m & kRot))
            t->SetLocalPositionAndRotation(pose.pos[i], pose.rot[i]);
        else if (m & kPos)
            t->setLocalPosition(pose.pos[i]);
        else if (m & kRot)
            t->setLocalRotation(pose.rot[i]);
        if (m & kScale) t->setLocalScale(pose.scale[i]);
    }
}

void PassedEvents(const AnimationClip& clip, bool loop, double a, double b, bool includeStart,
                  std::vector<AnimationEvent>& out) {
    const auto& events = clip.Events();
    if (events.empty()) return;
    if (b < a) std::swap(a, b);  // playing backwards: the same stretch, once
    // The start is normally excluded and the end included, so an event on the border of two
    // successive forward steps fires once.
    auto passed = [&](double t) { return (includeStart ? t >= a : t > a) && t <= b; };
    const double len = clip.length();
    if (!loop || len <= 0) {
        for (const auto& e : events)
            if (e.time <= len + 1e-6 && passed(e.time)) out.push_back(e);
        return;
    }
    // Looping: each pass over an event's time fires it, however long the step.
    long first = static_cast<long>(std::floor(a / len));
    // Pass k covers k * len onwards. With length 2, an event at 0.5 and a step from 1.5 to 4.75,
    // passes 0 to 2 give 0.5, 2.5 and 4.5, and the last two fire.
    long last = static_cast<long>(std::floor(b / len));
    // Keeps the last 1001 passes at most; events of earlier ones are dropped.
    if (last - first > 1000) first = last - 1000;  // a pathological step
    for (long k = first; k <= last; ++k)
        for (const auto& e : events) {
            // An event at the very end and one at the start of the next pass
            // are distinct; an event at time == length belongs to its pass.
            double t = k * len + e.time;
            if (passed(t)) out.push_back(e);
        }
}

} // namespace engine::anim_detail
