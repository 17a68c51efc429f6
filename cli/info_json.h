#pragma once
// The JSON text of `vestrin-cli info`, written straight from plain values.
//
// The text is exactly what nlohmann::ordered_json's dump(2) printed for the
// same object when the command built one (two spaces an indent level, one
// array element a line, keys in the order below, comment bytes that are not
// UTF-8 replaced by U+FFFD): building a JSON object per frame and serializing
// it cost more than decoding a small frame.

#include <string>
#include <vector>

#include "imaging/color.h"

namespace vestrin::cli {

struct FrameInfo {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  int delayMs = 0;
  int disposal = 0;
  TColor transparent = clNone;
  bool interlaced = false;
  bool localColors = false;
  bool corrupted = false;
};

struct DocumentInfo {
  std::string format;
  std::string version;
  int screenWidth = 0;
  int screenHeight = 0;
  TColor background = clNone;
  bool looping = false;
  int repeatCount = 0;
  std::vector<std::string> comment;
  bool corrupted = false;
  std::vector<FrameInfo> frames;
};

// The object with the keys format, version, screen [width, height], background,
// looping, repeat_count, comment, corrupted and frames (left, top, width,
// height, delay_ms, disposal, transparent, interlaced, local_colors,
// corrupted); colours as 8 upper-case hex digits, null for none. No final
// line break.
std::string InfoJson(const DocumentInfo& info);

}  // namespace vestrin::cli
