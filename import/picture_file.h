#pragma once
// Opening any picture file as a document: a GIF, a phone file that the
// export writes ("EMS (M)", "EMA (M)", "EMS (SE)", WBMP), or a picture of
// another format that a reader handed in takes (the window hands in one
// built on Qt's image plugins; the core itself knows no such formats).
//
// The format is told by the content, never by the name: "EMS (M)" and
// "EMS (SE)" files share ".ems", and any file may be named anything. Only
// where the content is a damaged phone file does the name help: a file
// named .ems, .ema or .wbmp whose first byte is a phone type byte gets the
// fault of that format, not "not recognised"; and a file named .gif (any
// case) that no reader takes goes to the GIF reader, which gives its own
// fault. The GIF signature is told in any case of its letters, as the GIF
// reader reads it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "imaging/error.h"
#include "imaging/file_system.h"
#include "imaging/messages.h"
#include "imaging/stream.h"
#include "gif/gif_image.h"

namespace vestrin {

// A reader of picture formats that the core does not know.
class PictureReader {
 public:
  virtual ~PictureReader() = default;
  // When the bytes are a picture of a format this reader knows, reads them
  // into `image` (emptied first) as a document of bitmap frames and returns
  // the format's name in lower case ("png"). Returns none, leaving the
  // document as it was, when it does not take them. A file it takes but
  // cannot read fails with a vestrin::Error naming `fileName`, and leaves the
  // document empty.
  virtual std::optional<std::string> Read(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                          TGIFImage& image) = 0;
};

// The names of the formats the core reads itself.
inline constexpr const char* kGifFormatKey = "gif";

// Loads the file into `image` and returns its format's name: "gif",
// "ems-m", "ema-m", "ems-se", "wbmp", or the name a reader gave. "-" reads
// standard input. A GIF goes to the GIF reader as LoadFromFile hands it
// (its messages and tolerance unchanged); anything else is read whole into
// memory, at most Limits().maxGifStreamBytes, and goes to the phone readers,
// then to `readers` in order. The document remembers the file
// (SourceFile()). A file that holds no frame fails with "Файл %s не содержит
// ни одного кадра"; one that no reader takes with kUnrecognizedFile.
std::string OpenPictureFile(TGIFImage& image, const std::string& fileName,
                            const std::vector<PictureReader*>& readers = {});

// The rest of OpenPictureFile for a file without a size (a pipe, a FIFO)
// whose bytes the caller has read to their end, at most
// Limits().maxGifStreamBytes + 1 of them (one past the limit, so that a file
// beyond it is refused as OpenPictureFile refuses it): the window reads such
// a file as its data comes, without blocking. The document remembers
// `identity`, the file's.
std::string OpenReadPictureBytes(TGIFImage& image, TMemoryStream& whole, const std::string& fileName,
                                 const std::optional<FileIdentity>& identity,
                                 const std::vector<PictureReader*>& readers = {});

// The same for a file's bytes already in memory; `fileName` is only named in
// messages. Leaves the document's SourceFile() alone, and does not refuse a
// document without frames (an empty GIF).
std::string ReadPictureBytes(TGIFImage& image, std::span<const std::uint8_t> bytes, const std::string& fileName,
                             const std::vector<PictureReader*>& readers = {});

}  // namespace vestrin
