#include "cli/export_command.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

#include "cli/output_report.h"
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
constexpr std::array<OptionValue<DitherMode>, 5> kDithers = {{{"none", DitherMode::kNone},
                                                              {"ordered", DitherMode::kOrdered},
                                                              {"floyd-steinberg", DitherMode::kFloydSteinberg},
                                                              {"atkinson", DitherMode::kAtkinson},
                                                              {"blue-noise", DitherMode::kBlueNoise}}};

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

// The save dialog answers with the job's BASE, the width question with
// --width-correction; each frame written moves the progress line.
class CommandLineDialogs final : public FixedAnswerDialogs {
 public:
  CommandLineDialogs(std::string baseName, bool answer, OutputReport& report)
      : FixedAnswerDialogs(std::move(baseName), answer), report_(report) {}
  bool FrameWritten(int done, int total) override {
    report_.Progress(done, total);
    return true;
  }

 private:
  OutputReport& report_;
};

// An option that takes a value: `read` turns the text into the setting
// (a UsageError for a value it refuses).
void AddValue(CLI::App& app, const std::string& name, const std::string& value, const std::string& help,
              std::function<void(const std::string&)> read) {
  app.add_option_function<std::string>(name, std::move(read), help)->type_name(value);
}

}  // namespace

void DeclareExportOptions(CLI::App& app, ExportOptions& o) {
  ExportSettings& s = o.settings;
  app.add_option("FILE", o.inputs, "the files to read: GIFs, phone files or pictures (PNG, JPEG, ...); - reads standard input")->type_name("");
  app.add_option("-o,--output", o.output,
                 "BASE of the names (BASE0000.wbmp, ..., or BASE.ema), or DIR/ for a file's name in that folder")
      ->type_name("BASE|DIR/");
  AddValue(app, "--format", "FORMAT", "ems-m|ema-m|bmp|wbmp|ems-se (default ema-m)",
           [&s](const std::string& v) { s.format = ValueOf(v, "--format", kFormats); });
  AddValue(app, "--colors", "COLORS", "asis|64|4|2 (default 2)",
           [&s](const std::string& v) { s.compose.colorMode = ValueOf(v, "--colors", kColors); });
  AddValue(app, "--frames", "all|N", "all (default) or N, the frame N alone (from 0)", [&s](const std::string& v) {
    s.allFrames = v == "all";
    if (!s.allFrames) s.currentFrame = ParseInt(v, "--frames (all or a frame number)", 0, std::numeric_limits<int>::max());
  });
  AddValue(app, "--margins", "L,T,R,B", "L,T,R,B added (or cut, negative), each -30000..30000 (default 0,0,0,0)",
           [&s](const std::string& v) { ParseMargins(v, s.compose); });
  AddValue(app, "--background", "RRGGBB", "RRGGBB, the background colour (default FFFFFF)",
           [&s](const std::string& v) { s.compose.background = ParseBackground(v); });
  AddValue(app, "--cycles", "N", "cycles of an animation, 0..15 (default 0)",
           [&s](const std::string& v) { s.cycles = ParseInt(v, "--cycles", 0, 15); });
  AddValue(app, "--pause", "N", "pause of an animation, 0..255, ema-m 0..15 (default 10)",
           [&s](const std::string& v) { s.pause = ParseInt(v, "--pause", 0, 255); });
  AddValue(app, "--width-correction", "yes|no", "yes (default): widen a width that is not a multiple of 4 or 8; no: write nothing",
           [&o](const std::string& v) {
             if (v != "yes" && v != "no") throw UsageError("--width-correction must be yes or no, not \"" + v + "\"");
             o.widthCorrection = v == "yes";
           });
  AddValue(app, "--fit", "WxH", "scale each frame to the largest size within W x H, proportions kept (sides 1..4096)",
           [&s](const std::string& v) {
             if (s.compose.scale.mode == ScaleMode::kExact) throw UsageError("--fit and --size exclude each other");
             s.compose.scale = ParseScale(v, "--fit", ScaleMode::kFit);
           });
  AddValue(app, "--size", "WxH", "scale each frame to exactly W x H (sides 1..4096)", [&s](const std::string& v) {
    if (s.compose.scale.mode == ScaleMode::kFit) throw UsageError("--fit and --size exclude each other");
    s.compose.scale = ParseScale(v, "--size", ScaleMode::kExact);
  });
  AddValue(app, "--dither", "DITHER",
           "none|ordered|floyd-steinberg|atkinson|blue-noise, spreads the colour error (default none)", [&s](const std::string& v) { s.compose.dither = ValueOf(v, "--dither", kDithers); });
  AddValue(app, "--brightness", "N", "lighten (1..100) or darken (-100..-1) before the reduction (default 0)",
           [&s](const std::string& v) { s.compose.tone.brightness = ParseInt(v, "--brightness", -100, 100); });
  AddValue(app, "--contrast", "N", "more (1..100) or less (-100..-1) contrast before the reduction (default 0)",
           [&s](const std::string& v) { s.compose.tone.contrast = ParseInt(v, "--contrast", -100, 100); });
  app.add_flag_callback("--auto-levels", [&s] { s.compose.tone.autoLevels = true; },
                        "stretch the darkest and lightest 0.5 % of all frames to black and white");
  app.add_flag_callback("--invert", [&s] { s.compose.tone.invert = true; }, "invert the colours");
  app.add_flag_callback("--no-optimization", [&s] { s.compose.optimization = false; },
                        "draw each frame alone, not over the frames before it");
  app.add_flag_callback("--smooth-width", [&s] { s.smoothWidth = true; },
                        "keep the composed width in the header and never widen");
  app.add_flag_callback("--unpack", [&o] { o.unpack = true; },
                        "rebuild every frame as the whole screen first (optimization support off)");
  AddVerbosityOptions(app, o.verbosity);
}

