#pragma once
// Saving the document as a GIF file, safely as every other write: the file
// name may not lead to the file the document was read from, the disk must
// have room for the most the writer can write, and the file replaces an
// old one only once it is whole (FileCommit).

#include <string>

#include "gif/gif_image.h"
#include "gifwrite/document_writer.h"

namespace vestrin {

// Refuses (kOutputIsInput, kNotEnoughSpace, kGifNoFrames) before anything
// is written; write errors leave as vestrin::Error with the old file kept.
void SaveDocumentGif(TGIFImage& image, const std::string& fileName, const GifWriteOptions& options = {});

// The same for what the unpack makes of the document (WriteUnpackedGif),
// the document left as it is. Rebuilt frames of more than 256 colours are
// quantized (QuantizeFramesForGif, each pixel to the nearest colour); the
// whole rebuilt animation is then held at once.
void SaveUnpackedGif(TGIFImage& image, const std::string& fileName);

}  // namespace vestrin
