#pragma once
// What the picture import program (vestrin-qtimport) sends back to the
// command line, which runs it for files that the core does not read itself:
// the document it read, or that it does not take the file, or why it could
// not read it.
//
// Layout (integers as 32-bit little-endian words):
//   "VSTRIMP1", then one byte: 0 a document, 1 not taken, 2 an error;
//   an error: its message's length and bytes (UTF-8);
//   a document: the format name's length and bytes, looping (one byte),
//     repeat count, frame count, then each frame: width, height, delay in
//     milliseconds, transparent colour, disposal method (one byte) and its
//     pixels, rows from the top, each pixel red, green, blue.
// Nothing follows the last frame.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "imaging/error.h"
#include "imaging/messages.h"
#include "gif/gif_image.h"

namespace vestrin {

using ReplySink = std::function<void(std::span<const std::uint8_t>)>;

// The replies, written to `sink` piece by piece (a frame at a time).
void WriteDocumentReply(TGIFImage& image, const std::string& format, const ReplySink& sink);
void WriteNotTakenReply(const ReplySink& sink);

// The same document reply in pieces, for a writer that sends a frame's
// pixels as it converts them: the start with the frame count, then for each
// frame its start and width × height × 3 bytes of pixels (red, green, blue,
// rows from the top), sent to the sink as they come.
void WriteDocumentReplyStart(const std::string& format, bool looping, int repeatCount, int frameCount,
                             const ReplySink& sink);
void WriteFrameReplyStart(int width, int height, int delayMs, TColor transparent, TDisposalMethod disposal,
                          const ReplySink& sink);
void WriteErrorReply(const std::string& message, const ReplySink& sink);

// The most bytes a reply within the limits of imaging/limits.h can take.
std::int64_t LongestImportReply();

// Where a reply is read from, piece by piece, front to back.
class ReplySource {
 public:
  virtual ~ReplySource() = default;
  // Up to `count` bytes into `buffer`; 0 only at the end of the reply. A
  // source that cannot go on throws.
  virtual std::size_t Read(std::uint8_t* buffer, std::size_t count) = 0;
  // Whether the reply ends here: true when nothing more comes. The default
  // asks for one more byte.
  virtual bool AtEnd() {
    std::uint8_t byte = 0;
    return Read(&byte, 1) == 0;
  }
};

// Reads a reply from `source` into `image` as it comes: each frame's pixels
// go straight into its bitmap, so no copy of the whole reply is ever held.
// As the overload below.
std::optional<std::string> ReadImportReply(ReplySource& source, const std::string& fileName, TGIFImage& image);

// Reads a reply into `image`: the format's name with the document; none
// when the program did not take the file (the document stays empty). An
// error reply fails with its message; a reply that breaks the layout or the
// limits with kBadImportReply or the limit's message, leaving the document
// empty.
std::optional<std::string> ReadImportReply(std::span<const std::uint8_t> reply, const std::string& fileName,
                                           TGIFImage& image);

}  // namespace vestrin
