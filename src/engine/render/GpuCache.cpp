/*
 * Mirrors meshes, textures and render targets from main memory into OpenGL objects, keyed by id
 * and created on first request. mesh() and texture() upload again when the version of the source
 * differs from the one recorded, and renderTarget() rebuilds its storage when the size changes.
 * Each request stamps its entry with the number given to beginFrame(), and evict() deletes entries
 * whose stamp is too old. Index lists used by several meshes live in one buffer with a user count.
 * Everything, the destructor included, calls OpenGL directly, so the context must be current.
 */
#include "engine/render/GpuCache.h"

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

namespace sw {

namespace {

// Interleaved vertex: position, normal, uv, colour bytes.
struct PackedVertex {
    // The order and sizes here must match the attribute offsets set in upload(): position at 0,
    // normal at 12, uv at 24 and colour at 32, for 36 bytes in all.
    float px, py, pz;
    float nx, ny, nz;
    float u, v;
    uint32_t rgba;
};
static_assert(sizeof(PackedVertex) == 36);

}  // namespace

// Deleting the name 0 does nothing in OpenGL, so a mesh that draws with a shared list and has no
// index buffer of its own needs no special case. The final reset also forgets the shared id, so
// the same user is not released twice.
void GpuCache::deleteMesh(GpuMesh& g) {
    glDeleteVertexArrays(1, &g.vao);
    glDeleteBuffers(1, &g.vbo);
    glDeleteBuffers(1, &g.ibo);
    if (g.sharedIndices)
        releaseShared(g.sharedIndices);
    g = {};
}

// Adds one user and returns the buffer, filling it only for the first. Later callers get it
// unchanged, so different indices need a different id. The bind is recorded in whichever vertex
// array is bound at that moment, so the mesh's own must be bound before the call.
GLuint GpuCache::acquireShared(const SharedIndices& list) {
    SharedIbo& s = sharedIbos_[list.id];
    if (!s.ibo) {
        glGenBuffers(1, &s.ibo);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER,
                     static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                     list.indices.data(), GL_STATIC_DRAW);
    }
    ++s.users;
    return s.ibo;
}

void GpuCache::releaseShared(uint64_t id) {
    auto it = sharedIbos_.find(id);
    if (it == sharedIbos_.end())
        return;
    if (--it->second.users <= 0) {
        glDeleteBuffers(1, &it->second.ibo);
        sharedIbos_.erase(it);
    }
}

GpuCache::~GpuCache() {
    clear();
}

void GpuCache::clear() {
    // Meshes go first because deleteMesh() still looks up the shared index buffers and lowers
    // their user counts.
    for (auto& [id, g] : meshes_)
        deleteMesh(g);
    for (auto& [id, t] : textures_)
        glDeleteTextures(1, &t.id);
    for (auto& [id, rt] : targets_) {
        glDeleteFramebuffers(1, &rt.fbo);
        glDeleteRenderbuffers(1, &rt.depth);
    }
    meshes_.clear();
    textures_.clear();
    targets_.clear();
    sharedIbos_.clear();  // their last users went with the meshes
}

// Must run before the frame's requests, since they stamp entries with this number. The upload
// counts start again from zero.
void GpuCache::beginFrame(uint64_t frame) {
    frame_ = frame;
    uploads_ = {};
}

