/*
 * Tests generated meshes through their CPU-side arrays alone, with no window or GL context. A
 * table of factory calls is built one by one, and each mesh goes through a shared helper for
 * winding and normals before its bounds are compared with the expected size. The wedge gets a
 * separate look at which way it slopes. The last test joins two meshes, recomputes the normals and
 * sends the result through the same helper.
 */
#include "engine/render/MeshFactory.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/render/Mesh.h"

using namespace sw;

namespace {

// Every triangle must wind clockwise seen from the side its normals face (the renderer culls
// the other side), and every normal must be unit length.
void expectFrontFacesOutward(const Mesh& m, const std::string& name) {
    // A failed ASSERT returns from this helper only, so the calling test carries on. Equal array
    // sizes here are what make the normal lookups by position index below valid.
    ASSERT_EQ(m.normals().size(), m.positions().size()) << name;
    ASSERT_EQ(m.uvs().size(), m.positions().size()) << name;
    ASSERT_EQ(m.indices().size() % 3, 0u) << name;
    const auto& p = m.positions();
    const auto& n = m.normals();
    int wrong = 0;
    for (size_t i = 0; i < m.indices().size(); i += 3) {
        uint32_t a = m.indices()[i], b = m.indices()[i + 1], c = m.indices()[i + 2];
        ASSERT_LT(std::max({a, b, c}), p.size()) << name;
        // With a (0,0,0), b (1,0,0), c (0,0,1) this gives (0,1,0): the side from which a, b, c run
        // clockwise.
        Vector3 face = Vector3::Cross(p[c] - p[a], p[b] - p[a]);
        // A zero-area triangle has a zero cross product, which the dot test below would count as
        // wrong.
        if (face.sqrMagnitude() < 1e-12f)
            continue;  // degenerate (sphere poles)
        if (Vector3::Dot(face, n[a] + n[b] + n[c]) <= 0.0f)
            ++wrong;
    }
    EXPECT_EQ(wrong, 0) << name;
    for (const auto& v : n)
        EXPECT_NEAR(v.magnitude(), 1.0f, 1e-3f) << name;
}

}  // namespace

TEST(MeshFactory, ShapesHaveOutwardFrontFacesAndTheirSize) {
    struct Case {
        std::string name;
        std::function<MeshPtr()> make;
        // Full extent per axis: radius 0.5 and height 2 give {1, 2, 1}, and flat shapes have one
        // zero axis.
        Vector3 size;
    };
    const Case cases[] = {
        {"box",
         [] {
             return MeshFactory::box({2, 3, 4});
         },
         {2, 3, 4}},
        {"cylinder", [] { return MeshFactory::cylinder(0.5f, 2.0f, 16); }, {1, 2, 1}},
        {"wedge",
         [] {
             return MeshFactory::wedge({2, 1, 4});
         },
         {2, 1, 4}},
        {"roundedBox",
         [] {
             return MeshFactory::roundedBox({2, 1, 3}, 0.2f, 3);
         },
         {2, 1, 3}},
        {"plane", [] { return MeshFactory::plane(6, 4, 3); }, {6, 0, 4}},
        {"sphere", [] { return MeshFactory::sphere(1.0f, 12, 8); }, {2, 2, 2}},
        {"quad", [] { return MeshFactory::quad(2, 1); }, {2, 1, 0}},
    };
    for (const auto& c : cases) {
        MeshPtr m = c.make();
        expectFrontFacesOutward(*m, c.name);
        Bounds b = m->bounds();
        Vector3 size = b.max - b.min;
        EXPECT_NEAR(size.x, c.size.x, 1e-3f) << c.name;
        EXPECT_NEAR(size.y, c.size.y, 1e-3f) << c.name;
        EXPECT_NEAR(size.z, c.size.z, 1e-3f) << c.name;
        EXPECT_NEAR(b.center().magnitude(), 0.0f, 1e-3f) << c.name << " is centred";
    }
}

TEST(MeshFactory, WedgeRisesTowardsForward) {
    MeshPtr m = MeshFactory::wedge({2, 1, 4});
    // The slope's normal leans back (towards -z) and up.
    bool found = false;
    // Rising 1 over a depth of 4 gives a normal of about (0, 0.97, -0.24); an axis-aligned face
    // cannot meet both conditions.
    for (const auto& n : m->normals())
        if (n.y > 0.1f && n.z < -0.1f)
            found = true;
    EXPECT_TRUE(found);
    for (const auto& p : m->positions()) {
        if (p.z < -1.99f) {
            EXPECT_NEAR(p.y, -0.5f, 1e-4f) << "front edge lies on the ground";
        }
    }
}

TEST(Mesh, RecalculatedNormalsAndAppendKeepWindingAndAttributes) {
    MeshPtr box = MeshFactory::box({1, 1, 1});
    Mesh m("combined");
    m.append(*box);
    Mesh shifted("shifted");
    shifted.append(*MeshFactory::plane(1, 1, 1));
    for (auto& p : shifted.positions())
        p.y += 2.0f;
    // Only this part sets colours, so the append has to pad the box's vertices with white.
    shifted.colors().assign(shifted.positions().size(), Color::red());
    m.append(shifted);
    EXPECT_EQ(m.vertexCount(), box->vertexCount() + shifted.vertexCount());
    ASSERT_EQ(m.colors().size(), m.positions().size()) << "colours filled for the first part";
    EXPECT_EQ(m.colors().front(), Color::white());
    EXPECT_EQ(m.colors().back(), Color::red());
    // Read after the appends, so only the recalculation can account for the rise.
    uint64_t v = m.version();
    m.recalculateNormals();
    EXPECT_GT(m.version(), v);
    expectFrontFacesOutward(m, "combined");
}
