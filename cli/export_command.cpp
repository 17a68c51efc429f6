#include "cli/export_command.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <iostream>
#include <limits>
#include <optional>

#include "compose/result_pipeline.h"
#include "export/export_command.h"
#include "export/export_format.h"
#include "imaging/error.h"

namespace vestrin::cli {

namespace {

template <typename Value>
struct OptionValue {
  const char* name;
  Value value;
};

// The option values of --format, in the order of the window's formats.
constexpr std::array<OptionValue<ExportFormat>, 5> kFormats = {{{"ems-m", ExportFormat::kEmsM},
                                                                {"ema-m", ExportFormat::kEmaM},
                                                                {"bmp", ExportFormat::kBmp},
                                                                {"wbmp", ExportFormat::kWbmp},
                                                                {"ems-se", ExportFormat::kEmsSe}}};
// The option values of --colors, in the order of the window's colour modes.
constexpr std::array<OptionValue<ColorMode>, 4> kColors = {
    {{"asis", ColorMode::kAsIs}, {"64", ColorMode::k64}, {"4", ColorMode::k4}, {"2", ColorMode::k2}}};

// The option values of --dither.
constexpr std::array<OptionValue<DitherMode>, 4> kDithers = {{{"none", DitherMode::kNone},
                                                              {"ordered", DitherMode::kOrdered},
                                                              {"floyd-steinberg", DitherMode::kFloydSteinberg},
                                                              {"atkinson", DitherMode::kAtkinson}}};

constexpr int kMaxMargin = 30000;  // the range of the margin spin edits

template <typename Value, std::size_t N>
Value ValueOf(const std::string& text, const char* option, const std::array<OptionValue<Value>, N>& values) {
  for (const OptionValue<Value>& value : values) {
    if (text == value.name) return value.value;
  }
  std::string list;
  for (const OptionValue<Value>& value : values) list += (list.empty() ? "" : "|") + std::string(value.name);
  throw UsageError(std::string(option) + " must be one of " + list + ", not \"" + text + "\"");
}

template <typename Value, std::size_t N>
const char* NameOf(Value value, const std::array<OptionValue<Value>, N>& values) {
  for (const OptionValue<Value>& entry : values) {
    if (entry.value == value) return entry.name;
  }
  return "";
}

// A whole decimal number min..max, or a UsageError naming the option.
int ParseInt(const std::string& text, const std::string& what, int min, int max) {
  int value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
    throw UsageError(what + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) +
                     ", not \"" + text + "\"");
  }
  return value;
}

// "L,T,R,B", each -30000..30000.
void ParseMargins(const std::string& text, ComposeSettings& compose) {
  std::array<int, 4> values{};
  std::size_t start = 0;
  for (std::size_t i = 0; i < values.size(); ++i) {
    const std::size_t comma = text.find(',', start);
    const bool last = i + 1 == values.size();
    if (last != (comma == std::string::npos)) {
      throw UsageError("--margins must be four numbers L,T,R,B, not \"" + text + "\"");
    }
    const std::string part = text.substr(start, last ? std::string::npos : comma - start);
    values[i] = ParseInt(part, "each margin of --margins", -kMaxMargin, kMaxMargin);
    start = comma + 1;
  }
  compose.left = values[0];
  compose.top = values[1];
  compose.right = values[2];
  compose.bottom = values[3];
}

// "WxH" of --fit and --size, each side 1..kMaxScaleSide.
ScaleSetting ParseScale(const std::string& text, const char* option, ScaleMode mode) {
  const std::size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError(std::string(option) + " must be WxH, not \"" + text + "\"");
  const std::string what = std::string("each side of ") + option;
  return {mode, ParseInt(text.substr(0, x), what, 1, kMaxScaleSide),
          ParseInt(text.substr(x + 1), what, 1, kMaxScaleSide)};
}

// --fit WxH or --size WxH, not both; none leaves the composed size.
void ParseScaleOptions(const Arguments& arguments, ComposeSettings& compose) {
  bool fit = false;
  bool size = false;
  const std::string fitText = arguments.Value({"--fit"}, &fit);
  const std::string sizeText = arguments.Value({"--size"}, &size);
  if (fit && size) throw UsageError("--fit and --size exclude each other");
  if (fit) compose.scale = ParseScale(fitText, "--fit", ScaleMode::kFit);
  if (size) compose.scale = ParseScale(sizeText, "--size", ScaleMode::kExact);
}

