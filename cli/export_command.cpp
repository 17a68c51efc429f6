/*
 * Turns the `export` command line into export settings, checks them against each loaded picture
 * and hands both to the export code. Option callbacks fill one shared ExportOptions while the line
 * is parsed; the action that runs afterwards checks format against colour mode, builds the jobs
 * and passes ExportOne to RunJobs. ExportOne loads an input, refuses what it can before the export
 * starts, then runs the export with a CommandLineDialogs, which answers its questions and collects
 * the planned files for the report. Refusals travel as exceptions: UsageError for a bad value or
 * combination, FormatLimitError for a result that does not fit.
 */
#include "cli/export_command.h"

#include <CLI/CLI.hpp>
#include <array>
#include <charconv>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <vector>

#include "cli/output_report.h"
#include "cli/translation.h"
#include "compose/result_pipeline.h"
#include "export/export_command.h"
#include "export/export_format.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/messages.h"

namespace vestrin::cli {

namespace {

// Pairs the text typed on the command line with its enum value, so that one table serves both
// ValueOf (parsing) and NameOf (messages). The name is a bare pointer: entries need string
// literals or other storage that outlives the table.
template <typename Value>
struct OptionValue {
  const char* name;
  Value value;
};

// The option values of --format, in the order of the window's formats.
constexpr std::array<OptionValue<ExportFormat>, 6> kFormats = {{{"ems-m", ExportFormat::kEmsM},
                                                                {"ema-m", ExportFormat::kEmaM},
                                                                {"bmp", ExportFormat::kBmp},
                                                                {"wbmp", ExportFormat::kWbmp},
                                                                {"ems-se", ExportFormat::kEmsSe},
                                                                {"gif", ExportFormat::kGif}}};
// The option values of --colors, in the order of the window's colour modes.
constexpr std::array<OptionValue<ColorMode>, 4> kColors = {
    {{"asis", ColorMode::kAsIs}, {"64", ColorMode::k64}, {"4", ColorMode::k4}, {"2", ColorMode::k2}}};

// The option values of --dither.
constexpr std::array<OptionValue<DitherMode>, 5> kDithers = {{{"none", DitherMode::kNone},
                                                              {"ordered", DitherMode::kOrdered},
                                                              {"floyd-steinberg", DitherMode::kFloydSteinberg},
                                                              {"atkinson", DitherMode::kAtkinson},
                                                              {"blue-noise", DitherMode::kBlueNoise}}};

// Bounds each of the four margins on both sides of zero. The help text of --margins spells the
// number out, so the two have to change together.
constexpr int kMaxMargin = 30000;  // the range of the margin spin edits

// Searches the table for an exact, case-sensitive match: "gif" is found, "GIF" is not. A miss
// throws and lists the whole table, so a new entry shows up in the message by itself, while the
// help texts in DeclareExportOptions are edited by hand.
template <typename Value, std::size_t N>
Value ValueOf(const std::string& text, const char* option, const std::array<OptionValue<Value>, N>& values) {
  for (const OptionValue<Value>& value : values) {
    if (text == value.name) return value.value;
  }
  std::string list;
  for (const OptionValue<Value>& value : values) list += (list.empty() ? "" : "|") + std::string(value.name);
  throw UsageError(Format(CliText("%s должен быть одним из %s, а не \"%s\""), option, list.c_str(), text.c_str()));
}

// The inverse of ValueOf, used for the wording of messages. A value without a table entry does not
// throw but gets the fallback after the loop, so a missing entry spoils a message and not the
// command.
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
  // from_chars skips no blanks and takes no plus sign, and it stops at the first character that is
  // no digit. Hence the tests below: "12px" leaves ptr before end, "99999999999" sets ec instead
  // of wrapping round, and only then is the range compared.
  const auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < min || value > max) {
    throw UsageError(Format(CliText("%s должен быть целым числом от %d до %d, а не \"%s\""), what.c_str(), min, max,
                            text.c_str()));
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
    // The last field must have no comma after it and the earlier ones must have one; comparing the
    // two flags catches both too few and too many fields. "1,2,3" fails at i = 2, where no comma
    // is found although a field is still due; "1,2,3,4,5" fails at i = 3, where a comma is still
    // found.
    if (last != (comma == std::string::npos)) {
      throw UsageError(Format(CliText("--margins должен быть четырьмя числами L,T,R,B, а не \"%s\""), text.c_str()));
    }
    const std::string part = text.substr(start, last ? std::string::npos : comma - start);
    // An empty field, as in "1,,2,3", gets as far as this call and is refused by ParseInt.
    values[i] = ParseInt(part, CliText("каждое поле --margins"), -kMaxMargin, kMaxMargin);
    // On the last pass comma is npos and the unsigned sum wraps to 0; the loop ends there, so the
    // value is not used.
    start = comma + 1;
  }
  // Stored only after all four fields have parsed, so a bad field leaves the earlier margins
  // untouched.
  compose.left = values[0];
  compose.top = values[1];
  compose.right = values[2];
  compose.bottom = values[3];
}

