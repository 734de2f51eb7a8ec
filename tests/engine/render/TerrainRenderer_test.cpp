#include "engine/render/TerrainRenderer.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/terrain/Terrain.h"

using namespace sw;

namespace {

struct TerrainFixture : ::testing::Test {
    Engine engine;
    std::shared_ptr<TerrainData> data = std::make_shared<TerrainData>();
    TerrainRenderer* tr = nullptr;

    void SetUp() override {
        data->setHeightmapResolution(129);  // 128 cells: 4 x 4 chunks
        data->setSize({64.0f, 10.0f, 64.0f});
        data->setAlphamapResolution(64);
        data->setAlphamapLayers(4);
        engine.scenes().registerScene(0, "T", [&](Scene& s) {
            GameObject& g = s.createObject("terrain");
            g.transform().setPosition({100.0f, 0.0f, 50.0f});
            g.addComponent<Terrain>(data);
            tr = &g.addComponent<TerrainRenderer>();
        });
        engine.scenes().loadSceneNow(0);
        tr->prepare();
    }

    std::vector<uint64_t> versions() const {
        std::vector<uint64_t> v;
        for (const auto& c : tr->chunks())
            v.push_back(c.mesh->version());
        return v;
    }
    // Indices of the chunks whose mesh changed since `before`.
    std::set<int> rebuilt(const std::vector<uint64_t>& before) const {
        std::set<int> out;
        auto now = versions();
        for (size_t i = 0; i < now.size(); ++i)
            if (now[i] != before[i])
                out.insert(static_cast<int>(i));
        return out;
    }
};

}  // namespace

TEST_F(TerrainFixture, HeightWritesRebuildOnlyTheChunksTheyTouch) {
    ASSERT_EQ(tr->chunks().size(), 16u);
    struct Case {
        int column, row, width, height;
        std::set<int> chunks;  // row-major chunk indices, 4 per row
    };
    const Case cases[] = {
        {40, 40, 5, 5, {5}},            // inside chunk (1, 1)
        {31, 40, 3, 3, {4, 5}},         // across the border of two chunks
        {63, 63, 2, 2, {5, 6, 9, 10}},  // at a corner shared by four
        {33, 33, 1, 1, {0, 1, 4, 5}},   // normals reach one sample past the write
        {0, 0, 129, 1, {0, 1, 2, 3}},   // a whole row of samples
    };
    for (const auto& c : cases) {
        auto before = versions();
        std::vector<float> h(static_cast<size_t>(c.width) * c.height, 0.5f);
        data->setHeightsFlat(c.column, c.row, c.width, c.height, h);
        tr->prepare();
        EXPECT_EQ(rebuilt(before), c.chunks) << "write at " << c.column << "," << c.row;
    }
    // The rebuilt mesh carries the new height (relative to the corner).
    const TerrainChunk& ch = tr->chunks()[5];
    float maxY = -1.0f;
    for (const auto& p : ch.mesh->positions())
        maxY = std::max(maxY, p.y);
    EXPECT_FLOAT_EQ(maxY, 5.0f);
    EXPECT_FLOAT_EQ(ch.bounds.max.y, 5.0f);
}

TEST_F(TerrainFixture, LevelsOfDetailCoverTheChunkWithFewerTriangles) {
    const TerrainChunk& ch = tr->chunks()[0];
    const Mesh& mesh = *ch.mesh;
    const size_t n = mesh.positions().size();
    int previous = 1 << 30;
    for (int lod = 0; lod < kTerrainLods; ++lod) {
        EXPECT_LT(ch.lodCount[lod], previous);
        previous = ch.lodCount[lod];
        for (int i = ch.lodFirst[lod]; i < ch.lodFirst[lod] + ch.lodCount[lod]; ++i)
            ASSERT_LT(mesh.indices()[static_cast<size_t>(i)], n);
    }
    // Level 0 is the full grid (2 triangles per cell) plus its skirt.
    EXPECT_GE(ch.lodCount[0], 32 * 32 * 6);
    EXPECT_EQ(ch.lodSurfaceCount[0], 32 * 32 * 6);
}

