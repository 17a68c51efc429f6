#pragma once
// The blocks of a GIF89a stream, written one after another: header and
// logical screen with the global colour table, the loop block, comments,
// and the frames, each with its graphic control block, image descriptor,
// local colour table and image data, either encoded here from colour
// indices or copied as given (image data read from a file).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gifwrite/lzw_encoder.h"
#include "imaging/color.h"
#include "imaging/stream.h"

namespace vestrin {

// A colour table as written: 2, 4, ..., 256 entries (a shorter list is
// padded with black to the next power of two).
using GifColors = std::vector<TColor>;

// Entries a table of `colors` takes in the file: the power of two 2..256 at
// or above it.
int GifTableEntries(std::size_t colors);
// The bits a table of that many entries is given by (1..8).
int GifTableBits(std::size_t colors);

struct GifScreenBlock {
  int width = 0;   // 0..65535
  int height = 0;
  GifColors globalColors;  // empty: no global table
  int backgroundIndex = 0;
  int colorResolution = 8;  // 1..8
  std::uint8_t aspectRatio = 0;
  // The NETSCAPE2.0 loop block: repetitions (0 forever); none: no block.
  std::optional<int> loopCount;
};

// A comment block: one sub-block per line (a line longer than 255 bytes is
// split).
using GifComment = std::vector<std::string>;

struct GifFrameBlock {
  // Comments written before the frame's graphic control block.
  std::vector<GifComment> comments;
  bool graphicControl = true;  // write a graphic control block
  int disposal = 0;            // 0..7
  bool userInput = false;
  int delay = 0;               // hundredths of a second, 0..65535
  int transparentIndex = -1;   // -1: none
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool interlaced = false;
  // The descriptor's packed byte as read, used as it stands for copied
  // data (its table bits are set from localColors); none: made here.
  std::optional<std::uint8_t> packedFields;
  GifColors localColors;  // empty: the global table applies
  // Encoded here: width × height indices, row by row (interlaced order is
  // made here when `interlaced`), each below 2^codeSize.
  const std::uint8_t* indices = nullptr;
  int codeSize = 0;  // 0: from the colour table that applies
  // Copied: the minimum code size byte and the data sub-blocks as read; an
  // ending empty block is added when missing.
  const std::vector<std::uint8_t>* encoded = nullptr;
};

class GifStreamWriter {
 public:
  explicit GifStreamWriter(TStream& out) : out_(out) {}

  void Begin(const GifScreenBlock& screen);
  void Frame(const GifFrameBlock& frame);
  // Comments after the last frame, then the trailer.
  void End(const std::vector<GifComment>& comments = {});

  // The bytes Frame writes for this frame at most (copied data: exactly).
  static std::int64_t FrameSizeBound(const GifFrameBlock& frame);
  static std::int64_t ScreenSize(const GifScreenBlock& screen);
  static std::int64_t CommentSize(const GifComment& comment);

  // The image data of `frame.indices` as Frame would write it (for callers
  // that compare encodings before writing).
  void EncodeIndices(const GifFrameBlock& frame, std::vector<std::uint8_t>& out);

 private:
  void Put(const std::vector<std::uint8_t>& bytes) { out_.WriteBuffer(bytes.data(), bytes.size()); }
  void Comment(const GifComment& comment);
  static bool EndsWithEmptyBlock(const std::vector<std::uint8_t>& encoded);

  TStream& out_;
  LzwEncoder encoder_;
  std::vector<std::uint8_t> bytes_;
  std::vector<std::uint8_t> rows_;
  int globalBits_ = 0;
};

}  // namespace vestrin
