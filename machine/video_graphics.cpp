// Graphics primitives of the 640 x 480 16-colour screen, drawn into the
// shared video memory (one colour index per pixel): the viewport, pixels,
// patterned lines, rectangles, circles and flood fills with a planar tile.
//
// Every primitive goes through one clip area: the viewport when one is set,
// else the whole screen.  A relative viewport also moves the origin to its
// top-left corner (BASIC's VIEW); an absolute one only clips (VIEW SCREEN).
// Real coordinates are rounded to the nearest pixel, ties to even, as
// BASIC's integer conversion does.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

#include "machine/memory.h"
#include "machine/video.h"
#include "machine/video_internal.h"

namespace machine {
namespace {

struct ClipArea {
  int left, top, right, bottom;  // inclusive, screen pixels
  int origin_x, origin_y;        // added to every coordinate given
};

ClipArea CurrentClip(const VideoState& video) {
  if (!video.viewport_active) return {0, 0, kGraphicsWidth - 1, kGraphicsHeight - 1, 0, 0};
  ClipArea clip{video.viewport_x0, video.viewport_y0, video.viewport_x1, video.viewport_y1, 0, 0};
  if (video.viewport_relative) {
    clip.origin_x = clip.left;
    clip.origin_y = clip.top;
  }
  return clip;
}

bool Inside(const ClipArea& clip, int x, int y) {
  return x >= clip.left && x <= clip.right && y >= clip.top && y <= clip.bottom;
}

// x, y in screen pixels.
void Plot(VideoState& video, const ClipArea& clip, int x, int y, int colour) {
  if (Inside(clip, x, y)) video.pixels[y * kGraphicsWidth + x] = static_cast<uint8_t>(colour & 0x0F);
}

// Coordinates beyond the 16-bit range BASIC accepts cannot reach the screen
// in any meaningful way; limiting them keeps the integer arithmetic bounded.
constexpr double kCoordinateLimit = 32767.0;

int RoundCoordinate(double value) {
  return static_cast<int>(std::nearbyint(std::clamp(value, -kCoordinateLimit, kCoordinateLimit)));
}

// Cuts the segment to the square of +-kCoordinateLimit (Liang-Barsky), so
// that a far end point keeps the line's direction.  False when nothing of the
// segment is left or a coordinate is not a number.
bool LimitSegment(double& x1, double& y1, double& x2, double& y2) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return false;
  const double dx = x2 - x1;
  const double dy = y2 - y1;
  double t0 = 0.0;
  double t1 = 1.0;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 + kCoordinateLimit, kCoordinateLimit - x1, y1 + kCoordinateLimit, kCoordinateLimit - y1};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0.0) {
      if (q[i] < 0.0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0.0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const double start_x = x1 + t0 * dx;
  const double start_y = y1 + t0 * dy;
  x2 = x1 + t1 * dx;
  y2 = y1 + t1 * dy;
  x1 = start_x;
  y1 = start_y;
  return true;
}

// Bresenham line between screen pixels, the pattern's bit 15 on the first
// pixel, one bit per pixel; clipped pixels still use up their bit.
void LinePixels(VideoState& video, const ClipArea& clip, int x1, int y1, int x2, int y2, int colour,
                uint16_t pattern) {
  const int dx = std::abs(x2 - x1);
  const int dy = -std::abs(y2 - y1);
  const int step_x = x1 < x2 ? 1 : -1;
  const int step_y = y1 < y2 ? 1 : -1;
  int error = dx + dy;
  int bit = 15;
  int x = x1;
  int y = y1;
  while (true) {
    if ((pattern >> bit) & 1) Plot(video, clip, x, y, colour);
    bit = (bit + 15) & 15;
    if (x == x2 && y == y2) break;
    const int doubled = 2 * error;
    if (doubled >= dy) {
      error += dy;
      x += step_x;
    }
    if (doubled <= dx) {
      error += dx;
      y += step_y;
    }
  }
}

// Colour of the planar tile at screen pixel (x, y): tile row y mod rows,
// bit 7 - (x mod 8) of the row's blue, green, red and intensity bytes.
int TileColour(std::span<const uint8_t> tile, int rows, int x, int y) {
  const uint8_t* row = tile.data() + (y % rows) * 4;
  const int bit = 7 - (x & 7);
  int colour = 0;
  for (int plane = 0; plane < 4; ++plane) colour |= ((row[plane] >> bit) & 1) << plane;
  return colour;
}

// Scan-line flood fill from screen pixel (x, y) over the pixels that are not
// border_colour, within the clip area.  A visited map decides which pixels
// belong to the region, so painting a pixel in the border colour (a tile
// that contains it) neither stops nor loops the fill.
void FloodFill(VideoState& video, const ClipArea& clip, int x, int y, std::span<const uint8_t> tile,
               int border_colour) {
  const int rows = static_cast<int>(tile.size() / 4);
  if (rows == 0 || !Inside(clip, x, y)) return;
  const uint8_t border = static_cast<uint8_t>(border_colour & 0x0F);
  std::vector<uint8_t> visited(static_cast<size_t>(kGraphicsWidth) * kGraphicsHeight, 0);
  auto fillable = [&](int px, int py) {
    const int index = py * kGraphicsWidth + px;
    return !visited[index] && video.pixels[index] != border;
  };
  std::vector<std::pair<int, int>> seeds{{x, y}};
  while (!seeds.empty()) {
    const auto [seed_x, seed_y] = seeds.back();
    seeds.pop_back();
    if (!fillable(seed_x, seed_y)) continue;
    int left = seed_x;
    int right = seed_x;
    while (left > clip.left && fillable(left - 1, seed_y)) --left;
    while (right < clip.right && fillable(right + 1, seed_y)) ++right;
    for (int px = left; px <= right; ++px) {
      visited[seed_y * kGraphicsWidth + px] = 1;
      video.pixels[seed_y * kGraphicsWidth + px] = static_cast<uint8_t>(TileColour(tile, rows, px, seed_y));
    }
    for (int next_y : {seed_y - 1, seed_y + 1}) {
      if (next_y < clip.top || next_y > clip.bottom) continue;
      for (int px = left; px <= right; ++px) {
        if (fillable(px, next_y) && (px == left || !fillable(px - 1, next_y))) seeds.emplace_back(px, next_y);
      }
    }
  }
}

}  // namespace