// The level follows the distance from the eye, and flat ground is drawn coarse even close by:
// a coarser level is taken where its surface stays within about a pixel of the true heights.
TEST_F(TerrainFixture, LevelsOfDetailFollowDistanceAndFlatness) {
    // Chunk 0 gets small bumps (every other sample 20 cm up); chunk 2 stays flat.
    std::vector<float> bumps(33 * 33, 0.0f);
    for (size_t i = 0; i < bumps.size(); i += 2)
        bumps[i] = 0.02f;  // of the 10 m height range
    data->setHeightsFlat(0, 0, 33, 33, bumps);
    tr->prepare();
    const TerrainChunk& bumpy = tr->chunks()[0];
    const TerrainChunk& flat = tr->chunks()[2];
    struct Case {
        const TerrainChunk* chunk;
        Vector3 eye;  // relative to the terrain corner
        float detailScale;
        int lod;
    };
    const Case cases[] = {
        {&bumpy, {8.0f, 2.0f, 8.0f}, 1.0f, 0},                   // right above the bumps
        {&bumpy, {8.0f, 2.0f, 8.0f + 60.0f}, 1.0f, 1},           // past the first distance
        {&bumpy, {500.0f, 2.0f, 8.0f}, 1.0f, kTerrainLods - 1},  // far away
        {&bumpy, {8.0f, 2.0f, 46.0f}, 1.0f, 0},                  // 30 m off
        {&bumpy, {8.0f, 2.0f, 46.0f}, 0.5f, 1},                  // a cheaper level: nearer
        {&flat, {40.0f, 1.0f, 8.0f}, 1.0f, kTerrainLods - 1},    // flat: coarse underfoot
    };
    for (const Case& c : cases)
        EXPECT_EQ(tr->lodFor(*c.chunk, c.eye, c.detailScale), c.lod)
            << "eye " << c.eye.x << "," << c.eye.z << " scale " << c.detailScale;
    // Bumps of 20 cm seen from 2 m are far more than a pixel, yet within a pixel from 200 m:
    // the rule follows the error, not the chunk.
    EXPECT_GT(bumpy.lodError[1], 0.15f);
    tr->lodDistances = {1000.0f, 1000.0f, 1000.0f};
    EXPECT_EQ(tr->lodFor(bumpy, {8.0f, 2.0f, 8.0f}), 0);
    EXPECT_EQ(tr->lodFor(bumpy, {8.0f, 2.0f, 8.0f + 200.0f}), kTerrainLods - 1);
    // Never coarser for its flatness than the skirts reach, which close the seams beside
    // finer chunks: 1.5 m bumps stay fine from 2 km, where they are within a pixel.
    for (float& b : bumps)
        b *= 7.5f;
    data->setHeightsFlat(0, 0, 33, 33, bumps);
    tr->prepare();
    tr->lodDistances = {1e5f, 1e5f, 1e5f};
    ASSERT_GT(bumpy.lodError[1], tr->skirtDepth());
    EXPECT_EQ(tr->lodFor(bumpy, {8.0f, 2.0f, 2000.0f}), 0);
}

// Each level knows how far its surface sits from the full-resolution heights: the gap at the
// samples it leaves out, interpolated over its own triangles.
TEST_F(TerrainFixture, CoarseLevelsKnowHowFarTheySitFromTheHeights) {
    struct Case {
        const char* what;
        std::function<float(int, int)> height;  // of the 10 m range, by sample column, row
        float error[kTerrainLods];              // metres, expected per level
    };
    const Case cases[] = {
        {"a tilted plane is exact at every level",
         [](int c, int r) { return 0.002f * c + 0.003f * r; },
         {0, 0, 0, 0}},
        {"a spike between the samples of every coarser level",
         [](int c, int r) { return c == 5 && r == 7 ? 0.1f : 0.0f; },
         {0, 1, 1, 1}},
        // A sample the second level keeps: that level's triangles around it lean towards it,
        // half its height at the samples they skip; the coarser levels miss it altogether.
        {"a spike on the second level's samples",
         [](int c, int r) { return c == 6 && r == 6 ? 0.1f : 0.0f; },
         {0, 0.5f, 1, 1}},
    };
    for (const Case& c : cases) {
        std::vector<float> h(129 * 129);
        for (int r = 0; r < 129; ++r)
            for (int col = 0; col < 129; ++col)
                h[static_cast<size_t>(r) * 129 + col] = c.height(col, r);
        data->setHeightsFlat(0, 0, 129, 129, h);
        TerrainRenderer fresh(data);
        fresh.prepare();
        const TerrainChunk& ch = fresh.chunks()[0];
        for (int lod = 0; lod < kTerrainLods; ++lod)
            EXPECT_NEAR(ch.lodError[lod], c.error[lod], 1e-4f) << c.what << ", level " << lod;
    }
}

