#pragma once
#include <functional>

namespace gr {

// The local date as the game's day rules see it.
struct LocalDate {
    int year = 2000;
    int month = 1;        // 1..12
    int day = 1;          // 1..31
    int day_of_year = 1;  // 1..366
    int weekday = 6;      // 0 = Sunday .. 6 = Saturday
};

LocalDate local_date_now();
// A date from year, month and day (Gregorian), with its day of year and weekday.
LocalDate make_date(int year, int month, int day);

}  // namespace gr
