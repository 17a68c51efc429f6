/*
 * Cuts frames with too many colours down to a palette and rewrites their pixels in place. A first
 * pass copies each such frame to RGBA in a Work item. With two or more items, one histogram over
 * them is tried for a common palette, and failing that each item is quantized alone. Both routes
 * end in Apply, the one step that changes pixels, so a failed common attempt leaves the frames
 * untouched for the second route.
 */
#include "gifwrite/frame_quantizer.h"

#include <libimagequant.h>

#include <cstdint>
#include <memory>
#include <unordered_set>
#include <vector>

#include "gifwrite/palette_mapping.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

namespace {

// libimagequant objects must be released by their own destroy functions; these deleters let
// unique_ptr do so on early returns and throws too.
struct AttrDeleter {
  void operator()(liq_attr* attr) const { liq_attr_destroy(attr); }
};
struct HistogramDeleter {
  void operator()(liq_histogram* histogram) const { liq_histogram_destroy(histogram); }
};
struct ImageDeleter {
  void operator()(liq_image* image) const { liq_image_destroy(image); }
};
struct ResultDeleter {
  void operator()(liq_result* result) const { liq_result_destroy(result); }
};
using Attr = std::unique_ptr<liq_attr, AttrDeleter>;
using Histogram = std::unique_ptr<liq_histogram, HistogramDeleter>;
using Image = std::unique_ptr<liq_image, ImageDeleter>;
using Result = std::unique_ptr<liq_result, ResultDeleter>;

// A frame to quantize: its picture as RGBA bytes, transparent pixels with
// alpha 0 (libimagequant gives them one entry of their own).
struct Work {
  TGIFFrame* frame = nullptr;
  int index = 0;
  std::vector<std::uint8_t> rgba;
};

// Whether the picture has more colours than a frame's table holds (one
// entry goes to transparency where pixels are transparent).
bool TooManyColors(const TBitmap& bitmap) {
  std::unordered_set<TColor> colors;
  bool anyTransparent = false;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor* row = bitmap.Row(y);
    // Remembers the previous opaque colour so that a run of equal pixels costs one set insertion.
    TColor last = kOutsidePixel;
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (IsTransparentPixel(row[x])) {
        anyTransparent = true;
        continue;
      }
      const TColor color = DrawnColor(row[x]);
      if (color == last) continue;
      last = color;
      colors.insert(color);
      if (colors.size() > 256) return true;
    }
  }
  // 255 opaque colours plus transparency make 256 and fit; 256 plus transparency make 257 and do
  // not.
  return colors.size() + (anyTransparent ? 1 : 0) > 256;
}

// Packs rows top to bottom without padding. Transparent pixels become four zero bytes whatever
// colour they store, so that colour cannot influence the palette.
std::vector<std::uint8_t> RgbaOf(const TBitmap& bitmap) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()) * 4);
  std::size_t at = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      const bool transparent = IsTransparentPixel(row[x]);
      rgba[at++] = transparent ? 0 : GetRValue(row[x]);
      rgba[at++] = transparent ? 0 : GetGValue(row[x]);
      rgba[at++] = transparent ? 0 : GetBValue(row[x]);
      rgba[at++] = transparent ? 0 : 255;
    }
  }
  return rgba;
}

// libimagequant reads the pixels from work.rgba rather than copying them, so the buffer must stay
// unchanged while the image is being quantized.
Image ImageOf(const Attr& attr, Work& work) {
  const TBitmap& bitmap = *work.frame->CachedBitmap();
  Image image(liq_image_create_rgba(attr.get(), work.rgba.data(), bitmap.Width(), bitmap.Height(), 0));
  if (!image) throw Error(kGifTooManyColors, work.index);
  return image;
}

// The opaque colours of the palette; none of them the transparent colour
// (that one is moved by one step of blue, which no eye tells apart).
std::vector<TColor> OpaqueColors(const liq_palette& palette, TColor transparent) {
  std::vector<TColor> colors;
  for (unsigned i = 0; i < palette.count; ++i) {
    const liq_color& c = palette.entries[i];
    // Drops the entry that stands for transparent pixels, which were given alpha 0.
    if (c.a < 128) continue;
    TColor color = RGB(c.r, c.g, c.b);
    // Flipping the lowest blue bit cannot overflow: blue 255 becomes 254, and 0 becomes 1.
    if (transparent != clNone && color == DrawnColor(transparent)) color ^= RGB(0, 0, 1);
    colors.push_back(color);
  }
  // Keeps the list from being empty: black, or white where black is the transparent colour.
  if (colors.empty()) colors.push_back(transparent == clNone || DrawnColor(transparent) != 0 ? 0 : clWhite);
  return colors;
}

void Apply(Work& work, const liq_palette& palette, DitherMode dither) {
  TGIFFrame& frame = *work.frame;
  // A picture that a shared copy of the document also shows stays as it is
  // there.
  TBitmap& bitmap = frame.OwnBitmap();
  // The list is built per frame because frames sharing a palette may have different transparent
  // colours.
  MapBitmapToPalette(bitmap, OpaqueColors(palette, frame.TransparentColor()), dither);
}

}  // namespace

int QuantizeFramesForGif(TGIFImage& image, DitherMode dither) {
  std::vector<Work> works;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    const TBitmap* bitmap = frame.CachedBitmap();
    if (frame.HasEncodedData() || bitmap == nullptr || bitmap->Empty()) continue;
    if (!TooManyColors(*bitmap)) continue;
    works.push_back({&frame, i, RgbaOf(*bitmap)});
  }
  if (works.empty()) return 0;

  Attr attr(liq_attr_create());
  if (!attr) throw Error(kGifTooManyColors, works.front().index);
  liq_set_max_colors(attr.get(), 256);

  if (works.size() > 1) {
    // With a minimum of 80, quantizing fails instead of returning a poorer palette, and that
    // failure leads to the separate palettes below.
    liq_set_quality(attr.get(), kSharedPaletteQuality, 100);
    Histogram histogram(liq_histogram_create(attr.get()));
    bool added = histogram != nullptr;
    for (Work& work : works) {
      if (!added) break;
      const Image picture = ImageOf(attr, work);
      added = liq_histogram_add_image(histogram.get(), attr.get(), picture.get()) == LIQ_OK;
    }
    liq_result* raw = nullptr;
    if (added && liq_histogram_quantize(histogram.get(), attr.get(), &raw) == LIQ_OK) {
      const Result result(raw);
      // The palette belongs to the result, so the result has to outlive the Apply calls.
      const liq_palette& palette = *liq_get_palette(result.get());
      for (Work& work : works) Apply(work, palette, dither);
      return static_cast<int>(works.size());
    }
    if (raw != nullptr) liq_result_destroy(raw);
  }

  // A minimum of 0 means no palette is refused for its quality, so a failure here has another
  // cause and is thrown with the frame's index.
  liq_set_quality(attr.get(), 0, 100);
  for (Work& work : works) {
    const Image picture = ImageOf(attr, work);
    liq_result* raw = nullptr;
    if (liq_image_quantize(picture.get(), attr.get(), &raw) != LIQ_OK || raw == nullptr) {
      throw Error(kGifTooManyColors, work.index);
    }
    const Result result(raw);
    Apply(work, *liq_get_palette(result.get()), dither);
    work.rgba.clear();
    work.rgba.shrink_to_fit();
  }
  return static_cast<int>(works.size());
}

}  // namespace vestrin
