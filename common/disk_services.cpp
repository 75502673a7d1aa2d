// The low-level disk, directory, printer, mouse, keyboard and text-screen
// services on the machine layer, with the result codes the menu programs
// test.  Rests on machine/dosfs.h, files.h, console.h and video.h; keeps only
// the critical-error hook state of its own.
#include "common/disk_services.h"

#include <algorithm>
#include <cstring>

#include "machine/machine.h"

namespace common {
namespace {

// The longest 8.3 name, eight characters, a point and three more, fills this exactly:
// "VANTOMNF.HLP" takes all 12 bytes and leaves no terminating zero.
constexpr int kNameFieldBytes = 12;
constexpr int kCriticalDriveNotReady = 2;

struct CriticalErrorHook {
  bool hooked = false;
  int code = 0;
};
CriticalErrorHook critical;

// DOS results are reported in their low byte; an unready drive met while the
// hook is in place is recorded as the critical error it would have raised.
int DosResult(int code) {
  // The test needs the whole machine-layer code, so it comes before the mask. Success does not
  // reset a recorded code; it stays until the next HookCriticalError.
  if (code == machine::kDosDriveNotReady && critical.hooked) critical.code = kCriticalDriveNotReady;
  return code & 0xFF;
}

// Shared ending of both search calls. A failure returns before name_buffer is touched, which is
// why the callers search into a local string first.
int FillNameField(int code, const std::string& found, std::string& name_buffer) {
  if (code != machine::kDosOk) return DosResult(code);
  // Zeroing all 12 bytes first clears a longer previous name: "A.CRV" becomes 5 characters and 7
  // zero bytes.
  name_buffer.assign(kNameFieldBytes, '\0');
  std::memcpy(name_buffer.data(), found.data(), std::min<size_t>(found.size(), kNameFieldBytes));
  return 0;
}

}  // namespace

int32_t GetDiskFreeBytes(int drive_number) {
  return static_cast<int32_t>(machine::FreeBytes(drive_number));
}

// A full disk still counts as ready, since only a negative result means failure. This path
// bypasses DosResult, so it records no critical error.
int TestDriveReady(int drive_number) { return machine::FreeBytes(drive_number) >= 0 ? 0 : -1; }

int GetCurrentDrive() { return machine::CurrentDrive(); }

int DeleteDiskFile(std::string_view path) { return DosResult(machine::DeleteFile(path)); }

int FindFirstFile(std::string_view pattern, std::string& name_buffer, int attributes) {
  std::string found;
  int code = machine::FindFirst(pattern, attributes, found);
  return FillNameField(code, found, name_buffer);
}

// No pattern or handle is passed, so the search position lives in the machine layer; finish one
// search before starting another, as the chooser does per directory.
int FindNextFile(std::string& name_buffer) {
  std::string found;
  int code = machine::FindNext(found);
  return FillNameField(code, found, name_buffer);
}

int DriveExists(int letter_code) {
  const int current = machine::CurrentDrive();
  // The range test runs first, so a lower-case letter gives 0 without any switch being tried. 'C'
  // (67) becomes drive 2.
  const bool accepted = letter_code >= 'A' && letter_code <= 'Z' && machine::SetCurrentDrive(letter_code - 'A');
  machine::SetCurrentDrive(current);
  return accepted ? -1 : 0;
}

int GetCurrentDirectory(std::string& directory, int drive_number) {
  return DosResult(machine::GetCurrentDirectory(drive_number, directory));
}

int ChangeDirectory(std::string_view path) { return DosResult(machine::ChangeDirectory(path)); }

int PrinterNotReady(int port) { return machine::PrinterPortReady(port) ? 0 : 1; }

void MouseCall(int16_t& function, int16_t& bx, int16_t& cx, int16_t& dx) {
  switch (function) {
    case 0:
      if (machine::MousePresent()) {
        function = -1;
        bx = 2;
      } else {
        // Without a mouse only the function value changes; bx, cx and dx keep what the caller
        // passed.
        function = 0;
      }
      break;
    case 1:
    case 2:
      break;
    case 3: {
      machine::MouseStatus status = machine::QueryMouse();
      bx = static_cast<int16_t>(status.buttons);
      cx = static_cast<int16_t>(status.x);
      dx = static_cast<int16_t>(status.y);
      break;
    }
    case 4:
      machine::SetMousePosition(cx, dx);
      break;
    default:
      break;
  }
}

int GetShiftState() { return machine::Memory().bios.shift_flags; }

void SaveTextScreen(std::span<int16_t, 2000> buffer) {
  uint8_t bytes[machine::kTextBufferBytes];
  machine::SaveTextScreen(std::span<uint8_t, 4000>(bytes));
  // Character 0x41 with attribute 0x87 packs to 0x8741, stored as -30911; attributes from 0x80 up
  // make the element negative.
  for (size_t cell = 0; cell < buffer.size(); ++cell)
    buffer[cell] = static_cast<int16_t>(bytes[2 * cell] | (bytes[2 * cell + 1] << 8));
}

void RestoreTextScreen(std::span<const int16_t, 2000> buffer) {
  uint8_t bytes[machine::kTextBufferBytes];
  for (size_t cell = 0; cell < buffer.size(); ++cell) {
    // Turns a negative element back into its bit pattern, so -30911 splits into 0x41 and 0x87
    // again.
    const uint16_t value = static_cast<uint16_t>(buffer[cell]);
    bytes[2 * cell] = static_cast<uint8_t>(value & 0xFF);
    bytes[2 * cell + 1] = static_cast<uint8_t>(value >> 8);
  }
  machine::RestoreTextScreen(std::span<const uint8_t, 4000>(bytes));
}

void ParseInteger(std::string_view text, int16_t& value) {
  size_t position = 0;
  while (position < text.size() && text[position] == ' ') ++position;
  bool negative = position < text.size() && text[position] == '-';
  if (negative) ++position;
  uint16_t accumulated = 0;
  for (; position < text.size(); ++position) {
    char c = text[position];
    // "12.5" therefore gives 125, and a minus sign after the first digit is ignored as well.
    if (c < '0' || c > '9') continue;
    accumulated = static_cast<uint16_t>(accumulated * 10 + (c - '0'));
  }
  // Negating in 16 bits lets "-32768" come out exactly, while "40000" without a sign ends as
  // -25536.
  if (negative) accumulated = static_cast<uint16_t>(0 - accumulated);
  value = static_cast<int16_t>(accumulated);
}

int FindSubstring(int start, std::string_view text, std::string_view pattern) {
  if (start < 1) start = 1;
  // Also catches empty text, which gives 0 even for an empty pattern.
  if (static_cast<size_t>(start) > text.size()) return 0;
  // Converts to a 0-based offset and back: "BC" in "ABCABC" from start 3 is searched from offset
  // 2, found at 4 and returned as 5.
  size_t found = text.find(pattern, static_cast<size_t>(start - 1));
  return found == std::string_view::npos ? 0 : static_cast<int>(found) + 1;
}

namespace {

void CopyPadded(std::string& destination, std::string_view piece) {
  const size_t copied = std::min(piece.size(), destination.size());
  std::copy_n(piece.begin(), copied, destination.begin());
  std::fill(destination.begin() + static_cast<ptrdiff_t>(copied), destination.end(), ' ');
}

}  // namespace

void CopyLeftPadded(std::string& destination, std::string_view source, int count) {
  // A negative count must become 0 before the cast, or it would turn into a huge size and take the
  // whole source.
  const size_t taken = std::min(source.size(), static_cast<size_t>(std::max(count, 0)));
  CopyPadded(destination, source.substr(0, taken));
}

void CopyTailPadded(std::string& destination, std::string_view source, int count) {
  const size_t taken = std::min(source.size(), static_cast<size_t>(std::max(count, 0)));
  // Taking 2 of "ABCDEF" into four columns gives "EF" and two blanks. With a count of 5 the piece
  // "BCDEF" is cut on the right to "BCDE".
  CopyPadded(destination, source.substr(source.size() - taken));
}

void HookCriticalError() {
  critical.hooked = true;
  critical.code = 0;
}

// The recorded code survives, so CriticalErrorCode can still be read after unhooking.
void UnhookCriticalError() { critical.hooked = false; }

int CriticalErrorCode() { return critical.code; }

}  // namespace common
