/*
 * Holds the installed host, the two integers and the call log in one static state that the class's
 * static functions share. A caller sets an integer first; call() then checks the name, logs it and
 * hands it to the host, which reads the integer back through ggtp() or skinID().
 */
#include "engine/platform/HostActivity.h"

#include <algorithm>
#include <cassert>
#include <deque>

#include "engine/core/Log.h"

namespace sw {
namespace {

struct HostState {
    std::unique_ptr<HostActivity> host;
    int ggtp = 0;
    int skinID = 0;
    std::deque<HostCall> log;
};

// Built on first use, so it is ready even for a caller that runs during static initialisation.
HostState& state() {
    static HostState s;
    return s;
}

}  // namespace

bool HostActivity::isMethod(std::string_view method) {
    return std::find(std::begin(kMethods), std::end(kMethods), method) != std::end(kMethods);
}

void HostActivity::setStaticInt(std::string_view field, int value) {
    if (field == "ggtp")
        state().ggtp = value;
    else if (field == "skinID")
        state().skinID = value;
    else {
        assert(false && "the host class has only the integers ggtp and skinID");
        Log::error("host: no class-wide integer '", field, "'");
    }
}

int HostActivity::getStaticInt(std::string_view field) {
    if (field == "ggtp")
        return state().ggtp;
    if (field == "skinID")
        return state().skinID;
    return 0;
}

int HostActivity::ggtp() {
    return state().ggtp;
}

int HostActivity::skinID() {
    return state().skinID;
}

void HostActivity::call(std::string_view method) {
    if (!isMethod(method)) {
        assert(false && "not a host method");
        Log::error("host: no method '", method, "'");
        return;
    }
    HostState& s = state();
    // The integer is copied into the entry because a later setStaticInt() overwrites it: ggtp 2
    // followed by showVideo stays logged as 2.
    HostCall entry{std::string(method), std::nullopt};
    if (method == kShowad || method == kShowVideo)
        entry.value = s.ggtp;
    else if (method == kShowadOfSkin)
        entry.value = s.skinID;
    // Logged before the host runs, so a call made from within onCall() lands after this one.
    s.log.push_back(std::move(entry));
    if (s.log.size() > kCallLogLimit)
        s.log.pop_front();
    if (s.host)
        s.host->onCall(method);
}

std::unique_ptr<HostActivity> HostActivity::install(std::unique_ptr<HostActivity> host) {
    // After the swap the parameter holds the former host, or null if there was none.
    std::swap(state().host, host);
    return host;
}

HostActivity* HostActivity::current() {
    return state().host.get();
}

std::vector<HostCall> HostActivity::takeCalls() {
    HostState& s = state();
    std::vector<HostCall> out(std::make_move_iterator(s.log.begin()),
                              std::make_move_iterator(s.log.end()));
    // Moving the entries out leaves empty shells in the deque, which still have to be removed.
    s.log.clear();
    return out;
}

}  // namespace sw
