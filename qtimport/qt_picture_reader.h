#pragma once
// Pictures of the formats that Qt's image plugins read (PNG, JPEG, BMP,
// WebP, animated ones too, and whatever else is installed), opened as
// documents of bitmap frames with their delays. Both front ends use it: the
// window directly, the command line through the program vestrin-qtimport.
//
// Colours of opaque pixels are kept exactly as the plugin decodes them (8
// bits a channel). Transparency becomes what a GIF has: a pixel less than
// half opaque is transparent, any other pixel takes its colour as it is
// (not blended). A frame with transparent pixels gets a transparent colour
// that no other pixel of it has (fuchsia when free) and the disposal method
// "restore background", so that the background colour of the result shows
// through it as through a GIF's, and each frame of an animation (which the
// plugins give as whole pictures) stands on its own.

#include <QStringList>

#include "imaging/error.h"
#include "imaging/messages.h"
#include "import/import_reply.h"
#include "import/picture_file.h"

namespace vestrin {

class QtPictureReader final : public PictureReader {
 public:
  // The format is told from the content by the plugins. Loop counts: Qt's
  // -1 (endless) gives Looping with RepeatCount 0, n > 0 gives Looping with
  // RepeatCount n (as many repeats), 0 no loop. The size is checked against
  // the limits before a frame is decoded where the plugin can tell it.
  std::optional<std::string> Read(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                  TGIFImage& image) override;

  // Reads the picture and writes the reply of its document (see
  // import/import_reply.h) to `sink`: the document Read() gives, byte for
  // byte. A picture of one frame is sent a band of rows at a time from the
  // plugin's own decoded picture, never held as a bitmap of 4 bytes a pixel
  // (a 1-bit PNG costs 1 bit a pixel here); where the plugin decodes into
  // memory handed to it (PNG, JPEG and BMP do), the memory of the rows sent
  // is given back as they go, so that the picture is not held whole here
  // while the receiver builds its own. An animation goes through a
  // document. Returns the format's name, or none, writing nothing, when the
  // plugins do not take the bytes; fails as Read() does, writing nothing.
  std::optional<std::string> WriteReply(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                        const ReplySink& sink);

  // The name patterns of the files it reads, one per format ("*.png",
  // "*.jpeg", "*.jpg", ...), sorted; GIF and WBMP, which the core reads
  // itself, are left out.
  static QStringList FilePatterns();
};

}  // namespace vestrin
