// The date and time of day that report headings carry. The program reads the
// system clock; tests and reproducible runs fix it to a chosen moment.
#pragma once

#include <ctime>
#include <optional>
#include <string>

namespace tarven::platform {

// A moment on the local 24-hour clock.
struct DateTime {
    int year = 2000;
    int month = 1; // 1 to 12
    int day = 1;   // 1 to 31
    int hour = 0;  // 0 to 23
    int minute = 0;
    int second = 0;
    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    virtual ~Clock() = default;
    virtual DateTime now() const = 0;
};

// A moment of the system's clock (seconds since 1970) on the local clock.
DateTime localdatetime(std::time_t t);

// The system's local time.
class SystemClock : public Clock {
public:
    DateTime now() const override;
};

// The system's local time until `fixed` is set; then always that moment.
class SettableClock : public Clock {
public:
    std::optional<DateTime> fixed;
    DateTime now() const override { return fixed ? *fixed : SystemClock().now(); }
};

// "12-31-2005": month, day and year with hyphens, ten characters whatever the
// regional settings.
std::string datetext(const DateTime& t);
// "17:05:09": hour, minute and second on a 24-hour clock, eight characters.
std::string timetext(const DateTime& t);

} // namespace tarven::platform
