#!/usr/bin/env bash
# Runs a fixed set of simulator cases into a folder, or compares two such folders byte for byte.
# A change that must keep every observable result writes a baseline before it and compares after:
#
#   tools/compare-runs.sh run  /tmp/before        # from the unchanged tree (after a build)
#   ... change, rebuild ...
#   tools/compare-runs.sh run  /tmp/after
#   tools/compare-runs.sh diff /tmp/before /tmp/after
#
# TAMURUN (default build/app/tamurun) names the binary.
set -euo pipefail

mode=${1:-}
case "$mode" in
  run) [ $# -eq 2 ] || { echo "usage: $0 run DIR" >&2; exit 2; } ;;
  diff) [ $# -eq 3 ] || { echo "usage: $0 diff DIR_A DIR_B" >&2; exit 2; } ;;
  *) echo "usage: $0 run DIR | diff DIR_A DIR_B" >&2; exit 2 ;;
esac

if [ "$mode" = diff ]; then
  a=$2 b=$3 files=0 differ=0
  while IFS= read -r f; do
    files=$((files + 1))
    if [ ! -f "$b/$f" ]; then echo "missing in $b: $f"; differ=$((differ + 1));
    elif ! cmp -s "$a/$f" "$b/$f"; then echo "differs: $f"; differ=$((differ + 1)); fi
  done < <(cd "$a" && find . -type f | sort)
  extra=$(comm -13 <(cd "$a" && find . -type f | sort) <(cd "$b" && find . -type f | sort) | wc -l)
  [ "$extra" -eq 0 ] || { echo "$extra files only in $b"; differ=$((differ + extra)); }
  echo "$(ls "$a" | wc -l) cases, $files files compared, $differ differ"
  [ "$differ" -eq 0 ]
  exit
fi

out=$2
bin=${TAMURUN:-build/app/tamurun}
rm -rf "$out" && mkdir -p "$out"
scripts=$out/.scripts
mkdir -p "$scripts"

# The fields traced in every case: the master, the hero, the spawner's cast, the HUD, the boss.
TRACE=Master.stage,Master.score,Master.hp,Master.distance,Master.streetSpeed,Master.endTimer,Master.gameOver,\
Master.bossHp,Master.shake,Player.x,Player.y,Player.active,Obstacle.count,Item.count,Effect.count,Granny.count,\
Car.count,Ninja.count,Boss.x,Boss.y,Cannonball.count,MinigameMaster.whichGame,Statdrawer.active,Title.active

cases=0
# case NAME SEED FRAMES SHOTS -- ARGS...: SHOTS is a space-separated list of frames to picture.
sim_case() {
  local name=$1 seed=$2 frames=$3 shots=$4
  shift 5
  local dir=$out/$name
  mkdir -p "$dir/data"
  local shot_args=()
  for f in $shots; do shot_args+=(--screenshot "$dir/shot-$f.png@$f"); done
  local rc=0
  "$bin" sim --data-dir "$dir/data" --seed "$seed" --frames "$frames" --trace "$TRACE" --state \
    "${shot_args[@]}" "$@" >"$dir/out.txt" 2>"$dir/err.txt" || rc=$?
  echo "$rc" >"$dir/status"
  # The data folder's device id is random by design; its settings are not.
  rm -f "$dir/data/device-id"
  cases=$((cases + 1))
}

printf '%s\n' '{"frame": 2, "set": {"Master.hp": 1, "Master.items": 3, "Master.enemiesDefeated": 4, "AdStandIn.rewardedReady": true}}' \
  '{"frame": 400, "click": "ButtonAdButton"}' '{"frame": 430, "ad": "finished"}' \
  '{"frame": 1300, "click": "ButtonOk"}' >"$scripts/continue.jsonl"
printf '%s\n' '{"frame": 30, "key": "space", "down": true}' '{"frame": 50, "key": "space", "down": false}' \
  '{"frame": 90, "key": "space", "down": true}' '{"frame": 95, "key": "space", "down": false}' \
  '{"frame": 100, "key": "space", "down": true}' '{"frame": 130, "key": "space", "down": false}' \
  '{"frame": 200, "key": "f", "down": true}' '{"frame": 205, "key": "f", "down": false}' >"$scripts/jumps.jsonl"
for g in 0 1 2 3 4; do
  printf '%s\n' "{\"frame\": 0, \"set\": {\"MinigameMaster.whichGame\": $g}}" \
    '{"frame": 200, "key": "space", "down": true}' '{"frame": 204, "key": "space", "down": false}' \
    '{"frame": 260, "key": "left", "down": true}' '{"frame": 300, "key": "left", "down": false}' \
    '{"frame": 320, "key": "right", "down": true}' '{"frame": 340, "key": "right", "down": false}' >"$scripts/minigame$g.jsonl"
done

sim_case title 1 900 "0 60 600" --
sim_case title-dev 3 200 "100" -- --set Master.IN_DEV_MODE=true
sim_case run-1 1 900 "120 700" -- --scene Scene_run
sim_case run-4-seed9 9 1200 "300" -- --scene Scene_run --set Master.stage=4 --script "$scripts/jumps.jsonl"
sim_case run-25-busy 7 1500 "900 1400" -- --scene Scene_run --set Master.stage=25 --set Master.optionsSounds=0
sim_case boss-10 2 1500 "200 900" -- --scene Scene_run --set Master.stage=10
sim_case boss-20 5 900 "600" -- --scene Scene_run --set Master.stage=20 --script "$scripts/jumps.jsonl"
sim_case cutscene-3 1 600 "100 400" -- --scene Scene_cutscene --set Master.stage=3
for g in 0 1 2 3 4; do
  sim_case "minigame-$g" $((g + 11)) 900 "250 600" -- --scene Scene_minigame --script "$scripts/minigame$g.jsonl"
done
sim_case gameover-continue 4 1800 "380 700 1500" -- --scene Scene_run --set Master.stage=7 --set Master.score=1000 \
  --script "$scripts/continue.jsonl"
rm -rf "$scripts"
echo "$cases cases into $out"
