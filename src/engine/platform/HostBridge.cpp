#include "engine/platform/HostBridge.h"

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

}  // namespace

void HostBridge::post(HostMessage message) {
    std::lock_guard lock(queueMutex());
    queue().push_back(std::move(message));
}

size_t HostBridge::pending() {
    std::lock_guard lock(queueMutex());
    return queue().size();
}

void HostBridge::clear() {
    std::lock_guard lock(queueMutex());
    queue().clear();
}

int HostBridge::deliver() {
    std::vector<HostMessage> batch;
    {
        std::lock_guard lock(queueMutex());
        batch.swap(queue());
    }
    int delivered = 0;
    for (const HostMessage& m : batch) {
        GameObject* target = GameObject::find(m.object);
        if (!target) {
            Log::warning("host message to unknown object '", m.object, "' (", m.operation,
                         ") dropped");
            continue;
        }
        bool reached = false;
        // Copy: an operation may add or remove components.
        std::vector<Component*> comps;
        for (auto& c : target->components())
            comps.push_back(c.get());
        for (Component* c : comps) {
            if (c->hasOperation(m.operation)) {
                c->callOperation(m.operation, m.argument);
                reached = true;
            }
        }
        if (reached)
            ++delivered;
        else
            Log::warning("host message: '", m.object, "' has no operation '", m.operation,
                         "'; dropped");
    }
    return delivered;
}

}  // namespace sw
