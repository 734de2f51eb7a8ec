/*
 * Checks an address and then launches it; each refusal or failure is logged and returns false.
 */
#include "game/menus/MenuLinks.h"

#include <SDL.h>

#include "engine/core/Log.h"
#include "engine/platform/BrowserLauncher.h"

namespace game {

bool MenuLinks::open(const std::string& url) {
    if (!sw::BrowserLauncher::isSafeUrl(url)) {
        sw::Log::warning("link \"", url, "\" is not a safe web address: not opened");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        sw::Log::info("link ", url, " (no display to open it on)");
        return false;
    }
    // Static, so the launcher outlives the call and the next one can poll what this one started.
    static sw::BrowserLauncher browser;
    browser.poll();  // reaps an earlier launch
    if (!browser.open(url)) {
        sw::Log::warning("link ", url, " could not be opened: ", browser.error());
        return false;
    }
    return true;
}

}  // namespace game
