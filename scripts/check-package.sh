#!/usr/bin/env bash
# Makes the Debian package from a build folder (cpack -G DEB) into a scratch
# folder and checks it: the files it must hold (dpkg-deb -c), the library
# dependencies dpkg-shlibdeps found, the desktop entry (desktop-file-validate),
# the AppStream metadata (appstreamcli validate --no-net --pedantic), the
# manual pages (man --warnings), the programs as installed (vestrin-cli finds
# vestrin-qtimport from its own folder), the copyright file against the
# folders of public test files kept in the source, and lintian where it is
# installed.
# Usage: scripts/check-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: check-package.sh BUILD_DIR}" && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# Readable by all: man, run as root, may read the pages as another user.
chmod 755 "$scratch"

cpack -G DEB --config "$build/CPackConfig.cmake" -B "$scratch/out" > "$scratch/cpack.log" 2>&1 || {
  cat "$scratch/cpack.log"; exit 1; }
deb=$(ls "$scratch"/out/*.deb)
echo "package: $(basename "$deb")"

failed=0
fail() { echo "FAIL: $*"; failed=1; }

contents=$(dpkg-deb -c "$deb" | awk '{print $6}')
for path in \
    ./usr/bin/vestrin \
    ./usr/bin/vestrin-cli \
    ./usr/libexec/vestrin/vestrin-qtimport \
    ./usr/share/man/man1/vestrin.1.gz \
    ./usr/share/man/man1/vestrin-cli.1.gz \
    ./usr/share/man/ru/man1/vestrin-cli.1.gz \
    ./usr/share/bash-completion/completions/vestrin-cli \
    ./usr/share/applications/vestrin.desktop \
    ./usr/share/icons/hicolor/scalable/apps/vestrin.svg \
    ./usr/share/metainfo/local.vestrin.vestrin.metainfo.xml \
    ./usr/share/doc/vestrin/copyright \
    ./usr/share/doc/vestrin/changelog.Debian.gz \
    ./usr/share/doc/vestrin/README; do
  grep -qx -- "$path" <<< "$contents" || fail "the package lacks $path"
done
# Nothing but the program's own files: no headers, libraries or test files.
unexpected=$(grep -v -E '/$|^\./usr/(bin|libexec/vestrin|share/(man|bash-completion|applications|icons|metainfo|doc/vestrin))/' <<< "$contents" || true)
[ -z "$unexpected" ] || fail "the package holds unexpected files: $unexpected"

depends=$(dpkg-deb -f "$deb" Depends)
echo "depends: $depends"
grep -q 'libqt6widgets6' <<< "$depends" || fail "Depends lacks the Qt libraries: $depends"
recommends=$(dpkg-deb -f "$deb" Recommends)
grep -q 'qt6-image-formats-plugins' <<< "$recommends" || fail "Recommends lacks Qt's image plugins: $recommends"
grep -q 'bash-completion' <<< "$recommends" || fail "Recommends lacks bash-completion: $recommends"

root="$scratch/root"
dpkg-deb -x "$deb" "$root"
desktop-file-validate "$root/usr/share/applications/vestrin.desktop" || fail "desktop-file-validate"
# The desktop entry offers the window for the pictures Qt's extra plugins
# read too, WebP among them.
grep -q '^MimeType=.*image/webp;' "$root/usr/share/applications/vestrin.desktop" ||
  fail "the desktop entry does not list image/webp"
appstreamcli validate --no-net --pedantic "$root/usr/share/metainfo/local.vestrin.vestrin.metainfo.xml" ||
  fail "appstreamcli validate"
for page in man1/vestrin man1/vestrin-cli ru/man1/vestrin-cli; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$root/usr/share/man/$page.1.gz" 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man page $page: $warnings"
done
bash -n "$root/usr/share/bash-completion/completions/vestrin-cli" || fail "the bash completion does not parse"

# The copyright file names every folder of public test files in the source
# (each a suite under tests/data/corpus with its own licence), and each
# folder it names is there.
source_dir=$(cd "$(dirname "$0")/.." && pwd)
copyright="$root/usr/share/doc/vestrin/copyright"
grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' "$copyright" ||
  fail "the copyright file is not in the machine-readable format"
for suite in "$source_dir"/tests/data/corpus/*/; do
  [ -d "$suite" ] || continue
  name=${suite#"$source_dir"/}
  grep -q "^Files: ${name}\*\$" "$copyright" || fail "the copyright file has no Files stanza for $name"
done
while read -r pattern; do
  [ "$pattern" = '*' ] && continue
  compgen -G "$source_dir/$pattern" > /dev/null || fail "the copyright file names $pattern, which is not in the source"
done < <(sed -n 's/^Files: //p' "$copyright" | tr ' ' '\n')
zcat "$root/usr/share/doc/vestrin/changelog.Debian.gz" | head -1 |
  grep -q "^vestrin ($(dpkg-deb -f "$deb" Version))" || fail "the changelog does not start with the package's version"

# The unpacked programs work where the package puts them: vestrin-cli reads a
# PNG through the vestrin-qtimport beside it in usr/libexec/vestrin.
"$root/usr/bin/vestrin-cli" --version > /dev/null || fail "the installed vestrin-cli does not run"
base64 -d > "$scratch/red.png" <<'PNG'
iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAIAAACQd1PeAAAADElEQVR4nGP4z8AAAAMBAQDJ/pLvAAAAAElFTkSuQmCC
PNG
info=$("$root/usr/bin/vestrin-cli" info "$scratch/red.png" 2>&1) || fail "the installed vestrin-cli cannot read a PNG: $info"
grep -q '"format": "png"' <<< "$info" || fail "the installed vestrin-cli read the PNG as: $info"

if command -v lintian > /dev/null; then
  # One tag left aside: the project has no mail address, so the maintainer
  # field names none.
  as_root=()
  [ "$(id -u)" -ne 0 ] || as_root=(--allow-root)
  lintian "${as_root[@]}" --tag-display-limit 0 --fail-on error,warning \
    --suppress-tags malformed-contact \
    "$deb" || fail "lintian"
else
  echo "lintian is not installed: its check is left out"
fi
exit "$failed"
