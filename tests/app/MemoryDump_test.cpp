/*
 * Tests the status text parser on one good sample and several broken ones, then checks the live
 * capture against memory this process really takes.
 */
#include "app/MemoryDump.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using app::MemoryDump;

TEST(MemoryDump, ReadsTheResidentSizeAndItsPeakFromTheStatusText) {
    const std::string real =
        "Name:\tsitework\nVmPeak:\t 900000 kB\nVmSize:\t 800000 kB\nVmHWM:\t  243728 kB\n"
        "VmRSS:\t  240000 kB\nRssAnon:\t  150000 kB\nThreads:\t5\n";
    EXPECT_EQ(MemoryDump::parseStatus(real),
              (nlohmann::json{{"rssKiB", 240000}, {"peakKiB", 243728}}));
    // All but the empty text hold a valid VmRSS line, so a null result shows that a bad or absent
    // peak line voids the whole reading.
    struct Case {
        const char* what;
        std::string text;
    } broken[] = {
        {"no peak line", "VmRSS:\t 100 kB\n"},
        {"a name only inside another line", "XVmHWM:\t 5 kB\nVmRSS:\t 100 kB\n"},
        {"not a number", "VmHWM:\t lots kB\nVmRSS:\t 100 kB\n"},
        {"another unit", "VmHWM:\t 5 MB\nVmRSS:\t 100 kB\n"},
        {"cut short after the number", "VmRSS:\t 100 kB\nVmHWM:\t 5"},
        {"empty", ""},
    };
    for (const Case& c : broken)
        EXPECT_TRUE(MemoryDump::parseStatus(c.text).is_null()) << c.what;
}

TEST(MemoryDump, FollowsThisProcessInKiB) {
    const nlohmann::json before = MemoryDump::capture();
    ASSERT_FALSE(before.is_null());
    EXPECT_GT(before["rssKiB"].get<long long>(), 0);
    EXPECT_GE(before["peakKiB"].get<long long>(), before["rssKiB"].get<long long>());
    // 32 MiB written: both figures grow by about 32768 KiB (the unit is right).
    std::vector<char> block(32u << 20);
    // Resident size counts pages in use, so the block is filled before the second capture and
    // stays allocated through it.
    std::memset(block.data(), 1, block.size());
    const nlohmann::json after = MemoryDump::capture();
    // The limit leaves 2768 KiB for memory given back in the meantime; a figure in MiB would grow
    // by only 32 and fail.
    EXPECT_GE(after["rssKiB"].get<long long>() - before["rssKiB"].get<long long>(), 30000)
        << block[block.size() / 2];
    EXPECT_GE(after["peakKiB"].get<long long>(), after["rssKiB"].get<long long>());
}
