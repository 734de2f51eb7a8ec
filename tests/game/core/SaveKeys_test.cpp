/*
 * Checks how saved values are turned into text and back, and how typed keys read, repair and count
 * them in the store. SaveFormats converts dates, ticks and flag lists without touching the store,
 * while SaveKeys goes through the static sw::Store. Tests of stored values therefore first put an
 * empty MemoryStore in place with a ScopedStore. Three states of a key matter throughout: missing,
 * set to its first-run value by ensure, and present but outside its domain.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/store/MemoryStore.h"
#include "engine/store/Store.h"
#include "game/core/SaveFormats.h"
#include "game/core/SaveKeys.h"

using namespace game;

TEST(SaveFormats, TicksCountFromYearOneInLocalCivilTime) {
    EXPECT_EQ(SaveFormats::ticks({1, 1, 1}), 0);
    EXPECT_EQ(SaveFormats::ticks({2026, 12, 23}), 639335808000000000);
    // This date lies 719162 days after 1/1/1, and 719162 x 864000000000 gives the expected number.
    // A day thus has 864000000000 ticks and a second 10000000.
    EXPECT_EQ(SaveFormats::ticks({1970, 1, 1}), 621355968000000000);
    // The three numbers after the date are hour, minute and second, so the difference is one day
    // plus one second.
    EXPECT_EQ(SaveFormats::ticks({1, 1, 2}, 0, 0, 1) - SaveFormats::ticks({1, 1, 1}),
              SaveFormats::kTicksPerDay + SaveFormats::kTicksPerSecond);
    EXPECT_EQ(SaveFormats::ticks({2024, 3, 1}) - SaveFormats::ticks({2024, 2, 28}),
              2 * SaveFormats::kTicksPerDay);  // leap day
    EXPECT_EQ(SaveFormats::ticks({1900, 3, 1}) - SaveFormats::ticks({1900, 2, 28}),
              SaveFormats::kTicksPerDay);  // not a leap year

    // The dates sit at the edges of the calendar rules: the first and last supported days, leap
    // days in years 4, 1600 and 2000, March in year 100, which has no leap day, and the day before
    // 1970.
    const CivilDate dates[] = {{1, 1, 1},     {1, 12, 31},    {4, 2, 29},
                               {100, 3, 1},   {1600, 2, 29},  {1969, 12, 31},
                               {2000, 2, 29}, {2026, 12, 23}, {9999, 12, 31}};
    for (const CivilDate& d : dates) {
        // The last second of the day is used because dateOfTicks has to round down; rounding to
        // the nearest day would give the next date.
        const int64_t t = SaveFormats::ticks(d, 23, 59, 59);
        EXPECT_EQ(SaveFormats::dateOfTicks(t), d) << t;
        EXPECT_EQ(SaveFormats::parseTicks(SaveFormats::tickText(t)), t);
        EXPECT_EQ(SaveFormats::parseDate(SaveFormats::dateText(d)), d);
    }

    // The current time falls on today's date (retried across a midnight).
    for (int attempt = 0; attempt < 3; ++attempt) {
        // The date is taken before and after the clock is read. If both agree, no midnight fell in
        // between and the comparison is valid.
        const CivilDate before = SaveFormats::today();
        const CivilDate now = SaveFormats::dateOfTicks(SaveFormats::nowTicks());
        if (SaveFormats::today() != before)
            continue;
        EXPECT_EQ(now, before);
        break;
    }
}

TEST(SaveFormats, TextsAreWrittenWithoutLeadingZerosAndBadTextsAreReported) {
    EXPECT_EQ(SaveFormats::dateText({2026, 12, 23}), "2026/12/23");
    EXPECT_EQ(SaveFormats::dateText({2027, 1, 5}), "2027/1/5");
    EXPECT_EQ(SaveFormats::dateText({1, 1, 1}), "1/1/1");
    EXPECT_EQ(SaveFormats::tickText(639335808000000000), "639335808000000000");

    // The whole text has to match: three numbers, two slashes, no sign and no spaces. The ranges
    // are checked as well, with the day tested against its month, so 2026/2/30 fails although 30
    // is a possible day elsewhere.
    for (const char* bad :
         {"", "2026/12", "2026/13/1", "2026/2/30", "2026/12/23 ", " 2026/1/1", "2026-12-23",
          "0/1/1", "10000/1/1", "2026/1/1/1", "+2026/1/1", "a/b/c", "2026//1"})
        EXPECT_FALSE(SaveFormats::parseDate(bad)) << bad;
    // Reading is more lenient than writing: leading zeros are accepted here, though dateText
    // leaves them out.
    EXPECT_EQ(SaveFormats::parseDate("2026/02/03"), (CivilDate{2026, 2, 3}));

    // The two long numbers fail for different reasons. The first is one tick past the end of
    // 9999/12/31 and still fits in 64 bits, while the second overflows them.
    for (const char* bad :
         {"", "-1", "+5", "12a", " 12", "1e9", "3155378976000000000", "99999999999999999999"})
        EXPECT_FALSE(SaveFormats::parseTicks(bad)) << bad;
    EXPECT_EQ(SaveFormats::parseTicks("0"), 0);
    EXPECT_EQ(SaveFormats::parseTicks("3155378975999999999"), 3155378975999999999);
}

TEST(SaveFormats, FlagListsSplitAtCommasAndTestExactlyTrue) {
    using Flags = std::vector<bool>;
    struct Case {
        const char* text;
        Flags flags;
    };
    // An empty text yields one false flag, not an empty list, and commas at the ends add false
    // flags too, so ",true," gives three. Capitals or a space beside the word make a flag false.
    const Case cases[] = {
        {"true,false,false,false,true,false,false,false",
         {true, false, false, false, true, false, false, false}},
        {"true", {true}},
        {"", {false}},
        {"True,TRUE, true,true ,true", {false, false, false, false, true}},
        {",true,", {false, true, false}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFormats::parseFlags(c.text), c.flags) << c.text;

    const Flags flags = {true, false, true};
    EXPECT_EQ(SaveFormats::joinFlags(flags), "true,false,true");
    EXPECT_EQ(SaveFormats::parseFlags(SaveFormats::joinFlags(flags)), flags);
    // The second argument fixes the length of the result: short lists are filled up with false and
    // long ones are cut. A list saved with another number of entries can still be indexed up to
    // that length.
    EXPECT_EQ(SaveFormats::parseFlags("true,true", 4), (Flags{true, true, false, false}));
    EXPECT_EQ(SaveFormats::parseFlags("true,true,true", 2), (Flags{true, true}));
}

TEST(SaveKeys, FirstRunValuesAndKeyFamilies) {
    sw::ScopedStore store(std::make_unique<sw::MemoryStore>());

    // Until their owners start, keys read as their missing values.
    EXPECT_EQ(SaveKeys::unlocklevelno.read(), 0);
    // A missing key gives 0 even though 0 is outside the domain of traction and its first-run
    // value is 1. Nothing is repaired until an entry exists.
    EXPECT_EQ(SaveKeys::traction.read(), 0);
    EXPECT_EQ(SaveKeys::skinIsUseGoods.read(), "");
    EXPECT_EQ(SaveKeys::freeCoinsTime.read("123"), "123");

    SaveKeys::unlocklevelno.ensure();
    SaveKeys::traction.ensure();
    SaveKeys::coin1.ensure();
    SaveKeys::signTime.ensure();
    SaveKeys::skinIsHaveGoodsMoney.ensure();
    SaveKeys::isFristComplete.ensure();
    EXPECT_EQ(SaveKeys::unlocklevelno.read(), 1);
    EXPECT_EQ(SaveKeys::traction.read(), 1);
    // The value of coin1 is 0 both before and after ensure, so only the presence of the key shows
    // that it was written.
    EXPECT_TRUE(sw::Store::hasKey("coin1"));
    EXPECT_EQ(SaveFormats::parseDate(SaveKeys::signTime.read()), (CivilDate{1, 1, 1}));
    const auto owned = SaveFormats::parseFlags(SaveKeys::skinIsHaveGoodsMoney.read());
    // A hard assertion, because the next line indexes the list and must not run on a shorter one.
    ASSERT_EQ(owned.size(), size_t(SaveKeys::kSkinCount));
    EXPECT_TRUE(owned[0] && owned[4]);
    EXPECT_EQ(SaveFormats::parseFlags(SaveKeys::isFristComplete.read()),
              std::vector<bool>(SaveKeys::kCareerLevels, true));

    // An existing value is never replaced by the first-run value.
    SaveKeys::traction.write(2);
    SaveKeys::traction.ensure();
    EXPECT_EQ(SaveKeys::traction.read(), 2);

    // Key families: prefix and suffix, each member a key of its own.
    SaveKeys::unLockOfGG.write(3, 2);
    // The family's member may be a number or a text; it is appended to the prefix, as the raw
    // reads below show with unLockOfGG3.
    SaveKeys::addMoneyByGG.write(SaveFormats::dateText({2026, 12, 23}), 1);
    EXPECT_EQ(sw::Store::readInt("unLockOfGG3"), 2);
    EXPECT_EQ(sw::Store::readInt("addMoneyByGG2026/12/23"), 1);
    EXPECT_EQ(SaveKeys::addMoneyByGG.read(SaveFormats::dateText({2026, 12, 24})), 0);
    SaveKeys::addMoneyByGG.ensure("2026/12/24");
    // Nine entries are the six plain keys ensured above, one unLockOfGG member and two
    // addMoneyByGG dates. Writing traction again replaced its entry and added none.
    EXPECT_EQ(sw::Store::entries().size(), 9u);
}

TEST(SaveKeys, LiteralsAreDistinct) {
    const std::string_view keys[] = {SaveKeys::levelno.key,
                                     SaveKeys::unlocklevelno.key,
                                     SaveKeys::unLockOfGG.prefix,
                                     SaveKeys::coin1.key,
                                     SaveKeys::addMoneyByGG.prefix,
                                     SaveKeys::freeCoinsTime.key,
                                     SaveKeys::signTime.key,
                                     SaveKeys::signNum.key,
                                     SaveKeys::sound.key,
                                     SaveKeys::music.key,
                                     SaveKeys::traction.key,
                                     SaveKeys::rateuscount.key,
                                     SaveKeys::skinIsHaveGoodsMoney.key,
                                     SaveKeys::skinIsUseGoods.key,
                                     SaveKeys::luckStrr.key,
                                     SaveKeys::isFristComplete.key};
    // insert reports false for a text already in the set, so two keys sharing one literal, and
    // thereby one stored value, are caught.
    std::set<std::string_view> seen;
    for (auto k : keys)
        EXPECT_TRUE(seen.insert(k).second) << k;
    // A prefixed family never collides with a plain key.
    for (auto k : keys)
        for (auto prefix : {SaveKeys::unLockOfGG.prefix, SaveKeys::addMoneyByGG.prefix})
            if (k != prefix) {
                // If a plain key began with a family's prefix, some member of that family could
                // form the same text and overwrite it. Keys shorter than the prefix are no
                // problem, as substr stops at their end.
                EXPECT_NE(k.substr(0, prefix.size()), prefix) << k;
            }
}

// A stored value the game never writes (text in an integer key, a level beyond the last one)
// reads as the key's first-run value, and the store is put right.
TEST(SaveKeys, ValuesOutsideTheirDomainReadAsTheFirstRunValueAndAreRewritten) {
    const int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
    struct Case {
        const IntKey& key;
        // Writes straight to the store under the key's text, which allows types and values that
        // the key itself would not accept.
        std::function<void(std::string_view)> plant;
        int expected;
    };
    auto asInt = [](int v) { return [v](std::string_view k) { sw::Store::writeInt(k, v); }; };
    auto asText = [](const char* t) {
        return [t](std::string_view k) { sw::Store::writeText(k, t); };
    };
    auto asFloat = [](float f) { return [f](std::string_view k) { sw::Store::writeFloat(k, f); }; };
    // Values out of range go back to the first-run value and are not moved to the nearest limit:
    // unlocklevelno 12 becomes 1, while 11 is kept. The pairs mark the borders, such as signNum 7
    // and 8 or rateuscount -1 and -2. A text or float entry counts as wrong even if its number
    // would fit, as "3" and 3.0 show.
    const Case cases[] = {
        {SaveKeys::unlocklevelno, asText("3"), 1}, {SaveKeys::unlocklevelno, asInt(0), 1},
        {SaveKeys::unlocklevelno, asInt(-1), 1},   {SaveKeys::unlocklevelno, asInt(12), 1},
        {SaveKeys::unlocklevelno, asInt(kMin), 1}, {SaveKeys::unlocklevelno, asFloat(3.0f), 1},
        {SaveKeys::unlocklevelno, asInt(11), 11},  {SaveKeys::unlocklevelno, asInt(5), 5},
        {SaveKeys::levelno, asInt(57), 0},         {SaveKeys::levelno, asInt(-3), 0},
        {SaveKeys::levelno, asText("x"), 0},       {SaveKeys::levelno, asInt(31), 31},
        {SaveKeys::levelno, asInt(11), 11},        {SaveKeys::traction, asInt(0), 1},
        {SaveKeys::traction, asInt(3), 1},         {SaveKeys::traction, asInt(2), 2},
        {SaveKeys::signNum, asInt(8), 0},          {SaveKeys::signNum, asInt(7), 7},
        {SaveKeys::coin1, asInt(-5), 0},           {SaveKeys::coin1, asInt(kMax), kMax},
        {SaveKeys::rateuscount, asInt(-2), 0},     {SaveKeys::rateuscount, asInt(-1), -1},
        {SaveKeys::music, asInt(kMin), kMin},  // any value is a setting: non-zero mutes
    };
    for (const Case& c : cases) {
        sw::ScopedStore store(std::make_unique<sw::MemoryStore>());
        c.plant(c.key.key);
        SCOPED_TRACE(std::string(c.key.key) + " -> " + std::to_string(c.expected));
        EXPECT_EQ(c.key.read(), c.expected);
        // Looks past the key at the raw entry, to prove that read rewrote the store and did not
        // just return a corrected number.
        EXPECT_EQ(sw::Store::intValue(c.key.key), c.expected);
        // The read above has already repaired the entry, so the bad value is planted again to test
        // ensure by itself.
        c.plant(c.key.key);
        c.key.ensure();  // the owners' first-run step puts it right as well
        EXPECT_EQ(sw::Store::intValue(c.key.key), c.expected);
    }
    // Key families too, and a missing key still reads as its missing value, unwritten.
    sw::ScopedStore store(std::make_unique<sw::MemoryStore>());
    SaveKeys::unLockOfGG.write(3, -4);
    EXPECT_EQ(SaveKeys::unLockOfGG.read(3), 0);
    // The fallback 9 would come back if the entry were gone, so 0 shows that it is still there
    // with the corrected value.
    EXPECT_EQ(sw::Store::readInt("unLockOfGG3", 9), 0);
    EXPECT_EQ(SaveKeys::unlocklevelno.read(), 0);
    EXPECT_FALSE(sw::Store::hasKey(SaveKeys::unlocklevelno.key));
}

// add stops at the limits of the domain, unlike read, which falls back to the first-run value. It
// also returns the value it stored.
TEST(SaveKeys, CountersSaturateAtTheEndsOfTheirDomain) {
    sw::ScopedStore store(std::make_unique<sw::MemoryStore>());
    const int kMax = std::numeric_limits<int>::max();
    SaveKeys::rateuscount.write(kMax);
    EXPECT_EQ(SaveKeys::rateuscount.add(1), kMax);
    SaveKeys::coin1.write(kMax - 100);
    // The plain sum would pass the int maximum by 400, so the limit has to be applied without
    // first overflowing an int.
    EXPECT_EQ(SaveKeys::coin1.add(500), kMax);
    EXPECT_EQ(SaveKeys::coin1.read(), kMax);
    SaveKeys::coin1.write(300);
    // 300 - 500 would be -200, which stops at 0. The missing 200 is not remembered: adding 250
    // next gives 250, not 50.
    EXPECT_EQ(SaveKeys::coin1.add(-500), 0);
    EXPECT_EQ(SaveKeys::coin1.add(250), 250);
    SaveKeys::addMoneyByGG.write("2026/12/23", kMax);
    EXPECT_EQ(SaveKeys::addMoneyByGG.add("2026/12/23", 1), kMax);
}
