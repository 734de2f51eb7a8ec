#include "engine/platform/HostBridge.h"

#include <algorithm>
#include <set>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace sw {
namespace {

std::mutex& queueMutex() {
    static std::mutex m;
    return m;
}

std::vector<HostMessage>& queue() {
    static std::vector<HostMessage> q;
    return q;
}

// Names already logged as dropped (main thread only: deliver() logs).
std::set<std::string>& loggedDrops() {
    static std::set<std::string> s;
    return s;
}

// The name is cut and made printable: a host that sends garbage must not garble the log.
std::string printable(std::string_view s) {
    std::string out;
    for (char c : s.substr(0, 64))
        out += (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) ? '?' : c;
    if (s.size() > 64)
        out += "...";
    return out;
}

// A host that sends ever new names must not grow the set without end: past the limit, new
// names are dropped without a line of their own.
constexpr size_t kLoggedNamesLimit = 512;

void dropOnce(const HostMessage& m, std::string_view why) {
    std::set<std::string>& logged = loggedDrops();
    if (logged.size() >= kLoggedNamesLimit)
        return;
    std::string name = printable(m.object) + "." + printable(m.operation);
    if (!logged.insert(name).second)
        return;
    Log::warning("host message ", name, " dropped: ", why);
    if (logged.size() == kLoggedNamesLimit)
        Log::warning("host: ", kLoggedNamesLimit,
                     " different dropped names logged; further drops are not logged");
}

}  // namespace

bool HostBridge::isRoute(std::string_view object, std::string_view operation) {
    return std::any_of(std::begin(kRoutes), std::end(kRoutes), [&](const HostRoute& r) {
        return r.object == object && r.operation == operation;
    });
}

void HostBridge::post(HostMessage message) {
    std::lock_guard lock(queueMutex());
    // A host that floods the queue loses its newest messages, never the game its memory.
    if (queue().size() >= kQueueLimit)
        return;
    queue().push_back(std::move(message));
}

size_t HostBridge::pending() {
    std::lock_guard lock(queueMutex());
    return queue().size();
}

void HostBridge::clear() {
    std::lock_guard lock(queueMutex());
    queue().clear();
    loggedDrops().clear();
}

int HostBridge::deliver() {
    std::vector<HostMessage> batch;
    {
        std::lock_guard lock(queueMutex());
        batch.swap(queue());
    }
    int delivered = 0;
    for (const HostMessage& m : batch) {
        if (m.object.size() > kMaxFieldLength || m.operation.size() > kMaxFieldLength ||
            m.argument.size() > kMaxFieldLength) {
            dropOnce(m, "a field is too long");
            continue;
        }
        if (!isRoute(m.object, m.operation)) {
            dropOnce(m, "not an operation the host may call");
            continue;
        }
        // By name only (never a path): the host addresses root objects of the protocol.
        GameObject* target = GameObject::find(m.object);
        if (!target || target->isDestroyed()) {
            dropOnce(m, "no such object in the running game");
            continue;
        }
        bool reached = false;
        // Copy: an operation may add or remove components.
        std::vector<Ref<Component>> comps;
        for (auto& c : target->components())
            comps.emplace_back(c.get());
        for (const Ref<Component>& ref : comps) {
            Component* c = ref.live();
            if (c && c->hasOperation(m.operation)) {
                c->callOperation(m.operation, m.argument);
                reached = true;
            }
        }
        if (reached)
            ++delivered;
        else
            dropOnce(m, "the object has no such operation");
    }
    return delivered;
}

}  // namespace sw
