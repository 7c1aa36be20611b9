#pragma once
// Today's local date, which tests and tools can set.
#include <string>
#include <string_view>

namespace core {

struct Date {
    int year = 1970, month = 1, day = 1;
    bool operator==(const Date&) const = default;
    // Days since 1970-01-01, for comparing dates.
    long DayNumber() const;
    std::string ToString() const;
};

class Calendar {
public:
    static Date Today();
    // "YYYY-MM-DD"; false when the text is not a real date.
    static bool SetToday(std::string_view text);
    static void UseSystemDate();
    static bool Parse(std::string_view text, Date& out);
};

}  // namespace core
