#include "export/gif_save.h"

#include <memory>

#include "compose/unpack.h"
#include "export/output_check.h"
#include "gifwrite/frame_quantizer.h"
#include "imaging/error.h"
#include "imaging/file_commit.h"
#include "imaging/messages.h"

namespace vestrin {

void SaveDocumentGif(TGIFImage& image, const std::string& fileName, const GifWriteOptions& options) {
  if (image.Count() == 0) throw Error(kGifNoFrames);
  CheckOutputFiles({{fileName, DocumentGifSizeBound(image, options)}}, image.SourceFile());
  FileCommit file(fileName);
  WriteDocumentGif(image, file, options);
  file.Commit();
}

void SaveUnpackedGif(TGIFImage& image, const std::string& fileName) {
  if (image.Count() == 0) throw Error(kGifNoFrames);
  CheckOutputFiles({{fileName, UnpackedGifSizeBound(image)}}, image.SourceFile());
  {
    FileCommit file(fileName);
    try {
      WriteUnpackedGif(image, file);
      file.Commit();
      return;
    } catch (const Error& error) {
      if (error.Template() != kGifTooManyColors) throw;
    }
  }
  // A rebuilt frame shows more than 256 colours (frames with tables of
  // their own drawn over each other): the whole animation is rebuilt in a
  // copy and quantized, as the frames of a picture are.
  const std::unique_ptr<TGIFImage> unpacked = image.SharedCopy();
  UnpackAnimation(*unpacked);
  QuantizeFramesForGif(*unpacked, DitherMode::kNone);
  SaveDocumentGif(*unpacked, fileName);
}

}  // namespace vestrin
