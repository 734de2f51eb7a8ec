#pragma once
// What the program does before it opens anything, so a player's terminal shows the game's own
// messages: a clear line when there is no display to open a window on, and the system
// libraries' start-up chatter (sound and display probes) kept off stderr.

#include <string>

namespace app {

class StartChecks {
public:
    // The message for a run that wants a window where there is no display: DISPLAY and
    // WAYLAND_DISPLAY both unset and no SDL video driver chosen. Empty when a window can be
    // tried. The arguments are the environment variables' values (null: unset).
    static std::string noDisplayMessage(const char* display, const char* waylandDisplay,
                                        const char* sdlVideoDriver);
    // The same, read from this process's environment.
    static std::string noDisplayMessage();

    // Keeps the sound and display libraries quiet on stderr: OpenAL Soft's log level (unless the
    // player set one), ALSA's error printer (when libasound is on the system), and no Wayland
    // probe when only an X display exists (the probe's complaint about XDG_RUNTIME_DIR).
    // Call before the audio device and the window are opened.
    static void quietSystemLibraries();

    // Caps the C library's malloc arenas at two. Each thread that allocates (the rasteriser's,
    // the sound worker, the store's writer) would otherwise get an arena of its own whose free
    // pages stay resident: about 10 MB of a phone-sized budget. Call before any thread starts.
    static void limitAllocatorArenas();
};

}  // namespace app
