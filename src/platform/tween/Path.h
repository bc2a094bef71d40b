#pragma once
// The geometry of a path tween: a curve through an ordered list of points,
// measured so that it can be travelled at constant speed.
//
// Curve. PathType::Linear joins the points with straight lines. PathType::
// CatmullRom draws the uniform Catmull-Rom spline through them: it passes
// through every point, and its direction at a point is that of the line
// joining the point's two neighbours. At the ends of an open path the missing
// neighbour is the mirror image of the next point (P[-1] = 2 P[0] - P[1], and
// likewise after the last point), so the curve leaves the first point heading
// for the second and arrives at the last from the one before it. A closed
// path adds a segment from the last point back to the first, and its
// neighbours wrap around, so the curve is smooth through the join as well.
//
// Measure. Each segment (from one point to the next) is cut into
// `subdivisions` pieces of equal curve parameter; the path's length is the
// length of that polyline. Positions are looked up by distance along it: the
// distance picks the polyline piece, and within the piece the exact curve is
// evaluated at the parameter whose point has advanced the same fraction along
// the piece's chord. So equal distances take equal times (the speed stays
// even inside a piece too), and at the distance of point i the path is
// exactly at point i.
#include <array>
#include <vector>

#include "platform/core/Math.h"

namespace engine {

enum class PathType { Linear, CatmullRom };

class Path {
public:
    Path() = default;
    // points: at least one (a single point is a path of length 0).
    Path(std::vector<Vec3> points, PathType type, bool closed, int subdivisions = 10);

    PathType type() const { return pathType; }
    bool closed() const { return isClosed; }
    int subdivisions() const { return subdiv; }
    const std::vector<Vec3>& Points() const { return points; }
    int PointCount() const { return static_cast<int>(points.size()); }
    int SegmentCount() const { return segments; }
    float Length() const { return cumulative.empty() ? 0.0f : cumulative.back(); }

    // Distance along the path at which point i lies (point 0 at 0). For a closed
    // path, index PointCount() is the return to point 0 at Length().
    float PointDistance(int i) const;
    // Position at a distance along the path, clamped to 0..Length() (wrapped for
    // a closed path).
    Vec3 PositionAtDistance(float distance) const;
    // Position at a fraction (0..1) of the length.
    Vec3 PositionAtPercent(float percent) const { return PositionAtDistance(percent * Length()); }
    // Unit direction of travel at a distance (zero on a path of length 0).
    Vec3 DirectionAtDistance(float distance) const;
    // The point on the exact curve of segment s at parameter u (0..1).
    Vec3 CurvePoint(int segment, float u) const;
    // d/du of CurvePoint.
    Vec3 CurveDerivative(int segment, float u) const;

    // Moves every point by offset (keeps the measure).
    void Translate(const Vec3& offset);

private:
    Vec3 ControlPoint(int i) const;  // with end extrapolation or wrapping
    float WrapDistance(float d) const;

    std::vector<Vec3> points;
    PathType pathType = PathType::CatmullRom;
    bool isClosed = false;
    int subdiv = 10;
    int segments = 0;
    // cumulative[j]: polyline length from the start to sample j, where sample
    // j lies on segment j / subdiv at parameter (j % subdiv) / subdiv.
    std::vector<float> cumulative;
    std::vector<std::array<Vec3, 4>> coeffs;  // per segment, see the constructor
};

} // namespace engine
