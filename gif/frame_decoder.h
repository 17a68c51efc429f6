#pragma once
// Frame decoding: the GIF side of turning a frame's encoded picture (the LZW
// minimum code size byte and the image's data sub-blocks) into pixels: the
// code size check, the sub-block framing, interlaced row order, colour
// tables, progress and the tolerant marks, around the container-free
// LzwDecoder.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gif/gif_image.h"
#include "gif/lzw_decoder.h"

namespace vestrin {

// The row that follows `row` in interlaced order (every 8th row from 0,
// every 8th from 4, every 4th from 2, every 2nd from 1); `pass` (0..3) moves
// on with it. A result at or beyond the height means the picture is done.
int NextInterlacedRow(int row, int height, int& pass);

// The picture rows of a frame in the order its data gives them.
class PictureRows {
 public:
  PictureRows(int height, bool interlaced) : height_(height), interlaced_(interlaced) {}
  // The picture row of the next row of data.
  int Next() {
    const int row = row_;
    row_ = interlaced_ ? NextInterlacedRow(row_, height_, pass_) : row_ + 1;
    return row;
  }

 private:
  int height_;
  bool interlaced_;
  int row_ = 0;
  int pass_ = 0;
};

// The decoding buffers of one document, kept from frame to frame and from
// load to load.
class FrameDecoder {
 public:
  FrameDecoder();
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // The decoder of a document (created on first use).
  static FrameDecoder& Of(TGIFImage& image);

  // Decodes the frame's encoded picture into the bitmap: the item's size,
  // each pixel the colour of its index in the BMP palette of the frame's
  // colour table (so the table colour for every index the data can hold),
  // the palette and the monochrome mark as a 1, 4 or 8 bit BMP image gives
  // them. ORs the corrupt mark of the decoding into the frame. A failure
  // leaves the bitmap empty.
  void DecodeBitmap(TGIFFrame& frame, TBitmap& bitmap);

  // Gets each decoded row: `width` colour indices, in the order the rows
  // come in the data.
  using RowSink = std::function<void(const std::uint8_t* indices)>;

  // Decodes encoded data into `height` rows of `width` indices, handing each
  // row to `sink` as soon as it is complete (no rows when the width is 0);
  // pixels the data does not reach are index 0. Returns the corrupt mark.
  // Tolerant (GifReadOptions::keepDamagedImages) or not decides between a mark and an error,
  // as the message table of the decoder says; rows handed over before an
  // error stay handed over. Progress goes to the document's OnProgress when
  // one is given.
  bool DecodeRows(const TMemoryStream& encoded, int width, int height, int colorBits, bool tolerant,
                  TGIFImage* progressTarget, const RowSink& sink);

 private:
  // Makes room in window_ for whole rows of `rowValues`, no more of them
  // than the `rows` of the picture (at least one); returns the values the
  // window takes at a time.
  std::size_t PrepareWindow(std::size_t rowValues, std::size_t rows);
  // Hands over the rows the data did not reach, from row `rowsDone` on: the
  // row it stopped in with its decoded values first, then index 0.
  void FinishRowsAfterStop(std::size_t written, int rowsDone, std::size_t rowValues, int height,
                           const RowSink& sink);

  std::unique_ptr<LzwDecoder> lzw_;
  // Decoded values on their way to the rows: a few whole rows at a time,
  // so a large picture needs no index buffer of its own size. Its bytes are
  // written before they are read.
  std::unique_ptr<std::uint8_t[]> window_;
  std::size_t windowBytes_ = 0;
};

}  // namespace vestrin
