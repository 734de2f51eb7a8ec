/*
 * Reports the build's version, or "unknown" when SITEWORK_VERSION isn't defined.
 */
#include "app/Version.h"

#ifndef SITEWORK_VERSION
#define SITEWORK_VERSION "unknown"
#endif

namespace app {

std::string versionText() {
    return std::string("sitework ") + SITEWORK_VERSION;
}

}  // namespace app
