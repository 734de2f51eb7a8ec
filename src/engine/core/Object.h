#pragma once
// Base of everything that lives in a scene (game objects and components), and Ref<T>: a
// weak reference that reads null once its target has been freed. Use Ref wherever a pointer
// could outlive its target across subsystems (event handlers, timed calls, physics user data).

#include <cstdint>
#include <memory>

namespace sw {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Unique for the program run; never reused.
    uint64_t instanceId() const { return instanceId_; }
    // True once destroy() was asked for this object (it is freed at the end of the frame).
    bool isDestroyed() const { return destroyRequested_; }

    const std::shared_ptr<const bool>& lifeToken() const { return token_; }

protected:
    friend class Scene;
    bool destroyRequested_ = false;

private:
    uint64_t instanceId_;
    std::shared_ptr<const bool> token_;
};

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target)
            token_ = static_cast<const Object*>(target)->lifeToken();
    }
    Ref(T& target) : Ref(&target) {}
    template <class U>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    // Null once the target has been freed.
    T* get() const { return token_.expired() ? nullptr : ptr_; }
    // Null also while the target waits for its end-of-frame destruction.
    T* live() const {
        T* p = get();
        return p && !static_cast<const Object*>(p)->isDestroyed() ? p : nullptr;
    }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    // Identity comparison that stays valid after the target is gone.
    bool sameAs(const T* other) const { return ptr_ == other; }
    bool operator==(const Ref& o) const { return ptr_ == o.ptr_ && get() == o.get(); }
    T* unsafeAddress() const { return ptr_; }

private:
    T* ptr_ = nullptr;
    std::weak_ptr<const bool> token_;
};

}  // namespace sw
