// The key benchmark's program: reads COUNT keys through the suite's key
// reader (GetKey, as every screen does) under a console host, and prints how
// many nanoseconds passed from the first key to the last.
#include <time.h>

#include <cstdio>
#include <cstdlib>

#include "common/keys.h"

namespace {

long long NowNs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
}

}  // namespace

int main(int argc, char** argv) {
  const long count = argc > 1 ? std::strtol(argv[1], nullptr, 10) : 0;
  if (count < 2) return 2;
  common::GetKey();
  const long long first = NowNs();
  for (long i = 1; i < count; ++i) common::GetKey();
  std::printf("%lld\n", NowNs() - first);
  return 0;
}
