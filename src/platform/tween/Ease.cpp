/*
 * Maps a tween's progress to an eased value, either by a preset formula or through a curve drawn
 * by keys. EvaluateEase clamps the progress, swaps NaN parameters for defaults, and hands the
 * bounce, elastic and flash families to shared helpers, which it mirrors or rescales for the
 * related curves. EaseCurve sorts its keys by time in the constructor and keeps that order in
 * AddKey, because Evaluate finds its segment by binary search. Apart from an EaseCurve's keys, no
 * state is kept between calls.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

constexpr float kPi = 3.14159265358979f;
constexpr float kBackDefault = 1.70158f;
constexpr float kElasticPeriod = 0.3f;
constexpr int kFlashDefaultCount = 3;
constexpr float kFlashDefaultDecay = 0.5f;

// NaN marks a parameter as not given, and every real number counts as given, 0 included. InBack
// with an overshoot of 0 is therefore plain t cubed, not the default curve.
float Or(float v, float fallback) { return std::isnan(v) ? fallback : v; }

// n is d squared, so the first parabola reaches 1 just as t reaches 1 / d, and the next hop starts
// there; changing one without the other breaks the joins. At t = 0.5 the second branch shifts t to
// about -0.0455 and returns 0.0156 + 0.75, about 0.766.
float OutBounce(float t) {
    // Four parabolic hops, each lower than the one before.
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// The spring shared by the elastic curves: amplitude, phase shift and period.
struct Spring {
    float amplitude, shift, period;
};

// The shift makes SpringTerm -1 at u = 0: amplitude 1 and period 0.3 give a shift of 0.075, a
// quarter period. The elastic curves rely on that -1 to meet their end values.
Spring MakeSpring(float amplitude, float period) {
    // SpringTerm divides by the period, so zero and negative periods are raised to a small
    // positive one.
    if (period <= 1e-4f) period = 1e-4f;
    // An amplitude below 1 would give asin an argument above 1 and turn the curve into NaN.
    if (amplitude < 1.0f) return {1.0f, period / 4.0f, period};
    return {amplitude, period / (2.0f * kPi) * std::asin(1.0f / amplitude), period};
}

// Decaying (u < 0) or growing oscillation term: a * 2^(10u) * sin((u - s) * 2pi / p).
float SpringTerm(const Spring& k, float u, float decay) {
    // u places the sine and decay sets its size, so a caller can turn the envelope round alone:
    // OutElastic passes -t and the swing shrinks, InElastic passes t - 1 and it grows.
    return k.amplitude * std::pow(2.0f, 10.0f * decay) * std::sin((u - k.shift) * 2.0f * kPi / k.period);
}

// With 3 flashes and decay 0.5 there are 5 pieces. At t = 0.3, x is 1.5, so piece 1 is half done:
// it falls from 1 towards 0.5 and the result is 0.75. Piece 2 then rises from the same 0.5.
float FlashShape(float t, float flashes, float decay) {
    const int n = std::max(1, static_cast<int>(std::lround(flashes)));
    decay = std::clamp(decay, 0.0f, 1.0f);
    const int pieces = 2 * n - 1;
    if (t >= 1.0f) return 1.0f;
    const float x = t * static_cast<float>(pieces);
    const int piece = std::min(pieces - 1, static_cast<int>(x));
    const float s = x - static_cast<float>(piece);
    const int k = piece / 2;  // flashes completed before this piece's rise
    // With decay 1 the first rise still starts at 0, because std::pow gives 1 for a zero exponent;
    // every later floor is 1.
    const float floorBefore = 1.0f - std::pow(1.0f - decay, static_cast<float>(k));
    if (piece % 2 == 0) return floorBefore + (1.0f - floorBefore) * s;  // rising
    const float floorAfter = 1.0f - std::pow(1.0f - decay, static_cast<float>(k + 1));
    return 1.0f + (floorAfter - 1.0f) * s;  // falling back
}

} // namespace

// For the flash curves p1 carries the number of flashes and p2 the decay. The clamp also keeps the
// square roots of the circular curves from going negative.
float EvaluateEase(Ease ease, float t, float p1, float p2) {
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2.0f);
    case Ease::OutSine: return std::sin(t * kPi / 2.0f);
    case Ease::InOutSine: return 0.5f * (1.0f - std::cos(kPi * t));
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2.0f - t);
    case Ease::InOutQuad: return t < 0.5f ? 2.0f * t * t : 1.0f - 2.0f * (1.0f - t) * (1.0f - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = 1.0f - t; return 1.0f - u * u * u; }
    case Ease::InOutCubic: { float u = 1.0f - t; return t < 0.5f ? 4.0f * t * t * t : 1.0f - 4.0f * u * u * u; }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = 1.0f - t; return 1.0f - u * u * u * u; }
    case Ease::InOutQuart: { float u = 1.0f - t; return t < 0.5f ? 8.0f * t * t * t * t : 1.0f - 8.0f * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = 1.0f - t; return 1.0f - u * u * u * u * u; }
    case Ease::InOutQuint: {
        float u = 1.0f - t;
        return t < 0.5f ? 16.0f * t * t * t * t * t : 1.0f - 16.0f * u * u * u * u * u;
    }
    // The power alone gives 1/1024 at t = 0, so the ends of the exponential curves are returned
    // outright.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InCirc: return 1.0f - std::sqrt(1.0f - t * t);
    case Ease::OutCirc: { float u = t - 1.0f; return std::sqrt(1.0f - u * u); }
    case Ease::InOutCirc: {
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(1.0f - 4.0f * t * t));
        float u = 2.0f * t - 2.0f;
        return 0.5f * (std::sqrt(1.0f - u * u) + 1.0f);
    }
    case Ease::InBack: { float s = Or(p1, kBackDefault); return t * t * ((s + 1.0f) * t - s); }
    case Ease::OutBack: {
        float s = Or(p1, kBackDefault), u = t - 1.0f;
        return u * u * ((s + 1.0f) * u + s) + 1.0f;
    }
    case Ease::InOutBack: {
        float s = Or(p1, kBackDefault) * 1.525f;
        if (t < 0.5f) { float u = 2.0f * t; return 0.5f * u * u * ((s + 1.0f) * u - s); }
        float u = 2.0f * t - 2.0f;
        return 0.5f * (u * u * ((s + 1.0f) * u + s) + 2.0f);
    }
    case Ease::InElastic: {
        // The envelope has not quite died out at the far end, so both ends are returned outright
        // to land on 0 and 1.
        if (t <= 0.0f || t >= 1.0f) return t;
        Spring k = MakeSpring(Or(p1, 1.0f), Or(p2, kElasticPeriod));
        return -SpringTerm(k, t - 1.0f, t - 1.0f);
    }
    case Ease::OutElastic: {
        if (t <= 0.0f || t >= 1.0f) return t;
        Spring k = MakeSpring(Or(p1, 1.0f), Or(p2, kElasticPeriod));
        return SpringTerm(k, t, -t) + 1.0f;
    }
    case Ease::InOutElastic: {
        if (t <= 0.0f || t >= 1.0f) return t;
        Spring k = MakeSpring(Or(p1, 1.0f), Or(p2, kElasticPeriod * 1.5f));
        float u = 2.0f * t - 1.0f;
        if (u < 0.0f) return -0.5f * SpringTerm(k, u, u);
        return 0.5f * SpringTerm(k, u, -u) + 1.0f;
    }
    // An In bounce is the Out bounce mirrored in time and value. InOutBounce at t = 0.25 takes
    // OutBounce(0.5), about 0.766, and returns about 0.117.
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        return t < 0.5f ? 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t)) : 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    case Ease::Flash:
        return FlashShape(t, Or(p1, kFlashDefaultCount), Or(p2, kFlashDefaultDecay));
    case Ease::InFlash:
        return FlashShape(t * t, Or(p1, kFlashDefaultCount), Or(p2, kFlashDefaultDecay));
    case Ease::OutFlash:
        return FlashShape(t * (2.0f - t), Or(p1, kFlashDefaultCount), Or(p2, kFlashDefaultDecay));
    case Ease::InOutFlash:
        return FlashShape(EvaluateEase(Ease::InOutQuad, t), Or(p1, kFlashDefaultCount), Or(p2, kFlashDefaultDecay));
    }
    return t;
}

const char* EaseName(Ease ease) {
    // Indexed by the enum's value, so the order must match Ease in the header; a value past the
    // table gives "?".
    static const char* names[] = {
        "Linear",
        "InSine", "OutSine", "InOutSine",
        "InQuad", "OutQuad", "InOutQuad",
        "InCubic", "OutCubic", "InOutCubic",
        "InQuart", "OutQuart", "InOutQuart",
        "InQuint", "OutQuint", "InOutQuint",
        "InExpo", "OutExpo", "InOutExpo",
        "InCirc", "OutCirc", "InOutCirc",
        "InBack", "OutBack", "InOutBack",
        "InElastic", "OutElastic", "InOutElastic",
        "InBounce", "OutBounce", "InOutBounce",
        "Flash", "InFlash", "OutFlash", "InOutFlash",
    };
    const auto i = static_cast<size_t>(ease);
    return i < sizeof(names) / sizeof(names[0]) ? names[i] : "?";
}

// ---- EaseCurve ----

EaseCurve::EaseCurve(std::vector<Key> k) : keys(std::move(k)) {
    // Keys with equal times keep the order they were given in, and that order decides which value
    // a jump leaves from and which it arrives at.
    std::stable_sort(keys.begin(), keys.end(), [](const Key& a, const Key& b) { return a.time < b.time; });
}

void EaseCurve::AddKey(const Key& key) {
    // Inserting after keys of the same time gives the order the constructor's stable sort would
    // give.
    auto it = std::upper_bound(keys.begin(), keys.end(), key.time,
                               [](float t, const Key& k) { return t < k.time; });
    keys.insert(it, key);
}

EaseCurve EaseCurve::Smooth(const std::vector<std::pair<float, float>>& points) {
    std::vector<std::pair<float, float>> p = points;
    std::stable_sort(p.begin(), p.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<Key> out;
    const size_t n = p.size();
    auto slope = [&](size_t a, size_t b) {
        float dt = p[b].first - p[a].first;
        // Points that share a time get slope 0 instead of a division by zero. For (0, 0), (0.5,
        // 1), (1, 1) the slopes come out as 2, 1 and 0.
        return dt > 1e-6f ? (p[b].second - p[a].second) / dt : 0.0f;
    };
    for (size_t i = 0; i < n; ++i) {
        float s = 0;
        if (n >= 2) {
            if (i == 0) s = slope(0, 1);
            else if (i == n - 1) s = slope(n - 2, n - 1);
            else s = slope(i - 1, i + 1);
        }
        out.push_back(Key{p[i].first, p[i].second, s, s});
    }
    return EaseCurve(std::move(out));
}

float EaseCurve::Evaluate(float t) const {
    if (keys.empty()) return t;
    if (t <= keys.front().time) return keys.front().value;
    if (t >= keys.back().time) return keys.back().value;
    // With t strictly between the first and last key times, the search lands on a key that has
    // another before it, so both neighbours exist.
    auto it = std::upper_bound(keys.begin(), keys.end(), t, [](float x, const Key& k) { return x < k.time; });
    const Key& b = *it;
    const Key& a = *(it - 1);
    const float dt = b.time - a.time;
    if (dt <= 1e-7f) return b.value;
    const float s = (t - a.time) / dt, s2 = s * s, s3 = s2 * s;
    const float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s, h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
    // Slopes are value per unit of time while s runs 0 to 1 over the segment, hence the factor dt
    // on both slope terms.
    return h00 * a.value + h10 * dt * a.outSlope + h01 * b.value + h11 * dt * b.inSlope;
}

} // namespace engine
