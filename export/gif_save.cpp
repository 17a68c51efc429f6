#include "export/gif_save.h"

#include "export/output_check.h"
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
  FileCommit file(fileName);
  WriteUnpackedGif(image, file);
  file.Commit();
}

}  // namespace vestrin
