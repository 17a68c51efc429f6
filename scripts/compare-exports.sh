#!/usr/bin/env bash
# Runs two builds of vestrin-cli over the same GIFs with every export format
# and colour mode (and gif, frames, with and without --unpack) and lists
# every run whose files, exit status or messages differ: the check that a
# change leaves the results it should leave alone byte for byte.
#
#   scripts/compare-exports.sh OLD_CLI NEW_CLI [FILE...]
#
# Without files: every GIF of tests/data/corpus, tests/data/regressions and
# samples. Prints one line a differing run, then the counts; exits 0 either
# way (the list is for a person to read), 2 on bad arguments.
set -euo pipefail
cd "$(dirname "$0")/.."

[ $# -ge 2 ] || { echo "usage: scripts/compare-exports.sh OLD_CLI NEW_CLI [FILE...]" >&2; exit 2; }
old=$(readlink -f "$1")
new=$(readlink -f "$2")
shift 2
for cli in "$old" "$new"; do
  [ -x "$cli" ] || { echo "not a program: $cli" >&2; exit 2; }
done
files=("$@")
if [ ${#files[@]} -eq 0 ]; then
  mapfile -t files < <(find tests/data/corpus tests/data/regressions samples -name '*.gif' -type f | sort)
fi

# Each run: the command and its options; the output goes to a folder of its own.
runs=(
  "export --format bmp --colors asis"
  "export --format bmp --colors asis --unpack"
  "export --format bmp --colors asis --background 10C020 --margins 2,3,-1,4"
  "export --format bmp --colors 64"
  "export --format bmp --colors 4 --dither ordered"
  "export --format wbmp --colors 2"
  "export --format wbmp --colors 2 --dither atkinson --unpack"
  "export --format ems-m --colors 4"
  "export --format ema-m --colors 2 --dither floyd-steinberg"
  "export --format ema-m --colors 64 --unpack"
  "export --format ems-se --colors 2 --dither blue-noise"
  "export --format gif --colors asis"
  "export --format gif --colors 64 --unpack"
  "gif"
  "gif --unpack"
  "frames"
  "frames --unpack"
)

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
differ=0
same=0
for file in "${files[@]}"; do
  for r in "${!runs[@]}"; do
    read -r -a words <<<"${runs[$r]}"
    for side in old new; do
      cli=$old
      [ "$side" = new ] && cli=$new
      out="$scratch/$side"
      rm -rf "$out"
      mkdir -p "$out"
      set +e
      "$cli" --lang en "${words[@]}" "$file" -o "$out/x" >/dev/null 2>"$out.err"
      echo "$?" >"$out.status"
      set -e
      sed -i "s|$out|OUT|g; s|$cli|CLI|g" "$out.err"
    done
    if diff -r -q "$scratch/old" "$scratch/new" >/dev/null && cmp -s "$scratch/old.status" "$scratch/new.status" &&
       cmp -s "$scratch/old.err" "$scratch/new.err"; then
      same=$((same + 1))
    else
      differ=$((differ + 1))
      echo "DIFFERS: $file: ${runs[$r]} (status $(cat "$scratch/old.status") -> $(cat "$scratch/new.status"))"
    fi
  done
done
echo "runs alike: $same, runs that differ: $differ, over ${#files[@]} files and ${#runs[@]} option sets"
