#pragma once
// Opens a web address in the system browser. Only http and https addresses are opened; without
// a video system (headless runs) the request is only logged.

#include <string>

namespace game {

class MenuLinks {
public:
    // True when the address was handed to the system.
    static bool open(const std::string& url);
    static bool isWebAddress(const std::string& url);
};

}  // namespace game
