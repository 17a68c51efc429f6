#!/usr/bin/env bash
# Installs the Debian packages that Vestrin needs to build, run and test, and
# only those that are missing. Runs apt-get as root (through sudo otherwise).
set -euo pipefail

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
  # the Debian package and its checks (cpack finds the programs for dpkg-shlibdeps with file)
  dpkg-dev file desktop-file-utils appstream lintian man-db
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # independent readers and writers used as test oracles; Qt's image plugins
  # are also what the program reads WebP, TIFF and the like with
  libgif-dev gifsicle imagemagick netpbm qt6-image-formats-plugins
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
