#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/core/Log.h"
#include "engine/terrain/TerrainData.h"

using namespace sw;

namespace {

struct TerrainDataTest : ::testing::Test {
    TerrainData data;
    void SetUp() override {
        data.setHeightmapResolution(33);
        data.setSize({64, 10, 32});
    }
    static float pattern(int row, int col) { return float(row * 100 + col) / 10000.0f; }
};

}  // namespace

TEST_F(TerrainDataTest, ResolutionIsTwoToTheNPlusOne) {
    const int asked[] = {1, 33, 34, 65, 100, 513, 9999};
    const int got[] = {33, 33, 65, 65, 129, 513, 4097};
    for (int i = 0; i < 7; ++i) {
        TerrainData d;
        d.setHeightmapResolution(asked[i]);
        EXPECT_EQ(d.heightmapResolution(), got[i]) << asked[i];
        EXPECT_EQ(d.heights().size(), size_t(got[i]) * size_t(got[i]));
    }
}

// Regions are [row][column]: rows run along z, columns along x, stored row-major.
TEST_F(TerrainDataTest, RegionsAreRowsByColumnsInBothApis) {
    TerrainData::Heights2D region(4, std::vector<float>(6));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c)
            region[r][c] = pattern(r, c);
    data.setHeights(10, 20, region);  // columns 10..15, rows 20..23
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 6; ++c) {
            EXPECT_FLOAT_EQ(data.heights()[size_t(20 + r) * 33 + size_t(10 + c)], pattern(r, c));
            EXPECT_FLOAT_EQ(data.heightAt(10 + c, 20 + r), pattern(r, c));
        }
    EXPECT_EQ(data.getHeights(10, 20, 6, 4), region);
    std::vector<float> flat(24);
    data.getHeightsFlat(10, 20, 6, 4, flat);
    EXPECT_FLOAT_EQ(flat[1 * 6 + 2], pattern(1, 2));
    // Flat writes land in the same place.
    std::vector<float> ones(24, 1.0f);
    data.setHeightsFlat(10, 20, 6, 4, ones);
    EXPECT_FLOAT_EQ(data.heightAt(15, 23), 1.0f);
    EXPECT_FLOAT_EQ(data.heightAt(16, 23), 0.0f);
}

TEST_F(TerrainDataTest, WrittenHeightsAreCleanedAndOutsideSamplesClipped) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    data.setHeights(0, 0, {{-0.5f, 1.5f, nan, inf, 0.25f}});
    auto row = data.getHeights(0, 0, 5, 1)[0];
    EXPECT_EQ(row, (std::vector<float>{0.0f, 1.0f, 0.0f, 0.0f, 0.25f}));

    // A region reaching one past the last column: the inside part is written, reads of the
    // outside part give the edge sample, and one warning is logged.
    LogCapture log;
    data.setHeights(31, 5, {{0.5f, 0.6f, 0.7f}});
    EXPECT_FLOAT_EQ(data.heightAt(31, 5), 0.5f);
    EXPECT_FLOAT_EQ(data.heightAt(32, 5), 0.6f);
    auto read = data.getHeights(31, 5, 3, 1)[0];
    EXPECT_EQ(read, (std::vector<float>{0.5f, 0.6f, 0.6f}));
    EXPECT_EQ(log.count("outside"), 1);
}

TEST_F(TerrainDataTest, ListenersGetTheChangedRectangle) {
    std::vector<TerrainChange> seen;
    int id = data.addChangeListener([&](const TerrainChange& c) { seen.push_back(c); });
    int second = 0;
    second = data.addChangeListener([&](const TerrainChange&) { data.removeChangeListener(id); });
    data.setHeights(30, 2, TerrainData::Heights2D(2, std::vector<float>(5, 0.1f)));
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, TerrainChange::Kind::Heights);
    EXPECT_EQ(seen[0].xBase, 30);
    EXPECT_EQ(seen[0].yBase, 2);
    EXPECT_EQ(seen[0].width, 3);  // clipped at column 32
    EXPECT_EQ(seen[0].height, 2);
    data.setHeights(0, 0, {{0.2f}});
    EXPECT_EQ(seen.size(), 1u);  // removed by the other listener
    data.removeChangeListener(second);
}