namespace video_detail {

void FillPixels(VideoState& video, int left, int top, int right, int bottom, int colour) {
  for (int y = top; y <= bottom; ++y) {
    std::memset(video.pixels + y * kGraphicsWidth + left, colour & 0x0F, static_cast<size_t>(right - left + 1));
  }
}

}  // namespace video_detail

void SetViewport(int x0, int y0, int x1, int y1, bool relative) {
  VideoState& video = Memory().video;
  if (x0 > x1) std::swap(x0, x1);
  if (y0 > y1) std::swap(y0, y1);
  video.viewport_x0 = static_cast<int16_t>(std::clamp(x0, 0, kGraphicsWidth - 1));
  video.viewport_y0 = static_cast<int16_t>(std::clamp(y0, 0, kGraphicsHeight - 1));
  video.viewport_x1 = static_cast<int16_t>(std::clamp(x1, 0, kGraphicsWidth - 1));
  video.viewport_y1 = static_cast<int16_t>(std::clamp(y1, 0, kGraphicsHeight - 1));
  video.viewport_active = 1;
  video.viewport_relative = relative ? 1 : 0;
}

void ResetViewport() {
  VideoState& video = Memory().video;
  video.viewport_active = 0;
  video.viewport_relative = 0;
  video.viewport_x0 = 0;
  video.viewport_y0 = 0;
  video.viewport_x1 = kGraphicsWidth - 1;
  video.viewport_y1 = kGraphicsHeight - 1;
}

void ClearViewport(int colour) {
  VideoState& video = Memory().video;
  const ClipArea clip = CurrentClip(video);
  video_detail::FillPixels(video, clip.left, clip.top, clip.right, clip.bottom, colour);
  video_detail::ClearShadowCells(video, clip.left, clip.top, clip.right, clip.bottom);
  NoteVideoChange();
}

void SetPixel(int x, int y, int colour) {
  VideoState& video = Memory().video;
  const ClipArea clip = CurrentClip(video);
  Plot(video, clip, x + clip.origin_x, y + clip.origin_y, colour);
  NoteVideoChange();
}

int GetPixel(int x, int y) {
  const VideoState& video = Memory().video;
  const ClipArea clip = CurrentClip(video);
  x += clip.origin_x;
  y += clip.origin_y;
  if (!Inside(clip, x, y)) return -1;
  return video.pixels[y * kGraphicsWidth + x];
}

