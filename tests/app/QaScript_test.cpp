/*
 * Feeds script text to QaScript::parse and script files to QaScript::load, and checks that each
 * gives a usable script or a false result with the reason in the caller's error string. A script
 * is one JSON object per line, with an "at" time and a "do" action. The tests run tables of cases
 * whose error field is nullptr for input that must be accepted, or else a piece of text the
 * message must contain.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/QaScript.h"

using app::QaScript;

namespace {

std::string dumpAt(const std::string& at) {
    return "{\"at\": " + at + ", \"do\": \"dump\"}\n";
}

}  // namespace

// The limits hold exactly at their edge and refuse one step beyond it, naming the line.
TEST(QaScript, LimitsOnSizeLinesAndTimes) {
    const std::string limit = std::to_string(static_cast<long>(QaScript::kMaxSeconds));
    const std::string beyond = std::to_string(static_cast<long>(QaScript::kMaxSeconds) + 1);
    // Builds a dump line of exactly `bytes` characters. The opening part takes 32, so 100 bytes
    // means 66 x's and the closing two. Below 34 the unsigned subtraction would wrap round.
    auto padded = [](size_t bytes) {
        std::string line = "{\"at\": 0, \"do\": \"dump\", \"pad\": \"";
        line += std::string(bytes - line.size() - 2, 'x');
        return line + "\"}";
    };
    struct Case {
        std::string text;
        const char* error;  // nullptr: parses
    };
    // The leading newline shows that blank lines count in the line number. The text of bare
    // newlines has no long line, so only the limit on the whole size can refuse it.
    const Case cases[] = {
        {dumpAt(limit), nullptr},
        {dumpAt(beyond), "script line 1: \"at\" is beyond the limit"},
        {dumpAt("1e30"), "\"at\" is beyond the limit"},
        {"{\"at\": 0, \"do\": \"key\", \"key\": \"W\", \"for\": " + limit + "}", nullptr},
        {"\n{\"at\": 0, \"do\": \"key\", \"key\": \"W\", \"for\": " + beyond + "}",
         "script line 2: \"for\" is beyond the limit"},
        {"{\"at\": 0, \"do\": \"axis\", \"name\": \"Vertical\", \"value\": 1, \"for\": 1e20}",
         "\"for\" is beyond the limit"},
        {padded(QaScript::kMaxLineBytes), nullptr},
        {dumpAt("0") + padded(QaScript::kMaxLineBytes + 1), "script line 2: longer than the limit"},
        {std::string(QaScript::kMaxBytes + 1, '\n'), "larger than the limit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 80));
        std::string error;
        const auto script = QaScript::parse(c.text, error);
        if (c.error) {
            EXPECT_FALSE(script);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_TRUE(script) << error;
        }
    }
}

// Only something that reads as a script is read, and never more than the limits.
TEST(QaScript, LoadRefusesFoldersAndEndlessSources) {
    const char* base = std::getenv("SITEWORK_TEST_TMP");
    const std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "qascript-load";
    std::filesystem::create_directories(dir);
    // The stream is a temporary that closes at the end of this statement, so the text is written
    // out before load opens the file.
    std::ofstream(dir / "ok.jsonl") << dumpAt("1");
    struct Case {
        std::string file;
        const char* error;
    };
    const Case cases[] = {
        {dir.string(), "is a folder"},
        {"/dev/zero", "line 1 is longer than the limit"},
        {(dir / "missing.jsonl").string(), "No such file"},
        {(dir / "ok.jsonl").string(), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        std::string error;
        const auto script = QaScript::load(c.file, error);
        if (c.error) {
            EXPECT_FALSE(script);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(script) << error;
            EXPECT_EQ(script->actions().size(), 1u);
        }
    }
}

TEST(QaScript, SaveActionsCarryExactlyOneTypedValue) {
    struct Case {
        const char* line;
        const char* error;  // nullptr: parses
    };
    // 2147483648 and -2147483649 lie one step outside the int32_t range at either end, and 1.5
    // shows that a fraction is refused, not rounded.
    const Case cases[] = {
        {R"({"at": 0, "do": "save", "key": "coin1", "int": 500})", nullptr},
        {R"({"at": 0, "do": "save", "key": "f", "float": -1.5})", nullptr},
        {R"({"at": 0, "do": "save", "key": "signTime", "text": "2026/12/24"})", nullptr},
        {R"({"at": 0, "do": "save", "key": "coin1"})", "exactly one of"},
        {R"({"at": 0, "do": "save", "key": "coin1", "int": 1, "text": "1"})", "exactly one of"},
        {R"({"at": 0, "do": "save", "key": "coin1", "int": 2147483648})", "not a 32-bit"},
        {R"({"at": 0, "do": "save", "key": "coin1", "int": -2147483649})", "not a 32-bit"},
        {R"({"at": 0, "do": "save", "key": "coin1", "int": 1.5})", "not a 32-bit"},
        {R"({"at": 0, "do": "save", "key": "coin1", "float": "x"})", "needs a number"},
        {R"({"at": 0, "do": "save", "int": 1})", "needs a text \"key\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        const auto script = QaScript::parse(c.line, error);
        if (c.error) {
            EXPECT_FALSE(script);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            ASSERT_TRUE(script) << error;
            EXPECT_EQ(script->actions()[0].kind, app::QaAction::Kind::Save);
        }
    }
    std::string error;
    const auto script =
        QaScript::parse(R"({"at": 0, "do": "save", "key": "coin1", "int": -7})", error);
    ASSERT_TRUE(script);
    // std::get throws if the variant holds another type, so this checks the stored type as well as
    // the value.
    EXPECT_EQ(std::get<int32_t>(script->actions()[0].saveValue), -7);
}
