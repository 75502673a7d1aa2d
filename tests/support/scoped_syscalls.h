// One test's replacement of entries of the machine layer's system-call table:
// the table is saved when the struct is made and put back when it goes, so
// that an injected failure never outlives its test.
#pragma once

#include "machine/syscalls.h"

namespace kestra_test {

struct ScopedSyscalls {
  machine::FileSyscalls saved = machine::Syscalls();
  ScopedSyscalls() = default;
  ~ScopedSyscalls() { machine::Syscalls() = saved; }
  ScopedSyscalls(const ScopedSyscalls&) = delete;
  ScopedSyscalls& operator=(const ScopedSyscalls&) = delete;
  // The table in use, to replace entries of.
  machine::FileSyscalls& table() const { return machine::Syscalls(); }
};

}  // namespace kestra_test
