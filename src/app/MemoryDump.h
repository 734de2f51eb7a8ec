#pragma once
// The state dump's `memory`: how much of the machine's memory the game holds, as the kernel
// counts it (/proc/self/status): the resident size now and its peak since the start, in KiB.
// Memory benchmarks read it from dumps taken at fixed game times.

#include <nlohmann/json.hpp>
#include <string_view>

namespace app {

class MemoryDump {
public:
    // {rssKiB, peakKiB}; null where the system does not report them.
    static nlohmann::json capture();
    // The same from the text of a /proc/<pid>/status file.
    static nlohmann::json parseStatus(std::string_view status);
};

}  // namespace app
