#!/usr/bin/env bash
# Peak memory of the whole process tree and time of `vestrin-cli export` on a
# GIF of a few hundred bytes that declares FRAMES frames of SIDE x SIDE
# (each frame's data a clear code and the end code, so every frame decodes
# to index 0 all over), exported with the given options (by default
# `--format bmp --fit 64x64`).
#
#   bench/huge_frames_memory.sh BUILD_DIR [SIDE [FRAMES [EXPORT OPTION...]]]
#
# The tree's resident memory is summed from /proc every 10 ms; GNU time's
# maximum resident set of vestrin-cli is printed beside it. A frame decodes
# to SIDE x SIDE x 4 bytes; the decoded-picture cache keeps at most 2 GiB of
# them, and the whole tree must stay within 3 GiB.
set -euo pipefail
build=${1:?usage: huge_frames_memory.sh BUILD_DIR [SIDE [FRAMES [EXPORT OPTION...]]]}
side=${2:-16384}
frames=${3:-8}
shift $(($# < 3 ? $# : 3))
options=("$@")
if [ ${#options[@]} -eq 0 ]; then options=(--format bmp --fit 64x64); fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 - "$work/frames.gif" "$side" "$frames" <<'PY'
import struct, sys
name, side, frames = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
# Screen with a global table of two colours (black, white).
data = b'GIF89a' + struct.pack('<HHBBB', side, side, 0x80, 0, 0) + b'\0\0\0\xff\xff\xff'
for _ in range(frames):
    # Graphic control: leave in place, 0.1 s, no transparency.
    data += b'\x21\xf9\x04' + bytes([1 << 2]) + struct.pack('<H', 10) + b'\0\0'
    # The whole screen; code size 2: clear (4) and end (5) in 3 bits each.
    data += b'\x2c' + struct.pack('<HHHHB', 0, 0, side, side, 0) + b'\x02\x01' + bytes([4 | 5 << 3]) + b'\0'
open(name, 'wb').write(data + b'\x3b')
PY
mkdir "$work/out"
echo "GIF: $(stat -c %s "$work/frames.gif") bytes, $frames frames of $side x $side"

python3 - "$build/cli/vestrin-cli" "$work" "${options[@]}" <<'PY'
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
cli, work, options = sys.argv[1], sys.argv[2], sys.argv[3:]
command = ['/usr/bin/time', '-f', '%M', '-o', f'{work}/time', cli, 'export', f'{work}/frames.gif',
           '-o', f'{work}/out/'] + options
start = time.time()
process = subprocess.Popen(command, stdout=subprocess.DEVNULL)
peak = 0
while process.poll() is None:
    peak = max(peak, tree_rss(process.pid))
    time.sleep(0.01)
maxrss = int(open(f'{work}/time').read().split()[-1]) * 1024
print(f'vestrin-cli export {" ".join(options)}: status {process.returncode}, {time.time() - start:.2f} s, '
      f'tree peak {peak / 2**20:.0f} MiB, vestrin-cli max RSS {maxrss / 2**20:.0f} MiB')
PY
