// The display module: the DisplayType table and the recorded display state.
// Rests on the machine's video services for the two modes it can switch.
#include "picture/display.h"

#include "machine/machine.h"

namespace picture {
namespace {

struct DisplayRow {
  int type;
  int width, height, bytes_per_line, colours;
  bool text;  // text modes record only their number
};

// Width x height, bytes per line (0 where the table gives none), colours.
constexpr DisplayRow kDisplayTable[] = {
    {0, 0, 0, 0, 0, true},          {1, 0, 0, 0, 0, true},
    {2, 0, 0, 0, 0, true},          {3, 0, 0, 0, 0, true},
    {7, 0, 0, 0, 0, true},
    {4, 320, 200, 80, 4, false},    {5, 320, 200, 80, 4, false},
    {6, 640, 200, 80, 2, false},    {13, 320, 200, 40, 16, false},
    {14, 640, 200, 80, 16, false},  {15, 640, 350, 80, 16, false},
    {16, 640, 350, 80, 16, false},  {17, 640, 480, 80, 2, false},
    {18, 640, 480, 80, 16, false},  {19, 320, 200, 320, 256, false},
    {20, 720, 348, 90, 2, false},   {25, 640, 480, 0, 256, false},
    {30, 320, 200, 0, 0, false},    {31, 640, 200, 0, 0, false},
    {32, 640, 400, 0, 0, false},    {40, 640, 480, 80, 0, false},
    {80, 640, 480, 80, 0, false},   {64, 640, 400, 0, 2, false},
    {65, 640, 200, 0, 0, false},    {66, 640, 400, 0, 0, false},
    {88, 800, 600, 100, 16, false}, {89, 800, 600, 100, 2, false},
    {98, 800, 600, 100, 16, false}, {94, 640, 400, 640, 256, false},
    {102, 640, 400, 640, 256, false}, {95, 640, 480, 640, 256, false},
    {103, 640, 480, 640, 256, false}, {99, 1024, 768, 128, 2, false},
    {100, 1024, 768, 128, 2, false}, {101, 1024, 768, 128, 16, false},
    {105, 800, 600, 800, 256, false}, {8514, 1024, 768, 0, 64, false},
};

// The one display state of the program. CurrentDisplay hands out a reference to it, so a change
// made there shows in DisplayWidth and the other queries.
DisplayState state;

// The type numbers have gaps and are not in order, so the table is searched row by row. An unknown
// type gives nullptr.
const DisplayRow* FindRow(int type) {
  for (const DisplayRow& row : kDisplayTable)
    if (row.type == type) return &row;
  return nullptr;
}

}  // namespace

DisplayState& CurrentDisplay() { return state; }

// Assigns in place, so references from CurrentDisplay stay valid.
void ResetDisplayState() { state = DisplayState{}; }

// Records a type without switching the video mode. An unknown type returns -1 before anything is
// changed; a text type changes only the number and keeps the earlier sizes. Type 4 with a colour
// above 3 is recorded as type 5.
int SelectDisplayType(int type, int colour, int /*palette*/) {
  if (type == 4 && colour > 3) type = 5;
  const DisplayRow* row = FindRow(type);
  if (row == nullptr) return -1;
  state.type = type;
  if (row->text) return 0;
  state.width = row->width;
  state.height = row->height;
  state.colours = row->colours;
  // A 0 in the table means not given, so the earlier value stays, as with type 25.
  if (row->bytes_per_line != 0) state.bytes_per_line = row->bytes_per_line;
  state.clip_x0 = 0;
  state.clip_y0 = 0;
  // The clip limits are inclusive: a width of 640 gives 0 to 639.
  state.clip_x1 = row->width - 1;
  state.clip_y1 = row->height - 1;
  // Type 20 uses B000, types 4 to 6 use B800, the other graphics types A000.
  state.segment = type == 20 ? 0xB000 : (type >= 4 && type <= 6) ? 0xB800 : 0xA000;
  state.palette_registers = type >= 8 ? kEgaPaletteRegisters : std::array<uint8_t, 16>{};
  return 0;
}

// Records the type first, so an unknown one fails before the hardware is touched. Only 18 and 3
// switch the video mode; the other known types are just recorded and still return 0.
int SetDisplayMode(int type, int colour, int palette) {
  if (SelectDisplayType(type, colour, palette) != 0) return -1;
  if (type == 18) machine::SetVideoMode(machine::kModeGraphics);
  if (type == 3) machine::SetVideoMode(machine::kModeText);
  return 0;
}

// A negative type means that none is recorded; the machine's current mode answers instead.
int DisplayTypeNumber() { return state.type >= 0 ? state.type : machine::VideoMode(); }
int DisplayWidth() { return state.width; }
int DisplayHeight() { return state.height; }
int DisplayColours() { return state.colours; }

}  // namespace picture
