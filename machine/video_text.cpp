// Video mode setting and text output on the shared video memory (memory.h).
//
// Text mode writes character/attribute pairs into the 80 x 25 text buffer.
// Graphics mode draws the 8 x 16 glyphs of the screen font on the 80 x 30
// cell grid, foreground on a painted background as BASIC's PRINT does, and
// records each character in the text shadow so that the screen can be read
// as text.  Text output ignores the graphics viewport.
//
// Cursor: after a character is written in column 80 the cursor moves to the
// next row, except on the last row, where it stays past the end (column
// index 80) so that the last cell of the screen can be written without
// scrolling; the next character printed there scrolls the screen first.
#include <algorithm>
#include <cstring>
#include <string_view>

#include "machine/font8x16.h"
#include "machine/memory.h"
#include "machine/video.h"
#include "machine/video_internal.h"

namespace machine {
namespace {

constexpr int kGlyphRows = 16;
constexpr int kGlyphColumns = 8;
constexpr uint8_t kBlank = ' ';
constexpr uint8_t kDefaultAttribute = 0x07;

int RowsOf(const VideoState& video) {
  return video.mode == kModeGraphics ? kGraphicsTextRows : kTextRows;
}

// Text-mode attribute of the current colour: foreground in bits 0-3, the
// background (0-7) in bits 4-6, blink (foreground 16-31) in bit 7.
uint8_t TextAttribute(const VideoState& video) {
  return static_cast<uint8_t>((video.text_foreground & 0x0F) | ((video.text_background & 0x07) << 4) |
                              ((video.text_foreground & 0x10) ? 0x80 : 0));
}

void FillTextRow(VideoState& video, int row, uint8_t attribute) {
  for (int column = 0; column < kTextColumns; ++column) {
    video.text[(row * kTextColumns + column) * 2] = kBlank;
    video.text[(row * kTextColumns + column) * 2 + 1] = attribute;
  }
}

// Moves the whole screen up one text row; the new bottom row is blank in the
// current background.
void ScrollUp(VideoState& video) {
  if (video.mode == kModeGraphics) {
    constexpr int kRowPixels = kGraphicsWidth * kGlyphRows;
    std::memmove(video.pixels, video.pixels + kRowPixels, sizeof video.pixels - kRowPixels);
    video_detail::FillPixels(video, 0, kGraphicsHeight - kGlyphRows, kGraphicsWidth - 1,
                             kGraphicsHeight - 1, video.text_background & 0x0F);
    std::memmove(video.text_shadow, video.text_shadow + kTextColumns, sizeof video.text_shadow - kTextColumns);
    std::memset(video.text_shadow + sizeof video.text_shadow - kTextColumns, 0, kTextColumns);
  } else {
    constexpr int kRowBytes = kTextColumns * 2;
    std::memmove(video.text, video.text + kRowBytes, sizeof video.text - kRowBytes);
    FillTextRow(video, kTextRows - 1, TextAttribute(video));
  }
}

void AdvanceRow(VideoState& video) {
  video.cursor_column = 0;
  if (video.cursor_row + 1 < RowsOf(video)) {
    ++video.cursor_row;
  } else {
    ScrollUp(video);
  }
}

// Draws one character at a graphics-mode cell and records it in the shadow.
void DrawGlyphCell(VideoState& video, int row, int column, uint8_t character) {
  const uint8_t foreground = video.text_foreground & 0x0F;
  const uint8_t background = video.text_background & 0x0F;
  for (int line = 0; line < kGlyphRows; ++line) {
    const uint8_t bits = kFont8x16[character][line];
    uint8_t* out = video.pixels + (row * kGlyphRows + line) * kGraphicsWidth + column * kGlyphColumns;
    for (int x = 0; x < kGlyphColumns; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
  }
  video.text_shadow[row * kTextColumns + column] = character;
}

void PutCharacter(VideoState& video, uint8_t character) {
  if (video.cursor_column >= kTextColumns) AdvanceRow(video);
  const int row = video.cursor_row;
  const int column = video.cursor_column;
  if (video.mode == kModeGraphics) {
    DrawGlyphCell(video, row, column, character);
  } else {
    video.text[(row * kTextColumns + column) * 2] = character;
    video.text[(row * kTextColumns + column) * 2 + 1] = TextAttribute(video);
  }
  if (column + 1 < kTextColumns) {
    ++video.cursor_column;
  } else if (row + 1 < RowsOf(video)) {
    AdvanceRow(video);
  } else {
    video.cursor_column = kTextColumns;  // wrap deferred on the last row
  }
}

bool ValidCell(int row, int column) {
  return row >= 0 && row < kTextRows && column >= 0 && column < kTextColumns;
}

}  // namespace

bool SetVideoMode(uint8_t mode) {
  if (mode != kModeText && mode != kModeGraphics) return false;
  VideoState& video = Memory().video;
  video.mode = mode;
  for (int row = 0; row < kTextRows; ++row) FillTextRow(video, row, kDefaultAttribute);
  std::memset(video.pixels, 0, sizeof video.pixels);
  std::memset(video.text_shadow, 0, sizeof video.text_shadow);
  ResetViewport();
  video.cursor_row = 0;
  video.cursor_column = 0;
  video.cursor_visible = 0;
  // BASIC's default colours after a mode change.
  video.text_foreground = mode == kModeGraphics ? 15 : 7;
  video.text_background = 0;
  video_detail::ResetPaletteAndDac(video);
  NoteVideoChange();
  return true;
}

uint8_t VideoMode() { return Memory().video.mode; }

int ScreenRows() { return RowsOf(Memory().video); }

void SetTextColour(int foreground, int background) {
  VideoState& video = Memory().video;
  video.text_foreground = static_cast<uint8_t>(foreground & 0x1F);
  video.text_background = static_cast<uint8_t>(background & 0x0F);
}

void SetTextForeground(int foreground) { Memory().video.text_foreground = static_cast<uint8_t>(foreground & 0x1F); }

int TextForeground() { return Memory().video.text_foreground; }

int TextBackground() { return Memory().video.text_background; }

void Locate(int row, int column) {
  VideoState& video = Memory().video;
  video.cursor_row = static_cast<uint8_t>(std::clamp(row, 1, RowsOf(video)) - 1);
  video.cursor_column = static_cast<uint8_t>(std::clamp(column, 1, kTextColumns) - 1);
  NoteVideoChange();
}

void ShowCursor(bool visible) {
  Memory().video.cursor_visible = visible ? 1 : 0;
  NoteVideoChange();
}

int CursorRow() { return Memory().video.cursor_row + 1; }

int CursorColumn() { return std::min<int>(Memory().video.cursor_column, kTextColumns - 1) + 1; }

void Print(std::string_view text) {
  VideoState& video = Memory().video;
  for (char c : text) PutCharacter(video, static_cast<uint8_t>(c));
  NoteVideoChange();
}

void NewLine() {
  AdvanceRow(Memory().video);
  NoteVideoChange();
}

void ClearScreen() {
  VideoState& video = Memory().video;
  if (video.mode == kModeGraphics) {
    video_detail::FillPixels(video, 0, 0, kGraphicsWidth - 1, kGraphicsHeight - 1, video.text_background & 0x0F);
    std::memset(video.text_shadow, 0, sizeof video.text_shadow);
  } else {
    for (int row = 0; row < kTextRows; ++row) FillTextRow(video, row, TextAttribute(video));
  }
  video.cursor_row = 0;
  video.cursor_column = 0;
  NoteVideoChange();
}

void PutCell(int row, int column, uint8_t character, uint8_t attribute) {
  if (!ValidCell(row, column)) return;
  VideoState& video = Memory().video;
  video.text[(row * kTextColumns + column) * 2] = character;
  video.text[(row * kTextColumns + column) * 2 + 1] = attribute;
  NoteVideoChange();
}

uint8_t CellCharacter(int row, int column) {
  if (!ValidCell(row, column)) return 0;
  return Memory().video.text[(row * kTextColumns + column) * 2];
}

uint8_t CellAttribute(int row, int column) {
  if (!ValidCell(row, column)) return 0;
  return Memory().video.text[(row * kTextColumns + column) * 2 + 1];
}

void SaveTextScreen(std::span<uint8_t, 4000> buffer) {
  std::memcpy(buffer.data(), Memory().video.text, kTextBufferBytes);
}

void RestoreTextScreen(std::span<const uint8_t, 4000> buffer) {
  std::memcpy(Memory().video.text, buffer.data(), kTextBufferBytes);
  NoteVideoChange();
}

void ScreenTextLines(char out[][81], int rows) {
  const VideoState& video = Memory().video;
  const int screen_rows = RowsOf(video);
  for (int row = 0; row < rows; ++row) {
    if (row >= screen_rows) {
      out[row][0] = '\0';
      continue;
    }
    for (int column = 0; column < kTextColumns; ++column) {
      const uint8_t character = video.mode == kModeGraphics ? video.text_shadow[row * kTextColumns + column]
                                                            : video.text[(row * kTextColumns + column) * 2];
      out[row][column] = static_cast<char>(character == 0 ? kBlank : character);
    }
    out[row][kTextColumns] = '\0';
  }
}

std::span<const uint8_t, 16> Glyph(uint8_t character) {
  return std::span<const uint8_t, 16>(kFont8x16[character], 16);
}

namespace video_detail {

void ClearShadowCells(VideoState& video, int left, int top, int right, int bottom) {
  // Cells whose first and last pixel both lie inside the rectangle.
  const int first_column = (left + kGlyphColumns - 1) / kGlyphColumns;
  const int last_column = (right + 1) / kGlyphColumns - 1;
  const int first_row = (top + kGlyphRows - 1) / kGlyphRows;
  const int last_row = (bottom + 1) / kGlyphRows - 1;
  for (int row = std::max(first_row, 0); row <= std::min(last_row, kGraphicsTextRows - 1); ++row) {
    for (int column = std::max(first_column, 0); column <= std::min(last_column, kTextColumns - 1); ++column) {
      video.text_shadow[row * kTextColumns + column] = 0;
    }
  }
}

}  // namespace video_detail

}  // namespace machine
