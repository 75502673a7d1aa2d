#!/usr/bin/env bash
# Builds the libFuzzer targets (clang, with ASan and UBSan over the whole tree)
# and runs each for a bounded time: fuzz.sh [SECONDS_PER_TARGET] [RUNS].
# Inputs that once failed (fuzz/regressions/TARGET/) are replayed first.  With
# RUNS the run is repeatable: a fixed seed, an empty corpus and at most RUNS
# inputs per target, still cut at the time limit.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
seconds="${1:-30}"
runs="${2:-}"
limits=(-max_total_time="$seconds")
[ -n "$runs" ] && limits+=(-seed=1 -runs="$runs")
build="$here/build-fuzz"
CC=clang CXX=clang++ cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTRA_FUZZ=ON -DKESTRA_SANITIZE=ON -DKESTRA_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS=-fsanitize=fuzzer-no-link >/dev/null
targets=()
for source in "$here"/fuzz/*_fuzz.cpp; do targets+=("$(basename "$source" .cpp)"); done
cmake --build "$build" --target "${targets[@]}"
for target in "${targets[@]}"; do
  corpus="$build/corpus/$target"
  if [ -n "$runs" ]; then
    corpus="$build/corpus-repeatable/$target"
    rm -rf "$corpus"
  fi
  mkdir -p "$corpus"
  regressions="$here/fuzz/regressions/$target"
  if [ -d "$regressions" ]; then
    "$build/fuzz-bin/$target" "$regressions"/* 2>"$build/$target.log" \
      || { tail -40 "$build/$target.log"; echo "fuzz target $target fails a saved input"; exit 1; }
  fi
  echo "fuzzing $target for ${seconds}s${runs:+ or $runs inputs}"
  "$build/fuzz-bin/$target" "${limits[@]}" -print_final_stats=0 "$corpus" 2>"$build/$target.log" \
    || { tail -40 "$build/$target.log"; echo "fuzz target $target failed"; exit 1; }
done
echo "fuzz: ${#targets[@]} targets ran up to ${seconds}s each without a failure"
