// The built-in player's shots at the level's props (a person's play, --human):
// a body flicked along the line from its place through an electric box, a fan,
// a pane or wall, or an extinguisher is electrocuted, lifted, sent through it
// or blows it up.
#include <cmath>
#include <limits>

#include "diag/AutoPlayer.h"
#include "diag/PlayStats.h"
#include "platform/core/World.h"
#include "props/ElectricBox.h"
#include "props/Fan.h"
#include "props/FireExtinguisher.h"
#include "props/GlassBreak.h"

using namespace engine;

namespace {

template <typename T>
void Gather(std::vector<AutoPlayer::PropSpot>& out) {
    for (T* p : FindObjectsOfType<T>()) out.push_back({Ref<Behaviour>(p), p->transform().position()});
}

// A prop still there to be hit: a broken pane or a blown extinguisher is not.
bool StillThere(Behaviour* prop) {
    if (!prop || !prop->gameObject().activeInHierarchy()) return false;
    if (auto* b = dynamic_cast<Breakable*>(prop)) return !b->isBroken();
    if (auto* x = dynamic_cast<FireExtinguisher*>(prop)) return !x->HasExploded();
    return true;
}

} // namespace

std::optional<float> AutoPlayer::PropShotYaw(const Quat& rig, const Vec3& target, float targetYaw) {
    // The props stand still: looked up once for each level scene.
    if (propsOfRecord != PlayStats::CurrentIndex()) {
        propsOfRecord = PlayStats::CurrentIndex();
        props.clear();
        Gather<ElectricBox>(props);
        Gather<Fan>(props);
        Gather<Breakable>(props);
        Gather<FireExtinguisher>(props);
    }
    const Quat toRig = glm::inverse(rig);
    std::optional<float> best;
    float bestDist = std::numeric_limits<float>::max();
    for (const PropSpot& spot : props) {
        if (!StillThere(spot.prop.Get())) continue;
        const Vec3 d = spot.position - target;
        if (d.y < -propShotDrop || d.y > propShotRise) continue;
        const Vec3 local = toRig * d;
        const float dist = std::sqrt(local.x * local.x + local.z * local.z);
        if (dist < propShotNear || dist > propShotRange) continue;
        const float line = std::atan2(local.x, local.z) * Rad2Deg;
        if (std::abs(line - targetYaw) > propShotLineUp) continue;
        if (dist < bestDist) best = line, bestDist = dist;
    }
    return best;
}
