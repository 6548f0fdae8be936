#!/usr/bin/env bash
# Builds the libFuzzer harnesses (clang, AddressSanitizer + UndefinedBehaviorSanitizer) and runs them.
#
#   scripts/fuzz.sh [--smoke] [--time SECONDS] [--workers N] [HARNESS...]
#
# --smoke      every harness a short fixed number of runs from its seed corpus (the test step)
# --time S     a campaign: each harness for S seconds (default 600), its corpus growing in
#              build/fuzz/campaign/<harness>; crashes land in build/fuzz/crashes/<harness>/
# --workers N  harnesses run side by side (default 1, at most 2: the machine is shared)
# HARNESS      names from fuzz/ (save_file, server_reply, host_answers, png, jpeg, play); default all
#
# Ends with one line per harness: executions, coverage (edges) and features, and the exit status.
set -euo pipefail
# Read whole before it runs, so an edit during a long campaign cannot change what it does next.
{
cd "$(dirname "$0")/.."

mode=campaign seconds=600 workers=1 smokeRuns=300
names=()
while [ $# -gt 0 ]; do
  case "$1" in
    --smoke) mode=smoke ;;
    --time) seconds="$2"; shift ;;
    --workers) workers="$2"; shift ;;
    -h|--help) sed -n '2,13p' "$0"; exit 0 ;;
    *) names+=("$1") ;;
  esac
  shift
done
[ "$workers" -ge 1 ] && [ "$workers" -le 2 ] || { echo "fuzz: --workers is 1 or 2" >&2; exit 2; }
if [ ${#names[@]} -eq 0 ]; then
  for f in fuzz/*.cpp; do
    n=$(basename "$f" .cpp)
    [ "$n" = seeds ] || names+=("$n")
  done
fi

gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
build=build/fuzz
cmake -S . -B "$build" "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_C_COMPILER=clang \
  -DCMAKE_CXX_COMPILER=clang++ -DQV_FUZZ=ON -DBUILD_TESTING=OFF -DQV_BENCH=OFF >/dev/null
cmake --build "$build" -j 3 --target fuzz_all

# The save harness writes a file each run: a memory-backed folder keeps that off the disk.
[ -d /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
logs=$build/logs/$mode
mkdir -p "$logs"

# A harness's own fuzzer flags. server_reply: the loopback server's threads finish each request
# after the client has its answer, so no run ends with its allocations and frees in balance and the
# fuzzer would search the whole heap for leaks after nearly every run (a tenth of the speed); the
# search still runs once, when the process ends.
flags() {
  case "$1" in
    server_reply) echo -detect_leaks=0 ;;
    # play: a run reaches tens of thousands of features, and the entropic schedule re-weighs every
    # one of them after each run (a third of the time); the plain schedule runs half as fast again.
    play) echo -entropic=0 ;;
  esac
}

run() {
  local n=$1 bin=$build/fuzz/fuzz_$1 seeds=fuzz/corpus/$1 work crashes
  local extra
  read -ra extra <<<"$(flags "$n")"
  crashes=$build/crashes/$n
  mkdir -p "$crashes"
  if [ "$mode" = smoke ]; then
    work=$(mktemp -d)
    "$bin" "${extra[@]}" -runs="$smokeRuns" -seed=1 -print_funcs=0 -print_final_stats=1 -artifact_prefix="$crashes/" \
      "$work" "$seeds" >"$logs/$n.log" 2>&1
    local rc=$?
    rm -rf "$work"
    return $rc
  fi
  work=$build/campaign/$n
  mkdir -p "$work"
  "$bin" "${extra[@]}" -max_total_time="$seconds" -print_funcs=0 -print_final_stats=1 -artifact_prefix="$crashes/" \
    "$work" "$seeds" >"$logs/$n.log" 2>&1
}

report() {
  local n=$1 rc=$2 log=$logs/$1.log execs cov
  execs=$(grep -ao 'stat::number_of_executed_units: [0-9]*' "$log" | tail -1 | awk '{print $2}')
  cov=$(grep -aEo 'cov: [0-9]+ ft: [0-9]+' "$log" | tail -1)
  printf '%-14s executions %-10s %-22s %s\n' "$n" "${execs:-?}" "${cov:-cov: ?}" \
    "$([ "$rc" -eq 0 ] && echo ok || echo "FAILED (see $log)")"
}

declare -A status
pids=()
for n in "${names[@]}"; do
  [ -x "$build/fuzz/fuzz_$n" ] || { echo "fuzz: no harness $n" >&2; exit 2; }
  while [ "$(jobs -rp | wc -l)" -ge "$workers" ]; do wait -n || true; done
  echo "fuzz: $n ($mode)"
  (
    set +e
    run "$n"
    echo $? >"$logs/$n.rc"
  ) &
done
wait
failed=0
for n in "${names[@]}"; do
  rc=$(cat "$logs/$n.rc" 2>/dev/null || echo 1)
  report "$n" "$rc"
  [ "$rc" -eq 0 ] || failed=1
done
exit $failed
}
