/*
 * Keeps typed values in a sorted map for the life of the object: each write replaces whatever its
 * key held, and each typed read returns the caller's default unless the key holds that very type.
 */
#include "engine/store/MemoryStore.h"

#include <cmath>

namespace sw {

int MemoryStore::readInt(std::string_view key, int missing) const {
    // The map's transparent comparator lets find take the view without building a string.
    auto it = values_.find(key);
    if (it == values_.end())
        return missing;
    // Null when the key holds another type, with no conversion: after writeFloat("a", 2.0f),
    // readInt("a", 7) gives 7.
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : missing;
}

std::optional<int> MemoryStore::intValue(std::string_view key) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? std::optional<int>(*v) : std::nullopt;
}

void MemoryStore::writeInt(std::string_view key, int value) {
    // Replaces the type along with the value, so a key never holds two types at once.
    values_.insert_or_assign(std::string(key), Value(static_cast<int32_t>(value)));
}

float MemoryStore::readFloat(std::string_view key, float missing) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return missing;
    const auto* v = std::get_if<float>(&it->second);
    // Non-finite values are kept but read as the default, as the file store does.
    return v && std::isfinite(*v) ? *v : missing;
}

void MemoryStore::writeFloat(std::string_view key, float value) {
    values_.insert_or_assign(std::string(key), Value(value));
}

std::string MemoryStore::readText(std::string_view key, std::string_view missing) const {
    auto it = values_.find(key);
    if (it == values_.end())
        return std::string(missing);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(missing);
}

void MemoryStore::writeText(std::string_view key, std::string_view value) {
    values_.insert_or_assign(std::string(key), Value(std::string(value)));
}

// Also true for a non-finite float, which readFloat and entries() treat as absent.
bool MemoryStore::hasKey(std::string_view key) const {
    return values_.find(key) != values_.end();
}

// Copies in ascending key order, so later writes leave the result unchanged.
std::vector<StoreEntry> MemoryStore::entries() const {
    std::vector<StoreEntry> out;
    for (const auto& [key, value] : values_) {
        if (const auto* f = std::get_if<float>(&value); f && !std::isfinite(*f))
            continue;
        out.push_back(StoreEntry{key, value});
    }
    return out;
}

}  // namespace sw
