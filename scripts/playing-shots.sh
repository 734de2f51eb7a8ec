#!/bin/sh
# Takes the pictures docs/playing.md refers to, from the game itself: each career level played by
# the autoplay bot offscreen, photographed after a set number of frames, plus the main menu.
#   scripts/playing-shots.sh [path/to/sitework] [output folder]
# Needs a release build (./play builds one) and no display.
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../build/release/sitework}
out=${2:-$here/../build/playing-shots}
mkdir -p "$out"
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
# level: frames at 60 per second until the picture (the bot is under way by then)
for shot in 1:500 2:900 3:1500 4:600 5:700 6:800 7:1800 8:600 9:500 10:900; do
    level=${shot%%:*}
    frames=${shot##*:}
    rm -rf "$data/saves"
    "$game" --offscreen --level "$level" --autoplay --frame-dt 0.0166667 --frames "$frames" \
        --data-dir "$data/saves" --screenshot "$out/level$level.png" >/dev/null 2>&1 || true
    echo "level $level: $out/level$level.png"
done
rm -rf "$data/saves"
"$game" --offscreen --scene 0 --frames 240 --data-dir "$data/saves" \
    --screenshot "$out/menu.png" >/dev/null 2>&1
echo "main menu: $out/menu.png"
