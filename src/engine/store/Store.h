#pragma once
// The process-wide store the game reads and writes its saved keys through. The app installs
// the real store (a SqliteStore in the data directory) at start and calls flush() on quit and
// when the app goes to the background (the store's destructor, at the end of the run, waits
// for the writes to reach the disk); tests install a MemoryStore. Until something is
// installed an in-memory store is used, so game code can always read and write.

#include <memory>

#include "engine/store/KeyValueStore.h"

namespace sw {

class Store {
public:
    // Makes `store` the process-wide store and returns the previous one (null for none).
    static std::unique_ptr<KeyValueStore> install(std::unique_ptr<KeyValueStore> store);
    // The installed store (an in-memory one if none was installed yet).
    static KeyValueStore& instance();

    static int readInt(std::string_view key, int missing = 0) {
        return instance().readInt(key, missing);
    }
    static void writeInt(std::string_view key, int value) { instance().writeInt(key, value); }
    static float readFloat(std::string_view key, float missing = 0.0f) {
        return instance().readFloat(key, missing);
    }
    static void writeFloat(std::string_view key, float value) { instance().writeFloat(key, value); }
    static std::string readText(std::string_view key, std::string_view missing = "") {
        return instance().readText(key, missing);
    }
    static void writeText(std::string_view key, std::string_view value) {
        instance().writeText(key, value);
    }
    static bool hasKey(std::string_view key) { return instance().hasKey(key); }
    static std::optional<int> intValue(std::string_view key) { return instance().intValue(key); }
    // Asks for a durable commit of every write so far; never waits on the disk.
    static void flush() { instance().flush(); }
    // Why progress is not being kept (for the player); empty while it is.
    static std::string problem() { return instance().problem(); }
    static std::vector<StoreEntry> entries() { return instance().entries(); }
};

// Installs a store for the lifetime of a scope and puts the previous one back (tests).
class ScopedStore {
public:
    explicit ScopedStore(std::unique_ptr<KeyValueStore> store)
        : previous_(Store::install(std::move(store))) {}
    ~ScopedStore() { Store::install(std::move(previous_)); }
    ScopedStore(const ScopedStore&) = delete;
    ScopedStore& operator=(const ScopedStore&) = delete;

private:
    std::unique_ptr<KeyValueStore> previous_;
};

}  // namespace sw
