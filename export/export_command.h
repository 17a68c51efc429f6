#pragma once
// The export command of "Сохранить".

#include <optional>
#include <string>

#include "export/export_settings.h"
#include "gif/gif_image.h"
#include "imaging/error.h"

namespace vestrin {

// The width question: asked once per run, on the first frame, when the
// composed width is not a whole number of pixel groups.
inline constexpr const char* kWidthQuestionCaption = VESTRIN_MESSAGE("Не верные параметры!");
inline constexpr const char* kWidthQuestionText =
    VESTRIN_MESSAGE("Ширина изображения должна быть кратна 4м или 8ми!\nСкорректировать?");

// Refusals of results that the one-byte fields of "EMS (M)", "EMA (M)" and
// "EMS (SE)" cannot describe; the arguments are width, height and format
// name, and format name and frame count.
inline constexpr const char* kTooLargeForFormat =
    VESTRIN_MESSAGE("Изображение %dx%d слишком велико для формата %s: ширина и высота должны быть не больше 255!");
inline constexpr const char* kTooManyFramesForFormat =
    VESTRIN_MESSAGE("Слишком много кадров для одного файла %s: %d, допустимо не больше 255!");

// The other reasons why the export cannot write anything, given before any
// dialog opens. A colour mode that the format does not keep: "Как есть" for
// the phone formats that take "64", "4" or "2", any but "2" for the formats
// that take "2" only (arguments: the format name, and the colour mode item
// for the last). Then: none; result width and height; pause and format name.
inline constexpr const char* kAsIsNotForFormat =
    VESTRIN_MESSAGE("Формат %s не сохраняет цветность \"Как есть\": выберите цветность \"64\", \"4\" или \"2\"!");
inline constexpr const char* kAsIsNotForTwoColorFormat =
    VESTRIN_MESSAGE("Формат %s не сохраняет цветность \"Как есть\": выберите цветность \"2\"!");
inline constexpr const char* kColorsNotForTwoColorFormat =
    VESTRIN_MESSAGE("Формат %s не сохраняет цветность \"%s\": выберите цветность \"2\"!");
inline constexpr const char* kNothingToExport = VESTRIN_MESSAGE("Нет кадров для экспорта: загрузите файл GIF!");
inline constexpr const char* kNoPictureLeft =
    VESTRIN_MESSAGE("Поля не оставляют изображения: результат %lldx%lld, ширина и высота должны быть больше 0!");
inline constexpr const char* kPauseOutOfRange =
    VESTRIN_MESSAGE("Пауза %d не умещается в формат %s: допустимо от 0 до 15!");

// Refusals once the file name is known, before the first file is written.
// Arguments: the output name; the folder, the bytes needed and the bytes
// free.
inline constexpr const char* kOutputIsInput =
    VESTRIN_MESSAGE("Файл %s - это исходный файл GIF: экспорт записал бы поверх него!");
inline constexpr const char* kNotEnoughSpace =
    VESTRIN_MESSAGE("Недостаточно места на диске в %s: для экспорта нужно %lld байт, свободно %lld байт!");

// A header or packed raster that the writers refused for the export's own
// format and packing mode: a fault of the program (the command checks the
// pair before its dialog), never of the input. The file it was meant for is
// left out. Argument: the format name.
inline constexpr const char* kNothingWrittenFor = "Формат %s не записан: у него нет упаковки для выбранной цветности!";

// What a run of the export command did.
enum class ExportOutcome {
  kNotApplicable,  // a format or colour mode outside the radio groups: nothing shown
  kCancelled,      // the save dialog was cancelled
  kDeclined,       // "No" to the width question: nothing written
  kWritten,        // the range was written
};

// Why the export cannot write anything with these settings, in the window's
// language: a format that does not fit the colour mode, a document without
// frames, margins that leave no picture, a result or range too large for the
// one-byte fields of the phone formats, an "EMA (M)" pause that its four
// bits cannot hold. None when the export can go on to its save dialog.
// Both front ends give these reasons; values outside the radio groups give
// none here (the command then does nothing).
[[nodiscard]] std::optional<Error> ExportRefusal(const TGIFImage& image, const ExportSettings& settings);

// Runs the export with the window's settings read at the moment of the call.
// *debugLine receives the compositor's last debug line. A refusal of
// ExportRefusal leaves as a vestrin::Error before the save dialog; after it,
// an output that is the document's source file or files that need more room
// than the disk has are refused before the first file is written. Every file
// is written through a FileCommit: a per-frame file replaces the old one once
// it is whole, an animation file once all its frames are in. Errors (a file
// that cannot be created, a short write) leave as vestrin::Error; files of
// the frames written before stay, the others keep their old content.
ExportOutcome BSavFrameClick(TGIFImage& image, const ExportSettings& settings, ExportDialogs& dialogs,
                             std::string* debugLine);

}  // namespace vestrin
