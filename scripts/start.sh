#!/usr/bin/env bash
# Builds Vestrin's programs (the window, vestrin-cli and the picture reader
# vestrin-qtimport, not the tests and benchmarks: scripts/test.sh builds
# those) and starts the window on the sample animation that ships with it.
# Without a display it says so and how to run it under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh --run
cmake --preset default
cmake --build --preset default -j "$(nproc)" --target vestrin vestrin-cli vestrin-qtimport

sample=samples/vestrin-demo.gif
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  cat <<MSG
Vestrin is built, but there is no display to show its window on.
Run it on a virtual display (Xvfb: scripts/install-deps.sh installs it
with the packages of the tests):

    xvfb-run -a build/default/app/vestrin $sample

or use the command line: build/default/cli/vestrin-cli --help
MSG
  exit 0
fi
exec build/default/app/vestrin "$sample"
