#!/usr/bin/env bash
# Peak memory of the whole process tree (vestrin-cli and vestrin-qtimport
# together) and time of `vestrin-cli info` on a 1-bit PNG of SIDE x SIDE,
# with ImageMagick's time to decode the same file to RGBA for scale.
# KIND "rgb" makes the PNG full-colour (8 bits a channel) instead.
#
#   bench/picture_import_memory.sh BUILD_DIR [SIDE [KIND]]
#
# The tree's resident memory is summed from /proc every 10 ms; the picture's
# 4-byte size is SIDE x SIDE x 4 bytes.
set -euo pipefail
build=${1:?usage: picture_import_memory.sh BUILD_DIR [SIDE]}
side=${2:-16384}
kind=${3:-1bit}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/picture.png" "$side" "$kind" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack('>I', len(data)) + kind + data + struct.pack('>I', zlib.crc32(kind + data) & 0xffffffff)
name, side, kind = sys.argv[1], int(sys.argv[2]), sys.argv[3]
packer = zlib.compressobj(9 if kind != 'rgb' else 1)
if kind == 'rgb':
    # A gradient across, shifted on every row: every pixel a colour.
    line = bytes((x * 7 + c * 85) & 0xff for x in range(2 * side) for c in range(3))
    data = b''.join(packer.compress(b'\0' + line[3 * (y % side):3 * (y % side) + 3 * side])
                    for y in range(side)) + packer.flush()
    header = struct.pack('>IIBBBBB', side, side, 8, 2, 0, 0, 0)
else:
    row = b'\0' + b'\xaa' * ((side + 7) // 8)
    data = b''.join(packer.compress(row) for _ in range(side)) + packer.flush()
    header = struct.pack('>IIBBBBB', side, side, 1, 0, 0, 0, 0)
with open(name, 'wb') as out:
    out.write(b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', header) +
              chunk(b'IDAT', data) + chunk(b'IEND', b''))
PY

python3 - "$build/cli/vestrin-cli" "$work/picture.png" "$side" "$kind" <<'PY'
import os, subprocess, sys, time
def tree_rss(root):
    children, rss = {}, {}
    for entry in os.listdir('/proc'):
        if not entry.isdigit():
            continue
        try:
            fields = open(f'/proc/{entry}/stat').read().rsplit(')', 1)[1].split()
        except OSError:
            continue
        children.setdefault(int(fields[1]), []).append(int(entry))
        rss[int(entry)] = int(fields[21]) * os.sysconf('SC_PAGE_SIZE')
    total, stack = 0, [root]
    while stack:
        pid = stack.pop()
        total += rss.get(pid, 0)
        stack += children.get(pid, [])
    return total
cli, picture, side, kind = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4]
start = time.time()
process = subprocess.Popen([cli, 'info', picture], stdout=subprocess.DEVNULL)
peak = 0
while process.poll() is None:
    peak = max(peak, tree_rss(process.pid))
    time.sleep(0.01)
size = side * side * 4
print(f'vestrin-cli info, {side} x {side} {"full-colour" if kind == "rgb" else "1-bit"} PNG: status {process.returncode}, '
      f'{time.time() - start:.2f} s, tree peak {peak / 2**20:.0f} MiB = {peak / size:.2f} x the 4-byte size')
PY

# The distribution's policy may cap ImageMagick below this size: a policy of
# its own lifts the caps for the comparison.
cat > "$work/policy.xml" <<'XML'
<policymap>
  <policy domain="resource" name="memory" value="16GiB"/>
  <policy domain="resource" name="map" value="16GiB"/>
  <policy domain="resource" name="width" value="64KP"/>
  <policy domain="resource" name="height" value="64KP"/>
  <policy domain="resource" name="area" value="4GP"/>
  <policy domain="resource" name="disk" value="32GiB"/>
</policymap>
XML
if command -v convert-im6.q16 > /dev/null; then
  echo "convert-im6.q16 FILE rgba:- (seconds, peak KiB):"
  MAGICK_CONFIGURE_PATH="$work" /usr/bin/time -f "  %e %M" convert-im6.q16 "$work/picture.png" rgba:- 2>&1 > /dev/null
fi
