/*
 * Keeps a list of entries, each tied to one event kind, and runs the matching ones when a pointer
 * handler passes its event to run.
 */
#include "engine/ui/EventTrigger.h"

namespace sw {

EventTrigger::Entry& EventTrigger::addEntry(EventTriggerType type) {
    auto e = std::make_unique<Entry>();
    e->eventID = type;
    triggers.push_back(std::move(e));
    return *triggers.back();
}

void EventTrigger::add(EventTriggerType type,
                       std::function<void(const PointerEventData&)> listener) {
    addEntry(type).callback.addListener(std::move(listener));
}

void EventTrigger::run(EventTriggerType type, const PointerEventData& e) {
    if (!isActiveAndEnabled())
        return;
    // Entries added by a listener run from the next event on.
    size_t n = triggers.size();
    // The second bound covers a listener that shortens the list: if three entries become one
    // during the first call, the loop ends there.
    for (size_t i = 0; i < n && i < triggers.size(); ++i)
        if (triggers[i]->eventID == type)
            triggers[i]->callback.invoke(e);
}

}  // namespace sw
