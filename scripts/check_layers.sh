#!/usr/bin/env bash
# Checks the game folders' includes against the order written in LAYERS.md: a file may include
# its own folder and the folders listed before it. The known back edges of LAYERS.md's table are
# accepted, each exactly once, and the files of its composition root may include any folder; one that no longer occurs fails too, so the table stays true.
# Usage: bash scripts/check_layers.sh [root]   (exit status 1 on a finding)
set -euo pipefail
root=${1:-"$(dirname "$0")/.."}
cd "$root"
[ -f LAYERS.md ] || {
  echo "check_layers: no LAYERS.md in $PWD" >&2
  exit 2
}

# The order: lines "N. `folder/`: ...".
declare -A rank
n=0
while IFS= read -r folder; do
  n=$((n + 1))
  rank[$folder]=$n
done < <(sed -nE 's/^[0-9]+\. `([a-z_]+)\/`:.*/\1/p' LAYERS.md)
if [ "$n" -eq 0 ]; then
  echo "check_layers: LAYERS.md lists no folders" >&2
  exit 2
fi

# The accepted back edges: table rows "| `file` | `header` | why |".
declare -A known=() used=()
while IFS= read -r edge; do
  known[$edge]=1
done < <(sed -nE 's/^\| `([^`]+)` \| `([^`]+)` \|.*/\1 \2/p' LAYERS.md)

# The composition root: list lines "- `file`: ..."; its files may include any folder.
declare -A root_file
while IFS= read -r file; do
  root_file[$file]=1
done < <(sed -nE 's/^- `([a-z_]+\/[a-z_]+\.(cpp|h))`:.*/\1/p' LAYERS.md)

status=0
for folder in "${!rank[@]}"; do
  [ -d "$folder" ] || continue
  while IFS= read -r line; do
    # line: path:#include "dir/header.h"
    file=${line%%:*}
    [ -z "${root_file[$file]:-}" ] || continue
    header=$(sed -nE 's/^[^:]*:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p' <<<"$line")
    dir=${header%%/*}
    [ "$dir" != "$header" ] || continue
    [ -n "${rank[$dir]:-}" ] || continue
    [ "${rank[$dir]}" -gt "${rank[$folder]}" ] || continue
    if [ -n "${known["$file $header"]:-}" ]; then
      used["$file $header"]=1
    else
      echo "check_layers: $file includes $header: $dir/ comes after $folder/ in LAYERS.md"
      status=1
    fi
  done < <(grep -rHE '^[[:space:]]*#[[:space:]]*include[[:space:]]+"' --include='*.cpp' --include='*.h' "$folder" || true)
done

for edge in "${!known[@]}"; do
  if [ -z "${used[$edge]:-}" ]; then
    echo "check_layers: the known back edge '${edge/ / -> }' no longer occurs: drop its row from LAYERS.md"
    status=1
  fi
done

[ "$status" -ne 0 ] || echo "check_layers: every include follows LAYERS.md (${#known[@]} known back edges)"
exit "$status"
