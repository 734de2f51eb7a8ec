// The GPU cache in a real GL context (SDL's offscreen driver): meshes that share a triangle
// list draw with one index buffer, which lives exactly as long as a cached mesh uses it.

#include "engine/render/GpuCache.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Window.h"

using namespace sw;

namespace {

struct GlFixture : ::testing::Test {
    std::unique_ptr<Window> window;
    void SetUp() override {
        WindowOptions opts;
        opts.width = 32;
        opts.height = 32;
        opts.offscreen = true;
        opts.vsync = false;
        window = std::make_unique<Window>(opts);
        ASSERT_TRUE(window->ok()) << window->error();
    }
};

GLuint elementBuffer(const GpuMesh& g) {
    glBindVertexArray(g.vao);
    GLint ibo = 0;
    glGetIntegerv(GL_ELEMENT_ARRAY_BUFFER_BINDING, &ibo);
    glBindVertexArray(0);
    return static_cast<GLuint>(ibo);
}

std::vector<uint32_t> readIndices(GLuint ibo, size_t count) {
    std::vector<uint32_t> out(count);
    glBindBuffer(GL_COPY_READ_BUFFER, ibo);
    auto* p = static_cast<const uint32_t*>(
        glMapBufferRange(GL_COPY_READ_BUFFER, 0, static_cast<GLsizeiptr>(count * sizeof(uint32_t)),
                         GL_MAP_READ_BIT));
    if (p)
        out.assign(p, p + count);
    glUnmapBuffer(GL_COPY_READ_BUFFER);
    return out;
}

std::shared_ptr<Mesh> quad() {
    auto m = std::make_shared<Mesh>("quad");
    m->positions() = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
    return m;
}

}  // namespace

TEST_F(GlFixture, MeshesSharingATriangleListDrawWithOneBufferWhileAnyIsCached) {
    const std::vector<uint32_t> tris{0, 1, 2, 1, 3, 2};
    auto list = std::make_shared<const SharedIndices>(tris);
    auto a = quad(), b = quad();
    a->shareIndices(list);
    b->shareIndices(list);
    GpuCache cache;
    cache.beginFrame(1);
    const GpuMesh& ga = cache.mesh(*a);
    const GpuMesh& gb = cache.mesh(*b);
    ASSERT_NE(elementBuffer(ga), 0u);
    EXPECT_EQ(elementBuffer(ga), elementBuffer(gb));
    EXPECT_EQ(ga.indexCount, 6);
    EXPECT_EQ(readIndices(elementBuffer(ga), tris.size()), tris);
    EXPECT_EQ(cache.sharedIndexBufferCount(), 1u);
    const GLuint shared = elementBuffer(gb);

    // A vertex edit (terrain heights) keeps the shared buffer.
    a->positions()[3].y = 2.0f;
    a->markVerticesDirty();
    cache.beginFrame(2);
    EXPECT_EQ(elementBuffer(cache.mesh(*a)), shared);

    // One mesh out of use and evicted: the other still draws with the list.
    cache.beginFrame(100);
    cache.mesh(*b);
    cache.evict(50);
    EXPECT_EQ(cache.meshCount(), 1u);
    EXPECT_EQ(cache.sharedIndexBufferCount(), 1u);
    EXPECT_TRUE(glIsBuffer(shared));
    EXPECT_EQ(readIndices(shared, tris.size()), tris);

    // The evicted mesh comes back into view: uploaded again, onto the same buffer.
    EXPECT_EQ(elementBuffer(cache.mesh(*a)), shared);
    EXPECT_EQ(cache.sharedIndexBufferCount(), 1u);

    // Both gone: so is the buffer.
    cache.beginFrame(200);
    cache.evict(50);
    EXPECT_EQ(cache.meshCount(), 0u);
    EXPECT_EQ(cache.sharedIndexBufferCount(), 0u);
    EXPECT_FALSE(glIsBuffer(shared));
}

TEST_F(GlFixture, AMeshThatStopsSharingGetsItsOwnBufferAndTheListStaysForTheOthers) {
    auto list = std::make_shared<const SharedIndices>(std::vector<uint32_t>{0, 1, 2});
    auto a = quad(), b = quad();
    a->shareIndices(list);
    b->shareIndices(list);
    GpuCache cache;
    cache.beginFrame(1);
    const GLuint shared = elementBuffer(cache.mesh(*a));
    cache.mesh(*b);

    // Editing its triangles gives the mesh a list of its own, and a buffer of its own.
    a->indices().insert(a->indices().end(), {1, 3, 2});
    a->markDirty();
    const GpuMesh& ga = cache.mesh(*a);
    EXPECT_NE(elementBuffer(ga), shared);
    EXPECT_EQ(ga.indexCount, 6);
    EXPECT_EQ(readIndices(elementBuffer(ga), 6), (std::vector<uint32_t>{0, 1, 2, 1, 3, 2}));
    EXPECT_TRUE(glIsBuffer(shared));
    EXPECT_EQ(cache.sharedIndexBufferCount(), 1u);

    // And back onto the list: its own buffer goes, the shared one is used again.
    const GLuint own = elementBuffer(ga);
    a->shareIndices(list);
    EXPECT_EQ(elementBuffer(cache.mesh(*a)), shared);
    EXPECT_FALSE(glIsBuffer(own));
    EXPECT_EQ(cache.mesh(*a).indexCount, 3);

    // A shared list with an index past a mesh's vertices is not drawn for that mesh.
    auto bad = std::make_shared<const SharedIndices>(std::vector<uint32_t>{0, 1, 9});
    b->shareIndices(bad);
    EXPECT_EQ(cache.mesh(*b).indexCount, 0);
    EXPECT_EQ(cache.mesh(*a).indexCount, 3);
}