// Chunks drawn at different levels meet with a gap (the finer edge has samples the coarser one
// skips); a skirt hung below each side of such an edge closes it. Edges between equal levels
// share their vertices and need none; the map's border keeps its skirt.
TEST_F(TerrainFixture, SkirtsCloseTheSeamsBetweenDifferentLevels) {
    std::vector<float> hills(129 * 129);
    for (size_t i = 0; i < hills.size(); ++i)
        hills[i] =
            0.3f + 0.2f * std::sin(0.37f * float(i % 129)) * std::cos(0.23f * float(i / 129));
    data->setHeightsFlat(0, 0, 129, 129, hills);
    tr->prepare();
    ASSERT_EQ(tr->chunksAlongX(), 4);
    ASSERT_EQ(tr->chunksAlongZ(), 4);
    const std::vector<int> lods{0, 0, 1, 3,  //
                                0, 2, 1, 3,  //
                                1, 1, 1, 3,  //
                                3, 3, 3, 3};
    const float cellX = 64.0f / 128.0f, cellZ = 64.0f / 128.0f;
    for (size_t i = 0; i < lods.size(); ++i) {
        SCOPED_TRACE("chunk " + std::to_string(i));
        const TerrainChunk& ch = tr->chunks()[i];
        const Mesh& m = *ch.mesh;
        const int cx = static_cast<int>(i) % 4, cz = static_cast<int>(i) / 4;
        // The edges whose skirts the ranges draw, told by where the skirt triangles lie.
        std::set<int> skirted;
        bool surfaceFound = false;
        TerrainDrawRanges r = tr->drawRanges(i, lods);
        int total = 0;
        for (int k = 0; k < r.ranges; ++k) {
            total += r.count[k];
            for (int t = r.first[k]; t < r.first[k] + r.count[k]; t += 3) {
                std::array<uint32_t, 3> v{m.indices()[size_t(t)], m.indices()[size_t(t) + 1],
                                          m.indices()[size_t(t) + 2]};
                bool skirt = false;
                for (uint32_t x : v)
                    skirt = skirt || ch.vertexSkirt[x];
                if (!skirt) {
                    surfaceFound = true;
                    continue;
                }
                // A skirt triangle stands on one edge: all its vertices share x or z.
                auto on = [&](auto coord, float value) {
                    for (uint32_t x : v)
                        if (std::fabs(coord(m.positions()[x]) - value) > 1e-4f)
                            return false;
                    return true;
                };
                auto px = [](const Vector3& p) { return p.x; };
                auto pz = [](const Vector3& p) { return p.z; };
                if (on(pz, ch.row * cellZ))
                    skirted.insert(kEdgeRowMin);
                else if (on(px, (ch.column + ch.columns) * cellX))
                    skirted.insert(kEdgeColumnMax);
                else if (on(pz, (ch.row + ch.rows) * cellZ))
                    skirted.insert(kEdgeRowMax);
                else if (on(px, ch.column * cellX))
                    skirted.insert(kEdgeColumnMin);
                else
                    ADD_FAILURE() << "a skirt triangle off the chunk's edges";
            }
        }
        EXPECT_EQ(total, r.indices);
        EXPECT_TRUE(surfaceFound);
        const int nx[4] = {cx, cx + 1, cx, cx - 1}, nz[4] = {cz - 1, cz, cz + 1, cz};
        std::set<int> expected;
        for (int e = 0; e < 4; ++e) {
            const bool border = nx[e] < 0 || nx[e] > 3 || nz[e] < 0 || nz[e] > 3;
            if (border || lods[size_t(nz[e] * 4 + nx[e])] != lods[i])
                expected.insert(e);
        }
        EXPECT_EQ(skirted, expected);
    }
    // Equal levels side by side: the shared edge's surface vertices are the same points.
    auto edgePoints = [&](size_t chunk, float x) {
        std::set<std::pair<float, float>> pts;  // (z, y)
        const TerrainChunk& ch = tr->chunks()[chunk];
        const Mesh& m = *ch.mesh;
        const int lod = lods[chunk];
        for (int t = ch.lodFirst[lod]; t < ch.lodFirst[lod] + ch.lodSurfaceCount[lod]; ++t) {
            const Vector3& p = m.positions()[m.indices()[size_t(t)]];
            if (std::fabs(p.x - x) < 1e-4f)
                pts.insert({p.z, p.y});
        }
        return pts;
    };
    // (Where the levels differ, the skirts above cover the seam.)
    EXPECT_EQ(edgePoints(8, 16.0f), edgePoints(9, 16.0f));  // both level 1
}

