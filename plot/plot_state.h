// The plot engine's state in the chain block: the host program, the plot
// rectangle, grid settings, axis limits and the scale values derived from them,
// the working settings of the device being drawn, the shared device record
// buffer and the drawing numbers.  Plain fixed-size data only: the block is
// shared memory that survives each hand-over.
#pragma once

#include <cstdint>

namespace plot {

constexpr int kDeviceRecordBytes = 720;

struct PlotWindow {
  int16_t PlotX0;      // left edge, virtual units
  int16_t PlotY0;      // top edge
  int16_t PlotHeight;
  int16_t PlotWidth;
};

struct AxisRanges {
  float AxisMinCurrent;  // axis units (amperes / CurrentMultiplier)
  float AxisMaxCurrent;
  float AxisMinTime;     // seconds
  float AxisMaxTime;
};

struct PlotState {
  int16_t HostNumber;    // 2 editor, 4 hardcopy, 5 curve database manager
  PlotWindow Window;
  int16_t GridDensity;   // 0..3
  int16_t GridLineStyle; // 0..3
  int16_t CurrentMultiplier;  // 1, 10 or 100
  AxisRanges Axis;
  // Derived by ComputeAxisScales only.
  float TimeStepRatio;
  float CurrentStepRatio;
  float CurrentDecades;
  float TimeDecades;
  float InvLn10;
  // Working settings of the device being drawn (S1..S15, O1..O15; index 0 = 1).
  float S[15];
  int16_t O[15];
  int16_t SlotState[10];       // per-slot word of the engine
  int16_t CurrentDrawing;      // drawing number shown
  int16_t PreviousDrawing;
  int16_t DisplayOption;       // options word handed to the engine
  // The device record being drawn, as stored in its curve database (720
  // bytes, encoded); the drawing driver reads each slot's record into it.
  uint8_t DeviceBuffer[kDeviceRecordBytes];
};

}  // namespace plot
