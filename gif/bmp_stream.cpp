/*
 * Turns a frame's encoded data into a complete BMP image in a memory stream. SaveToBitmapStream
 * writes the headers and the palette, has DecodeRaster fill a zeroed pixel buffer, and appends
 * that buffer. DecodeRaster takes rows of one-byte indices from a FrameDecoder, and PackRow
 * squeezes each into its place in the bottom-up raster. The bit depth from DibBitCount ties the
 * parts together: row stride, palette length and packing must all use the same value.
 */
#include "gif/bmp_stream.h"

#include <vector>

#include "gif/frame_decoder.h"
#include "gif/gif_image.h"
#include "imaging/bitmap.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

namespace {

// Packs one row of indices into a BMP row, most significant bits first.
void PackRow(const std::uint8_t* src, int width, int bitCount, std::uint8_t* dst) {
  // Pixels are ORed in for 1 and 4 bits, so the row must be zero beforehand. At 1 bit, pixel 9
  // goes to byte 1, bit 6; at 4 bits, pixel 3 takes the low half of byte 1.
  const auto n = static_cast<std::size_t>(width);
  switch (bitCount) {
    case 1:
      for (std::size_t x = 0; x < n; ++x) {
        dst[x / 8] = static_cast<std::uint8_t>(dst[x / 8] | ((src[x] & 1u) << (7 - x % 8)));
      }
      break;
    case 4:
      for (std::size_t x = 0; x < n; ++x) {
        dst[x / 2] = static_cast<std::uint8_t>(dst[x / 2] | ((src[x] & 0x0Fu) << (x % 2 == 0 ? 4 : 0)));
      }
      break;
    default:
      std::copy_n(src, n, dst);
      break;
  }
}

}  // namespace

int DibBitCount(int bitsPerPixel) {
  if (bitsPerPixel == 1) return 1;
  if (bitsPerPixel >= 2 && bitsPerPixel <= 4) return 4;
  if (bitsPerPixel >= 5 && bitsPerPixel <= 8) return 8;
  throw Error(kBadColorCount);
}

std::array<std::uint8_t, kBmpPaletteBytes> BuildBmpPalette(const TGIFColorTable& table) {
  std::array<std::uint8_t, kBmpPaletteBytes> palette;
  palette.fill(0x80);
  const int count = std::clamp(table.Count, 0, 256);
  for (int i = 0; i < count; ++i) {
    const TGIFColorItem& entry = table.Colors[static_cast<std::size_t>(i)];
    std::uint8_t* out = &palette[static_cast<std::size_t>(4 * i)];
    out[0] = entry.Blue;
    out[1] = entry.Green;
    out[2] = entry.Red;
    out[3] = 0;
  }
  return palette;
}

void DecodeRaster(const TMemoryStream& encoded, int width, int height, int bitCount, bool interlaced,
                  TGIFImage* image, bool& corrupt, std::uint8_t* pixels, int colorBits, bool tolerant) {
  std::unique_ptr<FrameDecoder> own;
  FrameDecoder* decoder = nullptr;
  if (image != nullptr) {
    // With an image its own decoder is used; otherwise a temporary one, which `own` keeps alive
    // until the rows are done.
    decoder = &FrameDecoder::Of(*image);
  } else {
    own = std::make_unique<FrameDecoder>();
    decoder = own.get();
  }
  const auto stride = static_cast<std::size_t>(BmpStride(width, bitCount));
  PictureRows rows(height, interlaced);
  corrupt = decoder->DecodeRows(encoded, width, height, colorBits, tolerant, image, [&](const std::uint8_t* indices) {
    // PictureRows gives the picture row for each decoded row, also when interlaced; the
    // subtraction flips it. With height 10, picture row 0 lands in BMP row 9.
    const auto y = static_cast<std::size_t>(height - 1 - rows.Next());
    PackRow(indices, width, bitCount, pixels + y * stride);
  });
}

void TGIFFrame::SaveToBitmapStream(TMemoryStream& stream) {
  const int bitCount = DibBitCount(item_->BitsPerPixel);
  const int width = item_->ImageWidth;
  const int height = item_->ImageHeight;
  const GifReadOptions options = owner_ != nullptr ? owner_->ReadOptions() : DefaultGifReadOptions();
  CheckBitmapSize(width, height, options.limits.maxBitmapPixels);
  const auto stride = static_cast<std::size_t>(BmpStride(width, bitCount));
  const std::size_t imageSize = stride * static_cast<std::size_t>(height);
  // Four bytes for each of 2^bitCount entries: 8, 64 or 1024, the last being exactly the size of
  // the palette array.
  const std::uint32_t paletteSize = 4u << bitCount;

  const std::array<std::uint8_t, kBmpHeaderBytes> header =
      BmpHeaders(width, height, bitCount, paletteSize, static_cast<std::uint32_t>(imageSize));
  stream.Clear();
  stream.WriteBuffer(header.data(), header.size());
  const std::array<std::uint8_t, kBmpPaletteBytes> palette = BuildBmpPalette(item_->ColorTable());
  stream.WriteBuffer(palette.data(), paletteSize);

  std::vector<std::uint8_t> pixels(imageSize, 0);
  if (item_->EncodedData) {
    bool corrupt = false;
    DecodeRaster(*item_->EncodedData, width, height, bitCount, interlaced_, owner_, corrupt, pixels.data(),
                 item_->BitsPerPixel, options.keepDamagedImages);
    // The mark is sticky: a later clean decoding does not clear it.
    corrupted_ = corrupted_ || corrupt;
  }
  stream.WriteBuffer(pixels.data(), pixels.size());
  stream.SetPosition(0);
}

}  // namespace vestrin
