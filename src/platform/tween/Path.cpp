/*
 * Turns a list of points into cubic segments and a table of running lengths, so that a position
 * can be found from the distance travelled. The constructor works out the coefficients first and
 * then samples them through CurvePoint to fill the table; the distance lookups need both.
 * PositionAtDistance picks a table entry and refines the parameter within that piece, and
 * DirectionAtDistance takes the difference of two such positions. Fewer than two points give no
 * segments, which the lookups handle before they index anything.
 */
#include "platform/tween/Path.h"

#include <algorithm>
#include <cmath>

namespace engine {

Path::Path(std::vector<Vec3> pts, PathType type, bool closed, int subdivisions)
    : points(std::move(pts)), pathType(type), isClosed(closed), subdiv(std::max(1, subdivisions)) {
    const int n = PointCount();
    if (n < 2) {
        segments = 0;
    } else {
        // Four points make four segments when closed and three when open.
        segments = isClosed ? n : n - 1;
    }
    // Each segment as a cubic in its parameter: c0 + u (c1 + u (c2 + u c3)).
    coeffs.resize(static_cast<size_t>(segments));
    for (int s = 0; s < segments; ++s) {
        const Vec3 p1 = ControlPoint(s), p2 = ControlPoint(s + 1);
        auto& c = coeffs[static_cast<size_t>(s)];
        if (pathType == PathType::Linear) {
            c = {p1, p2 - p1, Vec3(0), Vec3(0)};
        } else {
            const Vec3 p0 = ControlPoint(s - 1), p3 = ControlPoint(s + 2);
            // At u = 0 this is p1, and at u = 1 the p0 and p3 terms cancel and leave p2, so
            // adjoining segments meet.
            c = {p1, 0.5f * (p2 - p0), 0.5f * (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3),
                 0.5f * (3.0f * p1 - p0 - 3.0f * p2 + p3)};
        }
    }
    // A straight segment needs no subdivision to be measured exactly.
    const int pieces = pathType == PathType::Linear ? 1 : subdiv;
    // The lookups use subdiv as the table's stride, so it has to hold the count really used: 1 for
    // straight segments.
    subdiv = pieces;
    cumulative.assign(static_cast<size_t>(segments * pieces + 1), 0.0f);
    Vec3 prev = n > 0 ? points[0] : Vec3(0);
    float total = 0;
    for (int s = 0; s < segments; ++s) {
        for (int j = 1; j <= pieces; ++j) {
            Vec3 p = CurvePoint(s, static_cast<float>(j) / static_cast<float>(pieces));
            total += glm::length(p - prev);
            cumulative[static_cast<size_t>(s * pieces + j)] = total;
            prev = p;
        }
    }
}

// Needs at least two points, which the constructor ensures by calling it only when there are
// segments. The remainder keeps its sign in C++, so on a closed path of 4 points index -1 stays -1
// until n is added and it becomes 3.
Vec3 Path::ControlPoint(int i) const {
    const int n = PointCount();
    if (isClosed) {
        i %= n;
        if (i < 0) i += n;
        return points[static_cast<size_t>(i)];
    }
    if (i < 0) return 2.0f * points[0] - points[1];
    if (i >= n) return 2.0f * points[static_cast<size_t>(n - 1)] - points[static_cast<size_t>(n - 2)];
    return points[static_cast<size_t>(i)];
}

Vec3 Path::CurvePoint(int s, float u) const {
    if (segments == 0) return points.empty() ? Vec3(0) : points[0];
    const auto& c = coeffs[static_cast<size_t>(std::clamp(s, 0, segments - 1))];
    return c[0] + u * (c[1] + u * (c[2] + u * c[3]));
}

float Path::PointDistance(int i) const {
    if (segments == 0) return 0.0f;
    i = std::clamp(i, 0, segments);
    return cumulative[static_cast<size_t>(i * subdiv)];
}

float Path::WrapDistance(float d) const {
    const float len = Length();
    if (len <= 0.0f) return 0.0f;
    if (isClosed) {
        d = std::fmod(d, len);
        if (d < 0) d += len;
        return d;
    }
    return std::clamp(d, 0.0f, len);
}

Vec3 Path::CurveDerivative(int s, float u) const {
    if (segments == 0) return Vec3(0);
    const auto& c = coeffs[static_cast<size_t>(std::clamp(s, 0, segments - 1))];
    return c[1] + u * (2.0f * c[2] + u * 3.0f * c[3]);
}

Vec3 Path::PositionAtDistance(float distance) const {
    if (segments == 0) return points.empty() ? Vec3(0) : points[0];
    const float d = WrapDistance(distance);
    // First sample at or beyond d; the piece ending there holds the distance.
    auto it = std::lower_bound(cumulative.begin() + 1, cumulative.end(), d);
    if (it == cumulative.end()) return CurvePoint(segments - 1, 1.0f);
    const size_t j = static_cast<size_t>(it - cumulative.begin());
    const float a = cumulative[j - 1], b = cumulative[j];
    // A piece of zero length, as between repeated points, counts as finished instead of dividing
    // by zero.
    const float f = b > a ? (d - a) / (b - a) : 1.0f;
    // With 10 pieces per segment, j = 13 is the piece from sample 12 to 13: segment 1, parameter
    // 0.2 to 0.3.
    int seg = static_cast<int>(j - 1) / subdiv;
    if (seg >= segments) seg = segments - 1;
    const float step = 1.0f / static_cast<float>(subdiv);
    const float ua = static_cast<float>(static_cast<int>(j - 1) - seg * subdiv) * step;
    const float ub = ua + step;
    if (f <= 0.0f) return CurvePoint(seg, ua);
    if (f >= 1.0f) return CurvePoint(seg, ub);
    // Within the piece, find the parameter whose point has come the fraction
    // f along the piece's chord (a few Newton steps from the proportional
    // guess): the curve's own speed varies inside a piece, the chord's doesn't.
    const Vec3 pa = CurvePoint(seg, ua);
    const Vec3 chord = CurvePoint(seg, ub) - pa;
    const float len2 = glm::dot(chord, chord);
    float u = ua + f * step;
    if (len2 > 1e-12f) {
        const float target = f * len2;
        for (int i = 0; i < 3; ++i) {
            const float g = glm::dot(CurvePoint(seg, u) - pa, chord) - target;
            const float dg = glm::dot(CurveDerivative(seg, u), chord);
            if (std::fabs(dg) < 1e-12f) break;
            // The clamp stops a Newton step from leaving the piece; a derivative near zero ends
            // the search with the best parameter so far.
            u = std::clamp(u - g / dg, ua, ub);
        }
    }
    return CurvePoint(seg, u);
}

Vec3 Path::DirectionAtDistance(float distance) const {
    const float len = Length();
    if (len <= 0.0f) return Vec3(0);
    // A short chord around the distance; at the ends of an open path the
    // chord is one-sided.
    const float h = std::max(1e-4f, len * 1e-3f);
    // On a closed path these may fall outside 0..len, and PositionAtDistance wraps them.
    float a = distance - h, b = distance + h;
    if (!isClosed) {
        a = std::clamp(a, 0.0f, len);
        b = std::clamp(b, 0.0f, len);
    }
    return SafeNormalize(PositionAtDistance(b) - PositionAtDistance(a));
}

void Path::Translate(const Vec3& offset) {
    for (auto& p : points) p += offset;
    // Only the constant term moves: the other coefficients are built from differences of points,
    // and the lengths don't change.
    for (auto& c : coeffs) c[0] += offset;
}

} // namespace engine
