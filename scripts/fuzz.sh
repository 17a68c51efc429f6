#!/usr/bin/env bash
# Builds the fuzz targets (preset "fuzz": clang, libFuzzer, address and
# undefined-behaviour sanitizers) and runs each one after the other, one
# process at a time, on its corpus: seeds of our own making, the regression
# inputs under tests/data/regressions and the public GIF corpus, read in
# place. New inputs go to <build>/corpus/<target>, which later runs go on
# from; a crash, leak, timeout or memory blow-up leaves its input in
# <build>/artifacts and fails the script. <build> is build/fuzz unless
# VESTRIN_FUZZ_BUILD_DIR says otherwise.
#
#   scripts/fuzz.sh [seconds per target] [target ...]   targets: gif_load gif_export lzw picture_load gif_roundtrip
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=${1:-60}
[ $# -gt 0 ] && shift
targets=("$@")
[ ${#targets[@]} -eq 0 ] && targets=(gif_load gif_export lzw picture_load gif_roundtrip)

corpus=${VESTRIN_CORPUS_DIR:-tests/data/corpus}
build=${VESTRIN_FUZZ_BUILD_DIR:-build/fuzz}

cmake --preset fuzz -B "$build" >/dev/null
cmake --build "$build" -j "$(nproc)" --target fuzz_gif_load fuzz_gif_export fuzz_lzw fuzz_picture_load fuzz_gif_roundtrip fuzz_seed_writer
"$build/fuzz/fuzz_seed_writer" "$build/seeds" "$corpus"
mkdir -p "$build/artifacts"

for target in "${targets[@]}"; do
  case $target in
    gif_load | gif_export | gif_roundtrip) sources=("$build/seeds/gif" tests/data/regressions "$corpus") ;;
    # The corpus's code streams are among the seeds.
    lzw) sources=("$build/seeds/lzw" tests/data/regressions) ;;
    picture_load) sources=("$build/seeds/picture" tests/data/regressions) ;;
    *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
  esac
  existing=()
  for source in "${sources[@]}"; do
    if [ -d "$source" ]; then existing+=("$source"); else echo "fuzz: no corpus at $source, going on without it"; fi
  done
  mkdir -p "$build/corpus/$target"
  echo "=== fuzz_$target for ${seconds}s"
  # The first folder takes the new inputs; the others are only read.
  log="$build/fuzz_$target.log"
  set +e
  "$build/fuzz/fuzz_$target" "$build/corpus/$target" "${existing[@]}" \
    -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
    -print_final_stats=1 -artifact_prefix="$build/artifacts/$target-" >"$log" 2>&1
  status=$?
  set -e
  grep -E '^#[0-9]+[[:space:]]+(INITED|DONE)|^stat::(number_of_executed_units|average_exec_per_sec|new_units_added|slowest_unit_time_sec|peak_rss_mb)' "$log" || true
  if [ "$status" -ne 0 ]; then
    tail -n 80 "$log" >&2
    echo "fuzz_$target failed (exit $status); the input is in $build/artifacts, the log in $log" >&2
    exit 1
  fi
done
