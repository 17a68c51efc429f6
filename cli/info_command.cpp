#include "cli/info_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/info_json.h"

namespace vestrin::cli {

namespace {

FrameInfo DescribeFrame(TGIFFrame& frame) {
  FrameInfo info;
  info.left = frame.TopLeft().X;
  info.top = frame.TopLeft().Y;
  // Asking for the size decodes the frame; a frame that cannot be decoded
  // fails the command. The bitmap is not needed afterwards.
  info.width = frame.Width();
  info.height = frame.Height();
  frame.DropBitmap();
  info.delayMs = frame.AnimateInterval();
  info.disposal = static_cast<int>(frame.DisposalMethod());
  info.transparent = frame.TransparentColor();
  info.interlaced = frame.Interlaced();
  info.localColors = frame.LocalColors();
  info.corrupted = frame.Corrupted();
  return info;
}

int RunInfo(const std::string& input) {
  TGIFImage image;
  DocumentInfo info;
  info.format = LoadInputFile(image, input);
  info.frames.reserve(static_cast<std::size_t>(image.Count()));
  for (int i = 0; i < image.Count(); ++i) info.frames.push_back(DescribeFrame(image.Frames(i)));

  info.version = GIFVersionName(image.Version());
  info.screenWidth = image.ScreenWidth();
  info.screenHeight = image.ScreenHeight();
  info.background = image.BackgroundColor();
  info.looping = image.Looping();
  info.repeatCount = image.RepeatCount();
  info.comment = image.Comment();
  // After the frames: decoding them can mark them corrupted.
  info.corrupted = image.Corrupted();
  // Nothing is printed before every frame has decoded.
  std::cout << InfoJson(info) << '\n';
  return kExitOk;
}

}  // namespace

Command InfoCommand() {
  return {"info", "FILE", "print the document and its frames as one JSON object",
          [](CLI::App& app) -> std::function<int()> {
            auto inputs = std::make_shared<std::vector<std::string>>();
            app.add_option("FILE", *inputs, "the file to read: a GIF, a phone file or a picture; - reads standard input")->type_name("");
            app.footer(
                "Keys: format (gif, ems-m, ema-m, ems-se, wbmp, or the picture format read, such as png),\n"
                "version (of a GIF), screen [width, height], background (8 hex digits, null for none),\n"
                "looping, repeat_count, comment (lines), corrupted, frames (left, top, width, height,\n"
                "delay_ms, disposal, transparent, interlaced, local_colors, corrupted). Every frame is\n"
                "decoded; one that cannot be decoded fails the command. Colours (background, transparent)\n"
                "are 8 hex digits, null where there is none. The layout is vestrin-cli's own.\n"
                "\n"
                "Examples:\n"
                "  vestrin-cli info anim.gif\n"
                "  vestrin-cli info photo.webp\n"
                "\n"
                "Exit status: 0 printed; 1 the file could not be read; 2 bad command line.");
            return [inputs] {
              if (inputs->size() != 1) throw UsageError("expected one input file");
              return RunInfo(inputs->front());
            };
          }};
}

}  // namespace vestrin::cli
