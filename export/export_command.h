#pragma once
// The export command: the result frames of one frame or of all frames,
// written in one export format.

#include <optional>
#include <string>
#include <vector>

#include "export/export_format.h"
#include "export/export_settings.h"
#include "export/export_sink.h"
#include "gif/gif_image.h"
#include "imaging/error.h"

namespace vestrin {

// What a run of the export command did.
enum class ExportOutcome {
  kNotApplicable,  // a format or colour mode that is no enumerator: nothing shown
  kCancelled,      // the save dialog was cancelled
  kDeclined,       // "No" to the width question: nothing written
  kWritten,        // the range was written
  kStopped,        // FrameWritten asked to stop: the files of the frames
                   // before are whole, an animation file is not written
};

// Why the export cannot write anything with these settings (a message of
// imaging/messages.h): a format that does not fit the colour mode, a document without
// frames, margins that leave no picture, a result or range too large for the
// one-byte fields of the phone formats, an "EMA (M)" pause that its four
// bits cannot hold. None when the export can go on to its save dialog.
// Both front ends give these reasons; a format or colour mode that is no
// enumerator gives none here (the command then does nothing).
[[nodiscard]] std::optional<Error> ExportRefusal(const TGIFImage& image, const ExportSettings& settings);

// The name of the file that frame `frameIndex` goes to: the base name, the
// frame's number in four digits and the extension for the per-frame formats,
// the base name and the extension for the animation formats; a base name
// that ends with the extension keeps it as written (OutputFileName).
[[nodiscard]] std::string ExportFileName(const ExportFormatInfo& format, const std::string& baseName, int frameIndex);

// The files that an export with these settings writes, in order.
[[nodiscard]] std::vector<std::string> ExportFileNames(const TGIFImage& image, const ExportSettings& settings,
                                                       const std::string& baseName);

// Runs the export with `settings`, which a front end reads from its controls
// at the moment of the call.
// *debugLine receives the compositor's last debug line. A refusal of
// ExportRefusal leaves as a vestrin::Error before the save dialog; after it,
// an output that is the document's source file or files that need more room
// than the disk has are refused before the first file is written. Every file
// is written through a FileCommit: a per-frame file replaces the old one once
// it is whole, an animation file once all its frames are in. Errors (a file
// that cannot be created, a short write) leave as vestrin::Error; files of
// the frames written before stay, the others keep their old content.
// dialogs.FrameWritten hears of each frame written and may stop the run
// (kStopped): the per-frame files written so far stay, whole; an animation
// file is dropped and the old one stays.
ExportOutcome ExportFrames(TGIFImage& image, const ExportSettings& settings, ExportDialogs& dialogs,
                             std::string* debugLine);

// The writing part of the export: composes the frames of the range and
// writes them into `sink` exactly as ExportFrames writes its files, under
// the names made from `baseName`; the width question goes to
// dialogs.AskQuestion (its No gives kDeclined, and nothing is committed).
// Nothing is refused here: the caller has asked ExportRefusal. A format or
// colour mode that do not fit give kNotApplicable.
ExportOutcome WriteExportFiles(TGIFImage& image, const ExportSettings& settings, const std::string& baseName,
                               ExportSink& sink, ExportDialogs& dialogs, std::string* debugLine);

// The export of the frames as "Разжать" rebuilds them, with optimization
// support off as the unpack leaves it: the files UnpackAnimation followed by
// ExportFrames would write, byte for byte, but the document is left as
// it is and each frame is rebuilt, composed and written before the next,
// so memory does not grow with the frames. As the rebuild, a document it
// refuses or a frame that fails to decode fails before anything is written
// (every frame is decoded once first), ahead of the export's own refusals.
ExportOutcome ExportUnpackedFrames(TGIFImage& image, const ExportSettings& settings, ExportDialogs& dialogs,
                                   std::string* debugLine);

}  // namespace vestrin
