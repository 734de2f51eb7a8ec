/*
 * Holds the process-wide store in one function-local slot that installing swaps and lookups fill
 * on demand.
 */
#include "engine/store/Store.h"

#include "engine/store/MemoryStore.h"

namespace sw {
namespace {

std::unique_ptr<KeyValueStore>& current() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> Store::install(std::unique_ptr<KeyValueStore> store) {
    std::unique_ptr<KeyValueStore> previous = std::move(current());
    current() = std::move(store);
    return previous;
}

KeyValueStore& Store::instance() {
    auto& store = current();
    // Also true after null is installed, as when a ScopedStore restores an empty slot.
    if (!store)
        store = std::make_unique<MemoryStore>();
    return *store;
}

}  // namespace sw
