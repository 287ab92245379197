/*
 * Builds solids as triangles appended to a MeshData, so several shapes can share one mesh. An
 * emitter turns corners into painted vertices and winds each triangle towards the normal it is
 * given, so shape code must get its normals right but not its corner order. Cylinders and balls
 * are outlines passed to the lathe, and a ramp is an outline passed to the extrusion, whose end
 * faces come from ear clipping. Neighbouring faces share no vertices, which keeps bevels and rims
 * hard-edged.
 */
#include "engine/render/shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

namespace {

// Three is the least that works: with two, neighbouring side normals would be opposite and could
// sum to zero in Lathe, leaving nothing to normalise.
constexpr int kMinSegments = 3;
constexpr int kMaxSegments = 128;

/// Adds triangles facing `normal`, whatever order their corners come in.
class Emitter {
public:
    // Holds the mesh by reference, so the mesh must outlive the emitter. The colour becomes bytes
    // once for all vertices: 0.5 gives 127.5, stored as 128, and 1.2 is held at 255.
    Emitter(MeshData& out, const Paint& paint) : out_(out), paint_(paint) {
        auto byte = [](float c) { return static_cast<uint8_t>(std::lround(std::clamp(c, 0.0f, 1.0f) * 255.0f)); };
        rgba_[0] = byte(paint.color.r);
        rgba_[1] = byte(paint.color.g);
        rgba_[2] = byte(paint.color.b);
        rgba_[3] = byte(paint.color.a);
    }

    // The normal n is for lighting, while faceNormal picks the texture plane; on turned sides they
    // differ. Pass the same faceNormal for all corners of a face, or its corners may be mapped on
    // different planes. The index returned counts from the start of the whole mesh, not of this
    // shape.
    uint32_t Add(const Vec3& p, const Vec3& n, const Vec3& faceNormal) {
        Vertex v;
        v.position = p;
        v.normal = n;
        std::copy(rgba_, rgba_ + 4, v.color);
        // Planar mapping along the face's main axis, in metres.
        Vec3 a = glm::abs(faceNormal);
        // Ties go to x, then y. At uvScale 0.5 a face 4 metres long spans 2 repeats.
        if (a.x >= a.y && a.x >= a.z)
            v.uv = Vec2(p.z, p.y);
        else if (a.y >= a.z)
            v.uv = Vec2(p.x, p.z);
        else
            v.uv = Vec2(p.x, p.y);
        v.uv *= paint_.uvScale;
        out_.vertices.push_back(v);
        return static_cast<uint32_t>(out_.vertices.size() - 1);
    }

    // Winds counter-clockwise as seen from the side that facing points to. For (0,0,0), (1,0,0),
    // (0,0,1) facing up, the cross product is (0,-1,0), so the last two corners are swapped.
    void Triangle(uint32_t a, uint32_t b, uint32_t c, const Vec3& facing) {
        const auto& v = out_.vertices;
        Vec3 n = glm::cross(v[b].position - v[a].position, v[c].position - v[a].position);
        if (glm::dot(n, facing) < 0) std::swap(b, c);
        out_.indices.insert(out_.indices.end(), {a, b, c});
    }

    // C++ leaves the order of the three Add calls open, so the vertices may be stored in another
    // order; each index still belongs to its own corner.
    void Tri(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& normal) {
        Triangle(Add(a, normal, normal), Add(b, normal, normal), Add(c, normal, normal), normal);
    }

