#!/usr/bin/env bash
# GIF writing of animations made of full frames: `vestrin-cli gif --unpack`
# against `gifsicle -O2` on the same frames, file size and whole-process time.
#
#   bench/gif_write_peers.sh BUILD_DIR [RUNS]
#
# The full frames: `gifsicle --unoptimize` of real animations (those of the
# wuffs test data of the shared corpus, and two made here with ImageMagick
# when `convert` is there: a ball moving over a gradient, and a picture
# scrolling across the screen). Each program reads the full frames and writes
# an optimized GIF:
#   vestrin   `vestrin-cli gif --unpack FULL -o OUT`: reads, rebuilds every
#             frame as the whole screen, writes optimized.
#   gifsicle  `gifsicle -O2 FULL -o OUT`.
# Printed per file: both sizes in bytes, their ratio (vestrin/gifsicle, the
# goal is at most 1.05), and the median wall time of RUNS runs of each (in
# milliseconds) with their ratio (below 1: vestrin faster; on a busy machine
# the wall times of the small files are mostly waiting). The frames of
# every vestrin output are checked against the full frames with ImageMagick's
# -coalesce when it is there.
set -euo pipefail

build=${1:?usage: gif_write_peers.sh BUILD_DIR [RUNS]}
runs=${2:-5}
here=$(cd "$(dirname "$0")" && pwd)
corpus=${VESTRIN_CORPUS_DIR:-$here/../../shared/gif-corpus}/wuffs/test/data
cli=${VESTRIN_CLI:-$build/cli/vestrin-cli}
command -v gifsicle >/dev/null || { echo "gif_write_peers.sh: gifsicle is missing" >&2; exit 1; }
[ -x "$cli" ] || { echo "gif_write_peers.sh: $cli is missing; build vestrin-cli first" >&2; exit 1; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

inputs=()
for name in muybridge gifplayer-muybridge animated-red-blue; do
  [ -f "$corpus/$name.gif" ] && inputs+=("$corpus/$name.gif")
done
if command -v convert >/dev/null; then
  frames=()
  for i in $(seq 0 23); do
    x=$((20 + i * 8)); y=$((30 + (i % 12 < 6 ? i % 12 : 12 - i % 12) * 12))
    convert -size 240x160 gradient:navy-skyblue -fill orange -draw "circle $x,$y $((x + 14)),$y" \
      +dither -colors 64 "$work/ball$i.gif"
    frames+=("$work/ball$i.gif")
  done
  convert -delay 4 -loop 0 "${frames[@]}" "$work/ball.gif"
  inputs+=("$work/ball.gif")
  if [ -f "$corpus/hibiscus.regular.gif" ]; then
    frames=()
    for i in $(seq 0 15); do
      convert "$corpus/hibiscus.regular.gif[0]" -resize 200x150! -roll +$((i * 6))+0 +dither -colors 128 "$work/roll$i.gif"
      frames+=("$work/roll$i.gif")
    done
    convert -delay 8 -loop 0 "${frames[@]}" "$work/scroll.gif"
    inputs+=("$work/scroll.gif")
  fi
fi

median() { sort -n | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
# Wall time of one run in milliseconds.
timed() {
  local start end
  start=$(date +%s%N)
  "$@" >/dev/null 2>&1
  end=$(date +%s%N)
  echo $(((end - start) / 1000000))
}

printf '%-28s %10s %10s %6s %8s %8s %6s %s\n' file vestrin gifsicle size vest-ms gifs-ms time frames
for input in "${inputs[@]}"; do
  name=$(basename "$input" .gif)
  full="$work/$name.full.gif"
  # gifsicle leaves some animations (local colour tables, complex
  # transparency) partly optimized: those are no full frames, and the two
  # programs then start from different frames (marked "partial").
  if gifsicle --unoptimize "$input" -o "$full" 2>&1 | grep -q "too complex"; then
    name="$name(partial)"
  fi
  ours="$work/$name.vestrin.gif"
  theirs="$work/$name.gifsicle.gif"
  vt=$(for _ in $(seq "$runs"); do timed "$cli" gif --unpack -q "$full" -o "$ours"; done | median)
  gt=$(for _ in $(seq "$runs"); do timed gifsicle -O2 "$full" -o "$theirs"; done | median)
  vs=$(stat -c %s "$ours")
  gs=$(stat -c %s "$theirs")
  same="-"
  if command -v convert >/dev/null; then
    a=$(convert "$full" -coalesce rgba:- | md5sum)
    b=$(convert "$ours" -coalesce rgba:- | md5sum)
    same=$([ "$a" = "$b" ] && echo same || echo DIFFER)
  fi
  printf '%-28s %10d %10d %6.3f %8d %8d %6.2f %s\n' "$name" "$vs" "$gs" "$(echo "$vs / $gs" | bc -l)" "$vt" "$gt" \
    "$(echo "$vt / ($gt + 0.001)" | bc -l)" "$same"
done
