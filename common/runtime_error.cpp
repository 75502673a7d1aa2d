// The run-time error screen: the line it prints and the last-resort handler.
#include "common/runtime_error.h"

#include <cstdio>
#include <new>
#include <stdexcept>
#include <string>

#include "machine/machine.h"

namespace common {
namespace {

// The failure text keeps its earlier value for numbers outside the table.
std::string failure_text;

}  // namespace

std::string RunTimeErrorLine(int number) {
  std::string_view text = machine::RunTimeErrorText(number);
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
    number = machine::kOutOfMemory;
  } catch (const std::out_of_range&) {
    number = machine::kSubscriptOutOfRange;
  } catch (const std::exception&) {
    number = machine::kInternalError;
  }
  if (handler) handler(number);
  HandleRunTimeError(number);
}

}  // namespace common
