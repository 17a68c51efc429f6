#!/usr/bin/env bash
# Times whole `vestrin-cli export` runs over an optimized 320 x 240 animation:
# 2-colour WBMP files, one per frame, into a fresh folder each run.
#
#   bench/export_cli_timing.sh BUILD_DIR [FRAMES] [RUNS] [IMAGEMAGICK_FRAMES]
#
# With IMAGEMAGICK_FRAMES > 0, ImageMagick writes that many frames of the
# same animation as WBMP too, for scale.
set -euo pipefail
build=${1:?usage: export_cli_timing.sh BUILD_DIR [FRAMES] [RUNS] [IMAGEMAGICK_FRAMES]}
frames=${2:-300}
runs=${3:-5}
im_frames=${4:-0}
cli="$build/cli/vestrin-cli"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/bench/export_bench_gif" "$work/anim.gif" "$frames"
echo "vestrin-cli export --format wbmp, $frames frames of 320x240 (seconds: real user sys):"
for run in $(seq 1 "$runs"); do
  rm -rf "$work/out" && mkdir "$work/out"
  /usr/bin/time -f "  %e %U %S" "$cli" export "$work/anim.gif" -o "$work/out/frame" --format wbmp --colors 2 2>&1
done
echo "  files written: $(ls "$work/out" | wc -l)"

if [ "$im_frames" -gt 0 ]; then
  "$build/bench/export_bench_gif" "$work/small.gif" "$im_frames"
  mkdir "$work/im"
  echo "ImageMagick, $im_frames frames to WBMP (seconds: real user sys):"
  /usr/bin/time -f "  %e %U %S" convert-im6.q16 "$work/small.gif" -coalesce -monochrome "$work/im/frame%04d.wbmp" 2>&1
fi
