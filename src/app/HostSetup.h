#pragma once
// The host activity of this build: the desktop host, set up from the command line, with the
// advert state of the run starting from its program-start values.

#include <memory>

#include "app/Options.h"
#include "engine/platform/HostActivity.h"

namespace sw {
class SceneManager;
}

namespace app {

class HostSetup {
public:
    static std::unique_ptr<sw::HostActivity> desktopHost(sw::SceneManager& scenes,
                                                         const Options& options);
};

}  // namespace app
