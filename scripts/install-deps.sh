#!/usr/bin/env bash
# Installs the Debian packages that Vestrin needs, and only those that are
# missing. Runs apt-get as root (through sudo otherwise).
#
#   scripts/install-deps.sh          what building, running and testing need
#   scripts/install-deps.sh --run    only what building and running the
#                                    programs need (scripts/start.sh)
set -euo pipefail

run_only=false
case "${1:-}" in
  --run) run_only=true ;;
  "") ;;
  *) echo "usage: scripts/install-deps.sh [--run]" >&2; exit 2 ;;
esac

packages=(
  # build
  cmake ninja-build g++ pkg-config
  # the desktop front end
  qt6-base-dev qt6-base-dev-tools libgl-dev fonts-dejavu-core fonts-dejavu-extra fonts-liberation2
  # its translations: Qt Linguist tools and CMake functions, Qt's own translations
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  # command line
  nlohmann-json3-dev libcli11-dev
  # the palette of GIF frames of more than 256 colours
  libimagequant-dev
  # pictures of other formats (WebP, TIFF and the like), read with Qt's image plugins
  qt6-image-formats-plugins
  # libraries of the tests and benchmarks, which the configuration looks for
  # even when only the programs are built
  libgtest-dev libgmock-dev googletest libbenchmark-dev libgif-dev
)
$run_only || packages+=(
  # the Debian package and its checks (cpack finds the programs for dpkg-shlibdeps with file)
  dpkg-dev file desktop-file-utils appstream lintian man-db
  # independent readers and writers used as test oracles
  gifsicle imagemagick netpbm
  # animated WebP files for the picture import tests (img2webp)
  webp
  # window tests and screenshots without a display
  xvfb xauth x11-apps
  # fuzzing and sanitizers
  clang-14 libclang-rt-14-dev
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
if [ "$(id -u)" -ne 0 ]; then
  as_root=(sudo)
fi
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -q
"${as_root[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
