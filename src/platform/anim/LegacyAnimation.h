#pragma once
// A simple clip player for interface elements and props: a set of named
// clips, one of which plays at a time (Play(name) from its start, Stop).
// A looping clip plays until stopped; a one-shot clip stops at its end,
// holding its last pose. Clip events reach AnimationEventHandlers on the
// object like an Animator's.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/AnimPose.h"
#include "platform/anim/AnimationClip.h"
#include "platform/core/Component.h"

namespace engine {

class LegacyAnimation : public Component {
public:
    ~LegacyAnimation() override;

    void AddClip(AnimationClipPtr clip, const std::string& name = {});
    AnimationClipPtr GetClip(const std::string& name) const;
    // The default clip, played by Play() without a name and at start-up when playAutomatically.
    AnimationClipPtr clip;
    bool playAutomatically = true;
    bool useUnscaledTime = false;
    float speed = 1;

    bool Play();
    bool Play(const std::string& name);
    void Stop();
    bool isPlaying() const { return playing != nullptr; }
    bool IsPlaying(const std::string& name) const;
    // Seconds into the playing clip.
    float time() const { return float(playTime); }

    void Update(float dt);

    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<std::pair<std::string, AnimationClipPtr>> clips;
    AnimationClipPtr playing;
    std::string playingName;
    double playTime = 0;
    bool fresh = false;
    bool autoPlayed = false;
    anim_detail::PoseBinder binder;
    anim_detail::PoseBuffer pose;
};

} // namespace engine
