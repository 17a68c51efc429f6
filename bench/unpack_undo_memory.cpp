// What the history of the window's "Разжать" keeps: loads a GIF file into
// the window's document, unpacks it and pushes the command as the button
// does, then undoes and redoes it. For the 200-frame 1000 × 800 animation
// of bench/unpack_bench_gif:
//
//   unpack_bench_gif /tmp/big.gif 200 && unpack_undo_memory /tmp/big.gif
//
// Prints, for each step (loaded, unpacked, undone, redone, undone again):
// the bytes that the history keeps for its command, the process's resident
// memory and the step's wall time; then the size of the decoded pictures of
// the whole animation (frames × screen pixels × 4 bytes) and that of the
// file, for comparison.

#include <time.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <exception>
#include <functional>
#include <memory>

#include "app/document_commands.h"
#include "app/gif_document.h"
#include "compose/unpack.h"
#include "gif/edit_records.h"
#include "gif/gif_image.h"

namespace {

double NowMs() {
  timespec t{};
  clock_gettime(CLOCK_MONOTONIC, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

long long ResidentBytes() {
  long pages = 0;
  long resident = 0;
  std::FILE* statm = std::fopen("/proc/self/statm", "r");
  if (statm == nullptr) return -1;
  const bool read = std::fscanf(statm, "%ld %ld", &pages, &resident) == 2;
  std::fclose(statm);
  return read ? static_cast<long long>(resident) * sysconf(_SC_PAGESIZE) : -1;
}

void Report(const char* step, const vestrin::app::GifDocument& document, double ms) {
  std::printf("%-14s history %12lld bytes   resident %12lld bytes   %8.1f ms\n", step,
              static_cast<long long>(document.HistoryBytes()), ResidentBytes(), ms);
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  if (argc != 2) {
    std::fprintf(stderr, "usage: unpack_undo_memory FILE.gif\n");
    return 2;
  }
  try {
    using vestrin::app::GifDocument;
    using vestrin::app::UnpackCommand;
    GifDocument document;
    double start = NowMs();
    auto image = std::make_unique<vestrin::TGIFImage>();
    image->LoadFromFile(argv[1]);
    document.Replace(std::move(image));
    Report("loaded", document, NowMs() - start);
    long long fileBytes = 0;
    for (int i = 0; i < document.Image().Count(); ++i) {
      if (const auto& item = document.Image().Frames(i).Item(); item && item->EncodedData) {
        fileBytes += item->EncodedData->Size();
      }
    }

    const auto unpack = [&document] {
      vestrin::UnpackAnimation(document.Image());
      return true;
    };
    start = NowMs();
    auto before = std::make_unique<vestrin::FramePicturesRecord>(document.Image());
    unpack();
    document.History().push(new UnpackCommand(document, std::move(before), UnpackCommand::Controls{}, unpack,
                                              [](const UnpackCommand::Controls&) {}, QStringLiteral("unpack")));
    Report("unpacked", document, NowMs() - start);

    start = NowMs();
    document.History().undo();
    Report("undone", document, NowMs() - start);

    start = NowMs();
    auto* command = const_cast<vestrin::app::DocumentCommand*>(
        dynamic_cast<const vestrin::app::DocumentCommand*>(document.History().command(0)));
    if (command == nullptr || !command->PrepareRedo()) return 1;
    document.History().redo();
    Report("redone", document, NowMs() - start);

    start = NowMs();
    document.History().undo();
    Report("undone again", document, NowMs() - start);

    const vestrin::TGIFImage& shown = document.Image();
    const long long decoded =
        static_cast<long long>(shown.Count()) * shown.ScreenWidth() * shown.ScreenHeight() * 4;
    std::printf("frames %d, screen %d x %d: decoded pictures %lld bytes, encoded frames %lld bytes\n",
                shown.Count(), shown.ScreenWidth(), shown.ScreenHeight(), decoded, fileBytes);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "unpack_undo_memory: %s\n", error.what());
    return 1;
  }
  return 0;
}
