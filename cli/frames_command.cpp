#include "cli/frames_command.h"

#include <cstdint>

#include "compose/unpack.h"
#include "export/output_check.h"
#include "gif/pinned_picture.h"
#include "imaging/error.h"

namespace vestrin::cli {

FramesOptions ParseFramesOptions(const std::vector<std::string>& args) {
  const Arguments arguments(args, {"-o", "--output"}, {"--unpack"});
  if (arguments.Positional().size() != 1) throw UsageError("expected one input file");
  FramesOptions options;
  options.input = arguments.Positional()[0];
  bool found = false;
  options.outputBase = arguments.Value({"-o", "--output"}, &found);
  if (!found || options.outputBase.empty()) throw UsageError("expected -o BASE");
  options.unpack = arguments.Flag({"--unpack"});
  return options;
}

std::string FrameFileName(const std::string& base, int index) {
  return Format("%s%04d%s", base.c_str(), index, ".bmp");
}

namespace {

// --unpack: each frame rebuilt into one bitmap, from the picture of the frame
// before, and written before the next is built; the files are those of the
// frames that BUPackGifClick leaves. What the rebuild refuses or fails on
// fails before the first file is written: every frame is decoded once first.
int WriteUnpackedFrames(TGIFImage& image, const FramesOptions& options) {
  CheckUnpackable(image);
  // A rebuilt frame of an empty screen holds no picture at all.
  const bool empty = image.ScreenWidth() == 0 || image.ScreenHeight() == 0;
  const std::int64_t bytes = empty ? TBitmap::BmpFileSize(0, 0)
                                   : TBitmap::BmpFileSize(image.ScreenWidth(), image.ScreenHeight());
  std::vector<PlannedFile> files;
  for (int i = 0; i < image.Count(); ++i) files.push_back({FrameFileName(options.outputBase, i), bytes});
  CheckOutputFiles(files, image.SourceFile());

  UnpackWalk walk(image);
  TBitmap picture;
  const TBitmap none;
  while (!walk.Done()) {
    const int index = walk.NextFrame();
    walk.Next(picture);
    (empty ? none : picture).SaveToFile(FrameFileName(options.outputBase, index));
  }
  return kExitOk;
}

}  // namespace

int RunFrames(const FramesOptions& options) {
  TGIFImage image;
  LoadInputFile(image, options.input);
  if (options.unpack) return WriteUnpackedFrames(image, options);
  // Every frame is decoded once before the first file is written, so a file
  // that cannot be read leaves no output behind, and its size gives the size
  // of its file. Only one decoded frame is held at a time.
  std::vector<PlannedFile> files;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    files.push_back({FrameFileName(options.outputBase, i), TBitmap::BmpFileSize(frame.Width(), frame.Height())});
    frame.DropBitmap();
  }
  CheckOutputFiles(files, image.SourceFile());
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    {
      const PinnedPicture picture(frame);
      picture->SaveToFile(FrameFileName(options.outputBase, i));
    }
    frame.DropBitmap();
  }
  return kExitOk;
}

namespace {

int Run(const std::vector<std::string>& args) { return RunFrames(ParseFramesOptions(args)); }

}  // namespace

Command FramesCommand() {
  return {"frames", "FILE -o BASE [--unpack]", "write every frame's bitmap as a 24-bit BMP file",
          "  Frame i goes to BASE followed by i in four digits and .bmp (BASE0000.bmp, ...): the\n"
          "  decoded picture at its own size, not composed, in the colours its bitmap reads.\n"
          "  --unpack first rebuilds every frame as the unpack command does: the whole screen as\n"
          "  the animation shows it at that frame, areas no frame covers in the frame's\n"
          "  transparent colour (white when it has none).",
          Run};
}

}  // namespace vestrin::cli