// "RRGGBB" in hexadecimal.
TColor ParseBackground(const std::string& text) {
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
  if (text.size() != 6 || ec != std::errc() || ptr != end) {
    throw UsageError("--background must be six hexadecimal digits RRGGBB, not \"" + text + "\"");
  }
  return RGB(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value));
}

// Where the window's "Сохранить" silently does nothing, the command line
// says so.
void CheckFormatFitsColors(ExportFormat format, ColorMode colorMode) {
  if (ExportFormatFits(format, colorMode)) return;
  std::string fitting;
  for (const OptionValue<ColorMode>& colors : kColors) {
    if (ExportFormatFits(format, colors.value)) fitting += (fitting.empty() ? "" : ", ") + std::string(colors.name);
  }
  throw UsageError(std::string("--format ") + NameOf(format, kFormats) + " does not take --colors " +
                   NameOf(colorMode, kColors) + " (it takes " + fitting + "); nothing is written");
}

// Reports why nothing was written, with the usage status.
int NothingWritten(const std::string& why) {
  std::cerr << "vestrin-cli: " << why << '\n';
  return kExitUsage;
}

int Run(const std::vector<std::string>& args) { return RunExport(ParseExportOptions(args)); }

}  // namespace

ExportOptions ParseExportOptions(const std::vector<std::string>& args) {
  const Arguments arguments(args,
                            {"-o", "--output", "--format", "--colors", "--frames", "--margins", "--background",
                             "--cycles", "--pause", "--width-correction", "--fit", "--size", "--dither"},
                            {"--no-optimization", "--unpack", "--smooth-width"});
  if (arguments.Positional().size() != 1) throw UsageError("expected one input file");
  ExportOptions options;
  options.input = arguments.Positional()[0];
  bool found = false;
  options.outputBase = arguments.Value({"-o", "--output"}, &found);
  if (!found || options.outputBase.empty()) throw UsageError("expected -o BASE");

  ExportSettings& s = options.settings;
  if (const std::string v = arguments.Value({"--format"}, &found); found) s.format = ValueOf(v, "--format", kFormats);
  if (const std::string v = arguments.Value({"--colors"}, &found); found) {
    s.compose.colorMode = ValueOf(v, "--colors", kColors);
  }
  if (const std::string v = arguments.Value({"--frames"}, &found); found && v != "all") {
    s.allFrames = false;
    s.frameSpin = ParseInt(v, "--frames (all or a frame number)", 0, std::numeric_limits<int>::max());
  }
  if (const std::string v = arguments.Value({"--margins"}, &found); found) ParseMargins(v, s.compose);
  if (const std::string v = arguments.Value({"--background"}, &found); found) s.compose.background = ParseBackground(v);
  if (const std::string v = arguments.Value({"--cycles"}, &found); found) s.cycles = ParseInt(v, "--cycles", 0, 15);
  if (const std::string v = arguments.Value({"--pause"}, &found); found) s.pause = ParseInt(v, "--pause", 0, 255);
  if (const std::string v = arguments.Value({"--width-correction"}, &found); found) {
    if (v != "yes" && v != "no") throw UsageError("--width-correction must be yes or no, not \"" + v + "\"");
    options.widthCorrection = v == "yes";
  }
  ParseScaleOptions(arguments, s.compose);
  if (const std::string v = arguments.Value({"--dither"}, &found); found) {
    s.compose.dither = ValueOf(v, "--dither", kDithers);
  }
  s.compose.optimization = !arguments.Flag({"--no-optimization"});
  s.smoothWidth = arguments.Flag({"--smooth-width"});
  options.unpack = arguments.Flag({"--unpack"});

  CheckFormatFitsColors(s.format, s.compose.colorMode);
  return options;
}

