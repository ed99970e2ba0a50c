#!/usr/bin/env bash
# Runs every fuzz target listed in BUILD/fuzzers.txt (or only those named after SECONDS) for SECONDS
# each, starting from its seed corpus in the repository. New inputs stay in BUILD/corpus; a crash
# stops the run and names the input, which belongs in the target's seed corpus once the fault is fixed.
set -euo pipefail
BUILD=${1:-build-fuzz}
SECONDS_EACH=${2:-30}
shift $(($# < 2 ? $# : 2))
only=" $* "
list="$BUILD/fuzzers.txt"
[ -s "$list" ] || { echo "no fuzz targets in $list (configure with -DTR_FUZZ=ON)" >&2; exit 1; }
status=0
while read -r name binary seeds max_len; do
  [ -n "$name" ] || continue
  [ "$only" = "  " ] || [[ "$only" == *" $name "* ]] || continue
  work="$BUILD/corpus/$name"
  crashes="$BUILD/crashes/$name"
  mkdir -p "$work" "$crashes" "$seeds"
  echo "fuzz: $name for ${SECONDS_EACH}s"
  if ! ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    "$binary" -max_total_time="$SECONDS_EACH" -timeout=10 -rss_limit_mb=2048 -max_len="${max_len:-65536}" -print_final_stats=0 \
      -artifact_prefix="$crashes/" "$work" "$seeds" > "$BUILD/$name.log" 2>&1; then
    tail -n 40 "$BUILD/$name.log" >&2
    echo "fuzz: $name failed; the input is in $crashes/ (add it to $seeds/ with the fix)" >&2
    status=1
  else
    grep -E "^#[0-9]+.*DONE" "$BUILD/$name.log" | tail -n 1 || true
  fi
done < "$list"
exit $status
