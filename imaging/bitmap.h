#pragma once
// The raster bitmap: width × height pixels of 24-bit colour that read back
// exactly as written, with a small canvas for fills and single pixels.
//
// Pixels are stored as TColor values, one row after another from the top,
// bits 25-31 clear; bit 24 marks a transparent pixel (kTransparentPixel),
// which a decoded GIF frame, an unpacked frame or an imported picture with
// alpha holds. Hot loops use Row() to work a whole row at a time, the
// transparency mark included; the canvas gives the single-pixel rules on
// colours alone (reads drop the mark, reads outside give 0xFFFFFFFF, writes
// store an opaque colour and are dropped outside).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "imaging/color.h"
#include "imaging/graphic.h"
#include "imaging/pixel_buffer.h"
#include "imaging/rect.h"

namespace vestrin {

class TBitmap;

struct TBrush {
  TColor Color = clWhite;
};
struct TPen {
  TColor Color = clBlack;
};

class TCanvas {
 public:
  explicit TCanvas(TBitmap& owner) : owner_(owner) {}
  TCanvas(const TCanvas&) = delete;
  TCanvas& operator=(const TCanvas&) = delete;

  TBrush Brush;
  TPen Pen;

  // Read: the colour with bits 24-31 clear (a transparent pixel reads as
  // its colour), 0xFFFFFFFF outside the bitmap.
  TColor Pixel(int x, int y) const;
  // Write: stores the low 24 bits; nothing happens outside the bitmap.
  void SetPixel(int x, int y, TColor color);
  // Fills columns Left..Right-1 of rows Top..Bottom-1 with the brush colour,
  // clipped to the bitmap.
  void FillRect(const TRect& rect);

 private:
  TBitmap& owner_;
};

enum class TTransparentMode { tmAuto, tmFixed };

class TBitmap final : public TGraphic {
 public:
  TBitmap();
  TBitmap(int width, int height, TColor fill = clWhite);
  TBitmap(const TBitmap& other);
  TBitmap& operator=(const TBitmap& other);
  ~TBitmap() override;

  const char* ClassName() const override { return "TBitmap"; }

  int Width() const override { return width_; }
  int Height() const override { return height_; }
  bool Empty() const override { return width_ == 0 || height_ == 0; }

  // Setting the current value changes nothing; otherwise the pixels that
  // still fit keep their place and added pixels take the brush colour.
  // A size beyond Limits().maxBitmapPixels fails before anything changes.
  void SetWidth(int width);
  void SetHeight(int height);
  void SetSize(int width, int height);
  // The new size with pixels left unspecified (nothing kept, nothing
  // filled), for a caller that writes every pixel before reading any, such
  // as a decoder: filling first would only write the picture twice.
  void SetSizeForOverwrite(int width, int height);
  // The same in a block made by the caller, which must hold width × height
  // values (std::invalid_argument otherwise, nothing changed).
  void SetSizeForOverwrite(int width, int height, PixelBuffer block);

  TCanvas& Canvas() { return canvas_; }
  const TCanvas& Canvas() const { return canvas_; }

  // Direct row access, y in 0..Height-1.
  TColor* Row(int y) { return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_); }
  const TColor* Row(int y) const {
    return pixels_.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
  }
  const PixelBuffer& Pixels() const { return pixels_; }

  // Transparency as the platform bitmap reports it (bit 25 set on reads).
  TTransparentMode TransparentMode() const { return transparentMode_; }
  void SetTransparentMode(TTransparentMode mode);
  TColor TransparentColor() const;
  void SetTransparentColor(TColor color);

  // A 1-bit bitmap keeps the two entries of its palette.
  bool Monochrome() const { return monochrome_; }
  void SetMonochrome(bool value) { monochrome_ = value; }
  const std::vector<TColor>& Palette() const { return palette_; }
  void SetPalette(std::vector<TColor> palette) { palette_ = std::move(palette); }

  // An independent copy of the source's size, pixels, palette and
  // monochrome setting (the canvas colours stay this bitmap's own). Memory
  // the old pixels took beyond the new size goes back.
  void Assign(const TBitmap& source);
  // What Assign takes, moved instead of copied: the source is left empty
  // (0 x 0, no palette), its canvas colours and transparency as they were.
  void TakePixels(TBitmap& source) noexcept;

  // A Windows BMP image of 24 bits a pixel: every colour survives. Written
  // through a FileCommit: an existing file is replaced only by a whole image.
  void SaveToFile(const std::string& fileName) const;
  // The bytes SaveToFile writes for a bitmap of this size.
  static std::int64_t BmpFileSize(std::int64_t width, std::int64_t height);
  void SaveToStream(TStream& stream) const;
  // The image SaveToStream writes for a bitmap of width × height whose row y
  // (`width` colours, valid until the next call) rowAt(y) gives: for a
  // writer whose rows are made as they are written, never held whole. The
  // rows are asked for once each, from the bottom up.
  using RowAt = std::function<const TColor*(int y)>;
  static void SaveRowsToStream(TStream& stream, int width, int height, const RowAt& rowAt);
  // Reads an uncompressed BMP image of 1, 4, 8 or 24 bits a pixel from the
  // stream's position. Bad data fails with "Bitmap image is not valid".
  void LoadFromStream(TStream& stream) override;

 private:
  void Resize(int width, int height);
  // Copy construction and assignment: pixels, canvas colours, transparency.
  void CopyAll(const TBitmap& other);

  int width_ = 0;
  int height_ = 0;
  PixelBuffer pixels_;
  TCanvas canvas_;
  TTransparentMode transparentMode_ = TTransparentMode::tmAuto;
  TColor transparentColor_ = clNone;
  bool monochrome_ = false;
  std::vector<TColor> palette_;
};

// Fails with a clear message when a bitmap of width × height pixels would pass
// Limits().maxBitmapPixels (or either side is negative).
void CheckBitmapSize(std::int64_t width, std::int64_t height);
// The same against a limit of the caller's (a document's own limits).
void CheckBitmapSize(std::int64_t width, std::int64_t height, std::int64_t maxPixels);

}  // namespace vestrin
