#pragma once
// The persistent key/value store the game keeps its progress and settings in: a flat map from
// text keys to typed values (32-bit integer, float or text).
//
// Contract shared by every implementation:
// - A read of a missing key, of a key holding another type, or of a value that is not a sane
//   value of its type (out of range, not finite) returns the caller's default. Reads never fail.
// - A write replaces the key's value and type and is seen by every later read at once.
// - flush() asks for every write so far to be made durable on the device (to survive a power
//   loss). It never makes the caller wait on the disk: the file store does it on its writer
//   thread and its destructor waits (bounded) for it. Writes between flushes survive a crash
//   of the app once committed, which the file store does at once unless the file is busy.
// - problem() is empty while the writes are being kept; otherwise it says, in words for the
//   player, why progress will not be (or is not now being) saved.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sw {

enum class StoreType { Int, Float, Text };

// One stored key and its value (what a state dump prints).
struct StoreEntry {
    std::string key;                                  // the key text, verbatim
    std::variant<int32_t, float, std::string> value;  // the value; its index is the StoreType
    StoreType type() const { return static_cast<StoreType>(value.index()); }
};

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int readInt(std::string_view key, int missing = 0) const = 0;
    // The key's integer, or nothing when the key is absent or holds no sane integer.
    virtual std::optional<int> intValue(std::string_view key) const {
        const int a = readInt(key, 0);
        if (a != 0 || readInt(key, 1) == 0)
            return a;
        return std::nullopt;
    }
    virtual void writeInt(std::string_view key, int value) = 0;
    virtual float readFloat(std::string_view key, float missing = 0.0f) const = 0;
    virtual void writeFloat(std::string_view key, float value) = 0;
    virtual std::string readText(std::string_view key, std::string_view missing = "") const = 0;
    virtual void writeText(std::string_view key, std::string_view value) = 0;
    // True when the key holds a value of any type.
    virtual bool hasKey(std::string_view key) const = 0;
    // Asks for a durable commit of everything written so far (see above).
    virtual void flush() = 0;
    // Why progress is not being kept, for the player; empty while it is.
    virtual std::string problem() const { return {}; }
    // Every key with a readable value, ordered by key.
    virtual std::vector<StoreEntry> entries() const = 0;
};

}  // namespace sw
