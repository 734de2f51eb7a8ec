#pragma once
// A KeyValueStore kept in memory only: for tests and as the fallback when no file can be used.

#include <map>

#include "engine/store/KeyValueStore.h"

namespace sw {

class MemoryStore : public KeyValueStore {
public:
    int readInt(std::string_view key, int missing = 0) const override;
    std::optional<int> intValue(std::string_view key) const override;
    void writeInt(std::string_view key, int value) override;
    float readFloat(std::string_view key, float missing = 0.0f) const override;
    void writeFloat(std::string_view key, float value) override;
    std::string readText(std::string_view key, std::string_view missing = "") const override;
    void writeText(std::string_view key, std::string_view value) override;
    bool hasKey(std::string_view key) const override;
    void flush() override {}
    std::vector<StoreEntry> entries() const override;

private:
    using Value = std::variant<int32_t, float, std::string>;
    std::map<std::string, Value, std::less<>> values_;
};

}  // namespace sw
