#!/usr/bin/env bash
# Memory of the real game rendered offscreen (Mesa's software GL), read from the game's own
# state dumps (`memory`: the resident size and its peak, as /proc/self/status counts them).
#
#   bench/memory.sh peak [BIN]   the main menu (the baseline), then level 1 at each quality
#                                level and at auto: the peak over PEAK_FRAMES frames (default
#                                300), the objective and steering dialogs closed
#   bench/memory.sh flat [BIN]   free mode driven round the site for FLAT_SECONDS of game time
#                                (default 600) at frames of FRAME_DT seconds (default 1/60) and
#                                QUALITY (default auto): the resident size every 30 s of game
#                                time, its start, peak and end
#
# BIN defaults to build/release/sitework. Pin it as the figures in bench/README.md were taken:
#   LP_NUM_THREADS=2 taskset -c 5 bench/memory.sh peak
set -euo pipefail

mode=${1:-peak}
bin=${2:-build/release/sitework}
frames=${PEAK_FRAMES:-300}
seconds=${FLAT_SECONDS:-600}
quality=${QUALITY:-auto}
dt=${FRAME_DT:-0.0166667}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Both levels start under the objective dialog and then the steering choice.
dialogs='{"at": 0.5, "do": "click", "path": "Canvas/ObjectiveDialoge/OK"}
{"at": 1.0, "do": "click", "path": "Canvas/HowToPlayDialoge/Buttons"}'

mib() { awk -v k="$1" 'BEGIN { printf "%.0f MiB (%.0f MB)", k / 1024, k * 1024 / 1e6 }'; }

# The memory of each dump in a dump file: one "rssKiB peakKiB time" line per dump.
samples() {
    python3 -c '
import json, sys
for line in open(sys.argv[1]):
    d = json.loads(line)
    m = d.get("memory") or {}
    print(m.get("rssKiB", 0), m.get("peakKiB", 0), round(d["time"], 1))' "$1"
}

run() {  # script, dump, game arguments...
    local script=$1 dump=$2
    shift 2
    mkdir -p "$work/data"
    "$bin" --offscreen --frame-dt "$dt" --data-dir "$work/data" --script "$script" \
        --dump "$dump" "$@" >"$work/log" 2>&1 || { cat "$work/log" >&2; exit 1; }
    rm -rf "$work/data"
}

case $mode in
peak)
    # The floor under any level: the GL context, the fonts, the sounds and the main menu.
    echo '{"at": 0.1, "do": "dump"}' >"$work/menu.jsonl"
    run "$work/menu.jsonl" "$work/menu.out" --scene 0 --frames "$frames"
    read -r rss peak _ < <(samples "$work/menu.out" | tail -1)
    echo "main menu (baseline), $frames frames: peak $(mib "$peak"), at the end $(mib "$rss")"
    echo "$dialogs" >"$work/peak.jsonl"
    for q in low medium high auto; do
        run "$work/peak.jsonl" "$work/$q.out" --level 1 --quality "$q" --frames "$frames"
        read -r rss peak _ < <(samples "$work/$q.out" | tail -1)
        echo "level 1, $q, $frames frames: peak $(mib "$peak"), at the end $(mib "$rss")"
    done
    ;;
flat)
    {
        echo "$dialogs"
        # Round the site: ahead, turns both ways, a stretch back, so the view sweeps the whole
        # ground and its chunks leave the view and come back.
        for ((t = 2; t < seconds; t += 40)); do
            echo "{\"at\": $t, \"do\": \"key\", \"key\": \"W\", \"for\": 30}"
            echo "{\"at\": $((t + 8)), \"do\": \"key\", \"key\": \"A\", \"for\": 6}"
            echo "{\"at\": $((t + 20)), \"do\": \"key\", \"key\": \"D\", \"for\": 4}"
            echo "{\"at\": $((t + 32)), \"do\": \"key\", \"key\": \"S\", \"for\": 6}"
        done
        for ((t = 30; t <= seconds; t += 30)); do
            echo "{\"at\": $t, \"do\": \"dump\"}"
        done
        echo "{\"at\": $seconds, \"do\": \"quit\"}"
    } >"$work/flat.jsonl"
    run "$work/flat.jsonl" "$work/flat.out" --level 31 --quality "$quality"
    samples "$work/flat.out" >"$work/flat.txt"
    echo "free mode, $quality, $seconds s of game time at $dt s frames; resident size every 30 s (MiB):"
    awk '{ printf "%s%.0f", (NR > 1 ? " " : ""), $1 / 1024 } END { print "" }' "$work/flat.txt"
    read -r start _ < <(head -1 "$work/flat.txt")
    read -r end peak _ < <(tail -1 "$work/flat.txt")
    top=$(awk 'BEGIN { m = 0 } $1 > m { m = $1 } END { print m }' "$work/flat.txt")
    echo "start (30 s) $(mib "$start"), highest sample $(mib "$top"), end $(mib "$end"), peak $(mib "$peak")"
    ;;
*)
    echo "usage: bench/memory.sh peak|flat [BIN]" >&2
    exit 2
    ;;
esac
