#pragma once
// The two saved skin lists of the shop: which of the eight paint skins the player owns and
// which one of each vehicle's four is in use. Skins 0..3 are the dump truck's, 4..7 the
// excavator's. Lists read from the store are repaired so the game never works on a damaged one:
// missing or foreign words count as "false", skins 0 and 4 (the factory paints) are always
// owned, and each vehicle has exactly one owned skin in use.

#include <array>
#include <string>
#include <string_view>

namespace game {

struct SkinLists {
    static constexpr int kCount = 8;       // skins in all
    static constexpr int kPerVehicle = 4;  // skins of one vehicle

    std::array<bool, kCount> owned{true, false, false, false, true, false, false, false};
    std::array<bool, kCount> inUse{true, false, false, false, true, false, false, false};

    // Both lists from their texts, repaired.
    static SkinLists parse(std::string_view ownedText, std::string_view inUseText);
    // Both lists from the store (the first-run defaults when a key is missing), repaired; a list
    // whose stored text is not its canonical eight words is written back at once.
    static SkinLists load();
    // Writes both lists as eight words each.
    void save() const;
    static std::string text(const std::array<bool, kCount>& flags);

    // Puts skin i to use in its vehicle's half; the other half is unchanged.
    void select(int i);
    // The skin in use of the truck (0..3) and of the excavator (4..7).
    int truckSkin() const;
    int excavatorSkin() const;

    static bool isTruckSkin(int i) { return i >= 0 && i < kPerVehicle; }
    static bool isValid(int i) { return i >= 0 && i < kCount; }

private:
    void repair();
};

}  // namespace game
