#pragma once
// Opens a web address in the system's browser through the platform's BrowserLauncher (the
// desktop's URL helper started with an argument vector, never through a shell). Only http and
// https addresses of printable characters without blanks or quotes are passed on, so nothing
// in an address can become a command, an option or a local file. Tests replace the opener.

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
    // platform could not start the browser.
    static bool open(const std::string& url);
    // Makes `opener` the platform call and returns the previous one (null: the launcher).
    static Opener install(Opener opener);
};

}  // namespace game