    /// Corners in order around the quad.
    void Quad(const Vec3& a, const Vec3& b, const Vec3& c, const Vec3& d, const Vec3& normal) {
        // Both triangles reuse the corners a and c, the diagonal; corners given out of order would
        // make the halves overlap.
        uint32_t ia = Add(a, normal, normal), ib = Add(b, normal, normal), ic = Add(c, normal, normal),
                 id = Add(d, normal, normal);
        Triangle(ia, ib, ic, normal);
        Triangle(ia, ic, id, normal);
    }

private:
    MeshData& out_;
    Paint paint_;
    uint8_t rgba_[4];
};

int ClampSegments(int segments) { return std::clamp(segments, kMinSegments, kMaxSegments); }

float Cross2(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }

// Shoelace sum: positive for an anticlockwise outline, negative for a clockwise one.
float SignedArea(const std::vector<Vec2>& p) {
    float area = 0;
    for (size_t i = 0; i < p.size(); ++i) area += Cross2(p[i], p[(i + 1) % p.size()]);
    return area * 0.5f;
}

// Needs a, b, c anticlockwise. A point on an edge counts as inside.
bool InTriangle(const Vec2& p, const Vec2& a, const Vec2& b, const Vec2& c) {
    return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

}  // namespace

void Box(MeshData& out, const Vec3& size, float bevel, const Paint& paint) {
    Emitter e(out, paint);
    Vec3 h = glm::abs(size) * 0.5f;
    // Stopping at 95% of the smallest half side keeps the inset positive: size (2, 1, 4) with
    // bevel 1 gets b = 0.475 and inset (0.525, 0.025, 1.525).
    float b = std::clamp(bevel, 0.0f, std::min({h.x, h.y, h.z}) * 0.95f);
    Vec3 in = h - Vec3(b);
    // The six faces, inset by the bevel.
    for (int axis = 0; axis < 3; ++axis) {
        int u = (axis + 1) % 3, v = (axis + 2) % 3;
        for (float s : {-1.0f, 1.0f}) {
            Vec3 n(0);
            n[axis] = s;
            Vec3 c[4];
            // Goes round the face as (-,-), (+,-), (+,+), (-,+), the order Quad needs.
            for (int k = 0; k < 4; ++k) {
                c[k][axis] = s * h[axis];
                c[k][u] = (k == 0 || k == 3 ? -1.0f : 1.0f) * in[u];
                c[k][v] = (k < 2 ? -1.0f : 1.0f) * in[v];
            }
            e.Quad(c[0], c[1], c[2], c[3], n);
        }
    }
    // Without a bevel the faces are not inset and already meet at the edges.
    if (b <= 0) return;
    // Twelve edge strips between neighbouring faces.
    for (int along = 0; along < 3; ++along) {
        int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
        for (float s1 : {-1.0f, 1.0f}) {
            for (float s2 : {-1.0f, 1.0f}) {
                Vec3 n(0);
                n[a1] = s1;
                n[a2] = s2;
                Vec3 p[4];
                // Corners 0 and 3 lie on the first face's inset edge, 1 and 2 on the second's, so
                // the strip closes the gap exactly.
                for (int k = 0; k < 4; ++k) {
                    float t = k < 2 ? -in[along] : in[along];
                    bool onFirst = k == 0 || k == 3;
                    p[k][along] = t;
                    p[k][a1] = s1 * (onFirst ? h[a1] : in[a1]);
                    p[k][a2] = s2 * (onFirst ? in[a2] : h[a2]);
                }
                e.Quad(p[0], p[1], p[2], p[3], glm::normalize(n));
            }
        }
    }
    // Eight corner triangles.
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs of x, y and z: 5 is binary 101, giving (+,-,+).
        Vec3 s((i & 1) ? 1.0f : -1.0f, (i & 2) ? 1.0f : -1.0f, (i & 4) ? 1.0f : -1.0f);
        Vec3 corner[3];
        for (int axis = 0; axis < 3; ++axis) {
            // One corner from each of the three faces that meet here, full out along its own axis
            // and inset along the others.
            corner[axis] = s * in;
            corner[axis][axis] = s[axis] * h[axis];
        }
        e.Tri(corner[0], corner[1], corner[2], glm::normalize(s));
    }
}

