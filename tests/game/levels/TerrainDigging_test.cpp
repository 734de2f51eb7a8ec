// The terrain digging: where the brush lands, what a stamp does to the heights and the splat
// weights, what it touches (only its region, in the height map, the physics height field and
// the renderer's chunks), the floor, and the restore at the end.

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/TerrainRenderer.h"
#include "game/levels/Digg.h"
#include "game/levels/ExcavatorDiging.h"
#include "game/levels/TerrainBrush.h"
#include "game/levels/TextureChanger.h"
#include "game/vehicle/DrivingFixture.h"

using namespace game;
using game::test::DrivingFixture;

TEST(BrushPlacement, CentresOnTheHitAndStaysWhollyInsideTheMap) {
    const sw::Vector3 size{256, 40, 256};
    struct Case {
        const char* what;
        sw::Vector3 point;
        int res, w;
        int x0, y0;
    } cases[] = {
        // u = 0.5, 0.5 * 513 = 256.5 -> 256, minus 16.
        {"513 / 32 at the centre", {128, 0, 128}, 513, 32, 240, 240},
        {"left and bottom edges", {-50, 0, 0}, 513, 32, 0, 0},
        {"right and top edges", {300, 0, 256}, 513, 32, 513 - 32, 513 - 32},
        {"one column in from the right", {255.9f, 0, 10}, 513, 32, 513 - 32, 4},
        // Odd sizes: the region ends on the map's last sample, never one past it.
        {"odd brush at the far corner", {256, 0, 256}, 513, 9, 513 - 9, 513 - 9},
        {"odd brush at the near corner", {0, 0, 0}, 513, 9, 0, 0},
        {"odd brush inside", {128, 0, 64}, 513, 9, 256 - 4, 128 - 4},
        {"a splat map of 512", {128, 0, 128}, 512, 9, 256 - 4, 256 - 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        BrushRegion r = TerrainBrush::place(c.point, size, c.res, c.res, c.w, c.w);
        EXPECT_EQ(r.x0, c.x0);
        EXPECT_EQ(r.y0, c.y0);
        EXPECT_EQ(r.width, c.w);
        EXPECT_GE(r.x0, 0);
        EXPECT_LE(r.x0 + r.width, c.res);
        EXPECT_LE(r.y0 + r.height, c.res);
    }
    // Columns follow world x and rows world z.
    BrushRegion r = TerrainBrush::place({32, 0, 192}, size, 513, 513, 8, 8);
    EXPECT_EQ(r.x0, 64 - 4);
    EXPECT_EQ(r.y0, 384 - 4);
    // A brush wider than the map, or a point that is not a number, stamps nothing / the corner.
    EXPECT_EQ(TerrainBrush::place({1, 0, 1}, size, 33, 33, 40, 40).width, 0);
    BrushRegion nan = TerrainBrush::place({NAN, 0, NAN}, size, 513, 513, 8, 8);
    EXPECT_EQ(nan.x0, 0);
    EXPECT_EQ(nan.y0, 0);
}

TEST(BrushTexture, FallsOffFromFullStrengthAtTheCentreToNothingAtTheRim) {
    auto tex = TerrainBrush::makeTexture(9);
    std::vector<float> a = TerrainBrush::alphas(*tex);
    ASSERT_EQ(a.size(), 81u);
    EXPECT_FLOAT_EQ(a[4 * 9 + 4], 1.0f);
    EXPECT_FLOAT_EQ(a[0], 0.0f);  // corner
    EXPECT_GT(a[4 * 9 + 2], a[4 * 9 + 1]);
    EXPECT_GT(a[4 * 9 + 1], a[4 * 9 + 0]);
}

namespace {

// A flat terrain at a quarter of its 40 m height with a renderer over it, digging components
// on their own object, and a ball resting on the ground.
struct Digging : DrivingFixture {
    std::shared_ptr<sw::TerrainData> data;
    Digg* digg = nullptr;
    TextureChanger* paint = nullptr;
    sw::TerrainRenderer* renderer = nullptr;
    std::vector<sw::TerrainChange> changes;
    int listener = 0;

    void SetUp() override {
        DrivingFixture::SetUp();
        ExcavatorDiging::isdigg = false;
        load([&](sw::Scene& s) {
            flatTerrain(s);
            sw::GameObject* t = s.findWithTag("terrain");
            data = t->getComponent<sw::Terrain>()->terrainData();
            data->setAlphamapResolution(64);
            data->setAlphamapLayers(4);
            renderer = &t->addComponent<sw::TerrainRenderer>();
            sw::GameObject& d = s.createObject("TerrainDigging");
            digg = &d.addComponent<Digg>();
            paint = &d.addComponent<TextureChanger>();
        });
        run(1);
        renderer->prepare();
        listener =
            data->addChangeListener([this](const sw::TerrainChange& c) { changes.push_back(c); });
    }
    void TearDown() override {
        data->removeChangeListener(listener);
        ExcavatorDiging::isdigg = false;
    }

    // A 4 x 4 brush with alpha 1 at (row 0, column 3), 0.5 at (row 2, column 1), 0 elsewhere.
    static sw::TexturePtr lopsidedBrush() {
        auto t = std::make_shared<sw::Texture2D>(4, 4);
        t->fill(sw::Color(1, 1, 1, 0));
        t->setPixel(3, 0, sw::Color(1, 1, 1, 1));
        t->setPixel(1, 2, sw::Color(1, 1, 1, 0.5f));
        return t;
    }
    float height(int column, int row) const { return data->heightAt(column, row); }
};

}  // namespace

TEST_F(Digging, AStampLowersEachSampleByItsAlphaTimesTheDepthInRowAndColumnOrder) {
    digg->DiggTexture = lopsidedBrush();
    digg->start();  // picks up the brush
    digg->DepthofDigg = 0.01f;
    // Terrain 256 m over 64 cells: 4 m per sample. (64, 96) is column 16, row 24 -> region at
    // column 14, row 22.
    digg->stamp({64, 10, 96});
    EXPECT_FLOAT_EQ(height(14 + 3, 22 + 0), 0.25f - 0.01f);      // alpha 1
    EXPECT_NEAR(height(14 + 1, 22 + 2), 0.25f - 0.005f, 1e-4f);  // alpha 0.5 (8 bits)
    EXPECT_FLOAT_EQ(height(14 + 0, 22 + 0), 0.25f);              // alpha 0
    EXPECT_FLOAT_EQ(height(14 + 0, 22 + 3), 0.25f);              // the transposed spot stays
    digg->stamp({64, 10, 96});
    EXPECT_FLOAT_EQ(height(17, 22), 0.25f - 0.02f);  // the crater deepens stamp by stamp
    EXPECT_EQ(digg->changedSamples(), 2);
    EXPECT_FLOAT_EQ(digg->lowestChangedMetres(), (0.25f - 0.02f) * 40.0f);
}

TEST_F(Digging, EveryFrameOfDiggingStampsAndNothingIsTouchedWhileNotDigging) {
    ExcavatorDiging::hitPoint = {100, 10, 100};
    run(30);
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(digg->changedSamples(), 0);
    ExcavatorDiging::isdigg = true;
    run(3);
    ExcavatorDiging::isdigg = false;
    run(10);
    // Three frames: three height stamps and three paint stamps, each exactly its brush.
    ASSERT_EQ(changes.size(), 6u);
    const int w = digg->DiggTexture->width();
    for (const sw::TerrainChange& c : changes) {
        bool heights = c.kind == sw::TerrainChange::Kind::Heights;
        int side = heights ? w : paint->tex->width();
        EXPECT_EQ(c.width, side);
        EXPECT_EQ(c.height, side);
    }
    EXPECT_NEAR(height(25, 25), 0.25f - 3 * digg->DepthofDigg, 1e-6f);
}

TEST_F(Digging, OnlyTheChunksUnderTheStampAreRebuiltAndOnlyBodiesOverItWake) {
    // Balls resting on the ground: one over the stamp, one far from it.
    auto ball = [&](sw::Vector3 at) -> sw::RigidBody& {
        sw::GameObject& b = scene->createObject("ball");
        b.transform().setPosition(at);
        b.addComponent<sw::SphereCollider>(0.5f);
        return b.addComponent<sw::RigidBody>();
    };
    sw::RigidBody& near = ball({100, 10.5f, 100});
    sw::RigidBody& far = ball({200, 10.5f, 40});
    ASSERT_GT(runUntil(600, [&] { return near.isSleeping() && far.isSleeping(); }), 0);
    renderer->prepare();
    for (const sw::TerrainChunk& ch : renderer->chunks())
        ASSERT_FALSE(ch.dirty);

    digg->DepthofDigg = 0.01f;  // 0.4 m at the centre
    digg->stamp({100, 10, 100});
    int dirty = 0;
    for (const sw::TerrainChunk& ch : renderer->chunks())
        dirty += ch.dirty;
    EXPECT_GE(dirty, 1);
    EXPECT_LE(dirty, 4);  // a small brush touches one chunk and at most its neighbours
    EXPECT_FALSE(near.isSleeping());
    EXPECT_TRUE(far.isSleeping());
    // The woken ball settles into the crater.
    float before = near.transform().position().y;
    run(100);
    EXPECT_LT(near.transform().position().y, before - 0.2f);
}

TEST_F(Digging, TheCraterStopsAtTheTerrainsFloorAndTheGroundStillHolds) {
    digg->DepthofDigg = 0.2f;  // five stamps would take the centre to -0.75
    for (int i = 0; i < 5; ++i)
        digg->stamp({128, 10, 128});
    float lowest = 1.0f;
    for (float h : data->heights())
        lowest = std::min(lowest, h);
    EXPECT_EQ(lowest, 0.0f);
    EXPECT_EQ(digg->lowestChangedMetres(), 0.0f);
    // A ball dropped into the crater lands on its floor instead of falling out of the world.
    sw::GameObject& b = scene->createObject("ball");
    b.transform().setPosition({128, 3, 128});
    b.addComponent<sw::SphereCollider>(0.5f);
    b.addComponent<sw::RigidBody>();
    run(150);
    EXPECT_NEAR(b.transform().position().y, 0.5f, 0.2f);
}

TEST_F(Digging, PaintAddsLayerOneAndTakesTheOthersUnclampedAndOnlyUnderTheBrush) {
    paint->tex = lopsidedBrush();
    paint->start();
    // 256 m over 64 cells: (64, 96) is column 16, row 24 -> region at column 14, row 22.
    auto before = data->getAlphamaps(14, 22, 4, 4);
    paint->stamp({64, 10, 96});
    paint->stamp({64, 10, 96});
    auto after = data->getAlphamaps(14, 22, 4, 4);
    EXPECT_FLOAT_EQ(after[0][3][1], before[0][3][1] + 2.0f);  // alpha 1 twice: 3, unclamped
    EXPECT_FLOAT_EQ(after[0][3][0], before[0][3][0] - 2.0f);  // -1, unclamped
    EXPECT_FLOAT_EQ(after[0][3][2], before[0][3][2] - 2.0f);
    EXPECT_NEAR(after[2][1][1], before[2][1][1] + 1.0f, 0.01f);
    EXPECT_EQ(after[3][0], before[3][0]);  // alpha 0
    EXPECT_EQ(after[1][1], before[1][1]);
}

TEST_F(Digging, DisablingRestoresEveryHeightAndQuittingRestoresThePaint) {
    std::vector<float> heights(data->heights().begin(), data->heights().end());
    std::vector<float> weights(data->alphamaps().begin(), data->alphamaps().end());
    ExcavatorDiging::hitPoint = {30, 10, 200};
    ExcavatorDiging::isdigg = true;
    run(5);
    ExcavatorDiging::hitPoint = {220, 10, 20};
    run(5);
    ExcavatorDiging::isdigg = false;
    ASSERT_GT(digg->changedSamples(), 0);

    digg->gameObject().setActive(false);  // leaving the scene
    EXPECT_TRUE(std::equal(heights.begin(), heights.end(), data->heights().begin()));
    // The paint stays over a scene change and goes when the game quits.
    EXPECT_FALSE(std::equal(weights.begin(), weights.end(), data->alphamaps().begin()));
    digg->gameObject().setActive(true);
    engine.requestQuit();
    digg->gameObject().setActive(false);
    EXPECT_TRUE(std::equal(weights.begin(), weights.end(), data->alphamaps().begin()));
}
