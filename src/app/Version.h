#pragma once
// The program's version, from the build (the project's version in CMake).

#include <string>

namespace app {

// "sitework 0.1"
std::string versionText();

}  // namespace app