// "WxH" of --fit and --size, each side 1..kMaxScaleSide.
ScaleSetting ParseScale(const std::string& text, const char* option, ScaleMode mode) {
  // Splits at the first lower-case x. A second one stays in the right-hand part and makes ParseInt
  // refuse it: "10x20x30" yields "10" and "20x30". A missing side, as in "128x", is refused there
  // too.
  const std::size_t x = text.find('x');
  if (x == std::string::npos) throw UsageError(Format(CliText("%s должен быть ШxВ, а не \"%s\""), option, text.c_str()));
  const std::string what = Format(CliText("каждая сторона %s"), option);
  // Braced initialisers are evaluated from left to right, so when both sides are wrong the message
  // is about the width.
  return {mode, ParseInt(text.substr(0, x), what, 1, kMaxScaleSide),
          ParseInt(text.substr(x + 1), what, 1, kMaxScaleSide)};
}

// "RRGGBB" in hexadecimal.
TColor ParseBackground(const std::string& text) {
  // Unsigned, so that from_chars refuses a minus sign; with base 16 it takes no "0x" prefix
  // either. Together with the length test below this leaves exactly six hexadecimal digits, in
  // either case.
  unsigned value = 0;
  const char* end = text.data() + text.size();
  const auto [ptr, ec] = std::from_chars(text.data(), end, value, 16);
  if (text.size() != 6 || ec != std::errc() || ptr != end) {
    throw UsageError(Format(CliText("--background должен быть шестью шестнадцатеричными цифрами RRGGBB, а не \"%s\""), text.c_str()));
  }
  // Red comes first in the text, and each cast keeps the low byte of its shift. "FF8000" gives
  // 0xFF, 0xFF80 and 0xFF8000, which narrow to 255, 128 and 0.
  return RGB(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
             static_cast<std::uint8_t>(value));
}

// Where the window's "Сохранить" silently does nothing, the command line
// says so.
void CheckFormatFitsColors(ExportFormat format, ColorMode colorMode) {
  if (ExportFormatFits(format, colorMode)) return;
  std::string fitting;
  // Asks ExportFormatFits again for each colour mode, so the message can offer the ones that would
  // work and follows that rule when it changes.
  for (const OptionValue<ColorMode>& colors : kColors) {
    if (ExportFormatFits(format, colors.value)) fitting += (fitting.empty() ? "" : ", ") + std::string(colors.name);
  }
  throw UsageError(Format(CliText("--format %s не принимает --colors %s (принимает %s); ничего не записано"), NameOf(format, kFormats),
                          NameOf(colorMode, kColors), fitting.c_str()));
}

