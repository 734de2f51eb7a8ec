#include <cstdio>
#include <string>
#include <vector>

#include "app/App.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string error;
    auto options = app::parseOptions(args, error);
    if (!options) {
        std::fprintf(stderr, "sitework: %s\n%s", error.c_str(), app::usageText().c_str());
        return 2;
    }
    if (options->help) {
        std::fputs(app::usageText().c_str(), stdout);
        return 0;
    }
    return app::App(*options).run();
}
