#pragma once
// Every size that comes from a file, or that a file can make us allocate, is
// checked against one of these limits before memory is taken for it. Real
// pictures stay far below them; a hostile file gets a clear error instead of
// exhausting memory.
//
// The limits are process-wide and adjustable so that fuzzing harnesses can
// lower them; the program itself never changes them.

#include <cstdint>

namespace vestrin {

// The longest side of a document, its screen and its frames: GIF's sizes are
// 16 bits. A picture with a longer side is refused before a document is
// made from it; no size is ever cut to its low 16 bits on the way in.
inline constexpr std::int64_t kMaxDocumentSide = 0xFFFF;

struct CoreLimits {
  // Largest bitmap, in pixels (width × height). 2^28 pixels is 1 GiB of
  // pixel memory; a 65535 × 65535 GIF frame (2^32 pixels) is refused.
  std::int64_t maxBitmapPixels = std::int64_t{1} << 28;

  // Largest GIF stream a load copies into memory, in bytes (512 MiB). The
  // copy and the frames' encoded data together take about twice this.
  std::int64_t maxGifStreamBytes = std::int64_t{1} << 29;

  // Most frames one GIF document reads. A frame costs about 1 KiB of
  // bookkeeping (its colour table included) before it is decoded, and a
  // frame takes as little as 12 bytes of file, so a large file of empty
  // frames would otherwise cost some 80 times its size. Documents opened
  // from other files (phone files, pictures) take at most as many.
  int maxGifFrames = 100000;

  // Most pixels the frames of one GIF document may have together (2^31),
  // counting each frame small enough to be decoded at all. Playing the
  // animation, composing its last frame or unpacking it decodes every frame,
  // so this bounds the time a file can cost; frames of a few bytes each can
  // otherwise ask for 100000 times maxBitmapPixels.
  std::int64_t maxGifTotalPixels = std::int64_t{1} << 31;

  // Most memory one GIF load may keep in extension blocks and comment lines
  // (64 MiB), counted as they are held: each line or block with its
  // bookkeeping. A comment of one-byte sub-blocks costs about 20 times its
  // size in the file.
  std::int64_t maxGifMetadataBytes = std::int64_t{64} << 20;

  // Most pixels the unpack command may leave in a document (2^29 pixels,
  // 2 GiB). It turns every frame into a bitmap of the whole screen, so a
  // small optimized file of many frames can ask for far more than any one
  // bitmap.
  std::int64_t maxUnpackPixels = std::int64_t{1} << 29;

  // Most pixels the frames of one document opened from a file that is not a
  // GIF (a phone file, a picture) may have together (2^29 pixels, 2 GiB).
  // Such frames are bitmaps from the start: they have no encoded form that
  // could be decoded again later, so they are all held at once.
  std::int64_t maxImportedPixels = std::int64_t{1} << 29;

  // Most pixels the decoded pictures of one document's frames keep cached
  // (2^29 pixels, 2 GiB). Every frame may be as large as maxBitmapPixels and
  // costs only a few bytes of file, so a small file of many large frames
  // would otherwise fill memory as they are shown, composed or unpacked.
  // Decoding a frame past this first lets go of the pictures of the frames
  // used longest ago (they decode again when asked for); it never fails.
  // Keep it at least twice maxBitmapPixels, so that a frame and the one
  // drawn under it fit together.
  std::int64_t maxDecodedPixels = std::int64_t{1} << 29;
};

CoreLimits& Limits();

}  // namespace vestrin
