#include "engine/physics/TerrainHeightfieldShape.h"

#include <gtest/gtest.h>

#include <BulletCollision/CollisionShapes/btTriangleCallback.h>

#include <random>
#include <vector>

using namespace sw;

namespace {

// Every triangle a walk reports, in order, with its vertices and indices.
struct Recorder : btTriangleCallback {
    struct Tri {
        btVector3 v[3];
        int part, index;
    };
    std::vector<Tri> tris;
    void processTriangle(btVector3* t, int part, int index) override {
        tris.push_back({{t[0], t[1], t[2]}, part, index});
    }
};

struct Field {
    static constexpr int kSize = 33;
    std::vector<float> heights;
    explicit Field(unsigned seed) : heights(size_t(kSize) * kSize) {
        std::mt19937 rng(seed);
        std::uniform_real_distribution<float> bump(-0.02f, 0.02f);
        // A gentle slope with noise and one sharp ridge, like a dug site.
        for (int r = 0; r < kSize; ++r)
            for (int c = 0; c < kSize; ++c)
                heights[size_t(r) * kSize + c] =
                    0.3f + 0.01f * float(c) + bump(rng) + (c == 16 ? 0.2f : 0.0f);
    }
};

}  // namespace

// The filtered walk must hand the contact code exactly what Bullet's own walk does, for boxes
// above, below, across and straddling the surface, in each triangle layout.
TEST(TerrainHeightfieldShape, ReportsExactlyBulletsTrianglesInOrder) {
    struct Layout {
        bool flipEdges, diamond, zigzag, flipWinding;
    };
    const Layout layouts[] = {{false, false, false, false},
                              {true, false, false, false},
                              {false, true, false, false},
                              {false, false, true, true}};
    Field field(7);
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> pos(-9.0f, 9.0f), height(-12.0f, 12.0f),
        extent(0.05f, 4.0f);
    int filteredAway = 0, reported = 0;
    for (const Layout& l : layouts) {
        TerrainHeightfieldShape shape(Field::kSize, Field::kSize, field.heights.data(),
                                      l.flipEdges);
        shape.setUseDiamondSubdivision(l.diamond);
        shape.setUseZigzagSubdivision(l.zigzag);
        shape.setFlipTriangleWinding(l.flipWinding);
        shape.setLocalScaling(btVector3(0.5f, 20.0f, 0.5f));
        for (int i = 0; i < 400; ++i) {
            btVector3 c(pos(rng), height(rng), pos(rng));
            btVector3 e(extent(rng), extent(rng) * 0.5f, extent(rng));
            Recorder fast, bullet;
            shape.processAllTriangles(&fast, c - e, c + e);
            shape.processAllTrianglesUnfiltered(&bullet, c - e, c + e);
            ASSERT_EQ(fast.tris.size(), bullet.tris.size()) << "box " << i;
            for (size_t t = 0; t < fast.tris.size(); ++t) {
                EXPECT_EQ(fast.tris[t].part, bullet.tris[t].part);
                EXPECT_EQ(fast.tris[t].index, bullet.tris[t].index);
                for (int k = 0; k < 3; ++k)
                    EXPECT_EQ(fast.tris[t].v[k], bullet.tris[t].v[k]);
            }
            reported += int(bullet.tris.size());
            filteredAway += bullet.tris.empty() ? 1 : 0;
        }
    }
    // The cases cover both boxes that meet the surface and boxes that miss it.
    EXPECT_GT(reported, 1000);
    EXPECT_GT(filteredAway, 100);
}
