#pragma once
// Wires the engine layers and the game together and runs the loop.

#include "app/Options.h"

namespace app {

class App {
public:
    explicit App(Options options);
    // Runs until quit (or --frames); returns the process exit code.
    int run();

private:
    Options options_;
};

}  // namespace app
