#!/usr/bin/env bash
# Sets up the machine, builds the game and runs it headless, printing what happens.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
gen=()
command -v ninja >/dev/null && gen=(-G Ninja)
cmake -S . -B build/main "${gen[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/main -j "$(nproc)" --target qvrun
exec build/main/qvrun "$@"
