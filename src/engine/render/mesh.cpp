/*
 * Holds triangle geometry on the CPU and hands it to OpenGL. MeshData gathers vertices and
 * indices, with Append merging one mesh into another under a matrix, and Bounds measures the
 * result. GpuMesh then copies a finished MeshData into GL buffers, after which the CPU data may
 * change or go without touching what is drawn.
 */
#include "engine/render/mesh.h"

#include <GLES3/gl3.h>

#include <cstddef>

namespace engine {

Bounds Bounds::Transformed(const Mat4& m) const {
    Bounds out;
    // The corners of an empty box lie at plus and minus 1e30, so transforming them would give a
    // huge box instead of an empty one.
    if (Empty()) return out;
    // The low three bits of i pick min or max for x, y and z: i = 5 is max.x, min.y, max.z. Under
    // rotation the new box can be larger than the old, as it must enclose all eight corners.
    for (int i = 0; i < 8; ++i) {
        Vec3 corner((i & 1) ? max.x : min.x, (i & 2) ? max.y : min.y, (i & 4) ? max.z : min.z);
        out.Add(Vec3(m * Vec4(corner, 1)));
    }
    return out;
}

Bounds MeshData::ComputeBounds() const {
    Bounds b;
    for (const auto& v : vertices) b.Add(v.position);
    return b;
}

void MeshData::Append(const MeshData& other, const Mat4& m) {
    // Taken before any vertex is added: with 24 vertices already present, index 2 of `other`
    // becomes 26.
    auto base = static_cast<uint32_t>(vertices.size());
    // The inverse transpose keeps normals at right angles to their faces under uneven scaling. It
    // needs a matrix that can be inverted, so no axis may be scaled to 0.
    glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    vertices.reserve(vertices.size() + other.vertices.size());
    for (Vertex v : other.vertices) {
        v.position = Vec3(m * Vec4(v.position, 1));
        v.normal = SafeNormalize(normalMatrix * v.normal);
        vertices.push_back(v);
    }
    indices.reserve(indices.size() + other.indices.size());
    // One or two indices left over at the end form no triangle and are dropped.
    for (size_t i = 0; i + 2 < other.indices.size(); i += 3) {
        indices.push_back(base + other.indices[i]);
        // A mirror turns the winding inside out; swapping two corners turns it back.
        indices.push_back(base + other.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + other.indices[mirrored ? i + 1 : i + 2]);
    }
}

GpuMesh::GpuMesh(const MeshData& data) : count_(static_cast<int>(data.indices.size())) {
    glGenVertexArrays(1, &vao_);
    glBindVertexArray(vao_);
    glGenBuffers(1, &vbo_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.vertices.size() * sizeof(Vertex)), data.vertices.data(),
                 GL_STATIC_DRAW);
    glGenBuffers(1, &ibo_);
    // The vertex array records this binding, so it must be made while vao_ is bound; Draw then
    // binds vao_ alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    // GL takes an offset into the bound buffer in the place of a pointer.
    auto offset = [](size_t o) { return reinterpret_cast<const void*>(o); };  // NOLINT(performance-no-int-to-ptr)
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, normal)));
    glEnableVertexAttribArray(2);
    // Normalized: a colour byte of 255 reaches the shader as 1.0. The slots 0 to 3 must agree with
    // the attribute locations in the shaders.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), offset(offsetof(Vertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), offset(offsetof(Vertex, uv)));
    glBindVertexArray(0);
}

// The context must still be current here. Copying is disabled, so no two objects delete the same
// buffers.
GpuMesh::~GpuMesh() {
    if (ibo_) glDeleteBuffers(1, &ibo_);
    if (vbo_) glDeleteBuffers(1, &vbo_);
    if (vao_) glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Draw() const {
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, count_, GL_UNSIGNED_INT, nullptr);
}

}  // namespace engine
