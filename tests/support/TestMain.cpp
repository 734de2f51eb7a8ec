// The main() of every test program: sets the environment the tests run in (no display, no
// sound card, a scratch folder) and the sanitizers' defaults, then runs GoogleTest. Doing this
// here rather than in CTest properties means a test program started by hand behaves the same.

#include <gtest/gtest.h>

#include <cstdlib>

#ifndef SITEWORK_TEST_TMP_DEFAULT
#define SITEWORK_TEST_TMP_DEFAULT "/tmp/sitework-tests"
#endif

extern "C" {
// Leaks inside system libraries we do not own (Mesa's GL driver, fontconfig's caches, SDL's
// video back ends, OpenAL Soft's threads). Our own code is never suppressed here.
const char* __lsan_default_suppressions() {
    return "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libgallium\n"
           "leak:swrast_dri\n"
           "leak:libLLVM\n"
           "leak:libfontconfig\n"
           "leak:libSDL2\n"
           "leak:libopenal\n"
           "leak:libdbus\n"
           "leak:libX11\n"
           "leak:libglapi\n";
}
const char* __asan_default_options() {
    return "detect_leaks=1";
}
const char* __ubsan_default_options() {
    return "print_stacktrace=1:halt_on_error=1";
}
}

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SITEWORK_TEST_TMP", SITEWORK_TEST_TMP_DEFAULT, 0);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
