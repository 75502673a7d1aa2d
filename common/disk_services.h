// The low-level disk, directory, printer, mouse, keyboard and text-screen
// services that every menu program links, with their small result codes:
// no routine here ends the program; every failure comes back as a value.
//
// Rests on the machine layer (dosfs.h, files.h, console.h, video.h).  Texts
// are std::string / std::string_view; a zero byte in a path ends it, as it
// does for DOS, so callers may pass names with a terminating zero.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace common {

// Free bytes of a drive (0 = current, 1 = A, ...), at most 2147483647; -1
// when the drive is invalid or not ready.  The true free space of the host
// file system, not a 16-bit cluster product, so large clusters do not make
// it too small.
int32_t GetDiskFreeBytes(int drive_number);
// 0 when the drive (0 = current, 1 = A) answers, -1 when it is invalid or
// not ready.  No prompt is ever shown.
int TestDriveReady(int drive_number);
// The current drive, 0 = A.
int GetCurrentDrive();
// 0, or the DOS error code (2 missing, 3 path not found, 5 access denied).
int DeleteDiskFile(std::string_view path);
// Directory search.  attributes: 0 files, 0x10 also directories.  On 0 the
// name buffer becomes the 12 bytes of DOS's name field: the found 8.3 name,
// then zero bytes when it is shorter than 12.  Else the DOS error code (2 or
// 3; FindNextFile 18 at the end) and the buffer is unchanged.
int FindFirstFile(std::string_view pattern, std::string& name_buffer, int attributes);
int FindNextFile(std::string& name_buffer);
// -1 when the drive (letter code, 65 = A) can be made current, else 0; the
// current drive is unchanged afterwards.
int DriveExists(int letter_code);
// Current directory of a drive (0 = default): 0 and the path without drive
// and leading backslash; else the DOS error code.
int GetCurrentDirectory(std::string& directory, int drive_number);
// 0, or the DOS error code.
int ChangeDirectory(std::string_view path);
// 1 when printer port 1-3 cannot take output (not mapped, or its target
// cannot be opened), else 0.
int PrinterNotReady(int port);

// Mouse driver call: function in `function`, BX, CX and DX values in; the
// driver's AX, BX, CX and DX out, in the same variables.  Functions: 0 reset
// (AX -1 and BX 2 buttons when a mouse is there, else AX 0), 1 show and 2
// hide the pointer (nothing to do: the host draws none), 3 buttons and
// position, 4 set position.  Other functions leave the values as they are.
void MouseCall(int16_t& function, int16_t& bx, int16_t& cx, int16_t& dx);
// The BIOS keyboard shift-flag byte.
int GetShiftState();

// Copies of the 80 x 25 text screen, one 16-bit element per cell: the
// character in the low byte, the attribute in the high byte, as the screen
// memory holds them (the ChainBlock's ScreenSaveArea rows).
void SaveTextScreen(std::span<int16_t, 2000> buffer);
void RestoreTextScreen(std::span<const int16_t, 2000> buffer);

// Skips leading blanks, takes an optional minus sign, then accumulates the
// decimal digits of the text into value (starting from 0), skipping every
// other character; the arithmetic is 16-bit and wraps as the original's.
void ParseInteger(std::string_view text, int16_t& value);
// 1-based position of pattern in text at or after start (1-based; below 1
// counts as 1), 0 when absent.  An empty pattern is found at start when
// start is within the text.
int FindSubstring(int start, std::string_view text, std::string_view pattern);
// Copies the first (CopyLeftPadded) or last (CopyTailPadded) count
// characters of source into destination, which keeps its length: as much as
// it holds, the rest of it filled with blanks.
void CopyLeftPadded(std::string& destination, std::string_view source, int count);
void CopyTailPadded(std::string& destination, std::string_view source, int count);

// Critical-error handling.  On this machine drive and disk errors already
// come back to the caller as result codes and no system prompt exists, so
// the hook only keeps the recorded code: HookCriticalError clears it, and
// while hooked an unready drive met by these services records 2 (drive not
// ready, the low byte of the critical-error code).
void HookCriticalError();
void UnhookCriticalError();
int CriticalErrorCode();

}  // namespace common
