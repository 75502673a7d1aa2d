// The console connection between a program and its console host: a
// SOCK_SEQPACKET socket pair; every request gets exactly one reply.  Both
// sides include this header; nothing above the machine layer does.
#pragma once

#include <cstdint>

namespace machine {

enum class ConsoleOp : uint8_t {
  kPollKey = 1,      // reply: has_key, key fields
  kWaitKey = 2,      // a = 1 when mouse input answers too; blocks until it is
                     // answered; reply: has_key and the key taken, or
                     // has_key 0 when mouse input is pending
  kFlushKeys = 3,    // discards typed-ahead keys
  kQueryMouse = 4,   // reply: buttons, x, y
  kSetMouse = 5,     // a = x, b = y
  kSound = 6,        // a = frequency in Hz, b = duration in ms
  kProgramStarted = 7,  // a = pid; the host learns which program runs now
};

struct ConsoleRequest {
  ConsoleOp op;
  uint8_t reserved[3];
  int32_t a;
  int32_t b;
};

struct ConsoleReply {
  uint8_t ok;           // 1 = served; 0 = the host refuses (the program should end)
  uint8_t has_key;
  uint8_t character;
  uint8_t scan;
  uint8_t shift_flags;  // shift bits 0-3 held with the key
  uint8_t reserved[3];
  int32_t buttons;
  int32_t x;
  int32_t y;
};

}  // namespace machine
