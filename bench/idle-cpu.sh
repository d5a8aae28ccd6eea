#!/usr/bin/env bash
# CPU share and memory of the game window while the player reads a screen: every screen and dialog a
# player reaches without playing a level, each for IDLE_SECONDS (default 10) under a virtual X server.
#   bench/idle-cpu.sh [path/to/tilepop] [CASE...]   (default build/release/desktop/tilepop, all cases)
#
# Each case is the way to a screen in the headless driver's script words (wait, tap-name, key back,
# tap X Y). The driver plays the way first and reports where each named button is; the window is
# then walked the same way with xdotool, on the same date and profile, and measured where it ends.
# Screens reached only by playing levels (level ends, the card flip, the treasure wheel) depend on a
# deal the window cannot repeat and are left out.
set -euo pipefail
cd "$(dirname "$0")/.."
game=$(realpath "${1:-build/release/desktop/tilepop}")
shift || true
driver=$(dirname "$(dirname "$game")")/driver/tilepop-driver
seconds=${IDLE_SECONDS:-10}
size=${IDLE_SIZE:-320x568}
for tool in xvfb-run xdotool jq; do
    command -v "$tool" >/dev/null || {
        echo "idle-cpu: needs xvfb-run, xdotool and jq (apt-get install xvfb xdotool jq)" >&2
        exit 2
    }
done
[ -x "$driver" ] || { echo "idle-cpu: no driver beside the game ($driver)" >&2; exit 2; }
today=$(date +%Y%m%d)

start='wait 1;tap-name Button_start;wait 1'
classic="$start;tap-name Button_jdms;wait 3"
treasure="$start;tap-name Button_dbms;wait 3"
# name | profile (fresh, returning, or returning:KEY=N) | the way there
cases=(
    "title|fresh|wait 1"
    "sign-in|fresh|$start"
    "daily-wheel|fresh|$start;tap-name Button_close;wait 1"
    "big-pack|fresh|$start;tap-name Button_close;wait 1;tap-name Button_close;wait 1"
    "mode-choice|returning|$start"
    "shop|returning|$start;tap-name Button_shop;wait 1"
    "first-purchase|returning|$start;tap-name Button_LBshouchong;wait 1"
    "newcomer-pack|returning|$start;tap-name Button_LBxinshou;wait 1"
    "value-pack|returning|$start;key back;wait 1"
    "treasure-fee|returning:UserStone=6|$start;tap-name Button_dbms;wait 1"
    "classic-board|returning|$classic"
    "limited-pack|returning|$classic;tap 467 1100;wait 1"
    "pause|returning|$classic;tap-name pause;wait 1"
    "treasure-board|returning|$treasure"
)

