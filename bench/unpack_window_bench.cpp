// What the window's "Разжать" costs: loads a GIF file as the window's load
// command does, then runs the core command that the button calls,
// UnpackAnimation, on it (the window adds two control changes). For
// bench/unpack_peers.sh:
//
//   unpack_window_bench FILE.gif
//
// Prints one line, tab-separated: the wall time of the command in ms, the
// process's peak resident memory in KiB after the load and after the
// command, its resident memory after the command (the document as the
// command leaves it), and the command's CPU time (user + system) in ms. Only interfaces that the command has always had are
// used, so that the same source builds against older versions.

#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <cstdio>
#include <exception>

#include "compose/unpack.h"
#include "gif/gif_image.h"

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

double CpuMs() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
  return ms(usage.ru_utime) + ms(usage.ru_stime);
}

long PeakKiB() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

long ResidentKiB() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? resident * (sysconf(_SC_PAGESIZE) / 1024) : -1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: unpack_window_bench FILE.gif\n");
    return 2;
  }
  try {
    vestrin::TGIFImage image;
    image.LoadFromFile(argv[1]);
    const long loadedPeak = PeakKiB();
    const double start = NowMs();
    const double cpuStart = CpuMs();
    vestrin::UnpackAnimation(image);
    const double cpu = CpuMs() - cpuStart;
    const double elapsed = NowMs() - start;
    std::printf("%.1f\t%ld\t%ld\t%ld\t%.1f\n", elapsed, loadedPeak, PeakKiB(), ResidentKiB(), cpu);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "unpack_window_bench: %s\n", error.what());
    return 1;
  }
  return 0;
}
