#include "cli/gif_command.h"

#include <CLI/CLI.hpp>
#include <memory>

#include "compose/unpack.h"
#include "export/gif_save.h"

namespace vestrin::cli {

void DeclareGifOptions(CLI::App& app, GifOptions& o) {
  app.add_option("FILE", o.inputs, "the files to read: GIFs, phone files or pictures (PNG, JPEG, ...); - reads standard input")
      ->type_name("");
  app.add_option("-o,--output", o.output, "OUTPUT.gif, or DIR/ for a file's name in that folder")
      ->type_name("OUTPUT.gif|DIR/");
  app.add_flag_callback("--unpack", [&o] { o.unpack = true; },
                        "rebuild every frame as the whole screen as the animation shows it first, then write optimized");
  AddVerbosityOptions(app, o.verbosity);
}

void GifOne(const GifOptions& options, const OutputJob& job, OutputReport& report) {
  report.Begin(job.input);
  TGIFImage image;
  LoadInputFile(image, job.input);
  if (options.unpack) UnpackAnimation(image);
  const std::string name = job.base + ".gif";
  SaveDocumentGif(image, name);
  report.Progress(1, 1);
  report.Written({name});
}

Command GifCommand() {
  return {"gif", "FILE... -o OUTPUT.gif|DIR/ [--unpack]", "save the frames as a GIF animation, as they stand",
          [](CLI::App& app) -> std::function<int()> {
            auto options = std::make_shared<GifOptions>();
            DeclareGifOptions(app, *options);
            app.footer(
                "Writes one GIF89a file per input with the frames, delays, disposal methods, transparency,\n"
                "loop count and comments of the document. A frame of a GIF that was not changed keeps its\n"
                "image data byte for byte; frames made anew (--unpack, pictures of other formats) are\n"
                "encoded and, when every frame is new, written optimized: each frame as the smallest\n"
                "rectangle that changed, with transparency where it makes the file smaller. The frames\n"
                "show exactly as before. An OUTPUT that ends with .gif does not get it twice; with\n"
                "-o DIR/ each file's GIF goes into DIR, named after the file without its extension.\n"
                "\n"
                "Examples:\n"
                "  vestrin-cli gif anim.gif -o copy.gif\n"
                "  vestrin-cli gif --unpack anim.gif -o small.gif\n"
                "  vestrin-cli gif a.gif b.ema c.png -o out/\n"
                "\n"
                "Exit status: 0 written; 1 a file could not be read or written (or a frame has more\n"
                "than 256 colours); 2 bad command line. With several files: the highest of their statuses.");
            return [options] {
              const std::vector<OutputJob> jobs = OutputJobs(options->inputs, options->output, ".gif");
              OutputReport report = OutputReport::ForProcess(options->verbosity);
              return RunJobs(jobs, GifCommand(), [&](const OutputJob& job) { GifOne(*options, job, report); });
            };
          }};
}

}  // namespace vestrin::cli