TEST_F(TerrainFixture, SplatWritesReportTheChangedCellsOnce) {
    tr->takeSplatChanges();
    std::vector<float> w(3 * 2 * 4, 0.0f);
    for (size_t i = 1; i < w.size(); i += 4)
        w[i] = 1.0f;  // layer 1: dug earth
    data->setAlphamapsFlat(10, 20, 3, 2, w);
    SplatRect r = tr->takeSplatChanges();
    EXPECT_EQ(r.column, 10);
    EXPECT_EQ(r.row, 20);
    EXPECT_EQ(r.columns, 3);
    EXPECT_EQ(r.rows, 2);
    EXPECT_EQ(tr->takeSplatChanges().columns, 0) << "reported once";
    const uint8_t* px = &tr->splatPixels()[(20 * 64 + 10) * 4];
    EXPECT_EQ(px[0], 0);
    EXPECT_EQ(px[1], 255);
    // Disabled, the renderer stops listening; enabled again, it rebuilds everything.
    tr->setEnabled(false);
    auto before = versions();
    std::vector<float> h(4, 0.9f);
    data->setHeightsFlat(0, 0, 2, 2, h);
    tr->setEnabled(true);
    tr->prepare();
    EXPECT_EQ(rebuilt(before).size(), 16u);
}

