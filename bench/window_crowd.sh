#!/bin/bash
# The window's frame rate in a normal run with a crowd of about 300 enemies on screen: the
# game's own content with the hard wave script replaced by three quick waves (slimes, bats,
# brutes, too tough to fall) and a hero given a very large MaxHP through the store, played
# by the built-in player in a 1280 x 720 window under Xvfb, pinned to two cores.
# Prints the frame times of the run's report and the CPU split between the game's process
# and the software rasteriser's threads.
#   bench/window_crowd.sh <build dir> [frames] [display number]
set -euo pipefail
build=${1:?usage: window_crowd.sh <build dir> [frames] [display number]}
frames=${2:-1800}
display=${3:-71}
for tool in Xvfb sqlite3 python3; do
  command -v $tool > /dev/null || { echo "window_crowd.sh: $tool is needed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'kill $xvfb 2> /dev/null || true; rm -rf "$work"' EXIT
cp -a "$build/content" "$work/content"
cat > "$work/content/data/LevelConfig/LevelHard.json" <<'JSON'
{"EnemyWaveGroups": [{"Name": "Crowd", "Description": "three hundred and more on screen", "Waves": [
  {"Name": "slimes", "EnemyPrefab": "Slime", "GenerateDuration": 0.01, "Seconds": 2, "HPScale": 100000},
  {"Name": "bats", "EnemyPrefab": "Bat", "GenerateDuration": 0.01, "Seconds": 2, "HPScale": 100000},
  {"Name": "brutes", "EnemyPrefab": "Brute", "GenerateDuration": 0.01, "Seconds": 2, "HPScale": 100000},
  {"Name": "hold", "EnemyPrefab": "Slime", "GenerateDuration": 1000, "Seconds": 600, "HPScale": 1}]}]}
JSON
mkdir -p "$work/data"
sqlite3 "$work/data/save.db" "CREATE TABLE entries (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;
  INSERT INTO entries VALUES ('MaxHP', 1, 1000000);"
Xvfb :$display -screen 0 1280x720x24 > /dev/null 2>&1 &
xvfb=$!
sleep 1
DISPLAY=:$display SDL_AUDIODRIVER=dummy taskset -c 2,3 "$build/src/brackenholt" --autoplay --difficulty 2 --seed 3 \
  --frames "$frames" --content-dir "$work/content" --data-dir "$work/data" --report "$work/report.json" \
  > /dev/null 2>&1 &
game=$!
# CPU time per thread, last seen just before the run ends: the game's main thread against
# the rasteriser's (llvmpipe) threads.
# (ps -L gives the main thread the whole process's time, so /proc is read instead.)
while kill -0 $game 2> /dev/null; do
  for task in /proc/$game/task/*; do
    echo "$(tr ' ' '_' < $task/comm) $(awk '{print $14 + $15}' $task/stat)"
  done > "$work/threads.new" 2> /dev/null && mv "$work/threads.new" "$work/threads"
  sleep 1
done
wait $game || true
python3 - "$work/report.json" "$work/threads" "$(getconf CLK_TCK)" <<'PY'
import json, sys
r = json.load(open(sys.argv[1])); g = r["game"]; f = r["frame_ms"]
print(f"frames {r['frames']}  median {f['median']:.1f} ms ({1000 / f['median']:.0f} fps)  p95 {f['p95']:.1f} ms  "
      f"enemies {g['enemies_alive']}  sprites drawn {r['draw']['sprites']}")
threads = {}
try:
    for line in open(sys.argv[2]):
        name, ticks = line.split()
        threads[name] = threads.get(name, 0) + int(ticks) / int(sys.argv[3])
except FileNotFoundError:
    pass
total = sum(threads.values()) or 1
print("CPU by thread: " + ", ".join(f"{n} {s:.1f} s ({100 * s / total:.0f} %)" for n, s in sorted(threads.items())))
PY