// Each outline segment becomes a band of n facets with normals smooth around the axis but not from
// band to band. The outline must run from bottom to top, or the side normals point inward. A plain
// cylinder of 12 segments makes 24 side and 24 cap triangles.
void Lathe(MeshData& out, const std::vector<Vec2>& profile, int segments, const Paint& paint) {
    if (profile.size() < 2) return;
    Emitter e(out, paint);
    int n = ClampSegments(segments);
    auto ring = [&](float angle) { return Vec3(std::cos(angle), 0, std::sin(angle)); };
    for (size_t i = 0; i + 1 < profile.size(); ++i) {
        Vec2 a = profile[i], b = profile[i + 1];
        Vec2 d = b - a;
        if (glm::length(d) < 1e-6f) continue;
        // Going up the outline, the solid lies to the left: outward is to the right.
        Vec2 n2 = glm::normalize(Vec2(d.y, -d.x));
        for (int s = 0; s < n; ++s) {
            float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(n);
            float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(n);
            Vec3 r0 = ring(t0), r1 = ring(t1);
            Vec3 n0 = Vec3(r0.x * n2.x, n2.y, r0.z * n2.x), n1 = Vec3(r1.x * n2.x, n2.y, r1.z * n2.x);
            // The middle of the facet, so its four corners agree on one texture plane.
            Vec3 face = glm::normalize(n0 + n1);
            uint32_t i0 = e.Add(r0 * a.x + Vec3(0, a.y, 0), n0, face);
            uint32_t i1 = e.Add(r1 * a.x + Vec3(0, a.y, 0), n1, face);
            uint32_t i2 = e.Add(r1 * b.x + Vec3(0, b.y, 0), n1, face);
            uint32_t i3 = e.Add(r0 * b.x + Vec3(0, b.y, 0), n0, face);
            // At radius zero two of the corners fall together on the axis, and that half of the
            // facet would have no area.
            if (a.x > 1e-6f) e.Triangle(i0, i1, i2, face);
            if (b.x > 1e-6f) e.Triangle(i0, i2, i3, face);
        }
    }
    auto cap = [&](const Vec2& p, float facing) {
        if (p.x <= 1e-6f) return;
        Vec3 normal(0, facing, 0);
        Vec3 centre(0, p.y, 0);
        for (int s = 0; s < n; ++s) {
            float t0 = 2 * kPi * static_cast<float>(s) / static_cast<float>(n);
            float t1 = 2 * kPi * static_cast<float>(s + 1) / static_cast<float>(n);
            e.Tri(centre, ring(t0) * p.x + centre, ring(t1) * p.x + centre, normal);
        }
    };
    // The lower end faces down and the upper up; two ends at equal height face down, then up.
    cap(profile.front(), profile.front().y <= profile.back().y ? -1.0f : 1.0f);
    cap(profile.back(), profile.front().y <= profile.back().y ? 1.0f : -1.0f);
}

void Cylinder(MeshData& out, float radius, float radiusTop, float length, float bevel, int segments,
              const Paint& paint) {
    float h = std::abs(length) * 0.5f;
    float r0 = std::abs(radius), r1 = std::abs(radiusTop);
    // The smallest of both radii and the half length sets the limit, so a cone with a point gets
    // no bevel. Radius 0.5, length 2 and bevel 0.1 give the outline (0.4,-1), (0.5,-0.9),
    // (0.5,0.9), (0.4,1).
    float b = std::clamp(bevel, 0.0f, std::min({r0, r1, h}) * 0.95f);
    std::vector<Vec2> profile;
    if (b > 0) {
        profile = {{r0 - b, -h}, {r0, -h + b}, {r1, h - b}, {r1 - b, h}};
    } else {
        profile = {{r0, -h}, {r1, h}};
    }
    Lathe(out, profile, segments, paint);
}

void Sphere(MeshData& out, float radius, int segments, const Paint& paint) {
    // Half as many bands as segments, at least two: 8 segments put outline points at -90, -45, 0,
    // 45 and 90 degrees.
    int rings = std::max(2, ClampSegments(segments) / 2);
    std::vector<Vec2> profile;
    for (int i = 0; i <= rings; ++i) {
        float t = -kPi / 2 + kPi * static_cast<float>(i) / static_cast<float>(rings);
        profile.emplace_back(std::max(0.0f, std::cos(t) * radius), std::sin(t) * radius);
    }
    // Rounding can leave a tiny radius at the poles; exact zeros make Lathe skip the caps there.
    profile.front().x = profile.back().x = 0;
    Lathe(out, profile, segments, paint);
}

