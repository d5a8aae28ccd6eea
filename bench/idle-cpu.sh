#!/usr/bin/env bash
# CPU share and memory of the game window while it waits: the title, a dealt classic board and the
# paused board, each for IDLE_SECONDS (default 30) under a virtual X server.
#   bench/idle-cpu.sh [path/to/tilepop]     (default build/release/desktop/tilepop)
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/release/desktop/tilepop}")
seconds=${IDLE_SECONDS:-30}
settle=${IDLE_SETTLE:-4}
command -v xvfb-run >/dev/null && command -v xdotool >/dev/null || {
    echo "idle-cpu: needs xvfb-run and xdotool (apt-get install xvfb xdotool)" >&2
    exit 2
}

# Runs one case inside the X server: start the game, let it settle, optionally click at a point of
# the window, then read the process's CPU ticks and memory over the measuring window.
measure() {
    local name=$1 key=$2
    shift 2
    local data
    data=$(mktemp -d)
    xvfb-run -a -s "-screen 0 1280x1200x24" bash -c '
        data=$1 seconds=$2 settle=$3 key=$4 name=$5
        shift 5
        TILEPOP_EXIT=yes "$@" --data "$data" 2>"$data/log" &
        pid=$!
        sleep "$settle"
        if [ -n "$key" ]; then
            # A press at a point given as fractions of the window (the board'"'"'s pause button).
            win=$(xdotool search --sync --pid "$pid" | head -1)
            eval "$(xdotool getwindowgeometry --shell "$win")"
            x=$(awk -v f="${key%,*}" -v w="$WIDTH" "BEGIN { print int(f * w) }")
            y=$(awk -v f="${key#*,}" -v h="$HEIGHT" "BEGIN { print int(f * h) }")
            xdotool mousemove --window "$win" "$x" "$y" click 1
            sleep 1
        fi
        ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
        hz=$(getconf CLK_TCK)
        t0=$(ticks)
        start=$(date +%s.%N)
        sleep "$seconds"
        t1=$(ticks)
        end=$(date +%s.%N)
        rss=$(awk "/VmRSS/ {print \$2}" /proc/$pid/status)
        hwm=$(awk "/VmHWM/ {print \$2}" /proc/$pid/status)
        renderer=$(grep -m1 "renderer" "$data/log" || true)
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        awk -v n="$name" -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$start" -v e="$end" -v rss="$rss" -v hwm="$hwm" \
            "BEGIN { printf \"%-13s cpu %5.1f %% of a core   rss %5.1f MB   peak %5.1f MB\n\", n, 100 * (b - a) / hz / (e - s), rss / 1024, hwm / 1024 }"
        [ -n "$renderer" ] && echo "              ${renderer}" || true
    ' _ "$data" "$seconds" "$settle" "$key" "$name" "$game" "$@"
    rm -rf "$data"
}

measure title "" 
measure board "" --board classic
measure paused-board 0.94,0.03 --board classic
