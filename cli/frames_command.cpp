#include "cli/frames_command.h"

#include <CLI/CLI.hpp>
#include <cstdint>
#include <memory>

#include "cli/translation.h"
#include "compose/unpack.h"
#include "export/export_format.h"
#include "export/output_check.h"
#include "gif/pinned_picture.h"
#include "imaging/error.h"

namespace vestrin::cli {

void DeclareFramesOptions(CLI::App& app, FramesOptions& o) {
  app.add_option("FILE", o.inputs, CliText("файлы для чтения: GIF, файлы для телефонов или изображения (PNG, JPEG, ...); - читает стандартный ввод"))
      ->type_name("");
  app.add_option("-o,--output", o.output, CliText("ОСНОВА имён (ОСНОВА0000.bmp, ...) или ПАПКА/ для имени файла в этой папке"))
      ->type_name(CliText("ОСНОВА|ПАПКА/"));
  app.add_flag_callback("--unpack", [&o] { o.unpack = true; }, CliText("сначала восстановить каждый кадр во весь экран"));
  AddVerbosityOptions(app, o.verbosity);
}

std::string FrameFileName(const std::string& base, int index) {
  return OutputFileName(base, ".bmp", index);
}

namespace {

// Each frame's decoded picture as it is. Every frame is decoded once before
// the first file is written, so a file that cannot be read leaves no output
// behind, and its size gives the size of its file. Only one decoded frame is
// held at a time.
std::vector<PlannedFile> WriteFrames(TGIFImage& image, const OutputJob& job, OutputReport& report) {
  std::vector<PlannedFile> files;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    files.push_back({FrameFileName(job.base, i), TBitmap::BmpFileSize(frame.Width(), frame.Height())});
    frame.DropBitmap();
  }
  CheckOutputFiles(files, image.SourceFile());
  ClaimOutputFiles(job, files);
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    {
      const PinnedPicture picture(frame);
      picture->SaveToFile(FrameFileName(job.base, i));
    }
    frame.DropBitmap();
    report.Progress(i + 1, image.Count());
  }
  return files;
}

// --unpack: each frame rebuilt into one bitmap, from the picture of the frame
// before, and written before the next is built; the files are those of the
// frames that UnpackAnimation leaves. What the rebuild refuses or fails on
// fails before the first file is written: every frame is decoded once first.
std::vector<PlannedFile> WriteUnpackedFrames(TGIFImage& image, const OutputJob& job, OutputReport& report) {
  CheckUnpackable(image);
  // A rebuilt frame of an empty screen holds no picture at all.
  const bool empty = image.ScreenWidth() == 0 || image.ScreenHeight() == 0;
  const std::int64_t bytes = empty ? TBitmap::BmpFileSize(0, 0)
                                   : TBitmap::BmpFileSize(image.ScreenWidth(), image.ScreenHeight());
  std::vector<PlannedFile> files;
  for (int i = 0; i < image.Count(); ++i) files.push_back({FrameFileName(job.base, i), bytes});
  CheckOutputFiles(files, image.SourceFile());
  ClaimOutputFiles(job, files);

  UnpackWalk walk(image);
  TBitmap picture;
  const TBitmap none;
  int done = 0;
  while (!walk.Done()) {
    const int index = walk.NextFrame();
    walk.Next(picture);
    (empty ? none : picture).SaveToFile(FrameFileName(job.base, index));
    report.Progress(++done, image.Count());
  }
  return files;
}

}  // namespace

void FramesOne(const FramesOptions& options, const OutputJob& job, OutputReport& report) {
  report.Begin(job.input);
  TGIFImage image;
  LoadInputFile(image, job.input);
  const std::vector<PlannedFile> files =
      options.unpack ? WriteUnpackedFrames(image, job, report) : WriteFrames(image, job, report);
  std::vector<std::pair<std::string, std::int64_t>> written;
  written.reserve(files.size());
  for (const PlannedFile& file : files) written.emplace_back(file.name, file.bytes);
  report.Written(written);
}

Command FramesCommand() {
  return {"frames", CliText("ФАЙЛ... -o ОСНОВА|ПАПКА/ [--unpack]"),
          CliText("записать точечный рисунок каждого кадра 24-битным файлом BMP"),
          [](CLI::App& app) -> std::function<int()> {
            auto options = std::make_shared<FramesOptions>();
            DeclareFramesOptions(app, *options);
            app.footer(CliText(
                "Кадр i записывается в ОСНОВА, за которой i четырьмя цифрами и .bmp (ОСНОВА0000.bmp, ...):\n"
                "декодированное изображение в его собственном размере, без наложения, в цветах его точечного\n"
                "рисунка. ОСНОВА, которая кончается на .bmp, не получает его второй раз. С -o ПАПКА/ кадры\n"
                "каждого файла идут в ПАПКА под именем файла без расширения. --unpack сначала восстанавливает\n"
                "каждый кадр во весь экран, как его показывает анимация на этом кадре; места, которые не\n"
                "покрывает ни один кадр, — в прозрачном цвете кадра (белые, если его нет).\n"
                "\n"
                "Примеры:\n"
                "  vestrin-cli frames anim.gif -o frames/anim_\n"
                "  vestrin-cli frames --unpack --verbose *.gif -o frames/\n"
                "  vestrin-cli frames anim.ema -o anim_\n"
                "\n"
                "Коды завершения: 0 записано; 1 файл не удалось прочитать или записать; 2 неверная\n"
                "командная строка. С несколькими файлами: наибольший из их кодов."));
            return [options] {
              const std::vector<OutputJob> jobs = OutputJobs(options->inputs, options->output);
              OutputReport report = OutputReport::ForProcess(options->verbosity);
              return RunJobs(jobs, FramesCommand(), [&](const OutputJob& job) { FramesOne(*options, job, report); });
            };
          }};
}

}  // namespace vestrin::cli
