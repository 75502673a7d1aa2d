// Today's date from the host's local time, unless a test has pinned one.
#include "machine/clock.h"

#include <cstdio>
#include <ctime>

namespace machine {
namespace {

std::optional<Date> pinned;

}  // namespace

Date Today() {
  if (pinned) return *pinned;
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return Date{local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

void PinToday(std::optional<Date> date) { pinned = date; }

std::string DateText(const Date& date) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d-%02d-%04d", date.month % 100, date.day % 100, date.year % 10000);
  return text;
}

}  // namespace machine
