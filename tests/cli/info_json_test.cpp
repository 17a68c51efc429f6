// The hand-written JSON of `vestrin-cli info` against the JSON library's own
// pretty printing of the same object, byte for byte.

#include "cli/info_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cli/cli_support.h"

namespace vestrin::cli {
namespace {

using Json = nlohmann::ordered_json;

// A colour as the object gives it: null for none.
Json ColorValue(TColor color) { return color == clNone ? Json(nullptr) : Json(HexColor(color)); }

// The object as the command built it before it wrote the text itself.
std::string LibraryText(const DocumentInfo& info) {
  Json frames = Json::array();
  for (const FrameInfo& frame : info.frames) {
    Json f;
    f["left"] = frame.left;
    f["top"] = frame.top;
    f["width"] = frame.width;
    f["height"] = frame.height;
    f["delay_ms"] = frame.delayMs;
    f["disposal"] = frame.disposal;
    f["transparent"] = ColorValue(frame.transparent);
    f["interlaced"] = frame.interlaced;
    f["local_colors"] = frame.localColors;
    f["corrupted"] = frame.corrupted;
    frames.push_back(std::move(f));
  }
  Json json;
  json["format"] = info.format;
  json["version"] = info.version;
  json["screen"] = {info.screenWidth, info.screenHeight};
  json["background"] = ColorValue(info.background);
  json["looping"] = info.looping;
  json["repeat_count"] = info.repeatCount;
  json["comment"] = info.comment;
  json["corrupted"] = info.corrupted;
  json["frames"] = std::move(frames);
  return json.dump(2, ' ', false, Json::error_handler_t::replace);
}

FrameInfo Frame(int left, int top, int width, int height, TColor transparent, bool flags) {
  FrameInfo frame;
  frame.left = left;
  frame.top = top;
  frame.width = width;
  frame.height = height;
  frame.delayMs = 655350;
  frame.disposal = 7;
  frame.transparent = transparent;
  frame.interlaced = flags;
  frame.localColors = !flags;
  frame.corrupted = flags;
  return frame;
}

TEST(InfoJson, SameBytesAsTheJsonLibrary) {
  struct Case {
    const char* name;
    DocumentInfo info;
  };
  DocumentInfo empty;  // a failed-looking document: no version, no frames, no comment
  DocumentInfo one;
  one.format = "gif";
  one.version = "87a";
  one.screenWidth = 65535;
  one.screenHeight = 0;
  one.background = 0x00FFEEDD;
  one.repeatCount = 30000;
  one.frames = {Frame(0, 0, 1, 1, clNone, false)};
  DocumentInfo commented = one;
  commented.version = "89a";
  commented.looping = true;
  commented.corrupted = true;
  // Quotes, backslashes, control characters, UTF-8, bytes that are not UTF-8.
  commented.comment = {"first line", "", "\"quoted\" \\ back", std::string("\t\r\n\b\f\x01\x1F\x7F", 8),
                       "Привет", "\xC3\x28 cut", "\r\n\r\n", std::string(1, '\0')};
  commented.frames = {Frame(3, 4, 5, 6, 0x00030201, true), Frame(65535, 65535, 0, 0, clNone, false),
                      Frame(-1, 2, 320, 240, 0x00FFFFFF, true)};
  DocumentInfo phone = one;  // a phone file: no GIF version
  phone.format = "ema-m";
  phone.version = "";
  // A format name from the picture helper's reply: any bytes.
  DocumentInfo picture = one;
  picture.format = "p\"n\\g\n\x1B[31m\xFF";
  picture.version = "";
  for (const Case& c : {Case{"empty", empty}, Case{"one frame", one}, Case{"comments and frames", commented},
                        Case{"phone file", phone}, Case{"picture", picture}}) {
    EXPECT_EQ(InfoJson(c.info), LibraryText(c.info)) << c.name;
  }
}

TEST(InfoJson, ColoursAsEightUpperCaseHexDigits) {
  for (const auto& [color, text] : {std::pair<TColor, const char*>{0, "00000000"},
                                    {clNone, "1FFFFFFF"},
                                    {0x00FF0000, "00FF0000"},
                                    {0xABCDEF09, "ABCDEF09"}}) {
    EXPECT_EQ(HexColor(color), text);
  }
}

}  // namespace
}  // namespace vestrin::cli
