/*
 * Reads the local time and formats it at a fixed width, reducing fields that would overflow their
 * digits.
 */
#include "clock.h"

#include <cstdio>
#include <ctime>

namespace tarven::platform {

// The C library counts years from 1900 and months from 0, so 105 and 11 become 2005 and 12.
DateTime localdatetime(std::time_t t) {
    std::tm tm{};
    localtime_r(&t, &tm);
    return DateTime{tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

DateTime SystemClock::now() const { return localdatetime(std::time(nullptr)); }

namespace {

// Two digits of a field held within its range (00 to 99).
int twodigits(int v) { return v < 0 ? 0 : v % 100; }

} // namespace

std::string datetext(const DateTime& t) {
    char buf[16];
    // Keeps the last four digits; a negative year becomes 0000.
    const int year = t.year < 0 ? 0 : t.year % 10000;
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", twodigits(t.month), twodigits(t.day), year);
    return buf;
}

std::string timetext(const DateTime& t) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", twodigits(t.hour), twodigits(t.minute), twodigits(t.second));
    return buf;
}

} // namespace tarven::platform
