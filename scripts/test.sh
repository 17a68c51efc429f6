#!/usr/bin/env bash
# Builds Vestrin and runs every test: first the whole suite under the address
# and undefined-behaviour sanitizers (preset "asan"), then each fuzz target
# for 35 seconds (scripts/fuzz.sh), and last the main build with warnings
# as errors (preset "ci"), so that the output ends with its test summary. A
# failing stage does not stop the later ones; the script fails if any did.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
jobs=$(nproc)
failed=()

# Leaks that are not ours (the platform libraries under the window tests)
# are suppressed one by one in this file; everything else is reported.
export LSAN_OPTIONS="suppressions=$PWD/scripts/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
# The address sanitizer's interception of __tls_get_addr misreads the
# dynamic thread-local blocks of the image plugins Qt loads (glibc 2.36):
# LeakSanitizer's tracer then crashes at exit, after the tests passed.
export ASAN_OPTIONS="intercept_tls_get_addr=0"

echo "=== Sanitizers: address and undefined behaviour"
if ! { cmake --preset asan && cmake --build --preset asan -j "$jobs" && ctest --preset asan -j "$jobs"; }; then
  failed+=("sanitizer tests")
fi

echo "=== Fuzz targets"
if ! scripts/fuzz.sh "${VESTRIN_FUZZ_SECONDS:-35}"; then
  failed+=("fuzzing")
fi

echo "=== Main build and tests"
for stage in "${failed[@]}"; do echo "FAILED EARLIER: $stage (see above)"; done
cmake --preset ci
cmake --build --preset ci -j "$jobs"
status=0
ctest --preset ci -j "$jobs" || status=$?
[ ${#failed[@]} -eq 0 ] || exit 1
exit "$status"
