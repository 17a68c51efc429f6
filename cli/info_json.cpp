#include "cli/info_json.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "cli/cli_support.h"

namespace vestrin::cli {

namespace {

// Bytes a frame's object takes in the text, about, for the first reservation.
constexpr std::size_t kFrameTextBytes = 280;

// The pieces of text between the values are written as they stand in the
// output, line breaks and indents of two spaces a level included.

void AppendInt(std::string& out, long long value) {
  char digits[24];
  const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  out.append(digits, end);
}

void AppendBool(std::string& out, bool value) { out += value ? "true" : "false"; }

// A string that needs no escaping (version names, hex digits).
void AppendPlain(std::string& out, const std::string& text) {
  out += '"';
  out += text;
  out += '"';
}

// Any bytes, escaped as the JSON library escapes them; invalid UTF-8 is
// replaced by U+FFFD.
void AppendEscaped(std::string& out, const std::string& text) {
  out += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

// A colour as 8 upper-case hex digits, or null where there is none.
void AppendColor(std::string& out, TColor color) {
  if (color == clNone) {
    out += "null";
  } else {
    AppendPlain(out, HexColor(color));
  }
}

// An element of an array at the first level: after the bracket or the comma.
void AppendElementStart(std::string& out, bool first) { out += first ? "\n    " : ",\n    "; }

// The closing bracket of an array at the first level.
void AppendArrayEnd(std::string& out, bool empty) { out += empty ? "]" : "\n  ]"; }

void AppendFrame(std::string& out, const FrameInfo& frame) {
  out += "{\n      \"left\": ";
  AppendInt(out, frame.left);
  out += ",\n      \"top\": ";
  AppendInt(out, frame.top);
  out += ",\n      \"width\": ";
  AppendInt(out, frame.width);
  out += ",\n      \"height\": ";
  AppendInt(out, frame.height);
  out += ",\n      \"delay_ms\": ";
  AppendInt(out, frame.delayMs);
  out += ",\n      \"disposal\": ";
  AppendInt(out, frame.disposal);
  out += ",\n      \"transparent\": ";
  AppendColor(out, frame.transparent);
  out += ",\n      \"interlaced\": ";
  AppendBool(out, frame.interlaced);
  out += ",\n      \"local_colors\": ";
  AppendBool(out, frame.localColors);
  out += ",\n      \"corrupted\": ";
  AppendBool(out, frame.corrupted);
  out += "\n    }";
}

}  // namespace

std::string InfoJson(const DocumentInfo& info) {
  std::string out;
  out.reserve(512 + kFrameTextBytes * info.frames.size());
  out += "{\n  \"format\": ";
  // The name of a picture's format comes from the helper's reply: any bytes.
  AppendEscaped(out, info.format);
  out += ",\n  \"version\": ";
  AppendPlain(out, info.version);
  out += ",\n  \"screen\": [\n    ";
  AppendInt(out, info.screenWidth);
  out += ",\n    ";
  AppendInt(out, info.screenHeight);
  out += "\n  ],\n  \"background\": ";
  AppendColor(out, info.background);
  out += ",\n  \"looping\": ";
  AppendBool(out, info.looping);
  out += ",\n  \"repeat_count\": ";
  AppendInt(out, info.repeatCount);
  out += ",\n  \"comment\": [";
  for (std::size_t i = 0; i < info.comment.size(); ++i) {
    AppendElementStart(out, i == 0);
    AppendEscaped(out, info.comment[i]);
  }
  AppendArrayEnd(out, info.comment.empty());
  out += ",\n  \"corrupted\": ";
  AppendBool(out, info.corrupted);
  out += ",\n  \"frames\": [";
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    AppendElementStart(out, i == 0);
    AppendFrame(out, info.frames[i]);
  }
  AppendArrayEnd(out, info.frames.empty());
  out += "\n}";
  return out;
}

}  // namespace vestrin::cli
