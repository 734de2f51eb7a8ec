#pragma once
// The bridge to the host activity. Messages in are (object name, operation, text): they may be
// posted from any thread, are queued, and are delivered on the main thread at the start of a
// frame, only to operations the receiving object's components defined (Component::
// defineOperation). An unknown object or operation is logged and dropped.

#include <mutex>
#include <string>
#include <vector>

namespace sw {

struct HostMessage {
    std::string object;     // name of the receiving scene object
    std::string operation;  // operation to call on its components
    std::string argument;   // the one text argument
};

class HostBridge {
public:
    static void post(HostMessage message);
    // Delivers every queued message (main thread, start of a frame). Returns how many reached an
    // operation.
    static int deliver();
    static size_t pending();
    static void clear();
};

}  // namespace sw
