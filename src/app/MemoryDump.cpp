/*
 * Reads two memory figures of the running process from the kernel's status text. capture() loads
 * the text and parseStatus() picks out the lines through field(); a failure at either step gives a
 * JSON null.
 */
#include "app/MemoryDump.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace app {

namespace {

// The number of a "Name:   1234 kB" line, or -1.
long long field(std::string_view status, std::string_view name) {
    size_t at = 0;
    while ((at = status.find(name, at)) != std::string_view::npos) {
        // The name must open a line and be followed by a colon, so a longer name that merely
        // starts with it is passed over.
        const bool lineStart = at == 0 || status[at - 1] == '\n';
        at += name.size();
        if (!lineStart || at >= status.size() || status[at] != ':')
            continue;
        ++at;
        while (at < status.size() && (status[at] == ' ' || status[at] == '\t'))
            ++at;
        long long value = -1;
        auto [end, ec] = std::from_chars(status.data() + at, status.data() + status.size(), value);
        const std::string_view rest(end, static_cast<size_t>(status.data() + status.size() - end));
        // from_chars leaves `end` just after the digits, so the unit must follow there.
        if (ec != std::errc{} || rest.substr(0, 3) != " kB")
            return -1;
        return value;
    }
    return -1;
}

}  // namespace

nlohmann::json MemoryDump::parseStatus(std::string_view status) {
    const long long rss = field(status, "VmRSS"), peak = field(status, "VmHWM");
    if (rss < 0 || peak < 0)
        return nullptr;
    return {{"rssKiB", rss}, {"peakKiB", peak}};
}

nlohmann::json MemoryDump::capture() {
    std::ifstream in("/proc/self/status");
    if (!in)
        return nullptr;
    std::ostringstream text;
    text << in.rdbuf();
    return parseStatus(text.str());
}

}  // namespace app
