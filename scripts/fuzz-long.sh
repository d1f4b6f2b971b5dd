#!/bin/sh
# Runs each fuzz target for FUZZ_SECONDS (default 600), FUZZ_PARALLEL targets at a time (default 2), each on a
# working corpus in build/fuzz/corpus/<Target> seeded from fuzz/corpus/<Target> (the committed seeds are only
# read). A finding is left as build/fuzz/crashes/<Target>-crash-<hash> (or -timeout-, -oom-, -leak-); each
# target's log is build/fuzz/logs/<Target>.log. Prints runs, seconds and findings per target; exits 1 when
# anything was found. FUZZ_TARGETS="ContentFuzz GltfFuzz" picks targets (default: every one built).
set -eu
seconds=${FUZZ_SECONDS:-600}
parallel=${FUZZ_PARALLEL:-2}
build=build/fuzz
mkdir -p "$build/crashes" "$build/logs" "$build/corpus"
targets=${FUZZ_TARGETS:-}
if [ -z "$targets" ]; then
  for source in fuzz/*Fuzz.cpp; do targets="$targets $(basename "$source" .cpp)"; done
fi

run_one() {
  target=$1
  mkdir -p "$build/corpus/$target"
  # -timeout: one input that takes longer than this is a finding of its own (unbounded work).
  "$build/fuzz/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
    -artifact_prefix="$build/crashes/$target-" "$build/corpus/$target" "fuzz/corpus/$target" \
    > "$build/logs/$target.log" 2>&1 || true
}

if [ "${1:-}" = "--one" ]; then
  run_one "$2"
  exit 0
fi

printf '%s\n' $targets | xargs -P "$parallel" -I{} env FUZZ_SECONDS="$seconds" "$0" --one {}

found=0
for target in $targets; do
  log="$build/logs/$target.log"
  runs=$(sed -n 's/^Done \([0-9]*\) runs in \([0-9]*\) second.*/\1 runs in \2 s/p' "$log" | tail -n 1)
  [ -n "$runs" ] || runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)" runs (stopped early)"
  units=$(find "$build/corpus/$target" -type f | wc -l)
  findings=$(find "$build/crashes" -maxdepth 1 -name "$target-*" -type f | wc -l)
  [ "$findings" -eq 0 ] || found=1
  echo "$target: $runs, corpus $units files, findings $findings"
  find "$build/crashes" -maxdepth 1 -name "$target-*" -type f | sed 's/^/  /'
done
exit $found
