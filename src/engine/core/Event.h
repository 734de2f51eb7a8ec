#pragma once
// A multicast event: an ordered list of handlers called synchronously by raise().
//
// A handler is either a member method of a component, identified by the pair (component,
// method), or a plain function with an owning object, identified by the id add() returned.
// Handlers hold their component through Ref, so a component freed without removing its
// handler is never called: its handler is skipped, dropped and logged once as a forgotten
// removal. raise() calls a snapshot of the list, so adding or removing during a raise only
// affects the next raise. Events are used from the main thread only; nothing is locked.

#include <cxxabi.h>
#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Object.h"

namespace sw {

template <class... Args>
class Event {
public:
    // Identifies a function handler for remove(HandlerId).
    using HandlerId = uint64_t;

    explicit Event(std::string name = "event") : name_(std::move(name)) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    const std::string& name() const { return name_; }

    // Appends (component, method) at the end of the list. The method may be one of a base
    // class and may take its parameters in any form the event's arguments convert to (e.g.
    // std::string for const std::string&).
    template <class T, class C, class R, class... Params>
    requires std::is_base_of_v<C, T>
    void add(T& component, R (C::*method)(Params...)) { addMember(component, method); }
    template <class T, class C, class R, class... Params>
    requires std::is_base_of_v<C, T>
    void add(T& component, R (C::*method)(Params...) const) { addMember(component, method); }

    // Removes the most recently added occurrence of (component, method); no effect when the
    // pair is not on the list.
    template <class T, class M>
    void remove(T& component, M method) {
        const MemberKey key = memberKey(method);
        const void* identity = objectOf(component);
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            const Handler& h = **it;
            if (h.member && h.ownerAddress == identity && h.method == key && h.owner) {
                erase(std::next(it).base());
                return;
            }
        }
    }

    // Appends a plain function owned by `owner`: it is called while the owner exists and
    // dropped once the owner is freed.
    HandlerId add(const Object& owner, std::function<void(Args...)> function) {
        assert(function);
        auto h = std::make_shared<Handler>();
        h->owner = Ref<const Object>(&owner);
        h->ownerAddress = &owner;  // never matched by remove(component, method)
        h->ownerType = typeid(owner).name();
        h->call = std::move(function);
        h->id = nextId_++;
        append(std::move(h));
        return nextId_ - 1;
    }
    // Removes the function handler with this id; no effect when it is not on the list.
    void remove(HandlerId id) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it) {
            if ((*it)->id == id && !(*it)->member) {
                erase(std::next(it).base());
                return;
            }
        }
    }

    // Whether (component, method) is on the list.
    template <class T, class M>
    bool contains(const T& component, M method) const {
        const MemberKey key = memberKey(method);
        const void* identity = objectOf(component);
        return std::any_of(handlers_.begin(), handlers_.end(), [&](const auto& h) {
            return h->member && h->ownerAddress == identity && h->method == key && h->owner;
        });
    }
    // Handlers on the list, including any whose component was freed and not yet dropped.
    size_t handlerCount() const { return handlers_.size(); }

    // Calls every handler on the list at the time of the call, in the order they were added.
    void raise(Args... args) {
        if (handlers_.empty())
            return;
        const std::vector<std::shared_ptr<Handler>> snapshot = handlers_;
        bool dropped = false;
        for (const auto& h : snapshot) {
            if (!h->owner) {  // freed without removing its handler
                if (!h->removed) {
                    logForgotten(*h);
                    h->removed = true;
                    dropped = true;
                }
                continue;
            }
            h->call(args...);
        }
        if (dropped)
            pruneRemoved();
    }

private:
    // Bytes of a member-function pointer plus its type: enough to compare two pointers of
    // possibly different classes without a cast.
    struct MemberKey {
        std::type_index type = typeid(void);
        std::array<unsigned char, 2 * sizeof(void*)> bytes{};
        bool operator==(const MemberKey& o) const { return type == o.type && bytes == o.bytes; }
    };

    struct Handler {
        Ref<const Object> owner;
        const void* ownerAddress = nullptr;  // identity of the component (or function owner)
        bool member = false;                 // (component, method) rather than a function
        MemberKey method;                    // valid when member
        HandlerId id = 0;                    // valid when !member
        bool removed = false;                // taken off the list (a snapshot may still hold it)
        const char* ownerType = nullptr;     // mangled type name of the component, for the log
        std::function<void(Args...)> call;
    };
    using List = std::vector<std::shared_ptr<Handler>>;

    template <class M>
    static MemberKey memberKey(M method) {
        static_assert(std::is_member_function_pointer_v<M>);
        static_assert(sizeof(M) <= sizeof(MemberKey::bytes), "unsupported member pointer size");
        MemberKey key;
        key.type = typeid(M);
        std::memcpy(key.bytes.data(), &method, sizeof(M));
        return key;
    }

    template <class T>
    static const Object* objectOf(const T& component) {
        static_assert(std::is_base_of_v<Object, T>, "event handlers belong to an sw::Object");
        return static_cast<const Object*>(&component);
    }

    template <class T, class M>
    void addMember(T& component, M method) {
        static_assert(std::is_invocable_v<M, T&, Args&...>,
                      "the method cannot take the event's arguments");
        auto h = std::make_shared<Handler>();
        h->owner = Ref<const Object>(objectOf(component));
        h->ownerAddress = objectOf(component);
        h->member = true;
        h->method = memberKey(method);
        h->ownerType = typeid(T).name();
        // The Ref check in raise() guards every call, so the raw pointer is never used stale.
        h->call = [target = &component, method](Args... args) { (target->*method)(args...); };
        append(std::move(h));
    }

    void append(std::shared_ptr<Handler> h) {
        dropFreed();  // keeps lists of rarely raised events from collecting dead handlers
        handlers_.push_back(std::move(h));
    }

    void erase(typename List::iterator it) {
        (*it)->removed = true;
        handlers_.erase(it);
    }

    void dropFreed() {
        bool dropped = false;
        for (auto& h : handlers_) {
            if (!h->owner && !h->removed) {
                logForgotten(*h);
                h->removed = true;
                dropped = true;
            }
        }
        if (dropped)
            pruneRemoved();
    }

    void logForgotten(const Handler& h) const {
        int status = 0;
        char* type = abi::__cxa_demangle(h.ownerType, nullptr, nullptr, &status);
        Log::warning("event ", name_, ": a handler of a ", status == 0 ? type : h.ownerType,
                     " was freed without being removed (forgotten removal); the handler is "
                     "dropped");
        std::free(type);
    }

    void pruneRemoved() {
        std::erase_if(handlers_, [](const auto& h) { return h->removed; });
    }

    std::string name_;
    List handlers_;
    HandlerId nextId_ = 1;
};

}  // namespace sw
