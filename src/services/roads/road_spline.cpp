/*
 * Builds a smooth curve through a spline object's child control points and answers questions about
 * it by distance travelled. Refresh does the costly work: it copies the points' positions, samples
 * the curve and records the running length at each sample. Position and Tangent then only search
 * that table, so they show the road as it was at the last Refresh. Control points find their
 * spline through the parent object and their successor through the child order.
 */
#include "services/roads/road_spline.h"

#include <algorithm>

#include "engine/scene/engine.h"
#include "engine/scene/type.h"

namespace roads {

using engine::Vec3;

RoadSpline* RoadControlPoint::Spline() const {
    auto* parent = Object().Parent();
    return parent ? parent->GetComponent<RoadSpline>() : nullptr;
}

// Also true for a point that has no spline, since Next is null there too.
bool RoadControlPoint::IsLast() const { return Next() == nullptr; }

RoadControlPoint* RoadControlPoint::Next() const {
    auto* spline = Spline();
    if (!spline) return nullptr;
    // Gathers the children anew on each call, so the answer follows the present child order even
    // without a Refresh, at the cost of a full scan.
    auto points = spline->ControlPoints();
    auto it = std::find(points.begin(), points.end(), this);
    if (it == points.end() || it + 1 == points.end()) return nullptr;
    return *(it + 1);
}

void RoadControlPoint::Describe(engine::Type<RoadControlPoint>& type) {
    type.State("parameter", &RoadControlPoint::parameter);
}

// Looks at direct children only; those without a control point are passed over.
std::vector<RoadControlPoint*> RoadSpline::ControlPoints() const {
    std::vector<RoadControlPoint*> out;
    for (auto* child : Object().Children())
        if (auto* p = child->GetComponent<RoadControlPoint>()) out.push_back(p);
    return out;
}

// Needs at least one point and i within points_. At u = 0 it gives point i exactly, at u = 1 point
// i + 1.
Vec3 RoadSpline::Curve(size_t i, float u) const {
    // Catmull-Rom, with the end points doubled so that the curve starts and ends on them.
    size_t last = points_.size() - 1;
    const Vec3& p0 = points_[i == 0 ? 0 : i - 1];
    const Vec3& p1 = points_[i];
    const Vec3& p2 = points_[std::min(i + 1, last)];
    const Vec3& p3 = points_[std::min(i + 2, last)];
    float u2 = u * u, u3 = u2 * u;
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

void RoadSpline::Refresh() {
    auto controls = ControlPoints();
    points_.clear();
    for (auto* c : controls) points_.push_back(c->GetTransform().Position());
    samples_.clear();
    distances_.clear();
    length_ = 0;
    if (points_.empty()) return;
    // A zero or negative setting still gives one step, which joins the points by straight lines.
    int steps = std::max(1, samplesPerSegment);
    samples_.push_back(points_[0]);
    distances_.push_back(0);
    std::vector<float> pointDistance{0};
    for (size_t i = 0; i + 1 < points_.size(); ++i) {
        // Starts at 1 because the segment's first point is already the last sample. Three points
        // at 16 steps give 1 + 2 * 16 = 33 samples, with distances_ kept parallel and never
        // decreasing, as the binary searches need.
        for (int s = 1; s <= steps; ++s) {
            Vec3 p = Curve(i, static_cast<float>(s) / static_cast<float>(steps));
            length_ += glm::length(p - samples_.back());
            samples_.push_back(p);
            distances_.push_back(length_);
        }
        pointDistance.push_back(length_);
    }
    // Points at 0, 30 and 100 metres get parameters 0, 0.3 and 1; a road without length gives them
    // all 0.
    for (size_t i = 0; i < controls.size(); ++i) controls[i]->parameter = length_ > 0 ? pointDistance[i] / length_ : 0;
}

float RoadSpline::DistanceToParameter(float distance) const {
    if (length_ <= 0) return distance > 0 ? 1.0f : 0.0f;
    // Not clamped: 150 metres on a 100 metre road gives 1.5.
    return distance / length_;
}

Vec3 RoadSpline::Position(float parameter) const {
    if (samples_.empty()) return GetTransform().Position();
    float d = std::clamp(parameter, 0.0f, 1.0f) * length_;
    auto it = std::lower_bound(distances_.begin(), distances_.end(), d);
    // Distance 0 lands here, which keeps i - 1 below from running under the first sample.
    if (it == distances_.begin()) return samples_.front();
    if (it == distances_.end()) return samples_.back();
    size_t i = static_cast<size_t>(it - distances_.begin());
    float span = distances_[i] - distances_[i - 1];
    // For d = 25 between samples at 20 and 30 metres, f is 0.5. Coinciding samples give 0 instead
    // of a division by zero.
    float f = span > 0 ? (d - distances_[i - 1]) / span : 0;
    return glm::mix(samples_[i - 1], samples_[i], f);
}

Vec3 RoadSpline::Tangent(float parameter) const {
    if (samples_.size() < 2) return GetTransform().Forward();
    float d = std::clamp(parameter, 0.0f, 1.0f) * length_;
    // The upper bound picks the piece that starts at d when d falls on a sample. At the road's end
    // it points past the table, so the clamp brings it back to the last piece.
    auto it = std::upper_bound(distances_.begin(), distances_.end(), d);
    size_t i = std::clamp<size_t>(static_cast<size_t>(it - distances_.begin()), 1, samples_.size() - 1);
    Vec3 t = samples_[i] - samples_[i - 1];
    float l = glm::length(t);
    return l > 0 ? t / l : GetTransform().Forward();
}

void RoadSpline::Describe(engine::Type<RoadSpline>& type) {
    type.Field("samplesPerSegment", &RoadSpline::samplesPerSegment).Method("Refresh", &RoadSpline::Refresh);
}

void RegisterTypes() {
    engine::TypeOf<RoadSpline>();
    engine::TypeOf<RoadControlPoint>();
}

}  // namespace roads
