// The run-time error number a piece of code stops with, for the tests of the
// routines that raise run-time errors.
#pragma once

#include <functional>

#include "machine/errors.h"

namespace kestra_test {

// The number of the run-time error `body` raises; 0 when it runs through.
inline int RunTimeNumberOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const machine::RunTimeFailure& failure) {
    return failure.number;
  }
  return 0;
}

}  // namespace kestra_test
