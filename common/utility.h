// Small shared services: the display adapter detection that the installation
// options use to propose the monitor type, and the in-place string sort.
#pragma once

#include <span>
#include <string>

namespace common {

// Monitor types of the installation options.
constexpr int kAdapterMonochrome = 1;
constexpr int kAdapterCga = 2;
constexpr int kAdapterEga = 3;
constexpr int kAdapterVga = 4;
constexpr int kAdapterHercules = 5;

// The display adapter; this machine always has a VGA.
int DetectDisplayAdapter();

// Sorts the strings in place, ascending by byte value.
void SortStringArray(std::span<std::string> strings);

}  // namespace common
