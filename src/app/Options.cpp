/*
 * Turns the argument list into an Options record in one pass from left to right, and holds the
 * help text beside it. An option either sets a flag or takes the argument after it, and numbers
 * must fill their whole argument. The first bad option or value ends the parse with an error text
 * and no Options. Options are checked one at a time, so how they combine is left to the caller.
 */
#include "app/Options.h"

#include <charconv>
#include <cstdlib>

#include "engine/platform/BrowserLauncher.h"

namespace app {
namespace {

// Succeeds only when the digits reach the end of the text: "12x", "+5", an empty text and a number
// too large for int are all refused.
bool toInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size();
}

bool toFloat(const std::string& s, float& out) {
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    // For an empty text strtof stops at its start, which is also its end, so emptiness needs its
    // own test.
    return !s.empty() && end == s.c_str() + s.size();
}

}  // namespace

// This list is kept by hand apart from the branches of parseOptions(), so a new option has to be
// added in both places.
std::string usageText() {
    return "Usage: sitework [options]\n"
           "  --help              show this text\n"
           "  --version           print the version and quit\n"
           "  --headless          run without a window or GL (null renderer)\n"
           "  --offscreen         render with real GL but no window (no display needed)\n"
           "  --gles              use an OpenGL ES 3.0 context instead of GL 3.3 core\n"
           "  --fullscreen        start in fullscreen (F11 toggles)\n"
           "  --show-fps          show the frame-time label from the start (F3 toggles it)\n"
           "  --size WxH          window size (default 1280x720)\n"
           "  --frames N          quit after N frames\n"
           "  --frame-dt S        fixed frame time in seconds (default 1/60 when headless)\n"
           "  --seed N            seed of the random source (default 1)\n"
           "  --data-dir DIR      where the saved progress lives (default: XDG data home)\n"
           "  --screenshot PATH   write the last frame as PNG (with --frames)\n"
           "  --write-icon FILE   write the game's icon (256 x 256 PNG) and quit\n"
           "  --level N           play career level N (1-10; 31 is free mode)\n"
           "  --scene N           start in scene N (0 menu, 1 modes, 2 levels, 3 gameplay)\n"
           "  --script FILE       perform a QA script (JSON lines, see docs/qa.md)\n"
           "  --dump FILE         where the script's state dumps go (JSON lines)\n"
           "  --autoplay          the bot plays the level (with --level) or the career from\n"
           "                      the main menu, printing a line per level; exit code 0 only\n"
           "                      when every level it played was completed\n"
           "  --write-sounds DIR  write the synthesised sounds (engine at two pitches) as WAV\n"
           "  --ads MODE          advert mode of the desktop host: 0 none, 1 (default), 2, 3\n"
           "  --more-games URL    http(s) page the more-games button opens in the browser\n"
           "  --quality Q         picture quality: low, medium, high or auto (default: the\n"
           "                      saved setting, auto at first)\n";
}

// args must not include the program's name, which would be refused as an unknown option. When an
// option is repeated the last one wins, and on success `error` is left as it was.
std::optional<Options> parseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument whatever it looks like and moves i past it, so the loop does not
        // read it as an option. With "--frames --gles" the value is "--gles", which then fails as
        // a number. `a` still refers to the option's own name afterwards, so messages can use it.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            // Parsing goes on after this, so a bad option later on the line is still an error.
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--gles") {
            o.gles = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--show-fps") {
            o.showFps = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--write-icon") {
            if (!value(o.writeIcon))
                return std::nullopt;
        } else if (a == "--frames") {
            if (!value(v))
                return std::nullopt;
            // The default of -1, run until quit, cannot be given by hand.
            if (!toInt(v, o.frames) || o.frames < 0) {
                error = "--frames wants a whole number >= 0, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--frame-dt") {
            if (!value(v))
                return std::nullopt;
            // Written as !(x > 0) because strtof also reads "nan", for which x <= 0 would be false
            // and let it through. "inf" falls to the upper bound.
            if (!toFloat(v, o.frameDt) || !(o.frameDt > 0.0f) || o.frameDt > 1.0f) {
                error = "--frame-dt wants seconds in (0, 1], got '" + v + "'";
                return std::nullopt;
            }
            // Kept apart from the value, since a given time may equal the default.
            o.fixedFrameDt = true;
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            // Read as a signed int, so the largest seed is 2147483647, and the cast below cannot
            // wrap because negatives are already refused.
            int s = 0;
            if (!toInt(v, s) || s < 0) {
                error = "--seed wants a whole number >= 0, got '" + v + "'";
                return std::nullopt;
            }
            o.seed = static_cast<unsigned>(s);
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
            // An empty folder name would silently mean the player's real profile.
            if (o.dataDir.empty()) {
                error = "--data-dir wants a folder, got an empty name";
                return std::nullopt;
            }
        } else if (a == "--screenshot") {
            if (!value(o.screenshot))
                return std::nullopt;
        } else if (a == "--level") {
            if (!value(v))
                return std::nullopt;
            // 0 is refused as well, so a level of 0 in the result means that the option was not
            // given.
            if (!toInt(v, o.level) || !((o.level >= 1 && o.level <= 10) || o.level == 31)) {
                error = "--level wants a level number (1-10, or 31 for free mode), got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            if (!value(v))
                return std::nullopt;
            if (!toInt(v, o.scene) || o.scene < 0) {
                error = "--scene wants a build index >= 0, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--script") {
            if (!value(o.script))
                return std::nullopt;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--write-sounds") {
            if (!value(o.writeSounds))
                return std::nullopt;
        } else if (a == "--dump") {
            if (!value(o.dump))
                return std::nullopt;
        } else if (a == "--ads") {
            if (!value(v))
                return std::nullopt;
            if (!toInt(v, o.adsMode) || o.adsMode < 0 || o.adsMode > 3) {
                error = "--ads wants an advert mode 0-3, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--more-games") {
            if (!value(o.moreGamesUrl))
                return std::nullopt;
            if (!sw::BrowserLauncher::isSafeUrl(o.moreGamesUrl)) {
                error = "--more-games wants an http:// or https:// address, got '" +
                        o.moreGamesUrl + "'";
                return std::nullopt;
            }
        } else if (a == "--size") {
            if (!value(v))
                return std::nullopt;
            // For "1280x720" x is 4, giving "1280" and "720"; a second 'x' stays in the height and
            // fails there. The npos test must come first: npos + 1 wraps to 0, so a plain "800"
            // would otherwise pass as 800x800.
            auto x = v.find('x');
            if (x == std::string::npos || !toInt(v.substr(0, x), o.width) ||
                !toInt(v.substr(x + 1), o.height) || o.width < 64 || o.height < 64 ||
                o.width > 8192 || o.height > 8192) {
                error = "--size wants WxH, e.g. 1280x720, got '" + v + "'";
                return std::nullopt;
            }
            // Tells a size asked for from the default, even when both are 1280x720.
            o.sizeGiven = true;
        } else if (a == "--quality") {
            if (!value(v))
                return std::nullopt;
            // The words must match exactly, in lower case. "auto" is stored as a word of its own,
            // distinct from the empty text that stands for the saved setting.
            if (v != "low" && v != "medium" && v != "high" && v != "auto") {
                error = "--quality wants low, medium, high or auto, got '" + v + "'";
                return std::nullopt;
            }
            o.quality = v;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