// The save dialog answers with the job's BASE, the width question with
// --width-correction; each frame written moves the progress line.
class CommandLineDialogs final : public FixedAnswerDialogs {
 public:
  CommandLineDialogs(const OutputJob& job, bool answer, OutputReport& report)
      : FixedAnswerDialogs(job.base, answer), job_(job), report_(report) {}
  // Claims the names for this job first and then keeps the list. Planned() has nothing to return
  // until this has been called.
  void FilesPlanned(const std::vector<PlannedFile>& files) override {
    ClaimOutputFiles(job_, files);
    planned_ = files;
  }
  // The files the export planned, with their sizes.
  std::vector<std::pair<std::string, std::int64_t>> Planned() const {
    std::vector<std::pair<std::string, std::int64_t>> files;
    for (const PlannedFile& file : planned_) files.emplace_back(file.name, file.bytes);
    return files;
  }
  bool FrameWritten(int done, int total) override {
    report_.Progress(done, total);
    return true;
  }

 private:
  // References, not copies: the job and the report belong to the caller and must outlive this
  // object.
  const OutputJob& job_;
  OutputReport& report_;
  std::vector<PlannedFile> planned_;
};

// An option that takes a value: `read` turns the text into the setting
// (a UsageError for a value it refuses).
void AddValue(CLI::App& app, const std::string& name, const std::string& value, const std::string& help,
              std::function<void(const std::string&)> read) {
  // CLI11 calls `read` while it parses, and only for an option that was given, so an exception
  // from `read` leaves through the parse. The type name is the placeholder shown in the help.
  app.add_option_function<std::string>(name, std::move(read), help)->type_name(value);
}

}  // namespace

