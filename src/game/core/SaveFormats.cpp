/*
 * Converts flags, dates and tick counts to and from the text kept in saves. Dates and ticks meet
 * in a day number counted from 0001-01-01, which is 0. The parsers for dates and ticks return
 * nullopt on bad input, while the functions that take a date assert that it is valid. Flag parsing
 * never fails.
 */
#include "game/core/SaveFormats.h"

#include <cassert>
#include <charconv>
#include <ctime>

namespace game {
namespace {

// Days from 0001-01-01 to the date (proleptic Gregorian), after H. Hinnant's days_from_civil,
// shifted so year 1 needs no time_t.
int64_t daysFromCivil(int year, int month, int day) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    const int y = year - (month <= 2 ? 1 : 0);
    const int era = y / 400;  // y >= 0 for years 1..9999
    const int yoe = y - era * 400;
    const int mp = (month + 9) % 12;  // March = 0
    // (153 * mp + 2) / 5 gives the days before month mp: 0, 31, 61, 92 and so on.
    const int doy = (153 * mp + 2) / 5 + day - 1;
    // For 2000-03-01 era is 5 and doe is 0, so the result is 5 * 146097 - 306 = 730179.
    const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // Day number since 0000-03-01, moved to start at 0001-01-01 (306 days later).
    return static_cast<int64_t>(era) * 146097 + doe - 306;
}

// The inverse of daysFromCivil. It needs days >= 0, because the divisions round towards zero.
CivilDate civilFromDays(int64_t days) {
    const int64_t z = days + 306;
    const int64_t era = z / 146097;
    const int64_t doe = z - era * 146097;
    // Takes out the leap days before dividing by 365. For doe 1460, a leap day, it gives 1459 /
    // 365 = 3; a plain division would give 4.
    const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp 10 and 11 are January and February, which fall in the next calendar year.
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    const int year = static_cast<int>(yoe + era * 400 + (month <= 2 ? 1 : 0));
    return CivilDate{year, month, day};
}

// The month must be 1 to 12, as it indexes the table.
int daysInMonth(int year, int month) {
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

// Parses all of `text` as an unsigned decimal of 1..maxDigits digits.
std::optional<int64_t> parseDigits(std::string_view text, size_t maxDigits) {
    if (text.empty() || text.size() > maxDigits)
        return std::nullopt;
    // from_chars would accept a leading minus sign, so the digits are checked first.
    for (char c : text)
        if (c < '0' || c > '9')
            return std::nullopt;
    int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Catches values of allowed length that still overflow int64_t.
    if (ec != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

// The last tick of 9999-12-31, the upper limit for parseTicks.
const int64_t kMaxTicks =
    SaveFormats::ticks(CivilDate{9999, 12, 31}) + SaveFormats::kTicksPerDay - 1;

}  // namespace

std::string SaveFormats::joinFlags(const std::vector<bool>& flags) {
    std::string out;
    for (size_t i = 0; i < flags.size(); ++i) {
        if (i)
            out += ',';
        out += flags[i] ? "true" : "false";
    }
    return out;
}

std::vector<bool> SaveFormats::parseFlags(std::string_view text) {
    std::vector<bool> out;
    size_t start = 0;
    while (true) {
        const size_t comma = text.find(',', start);
        // At the last item comma is npos, and substr cuts the oversized length to the rest of the
        // text. Anything but exactly "true" counts as false, so empty text gives one false flag.
        out.push_back(text.substr(start, comma - start) == "true");
        if (comma == std::string_view::npos)
            break;
        start = comma + 1;
    }
    return out;
}

std::vector<bool> SaveFormats::parseFlags(std::string_view text, size_t count) {
    std::vector<bool> out = parseFlags(text);
    // Pads a short list with false and drops surplus flags.
    out.resize(count, false);
    return out;
}

bool SaveFormats::isValid(const CivilDate& d) {
    // The month test must come before daysInMonth, which relies on it.
    return d.year >= 1 && d.year <= 9999 && d.month >= 1 && d.month <= 12 && d.day >= 1 &&
           d.day <= daysInMonth(d.year, d.month);
}

std::string SaveFormats::dateText(const CivilDate& date) {
    assert(isValid(date));
    // No zero padding: 2024/3/5. parseDate also accepts 2024/03/05.
    return std::to_string(date.year) + "/" + std::to_string(date.month) + "/" +
           std::to_string(date.day);
}

std::optional<CivilDate> SaveFormats::parseDate(std::string_view text) {
    const size_t first = text.find('/');
    if (first == std::string_view::npos)
        return std::nullopt;
    const size_t second = text.find('/', first + 1);
    if (second == std::string_view::npos)
        return std::nullopt;
    const auto year = parseDigits(text.substr(0, first), 4);
    const auto month = parseDigits(text.substr(first + 1, second - first - 1), 2);
    // A third slash ends up in the day text and fails the digit check.
    const auto day = parseDigits(text.substr(second + 1), 2);
    if (!year || !month || !day)
        return std::nullopt;
    const CivilDate date{static_cast<int>(*year), static_cast<int>(*month), static_cast<int>(*day)};
    if (!isValid(date))
        return std::nullopt;
    return date;
}

CivilDate SaveFormats::today() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    // tm counts years from 1900 and months from 0.
    return CivilDate{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
}

int64_t SaveFormats::ticks(const CivilDate& date, int hour, int minute, int second) {
    assert(isValid(date));
    return daysFromCivil(date.year, date.month, date.day) * kTicksPerDay +
           (hour * 3600LL + minute * 60LL + second) * kTicksPerSecond;
}

CivilDate SaveFormats::dateOfTicks(int64_t ticks) {
    assert(ticks >= 0);
    // The division drops the time of day.
    return civilFromDays(ticks / kTicksPerDay);
}

int64_t SaveFormats::nowTicks() {
    timespec ts{};
    // One clock reading supplies both the seconds and the fraction, so they can't come from
    // different seconds.
    clock_gettime(CLOCK_REALTIME, &ts);
    std::tm tm{};
    localtime_r(&ts.tv_sec, &tm);
    const CivilDate date{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    // tm_sec may be 60 on a leap second; that simply lands on the next second's tick.
    return ticks(date, tm.tm_hour, tm.tm_min, tm.tm_sec) + ts.tv_nsec / 100;
}

std::string SaveFormats::tickText(int64_t ticks) {
    return std::to_string(ticks);
}

std::optional<int64_t> SaveFormats::parseTicks(std::string_view text) {
    // 19 digits are enough for the largest int64_t.
    const auto value = parseDigits(text, 19);
    if (!value || *value > kMaxTicks)
        return std::nullopt;
    return value;
}

}  // namespace game
