#pragma once
// The one table of every saved key the game uses: its literal, value type, the value a read
// gets when the key is missing and, where the key's owner writes one on first run, that
// initial value. Every component names its keys through this table; no key literal appears
// anywhere else. Encodings of texts (flag lists, dates, tick counts) are in SaveFormats.
//
// Integer keys have a domain: a stored value outside it (or text in an integer key) would
// otherwise reach the game as a value it never writes (an "unlocklevelno" of 0 locks every
// level); such a value reads as the key's first-run value, which is written back. Counters
// add with saturation at the ends of their domain.

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/Store.h"

namespace game {

namespace savekeys_detail {
constexpr int kMin = std::numeric_limits<int>::min();
constexpr int kMax = std::numeric_limits<int>::max();

// The stored integer at key when it lies in [min, max] and passes `allowed`; otherwise the
// first-run value, written back (a missing key reads as `missing` and is not written).
inline int readChecked(std::string_view key, int missing, int initial, int min, int max,
                       bool (*allowed)(int)) {
    const auto v = sw::Store::intValue(key);
    if (v && *v >= min && *v <= max && (!allowed || allowed(*v)))
        return *v;
    if (!v && !sw::Store::hasKey(key))
        return missing;
    sw::Log::warning("saved \"", key, "\" holds no valid value; it is reset to ", initial);
    sw::Store::writeInt(key, initial);
    return initial;
}

inline int saturatingAdd(int value, int delta, int min, int max) {
    const int64_t sum = int64_t{value} + int64_t{delta};
    return static_cast<int>(std::clamp<int64_t>(sum, min, max));
}
}  // namespace savekeys_detail

// A saved integer.
struct IntKey {
    std::string_view key;             // the key text
    int missing = 0;                  // what a read returns when the key is absent
    int initial = 0;                  // what the owner writes on first run (ensure())
    int min = savekeys_detail::kMin;  // the domain: the values the game stores
    int max = savekeys_detail::kMax;
    bool (*allowed)(int) = nullptr;  // a further condition on the domain, if any

    int read() const {
        return savekeys_detail::readChecked(key, missing, initial, min, max, allowed);
    }
    void write(int value) const { sw::Store::writeInt(key, value); }
    // Adds delta to the value read, saturating at the domain's ends; returns the new value.
    int add(int delta) const {
        const int v = savekeys_detail::saturatingAdd(read(), delta, min, max);
        write(v);
        return v;
    }
    // Writes the first-run value when the key is absent; owners call it at their start.
    void ensure() const {
        if (!sw::Store::hasKey(key))
            write(initial);
        else
            read();  // puts a value outside the domain right
    }
};

// A saved text.
struct TextKey {
    std::string_view key;      // the key text
    std::string_view missing;  // what a read returns when the key is absent
    std::string_view initial;  // what the owner writes on first run (ensure())

    std::string read() const { return sw::Store::readText(key, missing); }
    // A read whose missing value is chosen by the caller (e.g. the current time).
    std::string read(std::string_view missingValue) const {
        return sw::Store::readText(key, missingValue);
    }
    void write(std::string_view value) const { sw::Store::writeText(key, value); }
    void ensure() const {
        if (!sw::Store::hasKey(key))
            write(initial);
    }
};

// A family of saved integers whose key is a fixed prefix followed by a suffix (a number or a
// date text).
struct PrefixedIntKey {
    std::string_view prefix;          // the fixed start of the key text
    int missing = 0;                  // what a read returns when the key is absent
    int initial = 0;                  // what the owner writes on first run (ensure())
    int min = savekeys_detail::kMin;  // the domain of every member
    int max = savekeys_detail::kMax;

