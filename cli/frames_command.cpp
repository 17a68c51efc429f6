#include "cli/frames_command.h"

#include "imaging/error.h"

namespace vestrin::cli {

FramesOptions ParseFramesOptions(const std::vector<std::string>& args) {
  const Arguments arguments(args, {"-o", "--output"}, {});
  if (arguments.Positional().size() != 1) throw UsageError("expected one GIF file");
  FramesOptions options;
  options.input = arguments.Positional()[0];
  bool found = false;
  options.outputBase = arguments.Value({"-o", "--output"}, &found);
  if (!found || options.outputBase.empty()) throw UsageError("expected -o BASE");
  return options;
}

std::string FrameFileName(const std::string& base, int index) {
  return Format("%s%04d%s", base.c_str(), index, ".bmp");
}

int RunFrames(const FramesOptions& options) {
  TGIFImage image;
  LoadGifFile(image, options.input);
  // Every frame is decoded once before the first file is written, so a file
  // that cannot be read leaves no output behind. Only one decoded frame is
  // held at a time.
  for (int i = 0; i < image.Count(); ++i) {
    image.Frames(i).Bitmap();
    image.Frames(i).DropBitmap();
  }
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    frame.Bitmap().SaveToFile(FrameFileName(options.outputBase, i));
    frame.DropBitmap();
  }
  return kExitOk;
}

namespace {

int Run(const std::vector<std::string>& args) { return RunFrames(ParseFramesOptions(args)); }

}  // namespace

Command FramesCommand() {
  return {"frames", "FILE.gif -o BASE", "write every frame's bitmap as a 24-bit BMP file",
          "  Frame i goes to BASE followed by i in four digits and .bmp (BASE0000.bmp, ...): the\n"
          "  decoded picture at its own size, not composed, in the colours its bitmap reads.",
          Run};
}

}  // namespace vestrin::cli
