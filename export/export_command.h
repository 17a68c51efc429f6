#pragma once
// The export command of "Сохранить".

#include "export/export_settings.h"
#include "gif/gif_image.h"

namespace vestrin {

// The width question: asked once per run, on the first frame, when the
// composed width is not a whole number of pixel groups.
inline constexpr const char* kWidthQuestionCaption = "Не верные параметры!";
inline constexpr const char* kWidthQuestionText = "Ширина изображения должна быть кратна 4м или 8ми!\nСкорректировать?";

// Refusals of results that the one-byte fields of "EMS (M)", "EMA (M)" and
// "EMS (SE)" cannot describe; the arguments are width, height and format
// name, and format name and frame count.
inline constexpr const char* kTooLargeForFormat =
    "Изображение %dx%d слишком велико для формата %s: ширина и высота должны быть не больше 255!";
inline constexpr const char* kTooManyFramesForFormat =
    "Слишком много кадров для одного файла %s: %d, допустимо не больше 255!";

// What a run of the export command did.
enum class ExportOutcome {
  kNotApplicable,  // the format does not fit the colour mode: nothing shown
  kCancelled,      // the save dialog was cancelled
  kNoFrames,       // nothing loaded
  kDeclined,       // "No" to the width question: nothing written
  kWritten,        // the range was written (or composition gave no result)
};

// Runs the export with the window's settings read at the moment of the call.
// *debugLine receives the compositor's last debug line. Errors (a file that
// cannot be created, a short write, a result too large for the phone
// formats) leave as vestrin::Error; files written before stay.
ExportOutcome BSavFrameClick(TGIFImage& image, const ExportSettings& settings, ExportDialogs& dialogs,
                             std::string* debugLine);

}  // namespace vestrin
