#!/usr/bin/env bash
# Sets up the machine, checks the include order of the game folders (LAYERS.md), builds everything
# and runs every test three times: plainly, under AddressSanitizer (leak detection on) +
# UndefinedBehaviorSanitizer, and under ThreadSanitizer.
# Any failure or sanitizer report fails the run. (The embedded-JVM cases skip themselves under the
# sanitizers: a JVM does not run there.)
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh

jobs=$(nproc)
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)

echo "== include order (LAYERS.md)"
bash scripts/check_layers.sh

echo "== build and test"
cmake -S . -B build/main "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQV_WERROR=ON >/dev/null
cmake --build build/main -j "$jobs"
ctest --test-dir build/main -j "$jobs" --output-on-failure --no-tests=error

echo "== benchmarks (smoke run)"
for b in build/main/bench/bench_*; do
  [ -x "$b" ] || continue
  "$b" --benchmark_min_time=0.01 >/dev/null
done

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export LSAN_OPTIONS=suppressions=$PWD/scripts/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
echo "== address and undefined-behaviour sanitizers"
cmake -S . -B build/asan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=address,undefined -DQV_BENCH=OFF >/dev/null
cmake --build build/asan -j "$jobs"
ctest --test-dir build/asan -j "$jobs" --output-on-failure --no-tests=error

echo "== thread sanitizer"
export TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1
cmake -S . -B build/tsan "${gen[@]}" -DCMAKE_BUILD_TYPE=Debug -DQV_SANITIZE=thread -DQV_BENCH=OFF >/dev/null
cmake --build build/tsan -j "$jobs"
ctest --test-dir build/tsan -j "$jobs" --output-on-failure --no-tests=error

# The libFuzzer harnesses of fuzz/ (their own clang build), each a short fixed run from its
# seed corpus; long campaigns are scripts/fuzz.sh --time.
echo "== fuzz harnesses (smoke runs)"
bash scripts/fuzz.sh --smoke
echo "== all tests passed"
