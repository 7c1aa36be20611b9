/*
 * Gives today's date, from the system clock in local time or from one fixed date shared by the
 * whole process. Fixing it goes through the parser, so text that is refused leaves the earlier
 * choice in force. Resetting it brings the clock back.
 */
#include "platform/core/Calendar.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <optional>

namespace core {
namespace {
std::optional<Date>& Fixed() {
    static std::optional<Date> fixed;
    return fixed;
}
}  // namespace

// Dates before 1970 count down: 1969-12-31 gives -1.
long Date::DayNumber() const {
    using namespace std::chrono;
    return static_cast<long>(
        sys_days(year_month_day(std::chrono::year(year), std::chrono::month(month),
                                std::chrono::day(day)))
            .time_since_epoch()
            .count());
}

std::string Date::ToString() const {
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", year, month, day);
    return text;
}

Date Calendar::Today() {
    if (Fixed()) return *Fixed();
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

bool Calendar::Parse(std::string_view text, Date& out) {
    int y, m, d;
    char tail;
    std::string s(text);
    // The %c must find nothing: "2024-1-5xx" also has ten characters, but converts four items and
    // is refused.
    if (s.size() != 10 || std::sscanf(s.c_str(), "%4d-%2d-%2d%c", &y, &m, &d, &tail) != 3)
        return false;
    std::chrono::year_month_day ymd{std::chrono::year(y), std::chrono::month(m),
                                    std::chrono::day(d)};
    if (!ymd.ok()) return false;
    out = {y, m, d};
    return true;
}

bool Calendar::SetToday(std::string_view text) {
    Date d;
    if (!Parse(text, d)) return false;
    Fixed() = d;
    return true;
}

void Calendar::UseSystemDate() {
    Fixed().reset();
}

}  // namespace core
