#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60), one after another,
# starting from the seed corpus; prints the executions each one reached.
#   fuzz/run.sh [SECONDS] [TARGET...]     targets: plist_read settings_load layout_load
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(plist_read settings_load layout_load)

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 8 --target "${targets[@]/#/fuzz_}"

out=build/fuzz/runs
# The store fuzzer syncs files on every run; memory-backed temporary files keep it fast.
[ -d /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}
for t in "${targets[@]}"; do
  corpus=$out/$t/corpus
  mkdir -p "$corpus" "$out/$t/crashes"
  cp -n fuzz/corpus/$t/* "$corpus"/ 2>/dev/null || true
  echo "== $t for ${seconds}s"
  status=0
  build/fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -print_final_stats=1 -artifact_prefix="$out/$t/crashes/" \
    "$corpus" >"$out/$t/log.txt" 2>&1 || status=$?
  grep -E '^Done|number_of_executed_units|average_exec_per_sec' "$out/$t/log.txt" || true
  if [ $status -ne 0 ]; then
    echo "$t failed (exit $status); see $out/$t/log.txt and $out/$t/crashes/" >&2
    exit $status
  fi
done
