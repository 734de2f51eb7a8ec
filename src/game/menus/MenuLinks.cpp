#include "game/menus/MenuLinks.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace game {

bool MenuLinks::isWebAddress(const std::string& url) {
    const bool scheme = url.rfind("https://", 0) == 0 || url.rfind("http://", 0) == 0;
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f)
            return false;
    return scheme;
}

bool MenuLinks::open(const std::string& url) {
    if (!isWebAddress(url)) {
        sw::Log::warning("link \"", url, "\" is not a web address: not opened");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_VIDEO)) {
        sw::Log::info("link ", url, " (no display to open it on)");
        return false;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        sw::Log::warning("link ", url, " could not be opened: ", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace game
