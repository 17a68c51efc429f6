#!/usr/bin/env bash
# Builds Vestrin and starts it on the sample animation that ships with it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset default
cmake --build --preset default -j "$(nproc)"
exec build/default/cli/vestrin-cli info samples/vestrin-demo.gif
