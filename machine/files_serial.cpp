// Serial lines: the options of a BASIC COM open string and the termios set-up
// of the device they name.
//
// Rests on termios.  RTS/CTS flow control holds output while the peer drops
// CTS; the writer (files_internal::WriteAll) waits for room at most the CS
// time-out and then fails with Device Timeout, so output never hangs.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <vector>

#include "machine/errors.h"
#include "machine/files.h"
#include "machine/files_internal.h"
#include "machine/text.h"
#include "machine/syscalls.h"

namespace machine {
namespace {

// A whole decimal number; false when the text is not one.
bool ParseNumber(std::string_view text, int& value) {
  if (text.empty()) return false;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

struct BaudRate {
  int baud;
  speed_t speed;
};
constexpr BaudRate kBaudRates[] = {
    {75, B75},     {110, B110},   {150, B150},     {300, B300},     {600, B600},
    {1200, B1200}, {1800, B1800}, {2400, B2400},   {4800, B4800},   {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

bool SpeedOf(int baud, speed_t& speed) {
  for (const BaudRate& rate : kBaudRates) {
    if (rate.baud == baud) {
      speed = rate.speed;
      return true;
    }
  }
  return false;
}

}  // namespace

int ParseSerialOptions(std::string_view options, SerialSettings& settings) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start <= options.size()) {
    size_t comma = options.find(',', start);
    if (comma == std::string_view::npos) comma = options.size();
    fields.push_back(Trimmed(options.substr(start, comma - start)));
    start = comma + 1;
  }
  SerialSettings parsed;
  speed_t speed;
  if (!fields[0].empty() && (!ParseNumber(fields[0], parsed.baud) || !SpeedOf(parsed.baud, speed)))
    return kBadFileName;
  if (fields.size() > 1 && !fields[1].empty()) {
    if (fields[1].size() != 1) return kBadFileName;
    char parity = static_cast<char>(fields[1][0] & ~0x20);
    if (std::string_view("NEOSM").find(parity) == std::string_view::npos) return kBadFileName;
    parsed.parity = parity;
  }
  if (fields.size() > 2 && !fields[2].empty() &&
      (!ParseNumber(fields[2], parsed.data_bits) || parsed.data_bits < 5 || parsed.data_bits > 8))
    return kBadFileName;
  if (fields.size() > 3 && !fields[3].empty() &&
      (!ParseNumber(fields[3], parsed.stop_bits) || parsed.stop_bits < 1 || parsed.stop_bits > 2))
    return kBadFileName;
  for (size_t i = 4; i < fields.size(); ++i) {
    std::string_view option = fields[i];
    if (option.size() >= 2 && (option[0] & ~0x20) == 'C' && (option[1] & ~0x20) == 'S') {
      // "CS" alone is CS0: clear-to-send is not watched.
      parsed.cts_timeout_ms = 0;
      if (option.size() > 2 && (!ParseNumber(option.substr(2), parsed.cts_timeout_ms) ||
                                parsed.cts_timeout_ms < 0 || parsed.cts_timeout_ms > 65535))
        return kBadFileName;
    }
  }
  settings = parsed;
  return 0;
}

namespace files_internal {

int OpenSerialLine(const std::string& device, const SerialSettings& settings, int& fd) {
  int opened = Syscalls().open(device.c_str(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC, 0);
  if (opened < 0) return RunTimeErrorFromErrno(errno);
  termios line;
  if (tcgetattr(opened, &line) != 0) {
    // Not a terminal (a file, a FIFO, a null device): plain output, still
    // without blocking, so that the port time-out holds.
    fd = opened;
    return 0;
  }
  speed_t speed = B300;
  SpeedOf(settings.baud, speed);
  cfmakeraw(&line);
  cfsetispeed(&line, speed);
  cfsetospeed(&line, speed);
  line.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS);
  constexpr tcflag_t kSizes[] = {CS5, CS6, CS7, CS8};
  line.c_cflag |= kSizes[settings.data_bits - 5] | CREAD | CLOCAL;
  switch (settings.parity) {
    case 'E': line.c_cflag |= PARENB; break;
    case 'O': line.c_cflag |= PARENB | PARODD; break;
    case 'S': line.c_cflag |= PARENB | CMSPAR; break;
    case 'M': line.c_cflag |= PARENB | CMSPAR | PARODD; break;
    default: break;
  }
  if (settings.stop_bits == 2) line.c_cflag |= CSTOPB;
  if (settings.cts_timeout_ms > 0) line.c_cflag |= CRTSCTS;
  if (tcsetattr(opened, TCSANOW, &line) != 0) {
    int error = RunTimeErrorFromErrno(errno);
    Syscalls().close(opened);
    return error;
  }
  fd = opened;
  return 0;
}

}  // namespace files_internal
}  // namespace machine