void ExportOne(const ExportOptions& options, const OutputJob& job, OutputReport& report) {
  report.Begin(job.input);
  TGIFImage image;
  LoadInputFile(image, job.input);

  ExportSettings settings = options.settings;
  if (!settings.allFrames && settings.currentFrame >= image.Count()) {
    throw UsageError("--frames " + std::to_string(settings.currentFrame) + " is not a frame of " + job.input +
                     " (frames 0 to " + std::to_string(image.Count() - 1) + ")");
  }
  const ComposeSettings& c = settings.compose;
  const std::int64_t width = std::int64_t{c.left} + image.ScreenWidth() + c.right;
  const std::int64_t height = std::int64_t{c.top} + image.ScreenHeight() + c.bottom;
  if (width <= 0 || height <= 0) {
    throw UsageError("--margins leave no picture: the result would be " + std::to_string(width) + "x" +
                     std::to_string(height) + "; nothing is written");
  }
  // What is left to refuse is a result the format cannot hold.
  if (const std::optional<Error> refusal = ExportRefusal(image, settings)) throw FormatLimitError(refusal->what());

  // The save dialog answers with the job's BASE, the width question with
  // --width-correction. --unpack: the frames as the window's "Разжать"
  // rebuilds them, with nothing left to replay; each is rebuilt and written
  // before the next.
  CommandLineDialogs dialogs(job.base, options.widthCorrection, report);
  const ExportOutcome outcome = options.unpack ? ExportUnpackedFrames(image, settings, dialogs, nullptr)
                                               : ExportFrames(image, settings, dialogs, nullptr);
  switch (outcome) {
    case ExportOutcome::kWritten:
      report.Written(ExportFileNames(image, settings, job.base));
      return;
    case ExportOutcome::kDeclined:
      throw UsageError("the result is " +
                       std::to_string(FinalResultSize(image.ScreenWidth(), image.ScreenHeight(), c).width) +
                       " pixels wide, not a multiple of " + std::to_string(PixelGroupWidth(c.colorMode)) +
                       ", and --width-correction is no; nothing is written");
    case ExportOutcome::kNotApplicable:
    case ExportOutcome::kCancelled:
    case ExportOutcome::kStopped:
      break;
  }
  throw UsageError("nothing is written");
}

Command ExportCommand() {
  return {"export", "FILE... -o BASE|DIR/ [OPTIONS]", "compose result frames and write them as phone picture files",
          [](CLI::App& app) -> std::function<int()> {
            auto options = std::make_shared<ExportOptions>();
            DeclareExportOptions(app, *options);
            app.footer(
                "ems-m, bmp and wbmp write a file per frame, BASE followed by the frame number in four\n"
                "digits and the extension (BASE0000.ems, ...); ema-m and ems-se write one animation\n"
                "file, BASE.ema or BASE.ems. A BASE that ends with the extension does not get it twice.\n"
                "With -o DIR/ each file's results go into DIR, named after the file without its extension.\n"
                "wbmp and ems-se take --colors 2 only, ems-m and ema-m 64, 4 or 2. ems-m, ema-m and\n"
                "ems-se hold at most 255 x 255 pixels, an animation file at most 255 frames.\n"
                "--fit and --size scale each composed frame (margins in source pixels); shrinking\n"
                "averages, enlarging repeats pixels; the width correction and the limits apply to the\n"
                "scaled size. --dither does nothing with --colors asis.\n"
                "\n"
                "Examples:\n"
                "  vestrin-cli export anim.gif -o anim.ema\n"
                "  vestrin-cli export --format wbmp --margins 2,2,2,2 a.gif b.gif -o out/\n"
                "  cat anim.gif | vestrin-cli export - -o anim --format ems-se --pause 20\n"
                "  vestrin-cli export photo.png --format wbmp --fit 128x128 --dither atkinson -o photo\n"
                "\n"
                "Exit status: 0 written; 1 a file could not be read or written; 2 bad command line or a\n"
                "setting the file does not allow (frame number, margins, width correction); 3 the result\n"
                "does not fit the format. With several files: the highest of their statuses.");
            return [options] {
              CheckFormatFitsColors(options->settings.format, options->settings.compose.colorMode);
              const std::vector<OutputJob> jobs =
                  OutputJobs(options->inputs, options->output, FindExportFormat(options->settings.format)->extension);
              OutputReport report = OutputReport::ForProcess(options->verbosity);
              return RunJobs(jobs, ExportCommand(), [&](const OutputJob& job) { ExportOne(*options, job, report); });
            };
          }};
}

}  // namespace vestrin::cli