TEST_F(TerrainFixture, AnEditedChunkMatchesAFreshBuildAndKeepsItsTriangles) {
    // Edits of different shapes, one after the other, over chunk borders and the map's edge.
    struct Edit {
        int column, row, width, height;
        float value;
    } edits[] = {
        {20, 20, 9, 9, 0.3f}, {28, 30, 8, 6, 0.05f}, {120, 0, 9, 5, 0.7f}, {0, 60, 3, 3, 0.0f}};
    for (const Edit& e : edits) {
        SCOPED_TRACE(e.column);
        std::vector<uint64_t> triangles;
        for (const auto& c : tr->chunks())
            triangles.push_back(c.mesh->indicesVersion());
        std::vector<float> patch(size_t(e.width) * e.height);
        for (size_t i = 0; i < patch.size(); ++i)
            patch[i] = e.value + 0.01f * float(i % 7);
        data->setHeightsFlat(e.column, e.row, e.width, e.height, patch);
        tr->prepare();

        // A renderer built from scratch on the same heights.
        TerrainRenderer fresh(data);
        fresh.prepare();
        ASSERT_EQ(fresh.chunks().size(), tr->chunks().size());
        for (size_t i = 0; i < tr->chunks().size(); ++i) {
            const Mesh& a = *tr->chunks()[i].mesh;
            const Mesh& b = *fresh.chunks()[i].mesh;
            ASSERT_EQ(a.positions().size(), b.positions().size());
            for (size_t v = 0; v < a.positions().size(); ++v) {
                ASSERT_NEAR(a.positions()[v].y, b.positions()[v].y, 1e-5f) << "chunk " << i;
                ASSERT_NEAR((a.normals()[v] - b.normals()[v]).magnitude(), 0.0f, 1e-5f);
            }
            EXPECT_EQ(a.indices(), b.indices());
            EXPECT_EQ(a.indicesVersion(), triangles[i]);  // the index buffer can stay
            // Still drawn with the one list all chunks of its size share.
            ASSERT_NE(a.sharedIndices(), nullptr);
            EXPECT_EQ(a.sharedIndices(), tr->chunks()[0].mesh->sharedIndices());
            EXPECT_LE(tr->chunks()[i].bounds.min.y, fresh.chunks()[i].bounds.min.y + 1e-5f);
            EXPECT_GE(tr->chunks()[i].bounds.max.y, fresh.chunks()[i].bounds.max.y - 1e-5f);
            // Nor is an edited chunk ever taken for flatter than it is.
            for (int lod = 0; lod < kTerrainLods; ++lod)
                EXPECT_GE(tr->chunks()[i].lodError[lod], fresh.chunks()[i].lodError[lod] - 1e-5f)
                    << "chunk " << i << " level " << lod;
        }
    }
}

TEST(TerrainRendererSizes, ChunksOfOneSizeShareOneTriangleListThatFitsThem) {
    // Maps of 4 x 4, one and 2 x 2 chunks (always of 32 x 32 cells), one after the other on the
    // same renderer: all their chunks draw with one list.
    auto data = std::make_shared<TerrainData>();
    data->setSize({40.0f, 10.0f, 40.0f});
    TerrainRenderer tr(data);
    std::set<const SharedIndices*> lists;
    for (auto [resolution, chunks] : {std::pair{129, 16u}, {33, 1u}, {65, 4u}}) {
        SCOPED_TRACE(resolution);
        data->setHeightmapResolution(resolution);
        tr.prepare();
        ASSERT_EQ(tr.chunks().size(), chunks);
        const SharedIndices* first = tr.chunks()[0].mesh->sharedIndices().get();
        ASSERT_NE(first, nullptr);
        for (const TerrainChunk& ch : tr.chunks()) {
            const Mesh& mesh = *ch.mesh;
            EXPECT_EQ(mesh.sharedIndices().get(), first);
            // The list is this chunk's own: all its levels, every index within its vertices,
            // the full grid of its cells at level 0.
            EXPECT_EQ(mesh.indices().size(),
                      size_t(ch.lodFirst[kTerrainLods - 1] + ch.lodCount[kTerrainLods - 1]));
            for (uint32_t i : mesh.indices())
                ASSERT_LT(i, mesh.positions().size());
            EXPECT_GE(ch.lodCount[0], ch.columns * ch.rows * 6);
        }
        lists.insert(first);
    }
    EXPECT_EQ(lists.size(), 1u);
}

TEST(MeshSharedIndices, EditingASharedListGivesTheMeshItsOwnCopy) {
    auto list = std::make_shared<const SharedIndices>(std::vector<uint32_t>{0, 1, 2});
    Mesh a, b;
    for (Mesh* m : {&a, &b}) {
        m->positions() = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}, {1, 0, 1}};
        m->shareIndices(list);
    }
    const uint64_t before = a.indicesVersion();
    a.indices().insert(a.indices().end(), {1, 3, 2});
    a.markDirty();
    EXPECT_EQ(a.sharedIndices(), nullptr);
    EXPECT_EQ(a.triangleCount(), 2);
    EXPECT_NE(a.indicesVersion(), before);
    // The other mesh and the list itself are untouched.
    EXPECT_EQ(b.sharedIndices(), list);
    EXPECT_EQ(std::as_const(b).indices(), (std::vector<uint32_t>{0, 1, 2}));
    EXPECT_EQ(list->indices.size(), 3u);
}
