/*
 * Holds a picture as one block of colours, row after row from the top, and reads and writes it as
 * an uncompressed BMP. Operations that change the size or load a file build the new block first
 * and store it in the members last, so an error thrown on the way leaves the old picture standing.
 * The canvas works on its owner's pixels, and its brush also supplies the colour for area gained
 * by resizing. A replaced block makes row pointers taken earlier unusable.
 */
#include "imaging/bitmap.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <utility>

#include "imaging/bmp_header.h"
#include "imaging/byte_order.h"
#include "imaging/error.h"
#include "imaging/file_commit.h"
#include "imaging/limits.h"
#include "imaging/messages.h"
#include "imaging/stream.h"

namespace vestrin {

// Zero sides pass, as an empty bitmap is valid. The product is formed in 64 bits, so two sides of
// int range cannot overflow it.
void CheckBitmapSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels) {
  if (width < 0 || height < 0 || width * height > maxPixels) {
    throw Error(kBitmapTooLarge, static_cast<long long>(width), static_cast<long long>(height),
                static_cast<long long>(maxPixels));
  }
}

// Asks Limits() at each call, so a changed limit applies from the next check on.
void CheckBitmapSize(std::int64_t width, std::int64_t height) {
  CheckBitmapSize(width, height, Limits().maxBitmapPixels);
}

// --- TCanvas -------------------------------------------------------------

TColor TCanvas::Pixel(int x, int y) const {
  // Reading outside gives a marker value instead of an error; TransparentColor relies on this for
  // an empty bitmap.
  if (x < 0 || y < 0 || x >= owner_.Width() || y >= owner_.Height()) return kOutsidePixel;
  return DrawnColor(owner_.Row(y)[x]);
}

void TCanvas::SetPixel(int x, int y, TColor color) {
  if (x < 0 || y < 0 || x >= owner_.Width() || y >= owner_.Height()) return;
  owner_.Row(y)[x] = DrawnColor(color);
}

void TCanvas::FillRect(const TRect& rect) {
  // Right and Bottom are exclusive, and clipping to the bitmap first is what keeps the row
  // pointers below in bounds.
  const TRect filled = rect.Intersect({0, 0, owner_.Width(), owner_.Height()});
  if (filled.Empty()) return;
  const TColor color = DrawnColor(Brush.Color);
  for (int y = filled.Top; y < filled.Bottom; ++y) {
    TColor* row = owner_.Row(y);
    std::fill(row + filled.Left, row + filled.Right, color);
  }
}

// --- TBitmap -------------------------------------------------------------

TBitmap::TBitmap() : canvas_(*this) {}

// The brush has to be set before SetSize, because Resize fills new area with its colour. It
// remains the brush colour afterwards.
TBitmap::TBitmap(int width, int height, TColor fill) : canvas_(*this) {
  canvas_.Brush.Color = fill;
  SetSize(width, height);
}

// The canvas is bound to this new bitmap, not copied, since a copied one would draw on the other's
// pixels; CopyAll takes over just its brush and pen.
TBitmap::TBitmap(const TBitmap& other) : TGraphic(), canvas_(*this) { CopyAll(other); }

TBitmap& TBitmap::operator=(const TBitmap& other) {
  if (this != &other) CopyAll(other);
  return *this;
}

// Assign carries the picture alone: pixels, size, monochrome flag and palette. The drawing tools
// and transparency settings are added here, which is the difference between `=` and Assign.
void TBitmap::CopyAll(const TBitmap& other) {
  Assign(other);
  canvas_.Brush = other.canvas_.Brush;
  canvas_.Pen = other.canvas_.Pen;
  transparentMode_ = other.transparentMode_;
  transparentColor_ = other.transparentColor_;
  SetTransparent(other.Transparent());
}

TBitmap::~TBitmap() = default;

void TBitmap::SetWidth(int width) {
  if (width != width_) Resize(width, height_);
}

void TBitmap::SetHeight(int height) {
  if (height != height_) Resize(width_, height);
}

void TBitmap::SetSize(int width, int height) {
  if (width != width_ || height != height_) Resize(width, height);
}

// Unlike Resize, keeps no old pixels and fills nothing with the brush colour, so the caller has to
// write the whole picture before reading it. A call with the present size still replaces the
// block.
void TBitmap::SetSizeForOverwrite(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  CheckBitmapSize(width, height);
  SetSizeForOverwrite(width, height,
                      PixelBuffer::ForOverwrite(static_cast<std::size_t>(width) * static_cast<std::size_t>(height)));
}

// Takes over a block the caller has already obtained. It must hold exactly width × height colours,
// and both checks come before the first member changes. The monochrome flag and the palette stay
// as they were.
void TBitmap::SetSizeForOverwrite(int width, int height, PixelBuffer block) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  CheckBitmapSize(width, height);
  if (block.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height)) {
    throw std::invalid_argument("pixel block of another size");
  }
  pixels_ = std::move(block);
  width_ = width;
  height_ = height;
}

