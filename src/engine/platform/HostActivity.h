#pragma once
// Calls from the game into the host activity: the part of the app outside the game that shows
// adverts, the privacy policy, the page of other games and the exit flow. A call sets at most
// one class-wide integer ("ggtp" or "skinID") and then calls one of eight methods that take no
// arguments and return nothing; the game never waits for an answer. Answers come back as
// host messages (HostBridge).
//
// One host is installed for the program run (the desktop host on this platform, a recording
// host in tests). Every call is also written to a bounded log that the QA dump reads. Calls
// are made on the main thread.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

// One call into the host, as the QA dump reports it.
struct HostCall {
    std::string method;        // one of HostActivity::kMethods
    std::optional<int> value;  // "ggtp" for showad/showVideo, "skinID" for showadOfSkin
};

class HostActivity {
public:
    virtual ~HostActivity() = default;

    // The eight methods of the host.
    static constexpr std::string_view kGetGGType = "getGGType";
    static constexpr std::string_view kShowad = "showad";
    static constexpr std::string_view kShowVideo = "showVideo";
    static constexpr std::string_view kShowadOfSkin = "showadOfSkin";
    static constexpr std::string_view kShowBanner1 = "showBanner1";
    static constexpr std::string_view kMoreGame = "MoreGame";
    static constexpr std::string_view kYszc = "Yszc";
    static constexpr std::string_view kExitGame = "exitGame";
    static constexpr std::string_view kMethods[] = {
        kGetGGType, kShowad, kShowVideo, kShowadOfSkin, kShowBanner1, kMoreGame, kYszc, kExitGame};
    static bool isMethod(std::string_view method);

    // The class-wide integers of the host's class, set by the caller before a call.
    static void setStaticInt(std::string_view field, int value);
    static int getStaticInt(std::string_view field);

    // Calls `method` on the installed host (none installed: only logged). A name that is not
    // one of the eight is a programming error: asserted, logged and not called.
    static void call(std::string_view method);

    // Makes `host` the running host and returns the previous one.
    static std::unique_ptr<HostActivity> install(std::unique_ptr<HostActivity> host);
    static HostActivity* current();

    // Calls made since the last take (at most kCallLogLimit, the latest kept).
    static std::vector<HostCall> takeCalls();
    static constexpr size_t kCallLogLimit = 256;

protected:
    // The host's handling of one method; ggtp() and skinID() hold the integers set before it.
    virtual void onCall(std::string_view method) = 0;
    static int ggtp();
    static int skinID();
};

// Installs a host for a scope and puts the previous one back (tests, the app's run).
class ScopedHost {
public:
    explicit ScopedHost(std::unique_ptr<HostActivity> host)
        : previous_(HostActivity::install(std::move(host))) {}
    ~ScopedHost() { HostActivity::install(std::move(previous_)); }
    ScopedHost(const ScopedHost&) = delete;
    ScopedHost& operator=(const ScopedHost&) = delete;

private:
    std::unique_ptr<HostActivity> previous_;
};

}  // namespace sw
