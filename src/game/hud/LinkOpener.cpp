/*
 * Checks an address, then hands it to the installed opener or, when there is none, to one shared
 * launcher.
 */
#include "game/hud/LinkOpener.h"

#include "engine/core/Log.h"
#include "engine/platform/BrowserLauncher.h"

namespace game {

namespace {

LinkOpener::Opener& current() {
    static LinkOpener::Opener opener;
    return opener;
}

// One launcher for the run: it reaps the helper it started before starting another.
sw::BrowserLauncher& launcher() {
    static sw::BrowserLauncher l;
    return l;
}

}  // namespace

bool LinkOpener::isWebAddress(std::string_view url) {
    return sw::BrowserLauncher::isSafeUrl(url);
}

bool LinkOpener::open(const std::string& url) {
    // Checked before an opener is chosen, so a replacement never receives a rejected address.
    if (!isWebAddress(url)) {
        sw::Log::warning("OpenOtherLink: '", url.substr(0, 64), "' is not a web address; ignored");
        return false;
    }
    // An empty std::function tests false, which selects the launcher below.
    if (const Opener& opener = current())
        return opener(url);
    if (!launcher().open(url)) {
        sw::Log::warning("OpenOtherLink: ", launcher().error());
        return false;
    }
    return true;
}

LinkOpener::Opener LinkOpener::install(Opener opener) {
    // Moved out before the slot is overwritten, so the caller can install it again later.
    Opener previous = std::move(current());
    current() = std::move(opener);
    return previous;
}

}  // namespace game
