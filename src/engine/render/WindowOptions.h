#pragma once
// How the program asks for its window and GL context (command line: --offscreen, --gles, ...).

#include <string>

namespace sw {

struct WindowOptions {
    int width = 1280;  // logical size in screen points (drawable may be larger on high-DPI)
    int height = 720;
    std::string title = "Sitework";
    bool positioned = false;  // place the window at (x, y) in screen points; else centred
    int x = 0;
    int y = 0;
    bool gles = false;        // OpenGL ES 3.0 instead of OpenGL 3.3 core
    bool offscreen = false;   // SDL's offscreen video driver (EGL, no display server needed)
    bool fullscreen = false;  // desktop-sized borderless fullscreen at start
    bool vsync = true;        // asked for; the frame cap works whether or not it is granted
    int maxFps = 60;          // frame-rate cap of waitForNextFrame(); 0: no cap
    int msaaSamples = 0;      // multisampling of the default framebuffer (0: off)
};

}  // namespace sw