// The callbacks keep references into `o`, so it must stay at one address and live until parsing is
// over. A setting whose option is not given keeps the initial value it has in `o`; the defaults
// named in the help texts have to agree with those.
void DeclareExportOptions(CLI::App& app, ExportOptions& o) {
  ExportSettings& s = o.settings;
  app.add_option("FILE", o.inputs, CliText("файлы для чтения: GIF, файлы для телефонов или изображения (PNG, JPEG, ...); - читает стандартный ввод"))
      ->type_name("");
  app.add_option("-o,--output", o.output,
                 CliText("ОСНОВА имён (ОСНОВА0000.wbmp, ... или ОСНОВА.ema) или ПАПКА/ для имени файла в этой папке"))
      ->type_name(CliText("ОСНОВА|ПАПКА/"));
  AddValue(app, "--format", CliText("ФОРМАТ"), CliText("ems-m|ema-m|bmp|wbmp|ems-se|gif (по умолчанию ema-m)"),
           [&s](const std::string& v) { s.format = ValueOf(v, "--format", kFormats); });
  AddValue(app, "--colors", CliText("ЦВЕТА"), CliText("asis|64|4|2 (по умолчанию 2)"),
           [&s](const std::string& v) { s.compose.colorMode = ValueOf(v, "--colors", kColors); });
  AddValue(app, "--frames", "all|N", CliText("all (по умолчанию) или N, только кадр N (с 0)"), [&s](const std::string& v) {
    // Any text other than "all" must be a number. The upper bound is merely that of int, because
    // no file is loaded yet; ExportOne compares the number with the frame count of each input.
    s.allFrames = v == "all";
    if (!s.allFrames) s.currentFrame = ParseInt(v, CliText("--frames (all или номер кадра)"), 0, std::numeric_limits<int>::max());
  });
  AddValue(app, "--margins", "L,T,R,B", CliText("L,T,R,B добавить (или срезать, отрицательные), каждое -30000..30000 (по умолчанию 0,0,0,0)"),
           [&s](const std::string& v) { ParseMargins(v, s.compose); });
  AddValue(app, "--background", "RRGGBB", CliText("RRGGBB, цвет фона (по умолчанию FFFFFF)"),
           [&s](const std::string& v) { s.compose.background = ParseBackground(v); });
  AddValue(app, "--cycles", "N", CliText("циклы анимации, 0..15 (по умолчанию 0)"),
           [&s](const std::string& v) { s.cycles = ParseInt(v, "--cycles", 0, 15); });
  AddValue(app, "--pause", "N", CliText("пауза анимации, 0..255, ema-m 0..15 (по умолчанию 10)"),
           [&s](const std::string& v) { s.pause = ParseInt(v, "--pause", 0, 255); });
  AddValue(app, "--width-correction", "yes|no", CliText("yes (по умолчанию): расширить ширину, не кратную 4 или 8; no: ничего не записывать"),
           [&o](const std::string& v) {
             // Compared with both words before anything is stored, so that a typo is refused and
             // not taken for "no".
             if (v != "yes" && v != "no") {
               throw UsageError(Format(CliText("--width-correction должен быть yes или no, а не \"%s\""), v.c_str()));
             }
             o.widthCorrection = v == "yes";
           });
  AddValue(app, "--fit", CliText("ШxВ"), CliText("масштабировать каждый кадр до наибольшего размера в пределах Ш x В, сохраняя пропорции (стороны 1..4096)"),
           [&s](const std::string& v) {
             // The stored mode doubles as the record of which of the two options was read first.
             // --fit looks for kExact and --size for kFit, so the pair is refused in either order.
             // This relies on the initial mode being neither of the two.
             if (s.compose.scale.mode == ScaleMode::kExact) throw UsageError(CliText("--fit и --size исключают друг друга"));
             s.compose.scale = ParseScale(v, "--fit", ScaleMode::kFit);
           });
  AddValue(app, "--size", CliText("ШxВ"), CliText("масштабировать каждый кадр ровно до Ш x В (стороны 1..4096)"), [&s](const std::string& v) {
    if (s.compose.scale.mode == ScaleMode::kFit) throw UsageError(CliText("--fit и --size исключают друг друга"));
    s.compose.scale = ParseScale(v, "--size", ScaleMode::kExact);
  });
  AddValue(app, "--dither", CliText("РАССЕИВАНИЕ"),
           CliText("none|ordered|floyd-steinberg|atkinson|blue-noise, рассеивает ошибку цвета (по умолчанию none)"),
           [&s](const std::string& v) { s.compose.dither = ValueOf(v, "--dither", kDithers); });
  AddValue(app, "--brightness", "N", CliText("осветлить (1..100) или затемнить (-100..-1) перед сокращением цветов (по умолчанию 0)"),
           [&s](const std::string& v) { s.compose.tone.brightness = ParseInt(v, "--brightness", -100, 100); });
  AddValue(app, "--contrast", "N", CliText("больше (1..100) или меньше (-100..-1) контраста перед сокращением цветов (по умолчанию 0)"),
           [&s](const std::string& v) { s.compose.tone.contrast = ParseInt(v, "--contrast", -100, 100); });
  app.add_flag_callback("--auto-levels", [&s] { s.compose.tone.autoLevels = true; },
                        CliText("растянуть самые тёмные и самые светлые полпроцента точек всех кадров до чёрного и белого"));
  app.add_flag_callback("--invert", [&s] { s.compose.tone.invert = true; }, CliText("обратить цвета"));
  // The one flag here that clears its setting; the others set theirs to true.
  app.add_flag_callback("--no-optimization", [&s] { s.compose.optimization = false; },
                        CliText("рисовать каждый кадр отдельно, не поверх предыдущих кадров"));
  app.add_flag_callback("--smooth-width", [&s] { s.smoothWidth = true; },
                        CliText("сохранять составленную ширину в заголовке и никогда не расширять"));
  // Kept beside the settings and not in them: it decides which export function ExportOne calls.
  app.add_flag_callback("--unpack", [&o] { o.unpack = true; },
                        CliText("сначала восстановить каждый кадр во весь экран (поддержка оптимизации выключена)"));
  AddVerbosityOptions(app, o.verbosity);
}

