#include "cli/info_command.h"

#include <iostream>
#include <nlohmann/json.hpp>

namespace vestrin::cli {

namespace {

using Json = nlohmann::ordered_json;

Json FrameInfo(TGIFFrame& frame) {
  Json info;
  info["left"] = frame.TopLeft().X;
  info["top"] = frame.TopLeft().Y;
  // Asking for the size decodes the frame; a frame that cannot be decoded
  // fails the command. The bitmap is not needed afterwards.
  info["width"] = frame.Width();
  info["height"] = frame.Height();
  frame.DropBitmap();
  info["delay_ms"] = frame.AnimateInterval();
  info["disposal"] = static_cast<int>(frame.DisposalMethod());
  info["transparent"] = HexColor(frame.TransparentColor());
  info["interlaced"] = frame.Interlaced();
  info["local_colors"] = frame.LocalColors();
  info["corrupted"] = frame.Corrupted();
  return info;
}

int RunInfo(const std::vector<std::string>& args) {
  const Arguments arguments(args, {}, {});
  if (arguments.Positional().size() != 1) throw UsageError("expected one GIF file");

  TGIFImage image;
  LoadGifFile(image, arguments.Positional()[0]);
  Json frames = Json::array();
  for (int i = 0; i < image.Count(); ++i) frames.push_back(FrameInfo(image.Frames(i)));

  Json info;
  info["version"] = GIFVersionName(image.Version());
  info["screen"] = {image.ScreenWidth(), image.ScreenHeight()};
  info["background"] = HexColor(image.BackgroundColor());
  info["looping"] = image.Looping();
  info["repeat_count"] = image.RepeatCount();
  info["comment"] = image.Comment();
  // After the frames: decoding them can mark them corrupted.
  info["corrupted"] = image.Corrupted();
  info["frames"] = std::move(frames);
  // Comment bytes that are not UTF-8 come out as U+FFFD.
  std::cout << info.dump(2, ' ', false, Json::error_handler_t::replace) << '\n';
  return kExitOk;
}

}  // namespace

Command InfoCommand() {
  return {"info", "FILE.gif", "print the document and its frames as one JSON object",
          "  Keys: version, screen [width, height], background (8 hex digits, 1FFFFFFF for none),\n"
          "  looping, repeat_count, comment (lines), corrupted, frames (left, top, width, height,\n"
          "  delay_ms, disposal, transparent, interlaced, local_colors, corrupted). Every frame is\n"
          "  decoded; one that cannot be decoded fails the command.",
          RunInfo};
}

}  // namespace vestrin::cli
