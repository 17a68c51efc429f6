#include "cli/info_json.h"

#include <charconv>
#include <nlohmann/json.hpp>

#include "cli/cli_support.h"

namespace vestrin::cli {

namespace {

// Bytes a frame's object takes in the text, about, for the first reservation.
constexpr std::size_t kFrameTextBytes = 280;

class JsonText {
 public:
  explicit JsonText(std::string& out) : out_(out) {}

  // `"name": ` at the given depth, after the separator of the previous member.
  void Key(int depth, const char* name, bool first = false) {
    out_ += first ? "\n" : ",\n";
    Indent(depth);
    out_ += '"';
    out_ += name;
    out_ += "\": ";
  }
  void Int(long long value) {
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out_.append(digits, end);
  }
  void Bool(bool value) { out_ += value ? "true" : "false"; }
  // A string that needs no escaping (names, hex digits, version names).
  void Plain(const std::string& text) {
    out_ += '"';
    out_ += text;
    out_ += '"';
  }
  // Any bytes, escaped as the JSON library escapes them; invalid UTF-8 is
  // replaced by U+FFFD.
  void Escaped(const std::string& text) {
    out_ += nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  }
  // A line break and the indent of `depth`, before an element or a closing bracket.
  void NewLine(int depth) {
    out_ += '\n';
    Indent(depth);
  }
  void Raw(const char* text) { out_ += text; }

 private:
  void Indent(int depth) { out_.append(static_cast<std::size_t>(2 * depth), ' '); }

  std::string& out_;
};

void WriteFrame(JsonText& json, const FrameInfo& frame) {
  constexpr int depth = 3;
  json.Raw("{");
  json.Key(depth, "left", true);
  json.Int(frame.left);
  json.Key(depth, "top");
  json.Int(frame.top);
  json.Key(depth, "width");
  json.Int(frame.width);
  json.Key(depth, "height");
  json.Int(frame.height);
  json.Key(depth, "delay_ms");
  json.Int(frame.delayMs);
  json.Key(depth, "disposal");
  json.Int(frame.disposal);
  json.Key(depth, "transparent");
  json.Plain(HexColor(frame.transparent));
  json.Key(depth, "interlaced");
  json.Bool(frame.interlaced);
  json.Key(depth, "local_colors");
  json.Bool(frame.localColors);
  json.Key(depth, "corrupted");
  json.Bool(frame.corrupted);
  json.NewLine(depth - 1);
  json.Raw("}");
}

}  // namespace

std::string InfoJson(const DocumentInfo& info) {
  std::string out;
  out.reserve(512 + kFrameTextBytes * info.frames.size());
  JsonText json(out);
  json.Raw("{");
  json.Key(1, "version", true);
  json.Plain(info.version);
  json.Key(1, "screen");
  json.Raw("[");
  json.NewLine(2);
  json.Int(info.screenWidth);
  json.Raw(",");
  json.NewLine(2);
  json.Int(info.screenHeight);
  json.NewLine(1);
  json.Raw("]");
  json.Key(1, "background");
  json.Plain(HexColor(info.background));
  json.Key(1, "looping");
  json.Bool(info.looping);
  json.Key(1, "repeat_count");
  json.Int(info.repeatCount);

  json.Key(1, "comment");
  json.Raw("[");
  for (std::size_t i = 0; i < info.comment.size(); ++i) {
    if (i > 0) json.Raw(",");
    json.NewLine(2);
    json.Escaped(info.comment[i]);
  }
  if (!info.comment.empty()) json.NewLine(1);
  json.Raw("]");

  json.Key(1, "corrupted");
  json.Bool(info.corrupted);

  json.Key(1, "frames");
  json.Raw("[");
  for (std::size_t i = 0; i < info.frames.size(); ++i) {
    if (i > 0) json.Raw(",");
    json.NewLine(2);
    WriteFrame(json, info.frames[i]);
  }
  if (!info.frames.empty()) json.NewLine(1);
  json.Raw("]");
  json.NewLine(0);
  json.Raw("}");
  return out;
}

}  // namespace vestrin::cli
