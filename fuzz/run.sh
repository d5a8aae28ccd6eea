#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs each for SECONDS (default 60) from the seed corpus,
# JOBS targets at a time (default 1); prints the executions each one reached.
#   fuzz/run.sh [-j JOBS] [SECONDS] [TARGET...]
#   targets: plist_read settings_load layout_load script_parse payment_id png_header profile_keys
#            saved_board desktop_options environment asset_image asset_sound asset_font
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=1
if [ "${1:-}" = "-j" ]; then
  jobs=${2:?"-j needs a number"}
  shift 2
fi
seconds=${1:-60}
shift || true
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(plist_read settings_load layout_load script_parse payment_id png_header profile_keys
  saved_board desktop_options environment asset_image asset_sound asset_font)
# The sound decoders need an audio device; none is played.
export SDL_AUDIODRIVER=dummy

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j 8 --target "${targets[@]/#/fuzz_}"

out=build/fuzz/runs
# The store fuzzers sync files on every run; memory-backed temporary files keep them fast.
[ -d /dev/shm ] && export TMPDIR=${TMPDIR:-/dev/shm}

run_one() {
  local t=$1 corpus=$out/$1/corpus status=0 flags=() asan=${ASAN_OPTIONS:-}
  # The font target runs the system's FreeType, which we cannot mend: its memory grows over a long
  # run (docs/reliability.md); the run looks for crashes and overflows there.
  if [[ $t == asset_font ]]; then
    asan=allocator_may_return_null=1:detect_leaks=0
    flags=(-rss_limit_mb=4096 -malloc_limit_mb=32768)
  fi
  mkdir -p "$corpus" "$out/$t/crashes"
  cp -n fuzz/corpus/$t/* "$corpus"/ 2>/dev/null || true
  ASAN_OPTIONS=$asan build/fuzz/fuzz/fuzz_$t -max_total_time="$seconds" -print_final_stats=1 \
    -artifact_prefix="$out/$t/crashes/" "${flags[@]}" "$corpus" >"$out/$t/log.txt" 2>&1 || status=$?
  {
    echo "== $t for ${seconds}s"
    grep -E '^Done|number_of_executed_units|average_exec_per_sec' "$out/$t/log.txt" || true
    [ $status -ne 0 ] && echo "$t failed (exit $status); see $out/$t/log.txt and $out/$t/crashes/"
  } >"$out/$t/summary.txt"
  return $status
}

failed=0
pids=()
names=()
for t in "${targets[@]}"; do
  run_one "$t" &
  pids+=($!)
  names+=("$t")
  # At most JOBS at a time: wait for the oldest before starting another.
  if [ ${#pids[@]} -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    cat "$out/${names[0]}/summary.txt"
    pids=("${pids[@]:1}")
    names=("${names[@]:1}")
  fi
done
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || failed=1
  cat "$out/${names[$i]}/summary.txt"
done
exit $failed
