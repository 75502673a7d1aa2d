// Helpers shared by the plot engine's modules (and its tests): rounding as
// the engine rounds, and the pixel conversions in double precision so that
// far-off curve points never overflow.
#pragma once

namespace plot {

// Nearest integer, halves to even (BASIC's rounding).
double Nint(double value);
// Nint as an int, held within +-1e9 (NaN gives the low bound).
int NintInt(double value);
// The virtual position of (time, current) relative to the plot corner,
// rounded, held within +-1e6.
void MapCurvePointVirtual(float time, float current, double& vx, double& vy);
// The same position in whole pixels (x 640/999, y 480/999).
void MapCurvePointPixels(float time, float current, double& px, double& py);
double ScaleToScreenX(double vx);
double ScaleToScreenY(double vy);
// Line end points: virtual to real pixels (x 0.639, y 0.479).
double LineX(double vx);
double LineY(double vy);
// Pixel corners of the plot viewport (inclusive): the plot rectangle by
// ScaleToScreen, the right edge 2 pixels and the bottom edge 1 pixel in.
void PlotViewportPixels(int& x0, int& y0, int& x1, int& y1);

}  // namespace plot
