// The run-time error screen and its table of failure texts.
#include "common/runtime_error.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>

#include "machine/machine.h"

namespace common {
namespace {

constexpr std::pair<int, std::string_view> kTexts[] = {
    {4, "Out of Data"},
    {5, "Illegal Function Call"},
    {6, "Overflow"},
    {7, "Out of Memory"},
    {9, "Subscript Out of Range"},
    {10, "Duplicate Definition"},
    {11, "Division by Zero"},
    {13, "Type Mismatch"},
    {14, "Out of String Space"},
    {16, "String Formula too Complex"},
    {19, "No RESUME"},
    {20, "RESUME without error"},
    {24, "Device Timeout"},
    {25, "Device Fault"},
    {27, "Out of Paper"},
    {39, "CASE ELSE Expected"},
    {40, "Variable Required"},
    {50, "FIELD Overflow"},
    {51, "Internal Error"},
    {52, "Bad File Name or Number"},
    {53, "File Not Found"},
    {54, "Bad File Mode"},
    {55, "File Already Open"},
    {56, "FIELD statement active"},
    {57, "Device I/O Error"},
    {58, "File Already Exists"},
    {59, "Bad Record Length"},
    {61, "Disk Full"},
    {62, "Input Past End of File"},
    {63, "Bad Record Number"},
    {64, "Bad File Name"},
    {67, "Too Many Files"},
    {68, "Device Unavailable"},
    {69, "Comm Buffer Overflow"},
    {70, "Permission Denied"},
    {71, "Disk Not Ready"},
    {72, "Disk-Media Error"},
    {73, "Advanced Feature Unavailable"},
    {74, "Rename Across Disks"},
    {75, "Path/File Access Error"},
    {76, "Path Not Found"},
    {80, "Feature Removed"},
    {81, "Invalid Name"},
    {82, "Table Not Found"},
    {83, "Index Not Found"},
    {84, "Invalid Column"},
    {85, "No Current Record"},
    {86, "Duplicate Value For Unique Index"},
    {87, "Invalid Operation On Null Index"},
    {88, "Database Needs Repair"},
};

constexpr int kOutOfMemory = 7;
constexpr int kSubscriptOutOfRange = 9;
constexpr int kInternalError = 51;

// The failure text keeps its earlier value for numbers outside the table.
std::string failure_text;

}  // namespace

std::string_view RunTimeErrorText(int number) {
  for (const auto& [code, text] : kTexts)
    if (code == number) return text;
  return {};
}

std::string RunTimeErrorLine(int number) {
  std::string_view text = RunTimeErrorText(number);
  if (!text.empty()) failure_text = std::string(text);
  // BASIC prints a number with a blank (or the minus sign) before it and a
  // blank after it.
  std::string digits = std::to_string(number < 0 ? -number : number);
  return "Error:  " + std::string(number < 0 ? "-" : " ") + digits + " -" + failure_text +
         " Occurred!";
}

void HandleRunTimeError(int number) {
  std::string line = RunTimeErrorLine(number);
  machine::Print(line);
  machine::NewLine();
  if (machine::Memory().host.host_attached == 0) {
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
  }
  machine::EndProgram(number & 0xFF ? number & 0xFF : 1);
}

// Failures of the language's own library are given the numbers that say the
// same thing, so that they too end on this screen instead of an abort.
int RunMenuProgram(const std::function<void()>& body, const std::function<void(int)>& handler) {
  int number = 0;
  try {
    body();
    return 0;
  } catch (const machine::RunTimeFailure& failure) {
    number = failure.number;
  } catch (const std::bad_alloc&) {
    number = kOutOfMemory;
  } catch (const std::out_of_range&) {
    number = kSubscriptOutOfRange;
  } catch (const std::exception&) {
    number = kInternalError;
  }
  if (handler) handler(number);
  HandleRunTimeError(number);
}

}  // namespace common
