#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/Options.h"

using app::parseOptions;

// Command lines that would quietly do the wrong thing are refused with a message naming the
// option; the values the game knows are accepted.
TEST(Options, RefusesValuesTheGameCannotUse) {
    struct Case {
        std::vector<std::string> args;
        const char* error;  // nullptr: accepted
    };
    const Case cases[] = {
        {{"--data-dir", ""}, "--data-dir wants a folder"},
        {{"--data-dir", "saves"}, nullptr},
        {{"--level", "0"}, "--level wants a level number"},
        {{"--level", "11"}, "--level wants a level number"},
        {{"--level", "30"}, "--level wants a level number"},
        {{"--level", "32"}, "--level wants a level number"},
        {{"--level", "99"}, "--level wants a level number"},
        {{"--level", "-1"}, "--level wants a level number"},
        {{"--level", "1"}, nullptr},
        {{"--level", "10"}, nullptr},
        {{"--level", "31"}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " '" + c.args[1] + "'");
        std::string error;
        const auto options = parseOptions(c.args, error);
        if (c.error) {
            EXPECT_FALSE(options);
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        } else {
            EXPECT_TRUE(options) << error;
        }
    }
}
