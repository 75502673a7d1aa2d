// Video services: the text screen and the 640 x 480 16-colour graphics screen,
// as the BIOS and a BASIC graphics library offer them.  All state lives in the
// shared video memory (memory.h), so a child program sees the screen its
// parent drew and the host shows whatever is there.
//
// Text output (Locate/Print) works in both modes: in text mode it writes
// character cells of the 80 x 25 screen; in graphics mode it draws 8 x 16
// glyphs on the 80 x 30 cell grid and records the characters in the text
// shadow.  Rows and columns given to these routines are 1-based, as BASIC's.
// Characters are CP437 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "machine/memory.h"

namespace machine {

// Sets the video mode (kModeText or kModeGraphics), clearing the screen, the
// viewport and the text shadow and homing the cursor.  Palette and DAC are
// reset to the mode's defaults (video_palette.cpp), the cursor is hidden and
// the text colour becomes BASIC's default: 7 on 0 in text mode, 15 on 0 in
// graphics mode.  Other modes are refused (returns false).
bool SetVideoMode(uint8_t mode);
uint8_t VideoMode();

// Text output --------------------------------------------------------------
int ScreenRows();  // 25 in text mode, 30 in graphics mode

// Colour of text output: foreground 0-15 (text mode: +16 blinks), background.
void SetTextColour(int foreground, int background);
void SetTextForeground(int foreground);
int TextForeground();
int TextBackground();

void Locate(int row, int column);  // 1-based; out-of-range values are clamped
void ShowCursor(bool visible);
int CursorRow();     // 1-based
int CursorColumn();  // 1-based

// Prints at the cursor in the current colour, moving the cursor; a text
// that runs past column 80 wraps, and the screen scrolls up when output
// passes the last row.  The last cell of the screen can be written without
// scrolling: the scroll comes with the next character.  No line end is added.
void Print(std::string_view text);
// Moves the cursor to column 1 of the next row (scrolling at the bottom).
void NewLine();
// Clears the whole screen in the current background colour; cursor home.
void ClearScreen();

// Direct cell access of the text screen (0-based row/column, 25 x 80).
void PutCell(int row, int column, uint8_t character, uint8_t attribute);
uint8_t CellCharacter(int row, int column);
uint8_t CellAttribute(int row, int column);

// Copies of the whole 80 x 25 text screen (4000 bytes).
void SaveTextScreen(std::span<uint8_t, 4000> buffer);
void RestoreTextScreen(std::span<const uint8_t, 4000> buffer);

// The screen as text, one line per row (CP437 bytes, trailing blanks kept,
// code 0 shown as a blank): the text buffer in text mode, the text shadow in
// graphics mode.  Fills `rows` lines; those past the screen's rows are "".
void ScreenTextLines(char out[][81], int rows);

// Graphics ----------------------------------------------------------------
// Coordinates are pixels; real coordinates are rounded to the nearest pixel.
// Everything is clipped to the viewport when one is set, else to the screen.

// Sets the viewport on the pixel rectangle (x0, y0)-(x1, y1), inclusive.
// relative = true: later coordinates are relative to (x0, y0) (BASIC's VIEW);
// false: coordinates stay absolute and are only clipped (VIEW SCREEN).
void SetViewport(int x0, int y0, int x1, int y1, bool relative);
void ResetViewport();
// Fills the viewport (or the whole screen) with a colour.
void ClearViewport(int colour);

void SetPixel(int x, int y, int colour);
int GetPixel(int x, int y);  // colour index, -1 outside the clip area
// Line with a 16-bit pattern: bit 15 first, one bit per pixel along the line,
// set bits drawn in the colour, clear bits left alone.
void DrawPatternLine(double x1, double y1, double x2, double y2, int colour,
                     uint16_t pattern = 0xFFFF);
void DrawRectangle(double x1, double y1, double x2, double y2, int colour,
                   bool filled);
void DrawCircle(double cx, double cy, double radius, int colour);
// Flood fill from (x, y) with a planar tile: tile rows of 4 bytes (planes blue,
// green, red, intensity; bit 7 = leftmost pixel of each 8-pixel span), as many
// rows as tile.size() / 4, repeated over the screen; the fill spreads until it
// meets pixels of border_colour or the clip edge.
void PaintTile(int x, int y, std::span<const uint8_t> tile, int border_colour);
// Flood fill with one colour.
void PaintColour(int x, int y, int colour, int border_colour);

// Copies of the whole graphics screen: its pixels (one colour index each,
// row-major) followed by its text shadow, so that what a pop-up covers can be
// put back as it was.
constexpr size_t kGraphicsScreenBytes = kGraphicsWidth * kGraphicsHeight + kTextColumns * kGraphicsTextRows;
void SaveGraphicsScreen(std::span<uint8_t, kGraphicsScreenBytes> buffer);
void RestoreGraphicsScreen(std::span<const uint8_t, kGraphicsScreenBytes> buffer);

// Palette register (0-15, 16 = overscan) and DAC register access.
void SetPaletteRegister(int index, uint8_t value);
uint8_t PaletteRegister(int index);
void SetDacRegister(int index, uint8_t red, uint8_t green, uint8_t blue);
void GetDacRegister(int index, uint8_t& red, uint8_t& green, uint8_t& blue);

// The CP437 8 x 16 font shared by the renderer and graphics text: 16 bytes per
// glyph, bit 7 the leftmost pixel.
std::span<const uint8_t, 16> Glyph(uint8_t character);

}  // namespace machine
