#pragma once
// Calls listeners on the raw pointer events of its object: down, drag (every movement of a
// pointer that went down here) and up (release of that pointer, wherever it is).

#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace sw {

enum class EventTriggerType { PointerDown, Drag, PointerUp, PointerClick };

class EventTrigger : public Component,
                     public PointerDownHandler,
                     public DragHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
public:
    struct Entry {
        EventTriggerType eventID = EventTriggerType::PointerDown;
        UiEvent<const PointerEventData&> callback;
    };
    // Entries run in list order for their event kind.
    std::vector<std::unique_ptr<Entry>> triggers;

    // Appends an entry and returns it for adding listeners.
    Entry& addEntry(EventTriggerType type);
    // Shortcut: appends an entry with one listener.
    void add(EventTriggerType type, std::function<void(const PointerEventData&)> listener);

    void onPointerDown(const PointerEventData& e) override {
        run(EventTriggerType::PointerDown, e);
    }
    void onDrag(const PointerEventData& e) override { run(EventTriggerType::Drag, e); }
    void onPointerUp(const PointerEventData& e) override { run(EventTriggerType::PointerUp, e); }
    void onPointerClick(const PointerEventData& e) override {
        run(EventTriggerType::PointerClick, e);
    }

private:
    void run(EventTriggerType type, const PointerEventData& e);
};

}  // namespace sw