// Heights between samples follow the two triangles of each cell: on a plane they are exact.
TEST_F(TerrainDataTest, InterpolatedHeightAndNormalFollowTheSurface) {
    // Plane rising 0.02 of size.y per column and 0.01 per row: slope 0.2 m per 2 m along x,
    // 0.1 m per 1 m along z.
    std::vector<float> h(33 * 33);
    for (int r = 0; r < 33; ++r)
        for (int c = 0; c < 33; ++c)
            h[size_t(r) * 33 + c] = 0.02f * c + 0.01f * r;
    data.setHeightsFlat(0, 0, 33, 33, h);
    const float xs[] = {0.0f, 3.3f, 17.9f, 40.01f, 63.9f};
    const float zs[] = {0.0f, 0.7f, 15.5f, 31.2f};
    for (float x : xs)
        for (float z : zs) {
            float expected = (0.02f * x / 2.0f + 0.01f * z) * 10.0f;
            EXPECT_NEAR(data.heightAtLocal(x, z), expected, 1e-4f) << x << "," << z;
            Vector3 n = data.normalAtLocal(x, z);
            Vector3 want = Vector3(-0.1f, 1.0f, -0.1f).normalized();
            EXPECT_NEAR(Vector3::Dot(n, want), 1.0f, 1e-5f);
        }
    // A single raised sample: between its neighbours the surface follows the triangles
    // split along the (column + 1, row) - (column, row + 1) diagonal.
    data.setHeightsFlat(0, 0, 33, 33, std::vector<float>(33 * 33, 0.0f));
    data.setHeights(1, 1, {{1.0f}});  // sample at x = 2, z = 1
    EXPECT_NEAR(data.heightAtLocal(2.0f, 1.0f), 10.0f, 1e-4f);
    struct Case {
        float x, z, height;
    } cases[] = {
        {1.0f, 0.25f, 0.0f},  // cell (0, 0), triangle away from the sample (bilinear: 1.25)
        {1.5f, 0.75f, 5.0f},  // cell (0, 0), triangle touching the sample
        {2.5f, 1.25f, 5.0f},  // cell (1, 1), triangle touching the sample
        {3.0f, 1.5f, 0.0f},   // on cell (1, 1)'s diagonal, which avoids the sample
    };
    for (const Case& c : cases)
        EXPECT_NEAR(data.heightAtLocal(c.x, c.z), c.height, 1e-4f) << c.x << "," << c.z;
}

TEST_F(TerrainDataTest, AlphamapsAreRowsColumnsLayers) {
    data.setAlphamapLayers(3);
    data.setAlphamapResolution(16);
    auto all = data.getAlphamaps(0, 0, 16, 16);
    EXPECT_EQ(all[7][9], (std::vector<float>{1.0f, 0.0f, 0.0f}));

    TerrainData::Alphamaps3D patch(2, std::vector<std::vector<float>>(3, {0.0f, 0.0f, 0.0f}));
    patch[1][2] = {0.25f, 1.5f, -0.5f};  // stored as given, not renormalised
    std::vector<TerrainChange> seen;
    data.addChangeListener([&](const TerrainChange& c) { seen.push_back(c); });
    data.setAlphamaps(4, 8, patch);
    EXPECT_EQ(data.getAlphamaps(6, 9, 1, 1)[0][0], (std::vector<float>{0.25f, 1.5f, -0.5f}));
    EXPECT_EQ(data.alphamaps()[(size_t(9) * 16 + 6) * 3 + 1], 1.5f);
    EXPECT_EQ(data.getAlphamaps(4, 8, 3, 2), patch);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, TerrainChange::Kind::Alphamaps);
    EXPECT_EQ(seen[0].xBase, 4);
    EXPECT_EQ(seen[0].yBase, 8);
    EXPECT_EQ(seen[0].width, 3);
    EXPECT_EQ(seen[0].height, 2);
}
