#pragma once
// A QA script: JSON lines, each an action at `at` unscaled seconds since the run began.
//   {"at": 2.5, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
//   {"at": 3, "do": "key", "key": "W", "for": 4}
//   {"at": 3, "do": "axis", "name": "Horizontal", "value": -1, "for": 0.5}
//   {"at": 5, "do": "host", "object": "AdsManager", "op": "setGGType", "arg": "1"}
//   {"at": 5, "do": "save", "key": "coin1", "int": 500}  ("float": 1.5, "text": "...")
//   {"at": 6, "do": "dump"}  {"at": 6, "do": "screenshot", "path": "out.png"}  {"at": 7, "do":
//   "quit"}
// press / release are the down and up halves of a click. Blank lines and lines starting with
// '#' are skipped. The whole schema is in docs/qa.md.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace app {

struct QaAction {
    enum class Kind { Click, Press, Release, Key, Axis, Host, Save, Dump, Screenshot, Quit };
    int line = 0;     // 1-based line of the script, for error messages
    double at = 0.0;  // unscaled seconds since the run began
    Kind kind = Kind::Dump;
    std::string path;             // click/press/release: object path; screenshot: file
    std::string key;              // key: SDL key name
    std::string name;             // axis name
    float value = 0.0f;           // axis value
    float duration = 0.0f;        // key/axis: seconds held
    std::string object, op, arg;  // host message
    std::string saveKey;          // save: the saved key and its new value
    std::variant<int32_t, float, std::string> saveValue;
};

class QaScript {
public:
    // Limits that keep a mistaken or hostile script from eating the machine: the size of a
    // script and of one line, and the latest `at` (and longest `for`) in seconds.
    static constexpr size_t kMaxBytes = 16u << 20;
    static constexpr size_t kMaxLineBytes = 64u << 10;
    static constexpr double kMaxSeconds = 24.0 * 3600.0;

    // Parses the text of a script; on the first bad line returns nullopt and an error that
    // names the line.
    static std::optional<QaScript> parse(const std::string& text, std::string& error);
    // Reads a script file (a regular file, a pipe or a device, never a folder) within the
    // limits above, then parses it.
    static std::optional<QaScript> load(const std::string& file, std::string& error);

    // Actions in the order they run (by `at`, ties in line order).
    const std::vector<QaAction>& actions() const { return actions_; }

private:
    std::vector<QaAction> actions_;
};

}  // namespace app
