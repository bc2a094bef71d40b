#pragma once
// The calendar date on the device's local wall clock, for the features that
// go by the day (the daily gift). A date can be pinned for a run or a test
// (--today), and a text date is read strictly: YYYY-MM-DD, a real day of the
// calendar, nothing before or after it.
#include <optional>
#include <string>

#include "platform/core/ResetRegistry.h"

namespace engine {

struct CalendarDate {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31

    bool operator==(const CalendarDate&) const = default;
};

class WallDate {
public:
    // Today on the local clock, or the pinned date.
    static CalendarDate Today();
    static void Pin(std::optional<CalendarDate> date) { pinned = date; }
    static bool Pinned() { return pinned.has_value(); }
    // "2026-03-05" → 5 March 2026; nullopt for anything else ("2026-02-30", "2026-3-5", "").
    static std::optional<CalendarDate> Parse(const std::string& text);
    static std::string Format(const CalendarDate& d);
    static int DaysInMonth(int year, int month);
    static void ResetForTests() { pinned.reset(); }

private:
    static inline std::optional<CalendarDate> pinned;
};

// Returns to a fresh run between tests (see ResetRegistry).
inline const bool wallDateReset = ResetRegistry::Add(&WallDate::ResetForTests);

} // namespace engine