void GpuCache::upload(GpuMesh& g, const Mesh& m) {
    const auto& pos = m.positions();
    const auto& nrm = m.normals();
    const auto& uv = m.uvs();
    const auto& col = m.colors();
    // The byte buffer is a member, so its memory is reused from one upload to the next.
    packed_.resize(pos.size() * sizeof(PackedVertex));
    auto* verts = reinterpret_cast<PackedVertex*>(packed_.data());
    for (size_t i = 0; i < pos.size(); ++i) {
        PackedVertex& v = verts[i];
        v.px = pos[i].x;
        v.py = pos[i].y;
        v.pz = pos[i].z;
        // Attribute lists may be shorter than the positions: missing normals point up, missing uvs
        // are zero and missing colours are opaque white.
        Vector3 n = i < nrm.size() ? nrm[i] : Vector3::up();
        v.nx = n.x;
        v.ny = n.y;
        v.nz = n.z;
        Vector2 t = i < uv.size() ? uv[i] : Vector2{};
        v.u = t.x;
        v.v = t.y;
        v.rgba = i < col.size() ? col[i].packed() : 0xFFFFFFFFu;
    }
    // Null when the mesh has no shared list, which the comparison below treats as id 0. Moving to
    // or from a shared list therefore counts as a change of triangles.
    const SharedIndices* shared = m.sharedIndices().get();
    // A vertex-only edit of an uploaded mesh (terrain heights) keeps its triangles.
    const bool sameTriangles = g.vao && g.indicesVersion == m.indicesVersion() &&
                               g.vertexCount == pos.size() &&
                               g.sharedIndices == (shared ? shared->id : 0);
    // Indices that point past the vertices would read out of bounds on the GPU: drop the mesh.
    GLsizei count = sameTriangles ? g.indexCount : static_cast<GLsizei>(m.indices().size());
    // Unchanged triangles over the same number of vertices need no second check. A mesh rejected
    // earlier keeps its count of 0 through vertex-only edits.
    if (!sameTriangles)
        for (uint32_t i : m.indices())
            if (i >= pos.size()) {
                // The upload still runs to the end and records the version, so the error appears
                // once per version and not on every frame.
                Log::error("mesh '", m.name(), "' has an index out of range; not drawn");
                count = 0;
                break;
            }
    // The vertex array remembers the attribute layout, so it is described only once; refilling or
    // resizing the same vertex buffer later does not disturb it. Colour bytes are normalised, so
    // 255 reaches the shader as 1.0.
    if (!g.vao) {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        const GLsizei stride = sizeof(PackedVertex);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
        glEnableVertexAttribArray(3);
        glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(32));
    } else {
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    }
    size_t vbytes = pos.size() * sizeof(PackedVertex);
    size_t ibytes = m.indices().size() * sizeof(uint32_t);
    // Same-size edits (terrain chunks) update in place.
    if (vbytes <= g.vertexCapacity && vbytes > 0) {
        // Capacity is the allocated size, not the size in use. A mesh of 100 vertices allocates
        // 3600 bytes; shrinking to 80 writes 2880 in place, while growing to 120 needs 4320 and
        // allocates again.
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vbytes), verts);
    } else {
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vbytes), verts, GL_STATIC_DRAW);
        g.vertexCapacity = vbytes;
    }
    if (sameTriangles) {
        // The index buffer stays as it is.
    } else if (shared) {
        // Drawn with the list's one buffer; a buffer of its own, if it had one, goes.
        const uint64_t before = g.sharedIndices;
        // The new list is acquired before the old one is released. If both are the same list with
        // this mesh as its only user, the count goes 1, 2, 1 and the buffer survives; the other
        // order would delete it and upload it again.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, acquireShared(*shared));
        g.sharedIndices = shared->id;
        if (before)
            releaseShared(before);
        glDeleteBuffers(1, &g.ibo);
        g.ibo = 0;
        g.indexCapacity = 0;
    } else {
        if (!g.ibo) {
            // A buffer of its own, for a mesh that had none or drew with a shared list.
            if (g.sharedIndices)
                releaseShared(g.sharedIndices);
            g.sharedIndices = 0;
            glGenBuffers(1, &g.ibo);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
            g.indexCapacity = 0;
        }
        // No bind is needed for an existing buffer: binding the vertex array above also brought
        // back its index buffer.
        if (ibytes <= g.indexCapacity && ibytes > 0) {
            glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(ibytes),
                            m.indices().data());
        } else {
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(ibytes),
                         m.indices().data(), GL_STATIC_DRAW);
            g.indexCapacity = ibytes;
        }
    }
    // Unbinding stops later index buffer binds from changing this mesh's vertex array.
    glBindVertexArray(0);
    g.indexCount = count;
    g.version = m.version();
    g.indicesVersion = m.indicesVersion();
    g.vertexCount = pos.size();
    g.bounds = m.bounds();
    ++uploads_.meshes;
}

// The reference is good only until evict() or clear() removes the entry.
const GpuMesh& GpuCache::mesh(const Mesh& m) {
    GpuMesh& g = meshes_[m.id()];
    if (g.version != m.version())
        upload(g, m);
    g.lastUsed = frame_;
    return g;
}

