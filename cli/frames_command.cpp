#include "cli/frames_command.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>

#include "compose/unpack.h"
#include "export/output_check.h"
#include "gif/pinned_picture.h"
#include "imaging/error.h"

namespace vestrin::cli {

void DeclareFramesOptions(CLI::App& app, FramesOptions& o) {
  app.add_option("FILE", o.inputs, "the files to read: GIFs, phone files or pictures (PNG, JPEG, ...); - reads standard input")->type_name("");
  app.add_option("-o,--output", o.output, "BASE of the names (BASE0000.bmp, ...), or DIR/ for a file's name in that folder")
      ->type_name("BASE|DIR/");
  app.add_flag_callback("--unpack", [&o] { o.unpack = true; }, "rebuild every frame as the whole screen first");
  AddVerbosityOptions(app, o.verbosity);
}

std::string FrameFileName(const std::string& base, int index) {
  return Format("%s%04d%s", base.c_str(), index, ".bmp");
}

namespace {

// Each frame's decoded picture as it is. Every frame is decoded once before
// the first file is written, so a file that cannot be read leaves no output
// behind, and its size gives the size of its file. Only one decoded frame is
// held at a time.
std::vector<PlannedFile> WriteFrames(TGIFImage& image, const OutputJob& job, OutputReport& report) {
  std::vector<PlannedFile> files;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    files.push_back({FrameFileName(job.base, i), TBitmap::BmpFileSize(frame.Width(), frame.Height())});
    frame.DropBitmap();
  }
  CheckOutputFiles(files, image.SourceFile());
  ClaimOutputFiles(job, files);
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    {
      const PinnedPicture picture(frame);
      picture->SaveToFile(FrameFileName(job.base, i));
    }
    frame.DropBitmap();
    report.Progress(i + 1, image.Count());
  }
  return files;
}

// --unpack: each frame rebuilt into one bitmap, from the picture of the frame
// before, and written before the next is built; the files are those of the
// frames that UnpackAnimation leaves. What the rebuild refuses or fails on
// fails before the first file is written: every frame is decoded once first.
std::vector<PlannedFile> WriteUnpackedFrames(TGIFImage& image, const OutputJob& job, OutputReport& report) {
  CheckUnpackable(image);
  // A rebuilt frame of an empty screen holds no picture at all.
  const bool empty = image.ScreenWidth() == 0 || image.ScreenHeight() == 0;
  const std::int64_t bytes = empty ? TBitmap::BmpFileSize(0, 0)
                                   : TBitmap::BmpFileSize(image.ScreenWidth(), image.ScreenHeight());
  std::vector<PlannedFile> files;
  for (int i = 0; i < image.Count(); ++i) files.push_back({FrameFileName(job.base, i), bytes});
  CheckOutputFiles(files, image.SourceFile());
  ClaimOutputFiles(job, files);

  UnpackWalk walk(image);
  TBitmap picture;
  const TBitmap none;
  int done = 0;
  while (!walk.Done()) {
    const int index = walk.NextFrame();
    walk.Next(picture);
    (empty ? none : picture).SaveToFile(FrameFileName(job.base, index));
    report.Progress(++done, image.Count());
  }
  return files;
}

}  // namespace

void FramesOne(const FramesOptions& options, const OutputJob& job, OutputReport& report) {
  report.Begin(job.input);
  TGIFImage image;
  LoadInputFile(image, job.input);
  const std::vector<PlannedFile> files =
      options.unpack ? WriteUnpackedFrames(image, job, report) : WriteFrames(image, job, report);
  std::vector<std::pair<std::string, std::int64_t>> written;
  written.reserve(files.size());
  for (const PlannedFile& file : files) written.emplace_back(file.name, file.bytes);
  report.Written(written);
}

Command FramesCommand() {
  return {"frames", "FILE... -o BASE|DIR/ [--unpack]", "write every frame's bitmap as a 24-bit BMP file",
          [](CLI::App& app) -> std::function<int()> {
            auto options = std::make_shared<FramesOptions>();
            DeclareFramesOptions(app, *options);
            app.footer(
                "Frame i goes to BASE followed by i in four digits and .bmp (BASE0000.bmp, ...): the\n"
                "decoded picture at its own size, not composed, in the colours its bitmap reads. A BASE\n"
                "that ends with .bmp does not get it twice. With -o DIR/ each file's frames go into DIR,\n"
                "named after the file without its extension. --unpack first rebuilds every frame as the\n"
                "whole screen as the animation shows it at that frame, areas no frame covers in the\n"
                "frame's transparent colour (white when it has none).\n"
                "\n"
                "Examples:\n"
                "  vestrin-cli frames anim.gif -o frames/anim_\n"
                "  vestrin-cli frames --unpack --verbose *.gif -o frames/\n"
                "  vestrin-cli frames anim.ema -o anim_\n"
                "\n"
                "Exit status: 0 written; 1 a file could not be read or written; 2 bad command line.\n"
                "With several files: the highest of their statuses.");
            return [options] {
              const std::vector<OutputJob> jobs = OutputJobs(options->inputs, options->output, ".bmp");
              OutputReport report = OutputReport::ForProcess(options->verbosity);
              return RunJobs(jobs, FramesCommand(), [&](const OutputJob& job) { FramesOne(*options, job, report); });
            };
          }};
}

}  // namespace vestrin::cli
