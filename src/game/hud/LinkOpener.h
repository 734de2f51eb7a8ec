#pragma once
// Opens a web address in the system's browser through the platform (SDL_OpenURL, which starts
// the desktop's URL handler directly, never through a shell). Only absolute http and https
// addresses without spaces or control characters are passed on, so an address can never be
// read as an option or a local file by the handler. Tests replace the opener.

#include <functional>
#include <string>
#include <string_view>

namespace game {

class LinkOpener {
public:
    using Opener = std::function<bool(const std::string& url)>;

    // Whether the address is one this game opens.
    static bool isWebAddress(std::string_view url);
    // Opens it; false (and logged) for an address that is not a web address or when the
    // platform could not open it.
    static bool open(const std::string& url);
    // Makes `opener` the platform call and returns the previous one (null: SDL_OpenURL).
    static Opener install(Opener opener);
};

}  // namespace game