void GpuCache::upload(GpuTexture& g, const Texture2D& t) {
    if (!g.id)
        glGenTextures(1, &g.id);
    glBindTexture(GL_TEXTURE_2D, g.id);
    // Rows are tightly packed. With the default alignment of 4, a one-byte texture 5 texels wide
    // would be read as 8 bytes a row and come out skewed.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (t.format() == Texture2D::Format::Alpha8) {
        // One byte a texel, read by the shaders as white with that alpha.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, t.width(), t.height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                     t.pixels().data());
        const GLint swizzle[4] = {GL_ONE, GL_ONE, GL_ONE, GL_RED};
        for (int c = 0; c < 4; ++c)
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R + c, swizzle[c]);
    } else {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, t.pixels().data());
    }
    GLint wrap = t.wrap == Texture2D::Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    switch (t.filter) {
        case Texture2D::Filter::Nearest:
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
            break;
        case Texture2D::Filter::Linear:
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            break;
        case Texture2D::Filter::Mipmapped:
            // The smaller levels are computed from the base image, so this must follow the upload
            // above.
            glGenerateMipmap(GL_TEXTURE_2D);
            // Nearest mip level, bilinear within it: half the reads of trilinear filtering,
            // and the noisy procedural textures hide the level changes.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            break;
    }
    g.version = t.version();
    ++uploads_.textures;
}

GLuint GpuCache::texture(const Texture2D& t) {
    GpuTexture& g = textures_[t.id()];
    // A render target's picture is drawn on the GPU; uploading the texture's own pixels would
    // overwrite it.
    if (!g.renderTarget && g.version != t.version())
        upload(g, t);
    g.lastUsed = frame_;
    return g.id;
}

bool GpuCache::isRenderTarget(const Texture2D& t) const {
    auto it = textures_.find(t.id());
    return it != textures_.end() && it->second.renderTarget;
}

GpuRenderTarget& GpuCache::renderTarget(const RenderTexture& rt) {
    const Texture2D& tex = *rt.texture();
    GpuRenderTarget& t = targets_[tex.id()];
    t.lastUsed = frame_;
    if (t.fbo && t.width == rt.width() && t.height == rt.height()) {
        // The colour texture has its own entry and stamp, so both are refreshed.
        textures_[tex.id()].lastUsed = frame_;
        return t;
    }
    GpuTexture& g = textures_[tex.id()];
    if (!g.id)
        glGenTextures(1, &g.id);
    g.renderTarget = true;
    g.lastUsed = frame_;
    glBindTexture(GL_TEXTURE_2D, g.id);
    // A resize allocates new storage under the same texture name, so the id handed out before
    // stays valid. The contents are undefined until something is drawn.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rt.width(), rt.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (!t.fbo)
        glGenFramebuffers(1, &t.fbo);
    if (!t.depth)
        glGenRenderbuffers(1, &t.depth);
    glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, rt.width(), rt.height());
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.id, 0);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        Log::error("render texture ", rt.width(), "x", rt.height(), " is incomplete");
    // Building a target leaves the default framebuffer bound, so the caller has to bind the
    // returned one before drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    t.color = g.id;
    t.width = rt.width();
    t.height = rt.height();
    return t;
}

void GpuCache::evict(uint64_t frames) {
    // Early on, the subtraction below would wrap around to a huge number and evict everything. At
    // frame 1000 with frames = 300 the limit is 700: an entry last used at 699 goes, one used at
    // 700 stays.
    if (frame_ < frames)
        return;
    const uint64_t before = frame_ - frames;
    for (auto it = meshes_.begin(); it != meshes_.end();) {
        if (it->second.lastUsed < before) {
            deleteMesh(it->second);
            it = meshes_.erase(it);
        } else {
            ++it;
        }
    }
    // Targets are removed before textures so that the colour texture of a target dropped here can
    // go in the same pass.
    for (auto it = targets_.begin(); it != targets_.end();) {
        if (it->second.lastUsed < before) {
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = targets_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = textures_.begin(); it != textures_.end();) {
        // A texture still attached to a living framebuffer is kept however old its own stamp is.
        bool targetAlive = it->second.renderTarget && targets_.count(it->first);
        if (it->second.lastUsed < before && !targetAlive) {
            glDeleteTextures(1, &it->second.id);
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace sw