void ExportOne(const ExportOptions& options, const OutputJob& job, OutputReport& report) {
  report.Begin(job.input);
  TGIFImage image;
  LoadInputFile(image, job.input);

  // A copy for this job, as `options` is shared by all jobs of the run. Whatever happens to
  // `settings` here, the next input starts again from the values of the command line.
  ExportSettings settings = options.settings;
  // Can be checked only now that the frame count is known. Frames count from 0: a file of 5 frames
  // accepts 4 and refuses 5, and the message then names 0 to 4. With all frames chosen
  // currentFrame plays no part.
  if (!settings.allFrames && settings.currentFrame >= image.Count()) {
    throw UsageError(Format(CliText("--frames %d — не кадр файла %s (кадры с 0 по %d)"), settings.currentFrame,
                            job.input.c_str(), image.Count() - 1));
  }
  const ComposeSettings& c = settings.compose;
  // The first operand is 64-bit, which makes the whole sum 64-bit. Negative margins crop: a screen
  // 100 wide with left -60 and right -40 comes to 0 and is refused below. This is the size before
  // any scaling.
  const std::int64_t width = std::int64_t{c.left} + image.ScreenWidth() + c.right;
  const std::int64_t height = std::int64_t{c.top} + image.ScreenHeight() + c.bottom;
  if (width <= 0 || height <= 0) {
    // The casts match %lld on platforms where std::int64_t is a plain long.
    throw UsageError(Format(CliText("от --margins не остаётся изображения: результат был бы %lldx%lld; ничего не записано"),
                            static_cast<long long>(width), static_cast<long long>(height)));
  }
  // What is left to refuse is a result the format cannot hold, or one larger
  // than any picture may be (margins of thousands of pixels), composed or
  // scaled.
  if (const std::optional<Error> refusal = ExportRefusal(image, settings)) throw FormatLimitError(CoreMessage(*refusal));
  const ResultSize final = FinalResultSize(image.ScreenWidth(), image.ScreenHeight(), c);
  // Both sizes need the test: scaling down can hide a composed picture that is too large, and
  // scaling up can make a small one too large.
  for (const ResultSize size : {ResultSize{width, height}, final}) {
    const std::int64_t most = Limits().maxBitmapPixels;
    // The sides come first, so the product is formed only from sides that are no larger than
    // `most`. The product is still needed: were the limit 1000, 40x30 would pass both side tests
    // and fail with 1200.
    if (size.width > most || size.height > most || size.width * size.height > most) {
      throw FormatLimitError(CoreMessage(Error(kBitmapTooLarge, static_cast<long long>(size.width),
                                               static_cast<long long>(size.height), static_cast<long long>(most))));
    }
  }

  // The save dialog answers with the job's BASE, the width question with
  // --width-correction. --unpack: the frames as the window's "Разжать"
  // rebuilds them, with nothing left to replay; each is rebuilt and written
  // before the next.
  CommandLineDialogs dialogs(job, options.widthCorrection, report);
  // The export decodes each frame when it comes to it and keeps one at a
  // time: the picture that the load decoded is not kept beside them.
  if (image.Count() > 0) image.Frames(0).DropBitmap();
  // Both functions take the same arguments and return the same outcome type, so one switch serves
  // both. `dialogs` is a named object because it is read again after the call.
  const ExportOutcome outcome = options.unpack ? ExportUnpackedFrames(image, settings, dialogs, nullptr)
                                               : ExportFrames(image, settings, dialogs, nullptr);
  // Only kWritten returns normally. kDeclined has a message of its own, and the remaining outcomes
  // break out to the general UsageError after the switch. Without a default label, a compiler that
  // warns about switches can point out a new outcome.
  switch (outcome) {
    case ExportOutcome::kWritten: {
      // Has to follow the export, during which the dialogs learn the planned files.
      report.Written(dialogs.Planned());
      // Decoding during the export marks the frames whose data is damaged.
      std::vector<int> damaged;
      // The indices count from 0, like those of --frames. Damage is reported and not thrown: the
      // files are written and the job ends normally.
      for (int i = 0; i < image.Count(); ++i) {
        if (image.Frames(i).Corrupted()) damaged.push_back(i);
      }
      report.Damaged(damaged);
      return;
    }
    case ExportOutcome::kDeclined:
      // Names the width after scaling, since that is the one that must divide by the pixel group.
      // With a group of 8, a width of 130 leaves 2 over.
      throw UsageError(Format(CliText("ширина результата %d точек, не кратна %d, а --width-correction равен no; ничего не записано"),
                              FinalResultSize(image.ScreenWidth(), image.ScreenHeight(), c).width,
                              PixelGroupWidth(c.colorMode)));
    case ExportOutcome::kNotApplicable:
    case ExportOutcome::kCancelled:
    case ExportOutcome::kStopped:
      break;
  }
  throw UsageError(CliText("ничего не записано"));
}

