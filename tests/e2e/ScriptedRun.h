#pragma once
// Runs the whole game through the command line's entry point with a QA script, as a tester
// does, and reads back its state dumps.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/QaScript.h"

namespace e2e {

// An empty scratch folder for one run.
inline std::filesystem::path scratch(const std::string& name) {
    const char* base = std::getenv("SITEWORK_TEST_TMP");
    std::filesystem::path dir = std::filesystem::path(base ? base : "/tmp") / "e2e" / name;
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

struct RunResult {
    int code;                           // the program's exit code
    std::vector<nlohmann::json> dumps;  // one per dump action, and the closing one
};

// Runs headless (or with `output` "--offscreen", drawn by real GL without a window) with its
// saves in dir/data and the given script; extra arguments follow.
inline RunResult play(const std::filesystem::path& dir, const std::string& script,
                      std::vector<std::string> extra = {}, const char* output = "--headless") {
    std::ofstream(dir / "script.jsonl") << script;
    std::vector<std::string> args = {output,
                                     "--data-dir",
                                     (dir / "data").string(),
                                     "--script",
                                     (dir / "script.jsonl").string(),
                                     "--dump",
                                     (dir / "dump.jsonl").string()};
    args.insert(args.end(), extra.begin(), extra.end());
    std::string error;
    auto options = app::parseOptions(args, error);
    EXPECT_TRUE(options) << error;
    RunResult r{options ? app::App(*options).run() : 2, {}};
    std::ifstream in(dir / "dump.jsonl");
    for (std::string line; std::getline(in, line);)
        r.dumps.push_back(nlohmann::json::parse(line));
    return r;
}

}  // namespace e2e
