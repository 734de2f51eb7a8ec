/*
 * Turns the command line into options, answers help and version requests itself, and otherwise
 * runs the app, whose result becomes the exit code.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"
#include "app/StartChecks.h"
#include "app/Version.h"

int main(int argc, char** argv) {
    app::StartChecks::limitAllocatorArenas();
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, error);
    if (!options) {
        // Errors go to stderr, keeping stdout for output that was asked for.
        std::fprintf(stderr, "sitework: %s\n%s", error.c_str(), app::usageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    if (options->version) {
        std::printf("%s\n", app::versionText().c_str());
        return 0;
    }
    app::StartChecks::quietSystemLibraries();
    return app::App(*options).run();
}
