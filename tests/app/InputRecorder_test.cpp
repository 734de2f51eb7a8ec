// The recorder's number texts and its file writing.

#include "app/InputRecorder.h"

#include <gtest/gtest.h>

#include <charconv>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"

namespace fs = std::filesystem;
using app::InputRecorder;

namespace {

// The value a script's reader takes from the text (it reads numbers as floats).
double asRead(const std::string& s) {
    double d = 0.0;
    std::from_chars(s.data(), s.data() + s.size(), d);
    return static_cast<float>(d);
}

}  // namespace

TEST(InputRecorder, TimesAreTheShortestDecimalsTheRunnerReadsInsideTheirFrame) {
    // Frame windows (lo, hi] of a 60 Hz run at several points, where the runner acts when the
    // frame's time reaches the value read.
    const float dt = 1.0f / 60.0f;
    struct Case {
        long long frame;
        const char* expected;  // null: only the window is checked
    } cases[] = {{60, "1"}, {150, "2.5"}, {61, nullptr}, {7777, nullptr}, {360000, nullptr}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const double lo = static_cast<double>(dt) * static_cast<double>(c.frame - 1);
        const double hi = static_cast<double>(dt) * static_cast<double>(c.frame);
        auto inside = [&](double v) { return v > lo && v <= hi; };
        const std::string s = InputRecorder::decimal(lo, hi, inside);
        EXPECT_TRUE(inside(asRead(s))) << s;
        if (c.expected) {
            EXPECT_EQ(s, c.expected);
        }
        // Nothing shorter would do: one digit fewer is outside the window.
        const auto dot = s.find('.');
        if (dot != std::string::npos && s.size() - dot > 2) {
            double shorter = 0.0;
            std::string cut = s.substr(0, s.size() - 1);
            std::from_chars(cut.data(), cut.data() + cut.size(), shorter);
            EXPECT_FALSE(inside(static_cast<float>(shorter)) && inside(shorter)) << cut;
        }
    }
}

TEST(InputRecorder, AFailedWriteIsAnErrorAndLeavesNoPartialFile) {
    const char* base = std::getenv("SITEWORK_TEST_TMP");
    fs::path dir = fs::path(base ? base : "/tmp") / "recorder-write";
    fs::remove_all(dir);
    fs::create_directories(dir);

    InputRecorder ok((dir / "rec.jsonl").string(), {"a header"});
    EXPECT_TRUE(ok.finish()) << ok.error();
    std::ifstream in(dir / "rec.jsonl");
    std::string first, second;
    std::getline(in, first);
    std::getline(in, second);
    EXPECT_EQ(first, "# a header");
    EXPECT_EQ(second, "{\"at\": 0, \"do\": \"quit\"}");
    EXPECT_FALSE(fs::exists(dir / "rec.jsonl.part"));

    // The folder went away during the run.
    sw::LogCapture log;
    InputRecorder lost((dir / "gone" / "rec.jsonl").string());
    EXPECT_FALSE(lost.finish());
    EXPECT_NE(lost.error().find("cannot write the recording"), std::string::npos);
    EXPECT_TRUE(log.contains("cannot write the recording"));

    // A folder where the file should go: nothing is replaced.
    fs::create_directories(dir / "taken.jsonl" / "inside");
    InputRecorder blocked((dir / "taken.jsonl").string());
    EXPECT_FALSE(blocked.finish());
    EXPECT_TRUE(fs::is_directory(dir / "taken.jsonl" / "inside"));
    EXPECT_FALSE(fs::exists(dir / "taken.jsonl.part"));
}