int RunExport(const ExportOptions& options) {
  TGIFImage image;
  LoadInputFile(image, options.input);

  ExportSettings settings = options.settings;
  if (!settings.allFrames && settings.frameSpin >= image.Count()) {
    throw UsageError("--frames " + std::to_string(settings.frameSpin) + " is not a frame of " + options.input +
                     " (frames 0 to " + std::to_string(image.Count() - 1) + ")");
  }
  const ComposeSettings& c = settings.compose;
  const std::int64_t width = std::int64_t{c.left} + image.ScreenWidth() + c.right;
  const std::int64_t height = std::int64_t{c.top} + image.ScreenHeight() + c.bottom;
  if (width <= 0 || height <= 0) {
    throw UsageError("--margins leave no picture: the result would be " + std::to_string(width) + "x" +
                     std::to_string(height) + "; nothing is written");
  }

  // The save dialog answers with -o BASE, the width question with
  // --width-correction.
  FixedAnswerDialogs dialogs(options.outputBase, options.widthCorrection);
  // --unpack: the frames as the window's "Разжать" rebuilds them, with
  // nothing left to replay; each is rebuilt and written before the next.
  const ExportOutcome outcome = options.unpack ? ExportUnpackedFrames(image, settings, dialogs, nullptr)
                                               : BSavFrameClick(image, settings, dialogs, nullptr);
  switch (outcome) {
    case ExportOutcome::kWritten:
      return kExitOk;
    case ExportOutcome::kDeclined:
      return NothingWritten("the result is " +
                            std::to_string(FinalResultSize(image.ScreenWidth(), image.ScreenHeight(), c).width) +
                            " pixels wide, not a multiple of " +
                            std::to_string(PixelGroupWidth(c.colorMode)) +
                            ", and --width-correction is no; nothing is written");
    case ExportOutcome::kNotApplicable:
    case ExportOutcome::kCancelled:
    case ExportOutcome::kStopped:
      break;
  }
  return NothingWritten("nothing is written");
}

Command ExportCommand() {
  return {"export",
          "FILE -o BASE [--format ems-m|ema-m|bmp|wbmp|ems-se] [--colors asis|64|4|2] [--frames all|N]\n"
          "       [--margins L,T,R,B] [--background RRGGBB] [--no-optimization] [--unpack] [--smooth-width]\n"
          "       [--cycles N] [--pause N] [--width-correction yes|no] [--fit WxH | --size WxH]\n"
          "       [--dither none|ordered|floyd-steinberg|atkinson]",
          "export result frames as the window's \"Сохранить\" does",
          "  BASE is the name chosen in the save dialog. ems-m, bmp and wbmp write a file per frame,\n"
          "  BASE followed by the frame index in four digits and the extension (BASE0000.ems, ...);\n"
          "  ema-m and ems-se write one animation file, BASE.ema or BASE.ems. Defaults are the\n"
          "  window's start values: ema-m, colours 2, all frames, margins 0,0,0,0, background FFFFFF,\n"
          "  optimization support on, cycles 0 (0..15), pause 10 (0..255), width correction yes.\n"
          "  --frames N exports frame N alone; --unpack rebuilds the frames first and turns\n"
          "  optimization support off; --width-correction answers the question that a width not a\n"
          "  multiple of 4 (colours 64, 4) or 8 (colours 2) asks; --smooth-width keeps the composed\n"
          "  width in the header and asks nothing. ems-m, ema-m and ems-se hold at most 255 x 255\n"
          "  pixels, and an animation file at most 255 frames; ema-m a pause of at most 15.\n"
          "  --fit WxH scales each composed frame (margins in source pixels) to the largest size\n"
          "  that fits into W x H with its proportions, --size WxH to exactly W x H (sides 1..4096);\n"
          "  shrinking averages, enlarging repeats pixels. The width correction and the limits\n"
          "  apply to the scaled size. --dither spreads the colour reduction's error (not with\n"
          "  colours asis); none is the default.\n"
          "  Nothing is written when an output would be FILE itself or the disk has too little\n"
          "  room for all files (exit status 1, both with a message).\n"
          "  Exit status 2 also when nothing would be written: a format that does not take the\n"
          "  colours, margins that leave no picture, --width-correction no where the width needs it.",
          Run};
}

}  // namespace vestrin::cli