// Describes the command in two stages: the inner function declares the options before parsing, and
// the action it returns runs on the parsed values. The action calls ExportCommand() again only to
// give RunJobs the description; this is no recursion.
Command ExportCommand() {
  return {"export", CliText("ФАЙЛ... -o ОСНОВА|ПАПКА/ [ПАРАМЕТРЫ]"),
          CliText("составить кадры результата и записать их файлами для телефонов"),
          [](CLI::App& app) -> std::function<int()> {
            // Shared with the returned action, whose copy of the pointer keeps the options alive
            // after this function ends. The option callbacks hold plain references into the
            // object, which would dangle if it were a local.
            auto options = std::make_shared<ExportOptions>();
            DeclareExportOptions(app, *options);
            // Restates rules that are enforced elsewhere, such as the colour modes of each format,
            // the size limits and the exit codes, so it has to be changed along with them.
            app.footer(CliText(
                "ems-m, bmp и wbmp пишут файл на каждый кадр: ОСНОВА, за ней номер кадра четырьмя цифрами\n"
                "и расширение (ОСНОВА0000.ems, ...); ema-m и ems-se пишут один файл анимации, ОСНОВА.ema или\n"
                "ОСНОВА.ems; gif — один анимированный GIF, ОСНОВА.gif, с задержками и числом повторов\n"
                "входного файла. ОСНОВА, которая кончается расширением, не получает его второй раз.\n"
                "С -o ПАПКА/ результаты каждого файла идут в ПАПКА под именем файла без расширения.\n"
                "wbmp и ems-se принимают только --colors 2, ems-m и ema-m — 64, 4 или 2. ems-m, ema-m и\n"
                "ems-se вмещают не больше 255 x 255 точек, файл анимации — не больше 255 кадров.\n"
                "--fit и --size масштабируют каждый составленный кадр (поля — в точках исходного изображения);\n"
                "уменьшение усредняет, увеличение повторяет точки; коррекция ширины и пределы относятся к\n"
                "размеру после масштабирования. --dither ничего не делает с --colors asis.\n"
                "\n"
                "Примеры:\n"
                "  vestrin-cli export anim.gif -o anim.ema\n"
                "  vestrin-cli export --format wbmp --margins 2,2,2,2 a.gif b.gif -o out/\n"
                "  cat anim.gif | vestrin-cli export - -o anim --format ems-se --pause 20\n"
                "  vestrin-cli export photo.png --format wbmp --fit 128x128 --dither atkinson -o photo\n"
                "\n"
                "Коды завершения: 0 записано; 1 файл не удалось прочитать или записать; 2 неверная командная\n"
                "строка или параметр, который файл не допускает (номер кадра, поля, коррекция ширины); 3\n"
                "результат не помещается в формат или больше, чем может быть изображение. С несколькими\n"
                "файлами: наибольший из их кодов."));
            return [options] {
              // Waits until parsing is over, because --format and --colors may come in either
              // order and a callback could be comparing with a default. It runs once, before any
              // job is built, so a pair such as wbmp with 64 colours stops the whole command.
              CheckFormatFitsColors(options->settings.format, options->settings.compose.colorMode);
              const std::vector<OutputJob> jobs = OutputJobs(options->inputs, options->output);
              // One report serves all inputs. The function below borrows it by reference, so it
              // must not be kept beyond the call of RunJobs.
              OutputReport report = OutputReport::ForProcess(options->verbosity);
              return RunJobs(jobs, ExportCommand(), [&](const OutputJob& job) { ExportOne(*options, job, report); });
            };
          }};
}

}  // namespace vestrin::cli