// Keeps the top left part common to both sizes: going from 4 × 3 to 6 × 2 preserves 4 × 2 pixels
// and gives columns 4 and 5 the brush colour. Negative sides count as 0.
void TBitmap::Resize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  // Comes before the allocation, so that an excessive size is refused without asking for its
  // memory.
  CheckBitmapSize(width, height);
  const TColor fill = DrawnColor(canvas_.Brush.Color);
  PixelBuffer pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill);
  const int keepWidth = std::min(width, width_);
  const int keepHeight = std::min(height, height_);
  for (int y = 0; y < keepHeight; ++y) {
    // Row(y) still addresses the old block with the old width, which is why the members are
    // replaced after this loop.
    std::copy_n(Row(y), keepWidth, pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width));
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
}

void TBitmap::SetTransparentMode(TTransparentMode mode) {
  if (mode == transparentMode_) return;
  // The mode must still be the old one while the colour is read; set earlier, TransparentColor
  // would return the stored colour instead of the one in the picture.
  if (mode == TTransparentMode::tmFixed) {
    // Fix the colour that a read gives at this moment.
    const TColor current = TransparentColor();
    transparentColor_ = current == clNone ? clNone : (current & ~kPaletteRgbFlag);
  }
  transparentMode_ = mode;
}

TColor TBitmap::TransparentColor() const {
  if (transparentMode_ == TTransparentMode::tmFixed) {
    // clNone is passed through bare because the flag would turn it into another value.
    return transparentColor_ == clNone ? clNone : (transparentColor_ | kPaletteRgbFlag);
  }
  // The automatic colour is the bottom left pixel at the time of the call, so drawing there
  // changes it. An empty bitmap asks for row -1 and gets kOutsidePixel with the flag.
  return canvas_.Pixel(0, height_ - 1) | kPaletteRgbFlag;
}

// Choosing a colour also switches to fixed mode, otherwise the pixel in the corner would go on
// deciding.
void TBitmap::SetTransparentColor(TColor color) {
  transparentColor_ = color;
  transparentMode_ = TTransparentMode::tmFixed;
}

void TBitmap::Assign(const TBitmap& source) {
  if (&source == this) return;
  // Copied in place when the sizes agree; otherwise the pixels take a new
  // block of the source's size and the old one goes back, so that a bitmap
  // emptied by assigning an empty one does not go on holding its memory.
  pixels_ = source.pixels_;
  width_ = source.width_;
  height_ = source.height_;
  monochrome_ = source.monochrome_;
  palette_ = source.palette_;
}

// Moves the picture without copying pixels and leaves the source an empty 0 × 0 bitmap that can be
// used again. Brush, pen and transparency settings stay with their own bitmaps.
void TBitmap::TakePixels(TBitmap& source) noexcept {
  if (&source == this) return;
  pixels_ = std::move(source.pixels_);
  width_ = std::exchange(source.width_, 0);
  height_ = std::exchange(source.height_, 0);
  monochrome_ = std::exchange(source.monochrome_, false);
  palette_ = std::move(source.palette_);
  // A moved-from object need not be empty, so buffer and palette are reset explicitly to match the
  // zero size.
  source.pixels_ = PixelBuffer();
  source.palette_.clear();
}

void TBitmap::SaveToFile(const std::string& fileName) const {
  FileCommit file(fileName);
  SaveToStream(file);
  // Reached only when the whole picture was written; an error thrown in SaveToStream skips the
  // commit.
  file.Commit();
}

std::int64_t TBitmap::BmpFileSize(std::int64_t width, std::int64_t height) {
  // BMP rows are padded to a multiple of 4 bytes: at width 5 the 15 colour bytes take 16, so two
  // rows add 32 to the headers.
  return static_cast<std::int64_t>(kBmpHeaderBytes) + BmpStride(width, 24) * height;
}

// Writes 24 bits a pixel even for a picture loaded as monochrome or with a palette.
void TBitmap::SaveToStream(TStream& stream) const {
  SaveRowsToStream(stream, width_, height_, [this](int y) { return Row(y); });
}

