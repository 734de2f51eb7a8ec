#pragma once
// GPU copies of meshes, textures and render targets, keyed by the CPU object's id and re-uploaded
// when its version changes. Entries not used for a while are freed, so meshes and textures that
// were dropped by the game do not pile up on the GPU.

#include <epoxy/gl.h>

#include <cstdint>
#include <unordered_map>

#include "engine/render/Mesh.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Texture2D.h"

namespace sw {

struct GpuMesh {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indexCount = 0;
    uint64_t version = 0;         // Mesh::version() uploaded
    uint64_t indicesVersion = 0;  // Mesh::indicesVersion() of the index buffer
    size_t vertexCount = 0;       // vertices uploaded
    uint64_t lastUsed = 0;        // frame number
    Bounds bounds;                // of the uploaded positions
    size_t vertexCapacity = 0;
    size_t indexCapacity = 0;    // of its own index buffer
    uint64_t sharedIndices = 0;  // SharedIndices::id whose buffer the vao draws with, or 0
};

struct GpuTexture {
    GLuint id = 0;
    uint64_t version = 0;
    uint64_t lastUsed = 0;
    bool renderTarget = false;  // pixels live on the GPU only
};

struct GpuRenderTarget {
    GLuint fbo = 0;
    GLuint depth = 0;  // renderbuffer
    GLuint color = 0;  // the texture (also in the texture table)
    int width = 0;
    int height = 0;
    uint64_t lastUsed = 0;
};

struct UploadStats {
    int meshes = 0;    // mesh uploads this frame
    int textures = 0;  // texture uploads this frame
};

class GpuCache {
public:
    GpuCache() = default;
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    void beginFrame(uint64_t frame);
    const GpuMesh& mesh(const Mesh& m);
    GLuint texture(const Texture2D& t);
    GpuRenderTarget& renderTarget(const RenderTexture& rt);
    // True once a camera has drawn into this texture: its pixels live on the GPU only.
    bool isRenderTarget(const Texture2D& t) const;
    // Frees entries unused for `frames` frames.
    void evict(uint64_t frames);
    void clear();

    const UploadStats& uploads() const { return uploads_; }
    size_t meshCount() const { return meshes_.size(); }
    size_t textureCount() const { return textures_.size(); }
    // Index buffers of shared triangle lists, each held while a cached mesh draws with it.
    size_t sharedIndexBufferCount() const { return sharedIbos_.size(); }

private:
    struct SharedIbo {
        GLuint ibo = 0;
        int users = 0;  // cached meshes whose vao draws with it
    };
    void upload(GpuMesh& g, const Mesh& m);
    void deleteMesh(GpuMesh& g);
    // The buffer of a shared list, uploaded on first use; one more user.
    GLuint acquireShared(const SharedIndices& list);
    void releaseShared(uint64_t id);
    std::vector<uint8_t> packed_;  // interleaved vertices of the mesh being uploaded
    void upload(GpuTexture& g, const Texture2D& t);

    uint64_t frame_ = 0;
    UploadStats uploads_;
    std::unordered_map<uint64_t, GpuMesh> meshes_;
    std::unordered_map<uint64_t, GpuTexture> textures_;
    std::unordered_map<uint64_t, GpuRenderTarget> targets_;  // by the target texture's id
    std::unordered_map<uint64_t, SharedIbo> sharedIbos_;     // by SharedIndices::id
};

}  // namespace sw