// Works on indices put in anticlockwise order, so either direction is accepted. The square (0,0),
// (1,0), (1,1), (0,1) first gives 3, 0, 1, then 1, 2, 3. Fewer than three points give an empty
// result.
std::vector<uint32_t> Triangulate(const std::vector<Vec2>& polygon) {
    std::vector<uint32_t> result;
    std::vector<uint32_t> left(polygon.size());
    for (uint32_t i = 0; i < left.size(); ++i) left[i] = i;
    if (SignedArea(polygon) < 0) std::reverse(left.begin(), left.end());
    // Ear clipping: small outlines only, so the quadratic cost does not matter.
    size_t guard = left.size() * left.size() + 8;
    while (left.size() > 3 && guard--) {
        bool clipped = false;
        for (size_t i = 0; i < left.size(); ++i) {
            uint32_t ia = left[(i + left.size() - 1) % left.size()], ib = left[i], ic = left[(i + 1) % left.size()];
            const Vec2 &a = polygon[ia], &b = polygon[ib], &c = polygon[ic];
            if (Cross2(b - a, c - b) <= 1e-9f) continue;  // Reflex or flat corner.
            bool empty = true;
            // An ear may be cut only if no other remaining corner lies in it, or the triangle
            // would cover ground outside the outline.
            for (uint32_t j : left)
                if (j != ia && j != ib && j != ic && InTriangle(polygon[j], a, b, c)) empty = false;
            if (!empty) continue;
            result.insert(result.end(), {ia, ib, ic});
            left.erase(left.begin() + static_cast<long>(i));
            clipped = true;
            break;
        }
        if (!clipped) break;  // Not a simple polygon; keep what is sound.
    }
    // Skipped when clipping stopped early with more than three corners left.
    if (left.size() == 3) result.insert(result.end(), {left[0], left[1], left[2]});
    return result;
}

void Extrude(MeshData& out, const std::vector<Vec2>& profile, float width, const Paint& paint) {
    if (profile.size() < 3) return;
    Emitter e(out, paint);
    float hx = std::abs(width) * 0.5f;
    // An outline point is (z, y), so its x becomes the mesh's z.
    auto at = [&](const Vec2& p, float x) { return Vec3(x, p.y, p.x); };
    std::vector<uint32_t> tris = Triangulate(profile);
    for (float side : {-1.0f, 1.0f}) {
        Vec3 normal(side, 0, 0);
        for (size_t i = 0; i + 2 < tris.size(); i += 3)
            e.Tri(at(profile[tris[i]], side * hx), at(profile[tris[i + 1]], side * hx),
                  at(profile[tris[i + 2]], side * hx), normal);
    }
    // Right of the direction of travel is outward only when anticlockwise; a clockwise outline
    // needs its normals flipped.
    float orientation = SignedArea(profile) >= 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < profile.size(); ++i) {
        Vec2 a = profile[i], b = profile[(i + 1) % profile.size()];
        Vec2 d = b - a;
        if (glm::length(d) < 1e-6f) continue;
        // Outward in the (z, y) plane: to the right of an anticlockwise outline.
        Vec2 n2 = glm::normalize(Vec2(d.y, -d.x)) * orientation;
        Vec3 normal(0, n2.y, n2.x);
        e.Quad(at(a, -hx), at(b, -hx), at(b, hx), at(a, hx), normal);
    }
}

void Wedge(MeshData& out, const Vec3& size, const Paint& paint) {
    Vec3 h = glm::abs(size) * 0.5f;
    Extrude(out, {{-h.z, -h.y}, {h.z, -h.y}, {h.z, h.y}}, size.x, paint);
}

}  // namespace engine::shapes
