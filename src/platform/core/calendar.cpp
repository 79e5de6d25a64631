/*
 * Turns the system clock, or a given year, month and day, into a LocalDate by calendar arithmetic.
 */
#include "platform/core/calendar.h"

#include <chrono>
#include <ctime>

namespace gr {

LocalDate local_date_now() {
    const std::time_t t = std::time(nullptr);
    std::tm tm{};
    localtime_r(&t, &tm);
    // tm counts years from 1900 and months from 0: March 2024 arrives as 124 and 2.
    return make_date(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
}

LocalDate make_date(int year, int month, int day) {
    using namespace std::chrono;
    const year_month_day ymd{std::chrono::year(year),
                             std::chrono::month(static_cast<unsigned>(month)),
                             std::chrono::day(static_cast<unsigned>(day))};
    const sys_days d{ymd};
    const sys_days jan1{year_month_day{std::chrono::year(year), January, std::chrono::day(1)}};
    LocalDate out;
    out.year = year;
    out.month = month;
    out.day = day;
    // 1 January is 0 days from itself, hence the + 1; 1 March 2024 gives 60 + 1 = 61.
    out.day_of_year = static_cast<int>((d - jan1).count()) + 1;
    out.weekday = static_cast<int>(weekday{d}.c_encoding());
    return out;
}

}  // namespace gr
