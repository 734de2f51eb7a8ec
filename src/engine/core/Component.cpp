/*
 * Connects a component to its scene and to the Engine. Operations are kept in a map by name; the
 * timed-call methods hand only that name to the Engine, which looks it up again through
 * callOperation when the call falls due, so a redefinition made in between takes effect. Routines
 * are passed to the Engine with this component as their owner.
 */
#include "engine/core/Component.h"

#include <cassert>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace sw {

Component::~Component() = default;

Transform& Component::transform() const {
    return gameObject_->transform();
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    // Set before the scene is asked to refresh, so the new state is already in place. Without a
    // game object only the flag changes.
    enabled_ = enabled;
    if (gameObject_)
        gameObject_->scene().refreshComponent(*this);
}

bool Component::isActiveAndEnabled() const {
    return enabled_ && gameObject_ && gameObject_->activeInHierarchy() && !isDestroyed();
}

void Component::defineOperation(const std::string& name, std::function<void()> op) {
    // The wrapper ignores the text argument, so both kinds of operation share one map. Defining a
    // name again replaces the earlier operation.
    operations_[name] = [op = std::move(op)](const std::string&) { op(); };
}

void Component::defineOperation(const std::string& name, Operation op) {
    operations_[name] = std::move(op);
}

bool Component::hasOperation(const std::string& name) const {
    return operations_.count(name) != 0;
}

std::vector<std::string> Component::operationNames() const {
    std::vector<std::string> names;
    for (const auto& [name, op] : operations_)
        names.push_back(name);
    return names;
}

bool Component::callOperation(const std::string& name, const std::string& arg) {
    auto it = operations_.find(name);
    if (it == operations_.end())
        return false;
    // Copy: the operation may redefine itself.
    Operation op = it->second;
    op(arg);
    return true;
}

void Component::invoke(const std::string& op, float delaySeconds) {
    // A repeat of 0 means once: the Engine repeats only calls whose interval is above 0.
    invokeRepeating(op, delaySeconds, 0.0f);
}

void Component::invokeRepeating(const std::string& op, float delaySeconds, float repeatSeconds) {
    if (!hasOperation(op)) {
        assert(false && "invoke of an operation that was never defined");
        Log::error("invoke: ", gameObject_ ? gameObject_->name() : std::string("?"),
                   " has no operation '", op, "'");
        return;
    }
    Engine::instance().scheduleCall(*this, op, delaySeconds, repeatSeconds);
}

void Component::cancelInvoke(const std::string& op) {
    // Without an Engine there is nothing to cancel, and instance() would assert.
    if (Engine::exists())
        Engine::instance().cancelCalls(*this, &op);
}

void Component::cancelInvoke() {
    // A null name matches every timed call of this component.
    if (Engine::exists())
        Engine::instance().cancelCalls(*this, nullptr);
}

bool Component::isInvoking(const std::string& op) const {
    return Engine::exists() && Engine::instance().hasCall(*this, &op);
}

bool Component::isInvoking() const {
    return Engine::exists() && Engine::instance().hasCall(*this, nullptr);
}

void Component::startRoutine(Routine routine) {
    // The routine's first stretch runs inside this call, so its effects are already visible on
    // return.
    Engine::instance().startRoutine(*this, std::move(routine));
}

void Component::stopAllRoutines() {
    if (Engine::exists())
        Engine::instance().stopRoutines(*this);
}

}  // namespace sw
