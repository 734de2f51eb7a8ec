#pragma once
// CPU-side triangle mesh. Code that builds or edits a mesh fills the arrays and calls
// markDirty(); the GL renderer uploads it again when its version changed. Winding: seen from the
// front, a triangle's vertices run clockwise (the engine is left-handed).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Vector.h"

namespace sw {

// A triangle list several meshes draw with (the terrain's chunks of one layout): held once on
// the CPU and uploaded once to the GPU, however many meshes share it.
struct SharedIndices {
    explicit SharedIndices(std::vector<uint32_t> list);
    const std::vector<uint32_t> indices;
    const uint64_t id;  // unique for the program run; the renderer's cache key
};
using SharedIndicesPtr = std::shared_ptr<const SharedIndices>;

struct Bounds {
    Vector3 min;  // smallest corner
    Vector3 max;  // largest corner
    Vector3 center() const { return (min + max) * 0.5f; }
    Vector3 extents() const { return (max - min) * 0.5f; }
};

class Mesh {
public:
    explicit Mesh(std::string name = {});

    const std::string& name() const { return name_; }
    // Unique for the program run; the renderer's cache key.
    uint64_t id() const { return id_; }

    std::vector<Vector3>& positions() { return positions_; }
    const std::vector<Vector3>& positions() const { return positions_; }
    // Empty or one per position.
    std::vector<Vector3>& normals() { return normals_; }
    const std::vector<Vector3>& normals() const { return normals_; }
    // Empty or one per position; (0,0) is the bottom-left of a texture.
    std::vector<Vector2>& uvs() { return uvs_; }
    const std::vector<Vector2>& uvs() const { return uvs_; }
    // Empty (white) or one per position.
    std::vector<Color>& colors() { return colors_; }
    const std::vector<Color>& colors() const { return colors_; }
    // Triangle list. Editing access to a shared list first gives the mesh a copy of its own.
    std::vector<uint32_t>& indices();
    const std::vector<uint32_t>& indices() const {
        return sharedIndices_ ? sharedIndices_->indices : indices_;
    }
    // Draws with a list other meshes share instead of one of its own (null: back to an empty
    // list of its own).
    void shareIndices(SharedIndicesPtr list);
    const SharedIndicesPtr& sharedIndices() const { return sharedIndices_; }

    int vertexCount() const { return static_cast<int>(positions_.size()); }
    int triangleCount() const { return static_cast<int>(indices().size() / 3); }

    // Area-weighted smooth normals from the triangles.
    void recalculateNormals();
    Bounds bounds() const;
    void clear();
    // Appends another mesh's triangles (attributes the other lacks are filled with defaults).
    void append(const Mesh& other);

    void markDirty() { indicesVersion_ = ++version_; }
    // Only vertex attributes changed (same vertices, same triangles): an upload may keep the
    // index buffer it has.
    void markVerticesDirty() { ++version_; }
    uint64_t version() const { return version_; }
    // The version at which the triangles last changed.
    uint64_t indicesVersion() const { return indicesVersion_; }

private:
    std::string name_;
    uint64_t id_;
    std::vector<Vector3> positions_;
    std::vector<Vector3> normals_;
    std::vector<Vector2> uvs_;
    std::vector<Color> colors_;
    std::vector<uint32_t> indices_;
    SharedIndicesPtr sharedIndices_;  // when set, drawn instead of indices_ (then empty)
    uint64_t version_ = 1;
    uint64_t indicesVersion_ = 1;
};

using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace sw
