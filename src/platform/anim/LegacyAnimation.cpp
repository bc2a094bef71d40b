/*
 * Plays one clip at a time on the object's transform. Play only picks the clip and rewinds;
 * Update, which returns early with no clip playing, then moves the time on, collects the events
 * passed, poses the object and last of all dispatches those events. Enabling registers the
 * component with AnimationSystem and may start the default clip; disabling or destroying it
 * unregisters it.
 */
#include "platform/anim/LegacyAnimation.h"

#include <cmath>

#include "platform/anim/AnimationEventHandlers.h"
#include "platform/anim/AnimationSystem.h"
#include "platform/app/Log.h"
#include "platform/core/GameObject.h"

namespace engine {

using namespace anim_detail;

LegacyAnimation::~LegacyAnimation() { AnimationSystem::Get().Unregister(this); }

void LegacyAnimation::OnEnable() {
    AnimationSystem::Get().Register(this);
    binder.SetRoot(&transform());
    // autoPlayed stays set after the first automatic start, so enabling the object again does not
    // restart the clip.
    if (playAutomatically && !autoPlayed && clip) {
        autoPlayed = true;
        Play();
    }
}

void LegacyAnimation::OnDisable() { AnimationSystem::Get().Unregister(this); }

void LegacyAnimation::AddClip(AnimationClipPtr c, const std::string& name) {
    if (!c) return;
    std::string n = name.empty() ? c->name : name;
    // A name already in use gets the new clip in its old slot, so names stay unique and GetClip
    // has one match at most.
    for (auto& [k, v] : clips)
        if (k == n) {
            v = std::move(c);
            return;
        }
    clips.emplace_back(n, std::move(c));
}

AnimationClipPtr LegacyAnimation::GetClip(const std::string& name) const {
    for (auto& [k, v] : clips)
        if (k == name) return v;
    if (clip && clip->name == name) return clip;
    return nullptr;
}

bool LegacyAnimation::Play() {
    if (!clip) return false;
    playing = clip;
    playingName = clip->name;
    playTime = 0;
    fresh = true;
    return true;
}

bool LegacyAnimation::Play(const std::string& name) {
    AnimationClipPtr c = GetClip(name);
    if (!c) {
        FLICK_LOG("Animation " << this->name() << ": no clip \"" << name << "\"");
        return false;
    }
    playing = std::move(c);
    playingName = name;
    playTime = 0;
    fresh = true;
    return true;
}

void LegacyAnimation::Stop() {
    playing.reset();
    playingName.clear();
    playTime = 0;
}

bool LegacyAnimation::IsPlaying(const std::string& name) const { return playing && playingName == name; }

void LegacyAnimation::Update(float dt) {
    // A NaN or infinite step added to playTime would stay there until the next Play or Stop.
    if (!playing || !std::isfinite(dt)) return;
    AnimationClipPtr c = playing;  // held: a handler may Stop or Play another
    double a = playTime;
    playTime += double(dt) * speed;
    std::vector<AnimationEvent> events;
    PassedEvents(*c, c->loop, a, playTime, fresh, events);
    fresh = false;
    if (binder.SlotCount() == 0) binder.SetRoot(&transform());
    const auto& binding = binder.Bind(*c);
    pose.Reset(binder.SlotCount());
    Sample(*c, binding, ClipTime(*c, playTime, c->loop), pose);
    Apply(pose, binder);
    // Dropped only after the pose is applied, which leaves the object in its end pose; playTime is
    // kept.
    if (!c->loop && playTime >= c->length() && playing == c) playing.reset();
    Ref<LegacyAnimation> self(this);
    // Events go out last because a handler may change or destroy this component, so self is tested
    // before each one.
    for (const auto& e : events) {
        if (!self) return;
        auto* h = gameObject().GetComponent<AnimationEventHandlers>();
        if (!h || h->Dispatch(e) == 0) FLICK_LOG("Animation " << name() << ": nobody handles \"" << e.functionName << "\"");
    }
}

} // namespace engine
