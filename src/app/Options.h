#pragma once
// The command line of the sitework binary.

#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool help = false;
    bool headless = false;   // no window, no GL: the null renderer
    bool offscreen = false;  // real GL without a window (SDL's offscreen driver)
    bool gles = false;       // OpenGL ES 3.0 context instead of GL 3.3 core
    bool fullscreen = false;
    int frames = -1;               // stop after this many frames (-1: run until quit)
    float frameDt = 1.0f / 60.0f;  // fixed frame time of headless/offscreen runs
    bool fixedFrameDt = false;     // --frame-dt given: the window loop uses it too
    unsigned seed = 1;
    std::string dataDir;      // empty: the XDG data home
    std::string screenshot;   // PNG written after the last frame
    int level = 0;            // --level N: save "levelno" = N and start in the gameplay scene
    int scene = -1;           // --scene N: start in this scene
    std::string script;       // QA script (JSON lines)
    std::string dump;         // where the QA runner writes its state dumps
    bool autoplay = false;    // --autoplay: the bot plays the level (or the career from the menu)
    std::string writeSounds;  // --write-sounds DIR: write the synthesised sounds as WAV, then quit
    std::string quality;      // --quality: low, medium, high, auto; empty: the saved setting
    bool showFps = false;     // --show-fps: the frame-time label from the start (F3 toggles)
    bool version = false;     // --version: print the version and quit
    std::string writeIcon;    // --write-icon FILE: write the game's icon as PNG, then quit
    bool sizeGiven = false;   // --size was given (wins over the remembered window size)
    int width = 1280;
    int height = 720;
    int adsMode = 1;           // --ads MODE: the advert mode the desktop host answers (0-3)
    std::string moreGamesUrl;  // --more-games URL: the page of other games (none: hidden)
};

// Parses argv; on a malformed command line returns nullopt and sets error.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error);
std::string usageText();

}  // namespace app