# Writes the settings store of a player who signed in today (the screen tests' returning player).
profile() {
    local data=$1 kind=$2
    [ "$kind" = fresh ] && return 0
    declare -A v=([BoomPropNum]=3 [ChangeAllColorPropNum]=3 [ChangeOneColorPropNum]=3 [DaZhuanPanUseNum]=0
        [LeiJiDenglu]=1 [PT_MAX_score]=0 [UserStone]=36)
    if [[ $kind == returning:* ]]; then
        local kv=${kind#returning:}
        v[${kv%=*}]=${kv#*=}
    fi
    {
        echo '<?xml version="1.0" encoding="UTF-8"?>'
        echo '<plist version="1.0">'
        echo '<dict>'
        for k in "${!v[@]}"; do echo "<key>$k</key><integer>${v[$k]}</integer>"; done
        for k in IsBuyChaozi IsBuyShouChong IsBuyXinshou; do echo "<key>$k</key><false />"; done
        echo "<key>IsMarktoday</key><true />"
        echo "<key>LastLoadDay</key><string>$today</string>"
        echo '</dict>'
        echo '</plist>'
    } >"$data/UserDefault.plist"
}

# Turns the way into the window's steps: "sleep S", "click X Y" (window pixels) or "key K". The
# driver plays the way with a dump before each named tap, which says where the button is.
steps() {
    local way=$1 data=$2 script="" step
    IFS=';' read -ra parts <<<"$way"
    for step in "${parts[@]}"; do
        [[ $step == tap-name* ]] && script+="dump"$'\n'
        script+="$step"$'\n'
    done
    local dumps
    dumps=$(printf '%s' "$script" | "$driver" --data "$data" --date "$today" --screen "$size" - 2>/dev/null |
        grep '^{') || { echo "idle-cpu: the driver could not play \"$way\"" >&2; return 1; }
    local n=0
    for step in "${parts[@]}"; do
        case $step in
            wait*) echo "sleep ${step#wait }" ;;
            key*) echo "key Escape" ;;
            tap-name*)
                n=$((n + 1))
                sed -n "${n}p" <<<"$dumps" | jq -r --arg name "${step#tap-name }" '
                    def nodes(vis): (vis and .visible) as $v | ((.children // []) | sort_by(.z)) as $c
                        | ($c[] | select(.z < 0) | nodes($v)), {name, x, y, v: $v},
                          ($c[] | select(.z >= 0) | nodes($v));
                    .viewport as $p | [.tree | nodes(true) | select(.name == $name and .v)] | last
                    | "click \($p[0] + .x * $p[2] / 640 | floor) \($p[1] + (1136 - .y) * $p[3] / 1136 | floor)"'
                ;;
            tap*)
                read -r _ x y <<<"$step"
                local vp
                vp=$(sed -n "1p" <<<"$dumps" | jq -r '.viewport | "\(.[0]) \(.[1]) \(.[2]) \(.[3])"')
                read -r vx vy vw vh <<<"$vp"
                awk -v x="$x" -v y="$y" -v vx="$vx" -v vy="$vy" -v vw="$vw" -v vh="$vh" \
                    'BEGIN { printf "click %d %d\n", vx + x * vw / 640, vy + (1136 - y) * vh / 1136 }'
                ;;
        esac
    done
}

measure() {
    local name=$1 kind=$2 way=$3 data plan
    data=$(mktemp -d)
    profile "$data" "$kind"
    if ! plan=$(steps "$way;dump" "$data"); then rm -rf "$data"; return; fi
    rm -rf "$data"
    data=$(mktemp -d)
    profile "$data" "$kind"
    xvfb-run -a -s "-screen 0 1280x1200x24" bash -c '
        data=$1 seconds=$2 name=$3 plan=$4 size=$5 game=$6
        TILEPOP_EXIT=yes TILEPOP_PAY=cancel "$game" --data "$data" --size "$size" 2>"$data/log" &
        pid=$!
        win=$(xdotool search --sync --pid "$pid" | head -1)
        sleep 1.5  # the launch, before the way'"'"'s first second
        while read -r what a b; do
            case $what in
                sleep) sleep "$(awk -v s="$a" "BEGIN { print s + 0.2 }")" ;;
                click) xdotool mousemove --window "$win" "$a" "$b" click 1 ;;
                key) xdotool key --window "$win" "$a" ;;
            esac
        done <<<"$plan"
        sleep 1.5  # the last dialog settles
        ticks() { awk "{print \$14 + \$15}" /proc/$pid/stat; }
        hz=$(getconf CLK_TCK)
        t0=$(ticks)
        start=$(date +%s.%N)
        sleep "$seconds"
        t1=$(ticks)
        end=$(date +%s.%N)
        rss=$(awk "/VmRSS/ {print \$2}" /proc/$pid/status)
        kill "$pid"
        wait "$pid" 2>/dev/null || true
        awk -v n="$name" -v a="$t0" -v b="$t1" -v hz="$hz" -v s="$start" -v e="$end" -v rss="$rss" \
            "BEGIN { printf \"%-15s cpu %5.1f %% of a core   rss %5.1f MB\n\", n, 100 * (b - a) / hz / (e - s), rss / 1024 }"
    ' _ "$data" "$seconds" "$name" "$plan" "$size" "$game"
    rm -rf "$data"
}

for c in "${cases[@]}"; do
    IFS='|' read -r name kind way <<<"$c"
    if [ $# -gt 0 ]; then
        wanted=0
        for w in "$@"; do [ "$w" = "$name" ] && wanted=1; done
        [ $wanted = 1 ] || continue
    fi
    measure "$name" "$kind" "$way"
done