// Asks rowAt for rows from the last to the first, once each, since BMP stores the bottom row
// first. A returned row has to hold `width` colours and stay valid until the next request.
void TBitmap::SaveRowsToStream(TStream& stream, int width, int height, const RowAt& rowAt) {
  const auto stride = static_cast<std::size_t>(BmpStride(width, 24));
  const std::size_t imageSize = stride * static_cast<std::size_t>(height);
  const std::array<std::uint8_t, kBmpHeaderBytes> header =
      BmpHeaders(width, height, 24, 0, static_cast<std::uint32_t>(imageSize));
  stream.WriteBuffer(header.data(), header.size());

  // One byte beyond the row: each pixel is stored as four bytes, blue,
  // green, red and a zero that the next pixel overwrites (or that is the
  // first byte of the row's padding, zero anyway).
  std::vector<std::uint8_t> row(stride + 1, 0);
  for (int y = height - 1; y >= 0; --y) {
    const TColor* src = rowAt(y);
    std::uint8_t* out = row.data();
    for (int x = 0; x < width; ++x, out += 3) {
      const TColor c = src[x];
      const std::array<std::uint8_t, 4> bgr = {GetBValue(c), GetGValue(c), GetRValue(c), 0};
      // At width 4 the stride is 12 and the last pixel writes bytes 9..12, the last of them in the
      // extra byte.
      std::memcpy(out, bgr.data(), bgr.size());
    }
    stream.WriteBuffer(row.data(), stride);
  }
}

void TBitmap::LoadFromStream(TStream& stream) {
  // Positions in the file count from here, so a BMP may begin in the middle of a stream.
  const std::int64_t start = stream.Position();
  std::array<std::uint8_t, kBmpHeaderBytes> header{};
  if (stream.Read(header.data(), header.size()) != header.size()) throw Error(kInvalidBitmap);
  // 40 is the size of the plain BITMAPINFOHEADER; files with another header size are refused.
  if (header[0] != 'B' || header[1] != 'M' || GetLE32(&header[14]) != 40) throw Error(kInvalidBitmap);
  const auto width = static_cast<std::int32_t>(GetLE32(&header[18]));
  const auto rawHeight = static_cast<std::int32_t>(GetLE32(&header[22]));
  const std::uint32_t bitCount = GetLE16(&header[28]);
  const std::uint32_t compression = GetLE32(&header[30]);
  const std::uint32_t offset = GetLE32(&header[10]);
  // INT32_MIN is refused because the negation below cannot represent its positive value.
  if (width < 0 || rawHeight == INT32_MIN || compression != 0) throw Error(kInvalidBitmap);
  if (bitCount != 1 && bitCount != 4 && bitCount != 8 && bitCount != 24) throw Error(kInvalidBitmap);
  const bool bottomUp = rawHeight >= 0;
  const int height = bottomUp ? rawHeight : -rawHeight;
  CheckBitmapSize(width, height);

  std::vector<TColor> palette;
  if (bitCount <= 8) {
    // The table is read at its full size, 2, 16 or 256 entries, so whatever index the pixel data
    // holds finds an entry.
    const std::size_t entries = std::size_t{1} << bitCount;
    std::vector<std::uint8_t> raw(entries * 4);
    stream.ReadBuffer(raw.data(), raw.size());
    palette.resize(entries);
    for (std::size_t i = 0; i < entries; ++i) palette[i] = RGB(raw[i * 4 + 2], raw[i * 4 + 1], raw[i * 4]);
  }
  // The pixel data need not follow the table directly; the header's offset decides, counted from
  // the start of the BMP.
  stream.SetPosition(start + offset);

  const auto stride = static_cast<std::size_t>(BmpStride(width, static_cast<int>(bitCount)));
  PixelBuffer pixels = PixelBuffer::ForOverwrite(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  std::vector<std::uint8_t> row(stride);
  for (int r = 0; r < height; ++r) {
    stream.ReadBuffer(row.data(), row.size());
    // A positive height means the first stored row is the bottom one: with height 3, stored rows
    // 0, 1, 2 go to 2, 1, 0.
    const int y = bottomUp ? height - 1 - r : r;
    TColor* dst = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
    for (int x = 0; x < width; ++x) {
      const auto ux = static_cast<std::size_t>(x);
      // For 1 bit pixels the leftmost is the highest bit: pixel 9 is in byte 1, shifted down by 6.
      // At 4 bits, pixel 3 is the low half of byte 1.
      const std::size_t byte = row[ux * bitCount / 8];
      switch (bitCount) {
        case 1: dst[x] = palette[(byte >> (7 - ux % 8)) & 1u]; break;
        case 4: dst[x] = palette[ux % 2 == 0 ? byte >> 4 : byte & 0x0Fu]; break;
        case 8: dst[x] = palette[byte]; break;
        default: dst[x] = RGB(row[ux * 3 + 2], row[ux * 3 + 1], row[ux * 3]); break;
      }
    }
  }
  pixels_ = std::move(pixels);
  width_ = width;
  height_ = height;
  monochrome_ = bitCount == 1;
  // For 24 bits the local palette is empty, which also clears one left from an earlier picture.
  palette_ = std::move(palette);
}

}  // namespace vestrin
