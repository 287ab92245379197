#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace engine {

/// One corner of a triangle as the GPU reads it.
struct Vertex {
    Vec3 position{0};
    Vec3 normal{0, 1, 0};
    uint8_t color[4] = {255, 255, 255, 255};
    Vec2 uv{0};
};

/// An axis-aligned box; empty until something is added.
struct Bounds {
    Vec3 min{1e30f};
    Vec3 max{-1e30f};

    bool Empty() const { return min.x > max.x; }
    void Add(const Vec3& p) {
        min = glm::min(min, p);
        max = glm::max(max, p);
    }
    void Add(const Bounds& b) {
        if (!b.Empty()) Add(b.min), Add(b.max);
    }
    Vec3 Center() const { return (min + max) * 0.5f; }
    Vec3 Extents() const { return (max - min) * 0.5f; }
    /// The box around this one moved by `m`.
    Bounds Transformed(const Mat4& m) const;
};

/// Triangles in memory, built on the CPU: what shapes produce and what gets uploaded.
struct MeshData {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;

    size_t TriangleCount() const { return indices.size() / 3; }
    Bounds ComputeBounds() const;
    /// Appends `other` moved by `m` (normals turned with it; mirroring keeps the faces outward).
    void Append(const MeshData& other, const Mat4& m);
};

/// A mesh uploaded for drawing. Needs the window's context.
class GpuMesh {
public:
    explicit GpuMesh(const MeshData& data);
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Draw() const;
    size_t TriangleCount() const { return count_ / 3; }

private:
    uint32_t vao_ = 0, vbo_ = 0, ibo_ = 0;
    int count_ = 0;
};

}  // namespace engine
