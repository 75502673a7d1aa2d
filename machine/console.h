// Console services: keyboard, mouse driver and speaker, served by the console
// host over the console connection (a socket inherited from the host).
//
// Key delivery is deterministic: a program waits for its next key with
// WaitForKey, and only then does the host hand it the next key (or, to a wait
// that reads the mouse too, mouse input).  A poll that does not wait sees only
// keys already typed ahead.
//
// Without a host (unit tests, a program run from a shell) a local console
// stands in: keys and mouse events queued with the Local... functions are
// delivered in order, and a wait with nothing queued raises ConsoleExhausted.
#pragma once

#include <cstdint>
#include <stdexcept>

namespace machine {

// One key as the BIOS keyboard buffer holds it: character != 0 for an
// ordinary key; character == 0 and the scan code for an extended key.
// shift_flags: the BIOS shift bits 0-3 that were held when it was typed.
struct KeyPress {
  uint8_t character = 0;
  uint8_t scan = 0;
  uint8_t shift_flags = 0;
};

// Takes the next typed-ahead key without waiting; false when there is none.
// On success the shift bits 0-3 of BiosData::shift_flags are set to the key's.
bool PollKey(KeyPress& key);

// What a wait is answered by: a screen that reads only keys is answered only
// by keys; mouse input that comes meanwhile moves the pointer and sets the
// buttons, and is then dropped (never reported later).
enum class WaitFor { kKeys, kKeysAndMouse };

// Waits for the next key and takes it, as PollKey does (one request to the
// host).  Returns true with the key; a kKeysAndMouse wait returns false
// instead when mouse input is pending (the caller then asks QueryMouse).
bool WaitForKey(KeyPress& key, WaitFor what);
// Waits for the next key, reading only keys.
KeyPress WaitForKey();
// Discards every typed-ahead key.
void FlushKeys();

// Mouse driver (interrupt 33h).  Positions are in the driver's virtual
// coordinates (640 x 200 in text mode, 640 x 480 in graphics mode).
struct MouseStatus {
  int buttons = 0;  // bit 0 left, bit 1 right
  int x = 0;
  int y = 0;
};
bool MousePresent();
MouseStatus QueryMouse();               // function 3
void SetMousePosition(int x, int y);    // function 4

// Speaker: a tone of the given frequency for the given time, then silence.
void Sound(int frequency_hz, int duration_ms);

struct ConsoleExhausted : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Local console (no host): queue input for the next polls.
void LocalQueueKey(KeyPress key);
void LocalQueueMouse(MouseStatus status);  // next QueryMouse returns it
void LocalClearConsole();
// Number of Sound calls made on the local console (for tests).
int LocalSoundCount();

// Connects to the host named by the environment, if any.  Called by Memory()
// users implicitly; exposed for the host's own tests.
bool ConsoleAttached();
// Tells the host again that this process is the one running (a parent after
// its child program ended).  Nothing without a host.
void AnnounceProgram();
// Tests: forgets the connection, so that the next call looks at the
// environment again.
void ReconnectConsoleForTesting();

}  // namespace machine
