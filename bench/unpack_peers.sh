#!/usr/bin/env bash
# Unpacking, whole processes:
#
#   bench/unpack_peers.sh BUILD_DIR [RUNS] [WARMUP]
#
# 1. Speed of `vestrin-cli frames FILE -o OUT --unpack` (every frame rebuilt as
#    the whole screen, written as a 24-bit BMP file) against ImageMagick's
#    `convert FILE -coalesce OUT%04d.bmp` on the 300-frame optimized 320 x 240
#    animation of the export benchmarks (bench/export_bench_gif: a full first
#    frame, then 24 x 24 patches with a transparent corner). Both write 300
#    files into a folder that is emptied before every run (not timed), in
#    rounds (vestrin, ImageMagick, vestrin, ...) by bench/process_race.cpp;
#    WARMUP rounds first and not counted. Printed: median wall and CPU (user +
#    system) ms and the ratios ImageMagick / vestrin.
# 2. Peak memory (maximum resident set size, as /usr/bin/time -v reports it)
#    of `frames --unpack` and of `export --unpack --format wbmp` over growing
#    frame counts: the optimized 320 x 240 animation with 150, 300, 600 and
#    1200 frames, and the 1000 x 800 animation of bench/unpack_bench_gif (every
#    frame the whole screen, unchanged pixels transparent) with 50, 100 and
#    200 frames.
# 3. The window's "Разжать" (bench/unpack_window_bench: load, then the core
#    command the button runs) on the 200-frame 1000 x 800 animation: the
#    command's wall and CPU time, the process's peak memory after the load and
#    after the command, and its memory afterwards; RUNS runs, medians.
#
# VESTRIN_BEFORE=BUILD_DIR adds an older build's vestrin-cli and
# unpack_window_bench (built from this same bench source) to every
# measurement, as "before". Without ImageMagick the comparison is skipped
# with a message. Files go to a temporary folder, removed at the end.
set -euo pipefail

build=${1:?usage: unpack_peers.sh BUILD_DIR [RUNS] [WARMUP]}
runs=${2:-11}
warmup=${3:-2}
cli="$build/cli/vestrin-cli"
before=${VESTRIN_BEFORE:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/export_bench_gif" "$work/optimized-300.gif" 300
for n in 150 600 1200; do "$build/bench/export_bench_gif" "$work/optimized-$n.gif" "$n"; done
for n in 50 100 200; do "$build/bench/unpack_bench_gif" "$work/large-$n.gif" "$n"; done

echo "== 1. frames --unpack against ImageMagick -coalesce to BMP, 300 frames of 320 x 240 ($runs rounds)"
imagemagick=$(command -v convert-im6.q16 || command -v magick || true)
commands=(-- "$cli" frames "$work/optimized-300.gif" -o "$work/out/f" --unpack)
names=("vestrin")
if [ -n "$before" ]; then
  commands+=(-- "$before/cli/vestrin-cli" frames "$work/optimized-300.gif" -o "$work/out/f" --unpack)
  names+=("vestrin before")
fi
if [ -n "$imagemagick" ]; then
  commands+=(-- "$imagemagick" "$work/optimized-300.gif" -coalesce "$work/out/f%04d.bmp")
  names+=("ImageMagick")
else
  echo "   ImageMagick (convert-im6.q16 or magick) not found: the comparison is skipped"
fi
mapfile -t lines < <("$build/bench/process_race" --fresh "$work/out" "$runs" "$warmup" "${commands[@]}")
printf "   %-16s %10s %10s %10s %12s\n" "" "wall ms" "fastest" "CPU ms" "peak KiB"
for i in "${!names[@]}"; do
  IFS=$'\t' read -r wall fastest cpu peak <<< "${lines[$i]}"
  printf "   %-16s %10s %10s %10s %12s\n" "${names[$i]}" "$wall" "$fastest" "$cpu" "$peak"
done
if [ -n "$imagemagick" ]; then
  IFS=$'\t' read -r vwall _ vcpu _ <<< "${lines[0]}"
  IFS=$'\t' read -r iwall _ icpu _ <<< "${lines[${#names[@]}-1]}"
  echo "   ImageMagick / vestrin: wall $(echo "scale=2; $iwall / $vwall" | bc), CPU $(echo "scale=2; $icpu / $vcpu" | bc)"
fi

peak() {  # peak resident KiB of one run into an emptied folder
  rm -rf "$work/out" && mkdir "$work/out"
  /usr/bin/time -f "%M" "$@" 2>&1 >/dev/null | tail -1
}
echo "== 2. peak memory (KiB) against the frame count"
printf "   %-26s %16s %16s" "file" "frames --unpack" "export --unpack"
[ -n "$before" ] && printf " %16s %16s" "frames, before" "export, before"
printf "\n"
for file in optimized-150 optimized-300 optimized-600 optimized-1200 large-50 large-100 large-200; do
  gif="$work/$file.gif"
  printf "   %-26s %16s %16s" "$file" "$(peak "$cli" frames "$gif" -o "$work/out/f" --unpack)" \
    "$(peak "$cli" export "$gif" -o "$work/out/f" --unpack --format wbmp --colors 2)"
  if [ -n "$before" ]; then
    printf " %16s %16s" "$(peak "$before/cli/vestrin-cli" frames "$gif" -o "$work/out/f" --unpack)" \
      "$(peak "$before/cli/vestrin-cli" export "$gif" -o "$work/out/f" --unpack --format wbmp --colors 2)"
  fi
  printf "\n"
done

echo "== 3. the window's \"Разжать\", 200 frames of 1000 x 800 ($runs runs, medians)"
median() { sort -n | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
window() {  # label, bench program
  local out="$work/window.txt"
  : > "$out"
  for _ in $(seq 1 "$runs"); do "$2" "$work/large-200.gif" >> "$out"; done
  printf "   %-8s command %8s ms (CPU %8s ms)   peak after load %8s KiB   peak after command %8s KiB   resident after %8s KiB\n" \
    "$1" "$(cut -f1 "$out" | median)" "$(cut -f5 "$out" | median)" "$(cut -f2 "$out" | median)" \
    "$(cut -f3 "$out" | median)" "$(cut -f4 "$out" | median)"
}
window "now" "$build/bench/unpack_window_bench"
[ -n "$before" ] && window "before" "$before/bench/unpack_window_bench"
exit 0
