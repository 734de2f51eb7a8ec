#include "app/StartChecks.h"

#include <SDL.h>
#include <dlfcn.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdlib>

namespace app {
namespace {

bool set(const char* v) {
    return v && *v;
}

// ALSA's error printer, replaced: the game reports a missing sound card in one line itself.
void silentAlsaError(const char*, int, const char*, int, const char*, ...) {}

using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);
using SetAlsaErrorHandler = int (*)(AlsaErrorHandler);

}  // namespace

std::string StartChecks::noDisplayMessage(const char* display, const char* waylandDisplay,
                                          const char* sdlVideoDriver) {
    if (set(display) || set(waylandDisplay) || set(sdlVideoDriver))
        return {};
    return "sitework: no display (DISPLAY and WAYLAND_DISPLAY are not set): run with --offscreen "
           "to render without a window, or --headless to run without graphics";
}

std::string StartChecks::noDisplayMessage() {
    return noDisplayMessage(std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"),
                            std::getenv("SDL_VIDEODRIVER"));
}

void StartChecks::quietSystemLibraries() {
    // OpenAL Soft reads its log level when it first initialises; 0 logs nothing.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    // OpenAL Soft opens libasound itself; opening it first (the same library instance) lets the
    // error printer be replaced before any device is probed. The handle stays open on purpose.
    if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL)) {
        if (auto setHandler =
                reinterpret_cast<SetAlsaErrorHandler>(dlsym(alsa, "snd_lib_error_set_handler")))
            setHandler(&silentAlsaError);
    }
    // With an X display and no Wayland one, SDL would still probe Wayland first and the probe
    // prints its own error without XDG_RUNTIME_DIR; ask for X11 directly. A driver the player
    // chose wins.
    if (set(std::getenv("DISPLAY")) && !set(std::getenv("WAYLAND_DISPLAY")) &&
        !set(std::getenv("SDL_VIDEODRIVER")))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
}

void StartChecks::limitAllocatorArenas() {
#ifdef __GLIBC__
    mallopt(M_ARENA_MAX, 2);
#endif
}

}  // namespace app
