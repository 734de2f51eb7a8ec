#pragma once
// Opens a web address of the menus in the system browser, through the platform's browser
// launcher (an argument vector, never a shell). Only safe http and https addresses are opened;
// without a video system (headless runs) the request is only logged.

#include <string>

namespace game {

class MenuLinks {
public:
    // True when the address was handed to the browser.
    static bool open(const std::string& url);
};

}  // namespace game
