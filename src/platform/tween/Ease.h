#pragma once
// Easing curves: how a tween's progress (0 at its start, 1 at its end) is
// bent in time. Every curve maps 0 to 0 and 1 to 1; Back and Elastic go
// beyond 0..1 on the way, the others stay inside it.
//
//   Linear                          straight line
//   In/Out/InOut  Sine Quad Cubic   the usual power and trigonometric curves:
//                 Quart Quint Expo  In accelerates from rest, Out decelerates
//                 Circ              into the end, InOut does both
//   In/Out/InOut  Back              overshoots: pulls back before starting (In)
//                                   or runs past the end and returns (Out)
//   In/Out/InOut  Elastic           a spring: oscillates around the end (Out)
//   In/Out/InOut  Bounce            bounces against the end like a dropped ball
//   Flash, InFlash, OutFlash,       reaches the end several times, falling back
//   InOutFlash                      between visits (see below)
//
// Two optional parameters shape some curves. Leave them at kEaseDefault to get
// the curve's own default:
//
//   curve     overshoot (first parameter)         period (second parameter)
//   Back      overshoot amount, default 1.70158   unused
//             (InOutBack scales it by 1.525)
//   Elastic   amplitude, default 1 (values        period of the oscillation as a
//             below 1 count as 1)                 fraction of the tween, default
//                                                 0.3 (InOutElastic 0.45)
//   Flash     number of flashes (visits of the    decay, 0..1, default 0.5: how
//             end value), rounded, at least 1,    far less each flash falls back
//             default 3                           than the one before
//
// Flash in detail: with n flashes the time is cut into 2n - 1 equal pieces
// that alternately rise to 1 and fall back, linearly. The k-th fall (k from 1)
// drops to 1 - (1 - decay)^k: with decay 0 every flash falls all the way back
// to the start, with decay 1 none falls at all. The last piece rises to 1.
// InFlash, OutFlash and InOutFlash run the same shape on a warped clock
// (InQuad, OutQuad, InOutQuad of the time), so the flashes crowd towards the
// end, towards the start, or towards both ends.
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InBack, OutBack, InOutBack,
    InElastic, OutElastic, InOutElastic,
    InBounce, OutBounce, InOutBounce,
    Flash, InFlash, OutFlash, InOutFlash,
};

// "Use the curve's own default" for either ease parameter.
inline constexpr float kEaseDefault = std::numeric_limits<float>::quiet_NaN();

// The eased value of progress t (0..1; values outside are clamped).
float EvaluateEase(Ease ease, float t, float overshoot = kEaseDefault, float period = kEaseDefault);

// Name of an ease ("OutQuad"), for logs and tests.
const char* EaseName(Ease ease);

// A custom curve as a function from progress 0..1 to eased value.
using EaseFunction = std::function<float(float)>;

// A custom curve drawn through keys, like an animation curve: each key has a
// time (0..1), a value and the slopes arriving at and leaving it. Between keys
// the curve is a cubic Hermite segment; before the first and after the last
// key it holds the end values. An empty curve is the straight line.
class EaseCurve {
public:
    struct Key {
        float time = 0;
        float value = 0;
        float inSlope = 0;
        float outSlope = 0;
    };

    EaseCurve() = default;
    explicit EaseCurve(std::vector<Key> keys);
    // A curve through (time, value) points with smooth automatic slopes
    // (each inner slope is that of the line joining its two neighbours; the
    // ends take the slope of their single segment).
    static EaseCurve Smooth(const std::vector<std::pair<float, float>>& points);

    void AddKey(const Key& key);
    const std::vector<Key>& Keys() const { return keys; }
    float Evaluate(float t) const;

private:
    std::vector<Key> keys;  // sorted by time
};

} // namespace engine
