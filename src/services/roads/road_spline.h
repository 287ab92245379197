#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/scene/component.h"

namespace roads {

class RoadSpline;

/// One control point of a road: a child object of its spline, in order. Traffic drives from
/// one to the next.
class RoadControlPoint : public engine::Component {
public:
    /// Where on its spline the point lies, 0 .. 1 by length; set by the spline's Refresh.
    float parameter = 0;

    RoadSpline* Spline() const;
    bool IsLast() const;
    /// The point after this one on its spline; null for the last.
    RoadControlPoint* Next() const;

    static void Describe(engine::Type<RoadControlPoint>& type);
};

/// A road's centre line: a smooth curve through the control points below it, taken by
/// length, so that parameter 0.5 lies half way along.
class RoadSpline : public engine::Component {
public:
    int samplesPerSegment = 16;

    /// Gathers the control points and measures the curve again; call after moving them.
    void Refresh();
    float Length() const { return length_; }
    /// The parameter at `distance` metres from the start; 1 and beyond past the end.
    float DistanceToParameter(float distance) const;
    engine::Vec3 Position(float parameter) const;
    /// Unit direction of travel at the parameter.
    engine::Vec3 Tangent(float parameter) const;
    /// In order along the road.
    std::vector<RoadControlPoint*> ControlPoints() const;

    static void Describe(engine::Type<RoadSpline>& type);

protected:
    void OnCreate() override { Refresh(); }

private:
    /// The curve point between control points i and i + 1 at `u` in 0 .. 1.
    engine::Vec3 Curve(size_t i, float u) const;

    std::vector<engine::Vec3> points_;  ///< Control points, world space, at the last Refresh.
    std::vector<engine::Vec3> samples_;
    std::vector<float> distances_;  ///< Metres from the start to each sample.
    float length_ = 0;
};

void RegisterTypes();

}  // namespace roads
