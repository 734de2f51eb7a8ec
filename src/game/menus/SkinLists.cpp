/*
 * Turns the two saved texts into ownership and selection flags and back, restoring the rules on
 * the way in. load() reads, parses and repairs, then saves again if the texts differ from what the
 * repaired flags would produce. select() changes the selection in memory only, so a caller must
 * follow it with save().
 */
#include "game/menus/SkinLists.h"

#include "engine/core/Log.h"
#include "engine/store/Store.h"
#include "game/core/SaveFormats.h"
#include "game/core/SaveKeys.h"

namespace game {
namespace {

std::array<bool, SkinLists::kCount> flags(std::string_view text) {
    std::vector<bool> parsed = SaveFormats::parseFlags(text, SkinLists::kCount);
    std::array<bool, SkinLists::kCount> out{};
    // Reads kCount entries, so parseFlags must return at least that many, however short the text
    // is.
    for (int i = 0; i < SkinLists::kCount; ++i)
        out[i] = parsed[i];
    return out;
}

}  // namespace

SkinLists SkinLists::parse(std::string_view ownedText, std::string_view inUseText) {
    SkinLists lists;
    lists.owned = flags(ownedText);
    lists.inUse = flags(inUseText);
    lists.repair();
    return lists;
}

void SkinLists::repair() {
    // The factory paints cannot be lost.
    owned[0] = owned[kPerVehicle] = true;
    // Needs the factory skins owned first, so that the second search is sure to find one. With 1
    // and 2 both marked and owned, 1 stays; with only an unowned 3 marked, the truck goes back to
    // its first owned skin, 0.
    for (int half = 0; half < kCount; half += kPerVehicle) {
        // Keep the first owned skin marked in use; with none, the first owned skin.
        int chosen = -1;
        for (int i = half; i < half + kPerVehicle && chosen < 0; ++i)
            if (inUse[i] && owned[i])
                chosen = i;
        for (int i = half; i < half + kPerVehicle && chosen < 0; ++i)
            if (owned[i])
                chosen = i;
        for (int i = half; i < half + kPerVehicle; ++i)
            inUse[i] = i == chosen;
    }
}

SkinLists SkinLists::load() {
    SaveKeys::skinIsHaveGoodsMoney.ensure();
    SaveKeys::skinIsUseGoods.ensure();
    const std::string ownedText = SaveKeys::skinIsHaveGoodsMoney.read();
    const std::string inUseText = SaveKeys::skinIsUseGoods.read();
    SkinLists lists = parse(ownedText, inUseText);
    // Compares texts, not flags, so a text that gives the right flags but is spelled differently
    // is rewritten too.
    if (text(lists.owned) != ownedText || text(lists.inUse) != inUseText) {
        sw::Log::warning("shop: damaged skin lists \"", ownedText, "\" / \"", inUseText,
                         "\" repaired");
        lists.save();
    }
    return lists;
}

void SkinLists::save() const {
    SaveKeys::skinIsHaveGoodsMoney.write(text(owned));
    SaveKeys::skinIsUseGoods.write(text(inUse));
    sw::Store::flush();
}

std::string SkinLists::text(const std::array<bool, kCount>& f) {
    return SaveFormats::joinFlags(std::vector<bool>(f.begin(), f.end()));
}

void SkinLists::select(int i) {
    if (!isValid(i))
        return;
    const int half = isTruckSkin(i) ? 0 : kPerVehicle;
    for (int k = half; k < half + kPerVehicle; ++k)
        inUse[k] = k == i;
}

int SkinLists::truckSkin() const {
    for (int i = 0; i < kPerVehicle; ++i)
        if (inUse[i])
            return i;
    return 0;
}

int SkinLists::excavatorSkin() const {
    for (int i = kPerVehicle; i < kCount; ++i)
        if (inUse[i])
            return i;
    return kPerVehicle;
}

}  // namespace game
