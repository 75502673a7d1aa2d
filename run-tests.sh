#!/usr/bin/env bash
# Builds KESTRA and runs its tests: installs what it needs, then builds and runs
# the test suite.  `--sanitize` builds and tests with ASan and UBSan instead.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build"
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
if [ "${1:-}" = "--sanitize" ]; then
  build="$here/build-sanitize"
  options=(-DCMAKE_BUILD_TYPE=Debug -DKESTRA_SANITIZE=ON -DKESTRA_BENCHMARKS=OFF)
fi
"$here/scripts/install-deps.sh"
cmake -S "$here" -B "$build" -G Ninja "${options[@]}"
cmake --build "$build"
cd "$build"
ctest --output-on-failure --timeout 240 -j "$(nproc)"
