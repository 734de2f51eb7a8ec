/*
 * Holds the vertex arrays and triangle list of a mesh and versions their changes. The list is
 * either the mesh's own or shared with other meshes; const access reads whichever is in use, while
 * editing access switches to a private copy. Code that edits the arrays directly must call
 * markDirty() afterwards, or the version stays the same.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <utility>

namespace sw {

namespace {
std::atomic<uint64_t> nextMeshId{1};
// Starts at 1 because GpuMesh::sharedIndices uses 0 for no shared list.
std::atomic<uint64_t> nextIndicesId{1};
}  // namespace

SharedIndices::SharedIndices(std::vector<uint32_t> list)
    : indices(std::move(list)), id(nextIndicesId++) {}

Mesh::Mesh(std::string name) : name_(std::move(name)), id_(nextMeshId++) {}

std::vector<uint32_t>& Mesh::indices() {
    if (sharedIndices_) {
        // Copy before letting go: this mesh may hold the last reference to the shared list.
        indices_ = sharedIndices_->indices;
        sharedIndices_.reset();
    }
    return indices_;
}

void Mesh::shareIndices(SharedIndicesPtr list) {
    sharedIndices_ = std::move(list);
    indices_.clear();
    indices_.shrink_to_fit();
    markDirty();
}

void Mesh::recalculateNormals() {
    normals_.assign(positions_.size(), Vector3{});
    // The const overload reads a shared list in place; the editing one would detach the mesh from
    // it.
    const std::vector<uint32_t>& tris = std::as_const(*this).indices();
    // Leftover indices are ignored: with 7 indices, two triangles are used.
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        uint32_t a = tris[i], b = tris[i + 1], c = tris[i + 2];
        assert(a < positions_.size() && b < positions_.size() && c < positions_.size());
        // Clockwise front faces: the outward normal is (c - a) x (b - a).
        Vector3 n = Vector3::Cross(positions_[c] - positions_[a], positions_[b] - positions_[a]);
        // The cross product is left unnormalized: its length is twice the triangle's area, which
        // weights the sum.
        normals_[a] += n;
        normals_[b] += n;
        normals_[c] += n;
    }
    for (auto& n : normals_) {
        Vector3 u = n.normalized();
        // Vertices in no triangle, or whose contributions cancel out, point up.
        n = u.sqrMagnitude() > 0.0f ? u : Vector3::up();
    }
    markDirty();
}

Bounds Mesh::bounds() const {
    if (positions_.empty())
        return {};
    // Starting from a real point keeps the origin out of the box unless the mesh reaches it.
    Bounds b{positions_[0], positions_[0]};
    for (const auto& p : positions_) {
        b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y), std::min(b.min.z, p.z)};
        b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y), std::max(b.max.z, p.z)};
    }
    return b;
}

void Mesh::clear() {
    positions_.clear();
    normals_.clear();
    uvs_.clear();
    colors_.clear();
    indices_.clear();
    sharedIndices_.reset();
    markDirty();
}

void Mesh::append(const Mesh& other) {
    const size_t base = positions_.size();
    const size_t add = other.positions_.size();
    auto fill = [&](auto& mine, const auto& theirs, auto def) {
        bool needed = !mine.empty() || !theirs.empty();
        if (!needed)
            return;
        // Pads vertices that lacked this attribute. Appending 3 coloured vertices to 4 uncoloured
        // ones gives 4 white entries, then the 3 colours.
        mine.resize(base, def);
        if (theirs.empty())
            mine.resize(base + add, def);
        else
            mine.insert(mine.end(), theirs.begin(), theirs.end());
    };
    fill(normals_, other.normals_, Vector3::up());
    fill(uvs_, other.uvs_, Vector2{});
    fill(colors_, other.colors_, Color::white());
    positions_.insert(positions_.end(), other.positions_.begin(), other.positions_.end());
    std::vector<uint32_t>& mine = indices();
    // Appended indices shift past the existing vertices: with 4 already present, index 2 becomes
    // 6.
    for (uint32_t i : other.indices())
        mine.push_back(static_cast<uint32_t>(base + i));
    markDirty();
}

}  // namespace sw
