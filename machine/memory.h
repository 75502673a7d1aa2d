// Shared machine memory: the one block of plain data that every program of the
// suite and its console host map.  It holds what a PC keeps in memory across
// program hand-overs: video memory and state, BIOS data, the DOS state (current
// drive and directories), the host's drive and port maps, and the bytes of the
// chain block that the menu programs share.  Nothing here holds a pointer or a
// std::string, so the block means the same thing in every process.
//
// The start command creates the block (a memfd) and passes its descriptor to
// the programs it starts through the environment; a program started from a
// shell without a host gets a private, zero-filled block instead.
#pragma once

#include <cstddef>
#include <cstdint>

namespace machine {

constexpr int kTextColumns = 80;
constexpr int kTextRows = 25;
constexpr int kGraphicsWidth = 640;
constexpr int kGraphicsHeight = 480;
constexpr int kGraphicsTextRows = 30;  // 8 x 16 cells on the 640 x 480 screen
constexpr int kTextBufferBytes = kTextColumns * kTextRows * 2;  // 4000

// BIOS video modes the machine supports.
constexpr uint8_t kModeText = 3;         // 80 x 25 colour text
constexpr uint8_t kModeGraphics = 0x12;  // 640 x 480, 16 colours

// BIOS keyboard shift-flag bits (0040:0017).
constexpr uint8_t kShiftRight = 0x01;
constexpr uint8_t kShiftLeft = 0x02;
constexpr uint8_t kShiftCtrl = 0x04;
constexpr uint8_t kShiftAlt = 0x08;
constexpr uint8_t kShiftNumLock = 0x20;

struct VideoState {
  uint8_t mode;            // kModeText or kModeGraphics
  uint8_t cursor_row;      // 0-based text cell of the cursor
  uint8_t cursor_column;   // 0-based
  uint8_t cursor_visible;  // 1 = shown
  uint8_t text_foreground; // colour of text output, 0-15 (16-31 blink)
  uint8_t text_background; // 0-7 in text mode, 0-15 in graphics mode
  uint8_t viewport_active; // 1 = graphics viewport set
  uint8_t viewport_relative;  // 1 = coordinates relative to the viewport corner
  int16_t viewport_x0, viewport_y0, viewport_x1, viewport_y1;  // pixels, inclusive
  // Text screen: 2000 character/attribute pairs, row-major, character first
  // (the 4000 bytes that SaveTextScreen copies).
  uint8_t text[kTextBufferBytes];
  // Graphics screen: one colour index (0-15) per pixel, row-major.
  uint8_t pixels[kGraphicsWidth * kGraphicsHeight];
  // Characters drawn by text output in graphics mode, 80 x 30 cells, so that
  // the host can read a graphics screen as text (0 = nothing drawn there).
  uint8_t text_shadow[kTextColumns * kGraphicsTextRows];
  uint8_t palette[17];     // attribute-controller palette registers + overscan
  uint8_t dac[256][3];     // DAC registers, 6-bit red, green, blue
  uint32_t change_counter; // bumped by every change the host should show
};

struct BiosData {
  uint8_t shift_flags;        // 0040:0017 (Num Lock is bit 0x20)
  uint8_t cga_colour_select;  // last value written to the CGA colour-select port
};

constexpr int kDriveCount = 26;
constexpr int kHostPathBytes = 1024;
constexpr int kDosDirectoryBytes = 68;

// DOS state that survives a program hand-over, as DOS itself keeps it.
struct DosState {
  uint8_t current_drive;  // 0 = A
  // Current directory per drive, without drive letter and leading backslash,
  // upper case, zero-terminated ("" = root).
  char current_directory[kDriveCount][kDosDirectoryBytes];
  // Host directory of each drive letter, zero-terminated; "" = not mapped.
  char drive_root[kDriveCount][kHostPathBytes];
  // Descriptor that holds the suite's lock on its open project file; it
  // survives hand-overs as DOS keeps open handles.  0 = none.
  int32_t suite_lock_fd;
};

constexpr int kPortTargetBytes = 512;
enum class PortKind : uint8_t { kNone = 0, kDevice = 1, kCommand = 2, kFile = 3 };

struct PortTarget {
  PortKind kind;
  char target[kPortTargetBytes];  // device path, shell command or file path
};

struct PortMap {
  PortTarget lpt[3];  // LPT1-LPT3
  PortTarget com[4];  // COM1-COM4
  // Seconds a port may make no progress before its write ends with Device
  // Timeout (the [ports] timeout); 0 = the default of 30.
  uint16_t timeout_seconds;
};
constexpr int kDefaultPortTimeoutSeconds = 30;

// What the start command tells the programs about their host.
struct HostInfo {
  uint8_t host_attached;   // 1 = a console host serves this block
  uint8_t mouse_present;   // 1 = the host delivers mouse input
  uint8_t headless;        // 1 = keys come from a script
  char program_directory[kHostPathBytes];  // host directory of the executables
  char config_path[kHostPathBytes];        // configuration file in use ("" = none)
};

constexpr uint32_t kMachineMagic = 0x4B535452;  // "KSTR"
constexpr uint32_t kMachineVersion = 1;
constexpr size_t kChainBlockBytes = 2u * 1024u * 1024u;

struct MachineMemory {
  uint32_t magic;
  uint32_t version;
  uint64_t size;  // sizeof(MachineMemory), checked on attach
  VideoState video;
  BiosData bios;
  DosState dos;
  PortMap ports;
  HostInfo host;
  // The chain block of the menu programs (its layout belongs to them).
  alignas(16) uint8_t chain_block[kChainBlockBytes];
};

// The machine memory of this process: the host's block when the process was
// started under a console host, else a private zero-filled block made on first
// use.  Never fails after the first call.
MachineMemory& Memory();

// Creates a new shared block (memfd) for a console host, fills magic, version
// and size, maps it as this process's block and returns its descriptor, which
// children inherit.  Returns -1 when it cannot be created.
int CreateSharedMemory();

// Environment variables through which a host hands its block and console
// connection to the programs it starts.
inline constexpr const char* kMemoryFdVariable = "KESTRA_MACHINE_FD";
inline constexpr const char* kConsoleFdVariable = "KESTRA_CONSOLE_FD";

// The descriptor number an environment variable names (kMemoryFdVariable,
// kConsoleFdVariable); -1 when it is unset or not a number.
int InheritedDescriptor(const char* variable);

// Tests: replaces this process's block with a fresh private zero-filled one.
void ResetMemoryForTesting();

// Marks the video memory as changed for the host (bumps change_counter).
void NoteVideoChange();

}  // namespace machine
