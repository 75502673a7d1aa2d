// The machine's calendar: today's date as the programs see it.  Tests pin it
// so that dated output (report headers, new projects) repeats exactly.
#pragma once

#include <optional>
#include <string>

namespace machine {

struct Date {
  int year = 1980;
  int month = 1;  // 1-12
  int day = 1;    // 1-31
};

// Today's local date, or the pinned date while one is pinned.
Date Today();

// Pins the date Today() answers; std::nullopt unpins it.
void PinToday(std::optional<Date> date);

// The date as DOS prints it: "MM-DD-YYYY".
std::string DateText(const Date& date);

}  // namespace machine