void DrawPatternLine(double x1, double y1, double x2, double y2, int colour, uint16_t pattern) {
  if (!LimitSegment(x1, y1, x2, y2)) return;
  VideoState& video = Memory().video;
  const ClipArea clip = CurrentClip(video);
  LinePixels(video, clip, RoundCoordinate(x1) + clip.origin_x, RoundCoordinate(y1) + clip.origin_y,
             RoundCoordinate(x2) + clip.origin_x, RoundCoordinate(y2) + clip.origin_y, colour, pattern);
  NoteVideoChange();
}

void DrawRectangle(double x1, double y1, double x2, double y2, int colour, bool filled) {
  if (!std::isfinite(x1) || !std::isfinite(y1) || !std::isfinite(x2) || !std::isfinite(y2)) return;
  VideoState& video = Memory().video;
  const ClipArea clip = CurrentClip(video);
  int left = RoundCoordinate(x1) + clip.origin_x;
  int top = RoundCoordinate(y1) + clip.origin_y;
  int right = RoundCoordinate(x2) + clip.origin_x;
  int bottom = RoundCoordinate(y2) + clip.origin_y;
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  if (filled) {
    left = std::max(left, clip.left);
    right = std::min(right, clip.right);
    top = std::max(top, clip.top);
    bottom = std::min(bottom, clip.bottom);
    if (left <= right && top <= bottom) video_detail::FillPixels(video, left, top, right, bottom, colour);
  } else {
    LinePixels(video, clip, left, top, right, top, colour, 0xFFFF);
    LinePixels(video, clip, right, top, right, bottom, colour, 0xFFFF);
    LinePixels(video, clip, right, bottom, left, bottom, colour, 0xFFFF);
    LinePixels(video, clip, left, bottom, left, top, colour, 0xFFFF);
  }
  NoteVideoChange();
}

void DrawCircle(double cx, double cy, double radius, int colour) {
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius) || radius < 0) return;
  VideoState& video = Memory().video;
  const ClipArea clip = CurrentClip(video);
  const int centre_x = RoundCoordinate(cx) + clip.origin_x;
  const int centre_y = RoundCoordinate(cy) + clip.origin_y;
  // Midpoint circle: one octant walked, the other seven by symmetry.
  int x = RoundCoordinate(radius);
  int y = 0;
  int error = 1 - x;
  while (x >= y) {
    const int points[8][2] = {{x, y}, {y, x}, {-y, x}, {-x, y}, {-x, -y}, {-y, -x}, {y, -x}, {x, -y}};
    for (const auto& point : points) Plot(video, clip, centre_x + point[0], centre_y + point[1], colour);
    ++y;
    if (error < 0) {
      error += 2 * y + 1;
    } else {
      --x;
      error += 2 * (y - x) + 1;
    }
  }
  NoteVideoChange();
}

void PaintTile(int x, int y, std::span<const uint8_t> tile, int border_colour) {
  VideoState& video = Memory().video;
  const ClipArea clip = CurrentClip(video);
  FloodFill(video, clip, x + clip.origin_x, y + clip.origin_y, tile, border_colour);
  NoteVideoChange();
}

void PaintColour(int x, int y, int colour, int border_colour) {
  uint8_t tile[4];
  for (int plane = 0; plane < 4; ++plane) tile[plane] = ((colour >> plane) & 1) ? 0xFF : 0x00;
  PaintTile(x, y, tile, border_colour);
}

static_assert(kGraphicsScreenBytes == sizeof(VideoState::pixels) + sizeof(VideoState::text_shadow));

void SaveGraphicsScreen(std::span<uint8_t, kGraphicsScreenBytes> buffer) {
  const VideoState& video = Memory().video;
  std::memcpy(buffer.data(), video.pixels, sizeof video.pixels);
  std::memcpy(buffer.data() + sizeof video.pixels, video.text_shadow, sizeof video.text_shadow);
}

void RestoreGraphicsScreen(std::span<const uint8_t, kGraphicsScreenBytes> buffer) {
  VideoState& video = Memory().video;
  std::memcpy(video.pixels, buffer.data(), sizeof video.pixels);
  std::memcpy(video.text_shadow, buffer.data() + sizeof video.pixels, sizeof video.text_shadow);
  NoteVideoChange();
}

}  // namespace machine
