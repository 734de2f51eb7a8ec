#pragma once
// A listener list for UI callbacks (a button's onClick, an event trigger's entries). Listeners
// are plain functions, optionally owned by an object: an owned listener is skipped once its
// owner is freed. invoke() calls a snapshot, so listeners added or removed while it runs take
// effect from the next invoke.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Object.h"

namespace sw {

template <class... Args>
class UiEvent {
public:
    using ListenerId = uint64_t;

    ListenerId addListener(std::function<void(Args...)> f) { return add(nullptr, std::move(f)); }
    ListenerId addListener(const Object& owner, std::function<void(Args...)> f) {
        return add(&owner, std::move(f));
    }
    void removeListener(ListenerId id) {
        std::erase_if(listeners_, [id](const auto& l) { return l->id == id; });
    }
    void removeAllListeners() { listeners_.clear(); }
    size_t listenerCount() const { return listeners_.size(); }
    bool hasListener(ListenerId id) const {
        return std::any_of(listeners_.begin(), listeners_.end(),
                           [id](const auto& l) { return l->id == id; });
    }

    void invoke(Args... args) {
        auto snapshot = listeners_;
        for (const auto& l : snapshot) {
            if (l->owned && !l->owner)
                continue;
            l->call(args...);
        }
    }

private:
    struct Listener {
        ListenerId id;
        bool owned;
        Ref<const Object> owner;
        std::function<void(Args...)> call;
    };
    ListenerId add(const Object* owner, std::function<void(Args...)> f) {
        auto l = std::make_shared<Listener>();
        ListenerId id = nextId_++;
        l->id = id;
        l->owned = owner != nullptr;
        l->owner = Ref<const Object>(owner);
        l->call = std::move(f);
        listeners_.push_back(std::move(l));
        return id;
    }
    std::vector<std::shared_ptr<Listener>> listeners_;
    ListenerId nextId_ = 1;
};

}  // namespace sw
