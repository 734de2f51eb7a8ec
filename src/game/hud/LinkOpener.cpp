#include "game/hud/LinkOpener.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace game {

namespace {

LinkOpener::Opener& current() {
    static LinkOpener::Opener opener;
    return opener;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size())
        return false;
    for (size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i])
            return false;
    }
    return true;
}

}  // namespace

bool LinkOpener::isWebAddress(std::string_view url) {
    std::string_view rest;
    if (startsWithNoCase(url, "https://"))
        rest = url.substr(8);
    else if (startsWithNoCase(url, "http://"))
        rest = url.substr(7);
    else
        return false;
    // A host must follow the scheme.
    if (rest.empty() || rest.front() == '/')
        return false;
    for (unsigned char c : url)
        if (c <= 0x20 || c == 0x7F)
            return false;
    return true;
}

bool LinkOpener::open(const std::string& url) {
    if (!isWebAddress(url)) {
        sw::Log::warning("OpenOtherLink: '", url.substr(0, 64), "' is not a web address; ignored");
        return false;
    }
    if (const Opener& opener = current())
        return opener(url);
    if (SDL_OpenURL(url.c_str()) != 0) {
        sw::Log::warning("OpenOtherLink: the system could not open the address: ", SDL_GetError());
        return false;
    }
    return true;
}

LinkOpener::Opener LinkOpener::install(Opener opener) {
    Opener previous = std::move(current());
    current() = std::move(opener);
    return previous;
}

}  // namespace game
