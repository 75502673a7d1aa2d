#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with ASan and UBSan over the whole tree)
# and runs each for a bounded time: fuzz.sh [SECONDS_PER_TARGET].
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
build="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRA_FUZZ=ON -DKESTRA_SANITIZE=ON -DKESTRA_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets=()
for source in "$here"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" --target "${targets[@]}"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  mkdir -p "$corpus"
  echo "fuzzing $target for ${seconds}s"
  "$build/fuzz-bin/$target" -max_total_time="$seconds" -print_final_stats=0 "$corpus" 2>"$build/$target.log" \
    || { tail -40 "$build/$target.log"; echo "fuzz target $target failed"; exit 1; }
done
echo "fuzz: ${#targets[@]} targets ran ${seconds}s each without a failure"
