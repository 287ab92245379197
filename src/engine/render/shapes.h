#pragma once

#include <vector>

#include "engine/core/math.h"
#include "engine/render/mesh.h"

namespace engine::shapes {

/// How a shape is painted: one colour, and texture coordinates of `uvScale` repeats a metre.
struct Paint {
    Color color;
    float uvScale = 1;
};

/// A box of `size` centred on the origin, its edges cut off by `bevel` metres.
void Box(MeshData& out, const Vec3& size, float bevel, const Paint& paint);
/// A solid turned about the y axis: `profile` lists (radius, y) from bottom to top; a point of
/// radius above zero at either end closes that end with a flat cap.
void Lathe(MeshData& out, const std::vector<Vec2>& profile, int segments, const Paint& paint);
/// A cylinder (or a cone, when the radii differ) standing on the y axis, centred on the origin.
void Cylinder(MeshData& out, float radius, float radiusTop, float length, float bevel, int segments,
              const Paint& paint);
/// A ball of `radius`, faceted by `segments`.
void Sphere(MeshData& out, float radius, int segments, const Paint& paint);
/// A side profile, (z, y) points around its outline in either direction, extruded `width`
/// metres along x and centred on x = 0. Concave outlines are allowed.
void Extrude(MeshData& out, const std::vector<Vec2>& profile, float width, const Paint& paint);
/// A ramp: the box of `size` cut diagonally, low at -z and full height at +z.
void Wedge(MeshData& out, const Vec3& size, const Paint& paint);

/// Triangulates a simple polygon; indices into `polygon`, counter-clockwise triangles.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& polygon);

}  // namespace engine::shapes
