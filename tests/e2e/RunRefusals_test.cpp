// Runs that cannot do what they were asked stop with a clear error naming the cause and a
// non-zero exit code, rather than pass, hang or destroy their own input.

#include <gtest/gtest.h>

#include "ScriptedRun.h"
#include "engine/core/Log.h"

namespace fs = std::filesystem;
using e2e::play;
using e2e::RunResult;
using e2e::scratch;

namespace {

// A table of unusable script and dump settings is run case by case, each in its own scratch
// folder. play first writes the case's script there, then runs the game with the case's arguments
// added after its own. The exit code and log must name the cause, and fileText reads the script
// back to show the run left it intact.
std::string fileText(const fs::path& p) {
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(RunRefusals, ScriptAndDumpFilesThatCannotServeTheRun) {
    const std::string dumpScript = "{\"at\": 0, \"do\": \"dump\"}\n";
    struct Case {
        const char* name;
        std::string script;
        // A function rather than a list, because the case's folder is only made inside the loop.
        std::function<std::vector<std::string>(const fs::path& dir)> extra;
        int code;
        const char* message;
    };
    const Case cases[] = {
        {"script is a folder", dumpScript,
         [](const fs::path& dir) {
             return std::vector<std::string>{"--script", dir.string()};
         },
         2, "is a folder"},
        {"script is an endless device", dumpScript,
         [](const fs::path&) {
             // This device never reaches an end of file, so the run can only finish if reading
             // stops at a length limit.
             return std::vector<std::string>{"--script", "/dev/zero"};
         },
         2, "is longer than the limit"},
        {"an action beyond the time limit", "{\"at\": 1e9, \"do\": \"quit\"}\n",
         [](const fs::path&) { return std::vector<std::string>{}; }, 2,
         "\"at\" is beyond the limit"},
        {"dump on a full disk", dumpScript,
         [](const fs::path&) {
             // The device can be opened but every write to it fails for lack of space, so the
             // error appears only on writing.
             return std::vector<std::string>{"--dump", "/dev/full"};
         },
         3, "cannot write dump file '/dev/full': No space left on device"},
        {"dump names the script", dumpScript,
         [](const fs::path& dir) {
             return std::vector<std::string>{"--dump", (dir / "script.jsonl").string()};
         },
         2, "names the script itself"},
        {"dump names the script by another path", dumpScript,
         [](const fs::path& dir) {
             // The extra "." makes the path text differ while the file stays the same, so
             // comparing strings alone would miss it.
             return std::vector<std::string>{"--dump", (dir / "." / "script.jsonl").string()};
         },
         2, "names the script itself"},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path dir = scratch("refusal" + std::to_string(i++));
        sw::LogCapture log;
        RunResult r = play(dir, c.script, c.extra(dir));
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(log.contains(c.message));
        EXPECT_EQ(fileText(dir / "script.jsonl"), c.script);  // never overwritten
    }
}