    std::string key(std::string_view suffix) const {
        return std::string(prefix) + std::string(suffix);
    }
    std::string key(int suffix) const { return key(std::to_string(suffix)); }
    template <class Suffix>
    int read(const Suffix& suffix) const {
        return savekeys_detail::readChecked(key(suffix), missing, initial, min, max, nullptr);
    }
    template <class Suffix>
    void write(const Suffix& suffix, int value) const {
        sw::Store::writeInt(key(suffix), value);
    }
    // Adds delta, saturating at the domain's ends; returns the new value.
    template <class Suffix>
    int add(const Suffix& suffix, int delta) const {
        const int v = savekeys_detail::saturatingAdd(read(suffix), delta, min, max);
        write(suffix, v);
        return v;
    }
    template <class Suffix>
    void ensure(const Suffix& suffix) const {
        if (!sw::Store::hasKey(key(suffix)))
            write(suffix, initial);
    }
};

// "levelno": 1..10 career levels, 11 after the last one, 31 free mode, 0 before any choice.
constexpr bool isLevelNumber(int v) {
    return (v >= 0 && v <= 11) || v == 31;
}

struct SaveKeys {
    // Number of the level being played: 1..10 career, kFreeModeLevel free mode, 11 after the
    // last level.
    static constexpr IntKey levelno{"levelno", 0, 0, 0, 31, &isLevelNumber};
    // Highest level the player may select (11 once level 10 is done); level selection writes 1
    // on first run.
    static constexpr IntKey unlocklevelno{"unlocklevelno", 0, 1, 1, 11};
    // "unLockOfGG" + the value of unlocklevelno: rewarded videos towards the next level.
    static constexpr PrefixedIntKey unLockOfGG{"unLockOfGG", 0, 0, 0};
    // The player's money.
    static constexpr IntKey coin1{"coin1", 0, 0, 0};
    // "addMoneyByGG" + today's date text: free-money videos rewarded on that day.
    static constexpr PrefixedIntKey addMoneyByGG{"addMoneyByGG", 0, 0, 0};
    // End of the free-money cool-down as tick text; readers pass the current time as missing.
    static constexpr TextKey freeCoinsTime{"freeCoinsTime", "", ""};
    // Date text of the last sign-in; first run writes the date text of 1 January of year 1.
    static constexpr TextKey signTime{"signTime", "", "1/1/1"};
    // Days signed in within the current seven-day cycle (0..7).
    static constexpr IntKey signNum{"signNum", 0, 0, 0, 7};
    // Button click sounds: 0 on, 1 off.
    static constexpr IntKey sound{"sound", 0, 0};
    // Music and vehicle sounds: 0 on, anything else muted.
    static constexpr IntKey music{"music", 0, 0};
    // Gearbox setting shown in the settings: 1 automatic, 2 manual; first run writes 1.
    static constexpr IntKey traction{"traction", 0, 1, 1, 2};
    // Completions towards the next rate-us prompt; kRateUsAccepted once the player rated.
    static constexpr IntKey rateuscount{"rateuscount", 0, 0, -1};
    // Eight flags: skins owned (0..3 the dump truck's, 4..7 the excavator's).
    static constexpr TextKey skinIsHaveGoodsMoney{"skinIsHaveGoodsMoney", "",
                                                  "true,false,false,false,true,false,false,false"};
    // Eight flags: skin in use, one among 0..3 and one among 4..7.
    static constexpr TextKey skinIsUseGoods{"skinIsUseGoods", "",
                                            "true,false,false,false,true,false,false,false"};
    // Rewarded videos towards unlocking free mode (unlocked from 3 on). Two "r" in the key.
    static constexpr IntKey luckStrr{"luckStrr", 0, 0, 0};
    // Ten flags, entry i for level i + 1: "true" while its first-completion reward is unpaid.
    static constexpr TextKey isFristComplete{"isFristComplete", "",
                                             "true,true,true,true,true,true,true,true,true,true"};
    // Picture quality: "low", "medium", "high", or "auto" (chosen from the measured frame time).
    static constexpr TextKey quality{"quality", "auto", "auto"};

    // Encodings of values.
    static constexpr int kCareerLevels = 10;    // levels 1..10
    static constexpr int kFreeModeLevel = 31;   // levelno in free mode
    static constexpr int kSkinCount = 8;        // entries of the skin flag lists
    static constexpr int kRateUsAccepted = -1;  // rateuscount once the player agreed to rate
};

}  // namespace game
