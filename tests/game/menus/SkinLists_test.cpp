// The shop's saved skin lists: reading damaged texts, the per-vehicle selection and what is
// written back.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "game/menus/SkinLists.h"

using game::SkinLists;

namespace {

constexpr const char* kDefault = "true,false,false,false,true,false,false,false";

}  // namespace

TEST(SkinLists, DamagedTextsReadAsEightWordsWithTheFactoryPaintsOwnedAndOneSkinInUsePerVehicle) {
    struct Case {
        const char* owned;
        const char* inUse;
        const char* ownedAfter;
        const char* inUseAfter;
    } cases[] = {
        // Intact lists stay as they are.
        {kDefault, kDefault, kDefault, kDefault},
        {"true,true,false,true,true,false,true,false",
         "false,false,false,true,false,false,true,false",
         "true,true,false,true,true,false,true,false",
         "false,false,false,true,false,false,true,false"},
        // Too short: missing words are "false"; nothing in use falls back to the first owned.
        {"true,true", "false,true", "true,true,false,false,true,false,false,false",
         "false,true,false,false,true,false,false,false"},
        // Too long: the extra words go.
        {"true,false,false,false,true,false,false,false,true,true",
         "true,false,false,false,true,false,false,false,true", kDefault, kDefault},
        // Foreign words (case matters) are "false"; the factory paints cannot be lost.
        {"TRUE,yes,1,false,no,true,,x", "TRUE,true,false,false,false,true,false,false",
         "true,false,false,false,true,true,false,false",
         "true,false,false,false,false,true,false,false"},
        // Empty texts (missing keys).
        {"", "", kDefault, kDefault},
        // Two in use in one half: the first owned one stays.
        {"true,true,true,false,true,false,false,false",
         "false,true,true,false,true,false,false,false",
         "true,true,true,false,true,false,false,false",
         "false,true,false,false,true,false,false,false"},
        // A skin in use that is not owned cannot be worn.
        {kDefault, "false,false,true,false,false,false,false,true", kDefault, kDefault},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.owned) + " / " + c.inUse);
        SkinLists l = SkinLists::parse(c.owned, c.inUse);
        EXPECT_EQ(SkinLists::text(l.owned), c.ownedAfter);
        EXPECT_EQ(SkinLists::text(l.inUse), c.inUseAfter);
    }
}

TEST(SkinLists, LoadingWritesFirstRunDefaultsAndRewritesOnlyDamagedLists) {
    sw::ScopedStore store{std::make_unique<sw::MemoryStore>()};
    SkinLists fresh = SkinLists::load();
    EXPECT_EQ(sw::Store::readText("skinIsHaveGoodsMoney"), kDefault);
    EXPECT_EQ(sw::Store::readText("skinIsUseGoods"), kDefault);
    EXPECT_EQ(fresh.truckSkin(), 0);
    EXPECT_EQ(fresh.excavatorSkin(), 4);

    sw::Store::writeText("skinIsHaveGoodsMoney", "true,true");
    sw::Store::writeText("skinIsUseGoods", "true,false,false,false,false,false,false,true");
    sw::LogCapture log;
    SkinLists repaired = SkinLists::load();
    EXPECT_EQ(sw::Store::readText("skinIsHaveGoodsMoney"),
              "true,true,false,false,true,false,false,false");
    EXPECT_EQ(sw::Store::readText("skinIsUseGoods"), kDefault);
    EXPECT_EQ(repaired.excavatorSkin(), 4);
    EXPECT_TRUE(log.contains("damaged skin lists"));

    log.clear();
    SkinLists::load();
    EXPECT_FALSE(log.contains("damaged skin lists"));
}

TEST(SkinLists, SelectingASkinChangesOnlyItsVehiclesHalf) {
    struct Case {
        int skin;
        const char* inUse;
        int truck, excavator;
    } cases[] = {
        {2, "false,false,true,false,true,false,false,false", 2, 4},
        {6, "true,false,false,false,false,false,true,false", 0, 6},
        {0, kDefault, 0, 4},
        {8, kDefault, 0, 4},  // no such skin: nothing changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.skin);
        SkinLists l;
        l.select(c.skin);
        EXPECT_EQ(SkinLists::text(l.inUse), c.inUse);
        EXPECT_EQ(l.truckSkin(), c.truck);
        EXPECT_EQ(l.excavatorSkin(), c.excavator);
    }
}
