/*
 * Loads each input of the `gif` command and saves its frames as one GIF file. Parsing fills a
 * shared GifOptions, and the action that runs afterwards passes GifOne to RunJobs for the jobs.
 * GifOne goes one of two ways: it has the frames rebuilt to the full screen while they are saved,
 * or it reduces their colours first and saves the document as it stands.
 */
#include "cli/gif_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "cli/translation.h"
#include "export/export_format.h"
#include "export/gif_save.h"
#include "gifwrite/frame_quantizer.h"

namespace vestrin::cli {

// The flag callback writes through `o`, which therefore has to outlive parsing.
void DeclareGifOptions(CLI::App& app, GifOptions& o) {
  app.add_option("FILE", o.inputs, CliText("файлы для чтения: GIF, файлы для телефонов или изображения (PNG, JPEG, ...); - читает стандартный ввод"))
      ->type_name("");
  app.add_option("-o,--output", o.output, CliText("ВЫХОД.gif или ПАПКА/ для имени файла в этой папке"))
      ->type_name(CliText("ВЫХОД.gif|ПАПКА/"));
  app.add_flag_callback("--unpack", [&o] { o.unpack = true; },
                        CliText("сначала восстановить каждый кадр во весь экран, как его показывает анимация, затем записать оптимизированно"));
  AddVerbosityOptions(app, o.verbosity);
}

void GifOne(const GifOptions& options, const OutputJob& job, OutputReport& report) {
  report.Begin(job.input);
  TGIFImage image;
  LoadInputFile(image, job.input);
  // No frame index is passed, as a single file holds all the frames.
  const std::string name = OutputFileName(job.base, ".gif");
  // The unpacked frames are rebuilt and written one at a time.
  if (options.unpack) {
    SaveUnpackedGif(image, name);
  } else {
    // Pictures of other formats may have more than 256 colours.
    QuantizeFramesForGif(image, DitherMode::kNone);
    // Has to follow the quantizing, which changes `image` in place: a GIF colour table holds at
    // most 256 entries.
    SaveDocumentGif(image, name);
  }
  // One file is one step, so progress goes straight to 1 of 1. If saving throws, neither this nor
  // the next line is reached.
  report.Progress(1, 1);
  // Only the name is given, since no size is worked out beforehand here.
  report.Written({name});
}

Command GifCommand() {
  return {"gif", CliText("ФАЙЛ... -o ВЫХОД.gif|ПАПКА/ [--unpack]"), CliText("сохранить кадры как анимацию GIF, как они есть"),
          [](CLI::App& app) -> std::function<int()> {
            // The returned action holds a copy of this pointer and so keeps the options alive
            // between parsing and running.
            auto options = std::make_shared<GifOptions>();
            DeclareGifOptions(app, *options);
            app.footer(
                CliText(
                "Пишет по одному файлу GIF89a на входной файл с кадрами, задержками, способами удаления,\n"
                "прозрачностью, числом повторов и комментариями документа. Кадр GIF, который не менялся, хранит\n"
                "свои данные изображения байт в байт; кадры, сделанные заново (--unpack, изображения других\n"
                "форматов), кодируются и, когда новы все кадры, пишутся оптимизированно: каждый кадр — как\n"
                "наименьший изменившийся прямоугольник, с прозрачностью там, где она уменьшает файл. Кадры\n"
                "выглядят в точности как прежде. ВЫХОД, который кончается на .gif, не получает его второй раз;\n"
                "с -o ПАПКА/ GIF каждого файла идёт в ПАПКА под именем файла без расширения.\n"
                "\n"
                "Примеры:\n"
                "  vestrin-cli gif anim.gif -o copy.gif\n"
                "  vestrin-cli gif --unpack anim.gif -o small.gif\n"
                "  vestrin-cli gif a.gif b.ema c.png -o out/\n"
                "\n"
                "Коды завершения: 0 записано; 1 файл не удалось прочитать или записать (или в кадре больше\n"
                "256 цветов); 2 неверная командная строка. С несколькими файлами: наибольший из их кодов."));
            // Runs after parsing, so inputs and output are complete when the jobs are built from
            // them.
            return [options] {
              const std::vector<OutputJob> jobs = OutputJobs(options->inputs, options->output);
              OutputReport report = OutputReport::ForProcess(options->verbosity);
              return RunJobs(jobs, GifCommand(), [&](const OutputJob& job) { GifOne(*options, job, report); });
            };
          }};
}

}  // namespace vestrin::cli
