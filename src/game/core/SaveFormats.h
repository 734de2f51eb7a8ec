#pragma once
// Encodings of saved texts: comma-joined flag lists, date texts and tick counts. Parsers
// report an unparsable text as nullopt; the caller decides what that means.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

// A day of the proleptic Gregorian calendar.
struct CivilDate {
    int year = 1;   // 1..9999
    int month = 1;  // 1..12
    int day = 1;    // 1..days of the month
    bool operator==(const CivilDate&) const = default;
};

class SaveFormats {
public:
    // Flag lists: "true"/"false" words joined by "," without spaces.
    static std::string joinFlags(const std::vector<bool>& flags);
    // Splits at "," (n commas give n + 1 entries); an entry is true only if it is exactly
    // "true".
    static std::vector<bool> parseFlags(std::string_view text);
    // As parseFlags, with the list cut or padded with false to `count` entries, so a damaged
    // text never gives a list of the wrong length.
    static std::vector<bool> parseFlags(std::string_view text, size_t count);

    // Date text: year/month/day without leading zeros ("2026/12/23").
    static std::string dateText(const CivilDate& date);
    static std::optional<CivilDate> parseDate(std::string_view text);
    // Today's local date.
    static CivilDate today();
    static bool isValid(const CivilDate& date);

    // Tick counts: 100-ns units since 0001-01-01 00:00 local time.
    static constexpr int64_t kTicksPerSecond = 10'000'000;
    static constexpr int64_t kTicksPerDay = kTicksPerSecond * 86'400;
    // Ticks of a local date and time of day (all fields valid).
    static int64_t ticks(const CivilDate& date, int hour = 0, int minute = 0, int second = 0);
    // The local date that a tick count falls on.
    static CivilDate dateOfTicks(int64_t ticks);
    // The current local time.
    static int64_t nowTicks();
    // Tick text: the count in decimal.
    static std::string tickText(int64_t ticks);
    // A decimal tick count of the calendar's range (no sign, spaces or other characters).
    static std::optional<int64_t> parseTicks(std::string_view text);
};

}  // namespace game
