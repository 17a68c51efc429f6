#pragma once
// The heap of a vestrin-cli process in huge pages.

namespace vestrin::cli {

// Asks the C library to keep the heap in one stretch that grows 64 MiB at a
// time, keeps what is freed for reuse, and serves blocks up to 32 MiB from
// it; then advises that stretch, from the next huge page boundary on, to be
// backed by huge pages (imaging/huge_pages.h). A load builds many small
// objects a frame and decodes into new memory: with ordinary pages a
// 1000-frame animation took some 500 first-write traps, costlier than all
// of its decoding. Call once, first thing in main. Does nothing where the C
// library or the system offers no way (not glibc, not Linux, under the
// address sanitizer), or when the heap is not laid out as expected.
void PutHeapInHugePages();

}  // namespace vestrin::cli
