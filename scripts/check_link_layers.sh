#!/usr/bin/env bash
# Checks the built game libraries against the order of LAYERS.md: no library uses a symbol that
# only a library later in the order defines (a call against the order that no include shows, such
# as a member function defined in a higher folder). The composition root (qv_launch) is last.
# Usage: bash scripts/check_link_layers.sh SOURCE_DIR BUILD_DIR   (exit status 1 on a finding)
set -euo pipefail
src=${1:?source dir} build=${2:?build dir}
order=()
while IFS= read -r folder; do
  [ "$folder" = platform ] || order+=("$folder")
done < <(sed -nE 's/^[0-9]+\. `([a-z_]+)\/`:.*/\1/p' "$src/LAYERS.md")
order+=(launch)
[ ${#order[@]} -gt 1 ] || {
  echo "check_link_layers: LAYERS.md lists no folders" >&2
  exit 2
}

tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
for d in "${order[@]}"; do
  lib=$build/libqv_$d.a
  [ -f "$lib" ] || {
    echo "check_link_layers: no $lib (build first)" >&2
    exit 2
  }
  nm -C --defined-only "$lib" | awk '$2 ~ /^[TDBRVWu]$/ { $1 = ""; $2 = ""; print substr($0, 3) }' | sort -u >"$tmp/def_$d"
  nm -C --undefined-only "$lib" | awk '{ $1 = ""; print substr($0, 2) }' | grep -v '^$' | sort -u >"$tmp/und_$d"
done

status=0
for ((lo = 0; lo < ${#order[@]}; lo++)); do
  for ((hi = lo + 1; hi < ${#order[@]}; hi++)); do
    l=${order[lo]} h=${order[hi]}
    while IFS= read -r symbol; do
      echo "check_link_layers: qv_$l uses $symbol, defined in qv_$h (later in LAYERS.md)"
      status=1
    done < <(comm -12 "$tmp/und_$l" "$tmp/def_$h")
  done
done
[ "$status" -ne 0 ] || echo "check_link_layers: no library uses a later one (${order[*]})"
exit "$status"
