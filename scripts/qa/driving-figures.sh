#!/bin/sh
# Drives level 1 headless with the QA scripts beside this file and prints the driving figures
# from their state dumps: speeds at fixed times under full throttle and in reverse, the time a
# 90 degree corner takes at about 15 km/h, and the pond run with the recover button.
#   scripts/qa/driving-figures.sh [path/to/sitework]
set -eu
here=$(cd "$(dirname "$0")" && pwd)
game=${1:-$here/../../build/release/sitework}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for run in level1-accelerate level1-reverse level1-corner pond-recover; do
    "$game" --headless --level 1 --data-dir "$out/$run.data" --script "$here/$run.jsonl" \
        --dump "$out/$run.dump.jsonl" >"$out/$run.log" 2>&1
done
python3 - "$out" <<'PY'
import json, sys, os
out = sys.argv[1]
def dumps(run):
    return [json.loads(l) for l in open(os.path.join(out, run + ".dump.jsonl"))]
def kmh(d):
    return d["vehicle"]["speed"] * 3.6
def first(ds, test, start):
    for d in ds:
        if test(d):
            return round(d["unscaledTime"] - start, 1)
    return None
acc = dumps("level1-accelerate")
print("level 1, full throttle from 1.0 s (time after pressing, km/h, gear, rpm):")
for d in acc[:-1]:
    v = d["vehicle"]
    print("  %4.1f s  %5.1f km/h  gear %d  %4.0f rpm" % (d["unscaledTime"] - 1.0, kmh(d), v["gear"], v["rpm"]))
print("  0-30 km/h within %s s" % first(acc, lambda d: kmh(d) >= 30, 1.0))
rev = dumps("level1-reverse")
print("level 1, reverse pedal from 1.0 s: %s" % ", ".join(
    "%.1f s %.1f km/h" % (d["unscaledTime"] - 1.0, kmh(d)) for d in rev[1:17:2]))
print("  fastest in reverse %.1f km/h" % max(kmh(d) for d in rev))
stop = rev[-1]["vehicle"]
print("  after 29 s of reverse: at z %.1f (the terrain ends at z 0), %.1f km/h, upright %.2f" % (
    stop["position"][2], kmh(rev[-1]), stop["upright"]))
cor = dumps("level1-corner")
h0 = cor[0]["vehicle"]["heading"]
turned = lambda d: (h0 - d["vehicle"]["heading"]) % 360
print("level 1, left button from %.1f km/h with the pedal tapped: 90 degrees in %s s" % (
    kmh(cor[0]), first(cor, lambda d: 90 <= turned(d) < 180, 2.4)))
pond = dumps("pond-recover")
deepest = min(d["vehicle"]["position"][1] for d in pond)
end = pond[-1]["vehicle"]
print("pond: deepest %.1f m (ground 10); after the recover button at (%.1f, %.1f, %.1f), upright %.2f" % (
    deepest, end["position"][0], end["position"][1], end["position"][2], end["upright"]))
PY
