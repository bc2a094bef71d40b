/*
 * Supplies today's date, from the pinned value if there is one and else from the local clock, and
 * converts dates to and from YYYY-MM-DD text. Parse relies on DaysInMonth to refuse days a month
 * does not have.
 */
#include "platform/time/WallDate.h"

#include <cstdio>
#include <ctime>

namespace engine {

CalendarDate WallDate::Today() {
    if (pinned) return *pinned;
    const std::time_t now = std::time(nullptr);
    std::tm local{};
#if defined(_WIN32)
    localtime_s(&local, &now);
#else
    localtime_r(&now, &local);
#endif
    // tm_year counts from 1900 and tm_mon from 0.
    return CalendarDate{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

int WallDate::DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (month < 1 || month > 12) return 0;
    // Century years need a multiple of 400: 2000 is a leap year, 1900 is not.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

std::optional<CalendarDate> WallDate::Parse(const std::string& text) {
    // Fields have fixed width, so 2024-1-05 is refused.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    for (size_t i = 0; i < text.size(); ++i)
        if (i != 4 && i != 7 && (text[i] < '0' || text[i] > '9')) return std::nullopt;
    auto number = [&](size_t from, size_t n) {
        int v = 0;
        for (size_t i = from; i < from + n; ++i) v = v * 10 + (text[i] - '0');
        return v;
    };
    const CalendarDate d{number(0, 4), number(5, 2), number(8, 2)};
    // The month is checked before the day: 2023-02-29 fails because 29 exceeds 28.
    if (d.year < 1 || d.month < 1 || d.month > 12 || d.day < 1 || d.day > DaysInMonth(d.year, d.month))
        return std::nullopt;
    return d;
}

std::string WallDate::Format(const CalendarDate& d) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d", d.year, d.month, d.day);
    return buf;
}

} // namespace engine
