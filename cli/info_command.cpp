#include "cli/info_command.h"

#include <CLI/CLI.hpp>
#include <iostream>
#include <memory>

#include "cli/info_json.h"
#include "cli/translation.h"

namespace vestrin::cli {

namespace {

FrameInfo DescribeFrame(TGIFFrame& frame) {
  FrameInfo info;
  info.left = frame.TopLeft().X;
  info.top = frame.TopLeft().Y;
  // Asking for the size decodes the frame; a frame that cannot be decoded
  // fails the command. The bitmap is not needed afterwards.
  info.width = frame.Width();
  info.height = frame.Height();
  frame.DropBitmap();
  info.delayMs = frame.AnimateInterval();
  info.disposal = static_cast<int>(frame.DisposalMethod());
  info.transparent = frame.TransparentColor();
  info.interlaced = frame.Interlaced();
  info.localColors = frame.LocalColors();
  info.corrupted = frame.Corrupted();
  return info;
}

int RunInfo(const std::string& input) {
  TGIFImage image;
  DocumentInfo info;
  info.format = LoadInputFile(image, input);
  info.frames.reserve(static_cast<std::size_t>(image.Count()));
  for (int i = 0; i < image.Count(); ++i) info.frames.push_back(DescribeFrame(image.Frames(i)));

  info.version = GIFVersionName(image.Version());
  info.screenWidth = image.ScreenWidth();
  info.screenHeight = image.ScreenHeight();
  info.background = image.BackgroundColor();
  info.looping = image.Looping();
  // The count of the file's loop block, also where it passes what the
  // document plays (RepeatCount()).
  info.repeatCount = image.LoopCount();
  info.comment = image.Comment();
  // After the frames: decoding them can mark them corrupted.
  info.corrupted = image.Corrupted();
  // Nothing is printed before every frame has decoded.
  std::cout << InfoJson(info) << '\n';
  return kExitOk;
}

}  // namespace

Command InfoCommand() {
  return {"info", CliText("ФАЙЛ"), CliText("вывести документ и его кадры одним объектом JSON"),
          [](CLI::App& app) -> std::function<int()> {
            auto inputs = std::make_shared<std::vector<std::string>>();
            app.add_option("FILE", *inputs,
                           CliText("файл для чтения: GIF, файл для телефона или изображение; - читает стандартный ввод"))
                ->type_name("");
            app.footer(CliText(
                "Ключи: format (gif, ems-m, ema-m, ems-se, wbmp или прочитанный формат изображения, например png),\n"
                "version (у GIF), screen [ширина, высота], background (8 шестнадцатеричных цифр, null, если нет),\n"
                "looping, repeat_count, comment (строки), corrupted, frames (left, top, width, height,\n"
                "delay_ms, disposal, transparent, interlaced, local_colors, corrupted). Каждый кадр\n"
                "декодируется; кадр, который не декодируется, завершает команду с ошибкой. Цвета (background,\n"
                "transparent) — 8 шестнадцатеричных цифр, null, где цвета нет. Это собственный формат vestrin-cli.\n"
                "\n"
                "Примеры:\n"
                "  vestrin-cli info anim.gif\n"
                "  vestrin-cli info photo.webp\n"
                "\n"
                "Коды завершения: 0 выведено; 1 файл не удалось прочитать; 2 неверная командная строка."));
            return [inputs] {
              if (inputs->size() != 1) throw UsageError(CliText("нужен один входной файл"));
              try {
                return RunInfo(inputs->front());
              } catch (const std::exception&) {
                // The line names the file, as a failed job's line does.
                const Command command = InfoCommand();
                return ReportFailure(&command, &inputs->front());
              }
            };
          }};
}

}  // namespace vestrin::cli
