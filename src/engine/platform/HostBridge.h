#pragma once
// The bridge from the host activity into the game. Messages in are (object name, operation,
// text): they may be posted from any thread, are queued, and are delivered on the main thread
// at the start of a frame. Only the pairs of the host protocol (kRoutes) can be reached, and
// only on operations the receiving object's components defined (Component::defineOperation):
// the host may not call arbitrary operations of arbitrary objects. Anything else is logged once
// per (object, operation) name and dropped.

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace sw {

struct HostMessage {
    std::string object;     // name of the receiving scene object
    std::string operation;  // operation to call on its components
    std::string argument;   // the one text argument
};

// One (object, operation) pair the host may reach.
struct HostRoute {
    std::string_view object;
    std::string_view operation;
};

class HostBridge {
public:
    // The host protocol: the persistent advert object's seven operations and one reward
    // operation each on the shop, the sign-in panel, mode and level selection, the in-game
    // buttons and the HUD (objects named after their components).
    static constexpr HostRoute kRoutes[] = {
        {"AdsManager", "setGGType"},
        {"AdsManager", "setMoreType"},
        {"AdsManager", "setToast"},
        {"AdsManager", "addCoinsHandler"},
        {"AdsManager", "addCoinsUnLimitedHandler"},
        {"AdsManager", "addTimeHandler"},
        {"AdsManager", "setTimeOne"},
        {"ShopManager", "haveSkinByGGHandler"},
        {"SignManager", "doubleSignClickHandler"},
        {"ModeSelection", "UnLockClickHandler"},
        {"LevelSelectionScript", "UnLockClickHandler"},
        {"Generic_UI_Controllers", "addCoinsUnLimitedHandler"},
        {"UIManager", "getDoubleMoney"},
    };
    static bool isRoute(std::string_view object, std::string_view operation);

    static void post(HostMessage message);
    // Delivers every queued message (main thread, start of a frame). Returns how many reached an
    // operation. Messages posted while delivering wait for the next frame.
    static int deliver();
    static size_t pending();
    // Drops the queue and forgets which names were already logged (tests).
    static void clear();
    // Messages longer than this are dropped unread: no argument of the protocol comes close.
    static constexpr size_t kMaxFieldLength = 256;
    static constexpr size_t kQueueLimit = 1024;
};

}  // namespace sw
