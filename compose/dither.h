#pragma once
// Reduction of a whole result to the palette of a colour mode, with or
// without dithering.

#include <cstdint>
#include <vector>

#include "compose/compose_settings.h"
#include "imaging/bitmap.h"

namespace vestrin {

// Every pixel of `bitmap` (its low 24 bits) brought to the palette of the
// colour mode: with kNone exactly as ReduceColor reduces an opaque pixel;
// otherwise dithered onto the same palette ("64": each channel 0x00, 0x55,
// 0xAA or 0xFF; "4": black, 0x808080, 0xC0C0C0, white; "2": black, white).
// Dithering works in linear light, as a screen adds the light of
// neighbouring pixels: "64" on the light of each channel, "4" and "2" on the
// relative luminance (Rec. 709 weights of the decoded channels), each against
// the light of the palette's levels, so that an area keeps its light and
// colours of equal code sum keep their different greys.
// "Ordered" compares each pixel's place between the two levels around it
// with the 8 × 8 Bayer threshold of its position, so equal areas give equal
// pixels wherever they are redrawn; "Голубой шум" does the same with a
// 64 × 64 blue-noise mask (evenly spread dots, no cross-hatch); "Floyd–Steinberg" and "Atkinson" send
// each pixel to the nearest level and pass the difference in light on to the
// pixels right and below.
// "Как есть" leaves the bitmap as it is.
//
// `earlier` (when given, of the same size) is the frame before in an
// animation: its bitmap before reduction and its result. Error diffusion
// then keeps the result of every pixel whose colour is the same as there
// (its error, against the kept colour, still passes on), so that what
// stays still in an animation keeps exactly its pixels and only what
// changed is dithered anew; the threshold modes need no earlier frame.
struct EarlierFrame {
  const TBitmap* source = nullptr;
  const TBitmap* result = nullptr;
};
void ReduceBitmap(TBitmap& bitmap, ColorMode colorMode, DitherMode dither, const EarlierFrame* earlier = nullptr);

// Whether the reduction under this dither mode gives each pixel from its own
// colour and place alone: no dithering, "Ordered" and "Голубой шум"; not
// the error diffusion of "Floyd–Steinberg" and "Atkinson".
[[nodiscard]] bool ReducesEachPixelAlone(DitherMode dither);

// ReduceBitmap's work for a dither mode that ReducesEachPixelAlone, a row at
// a time: the rows of a result reduced in any order, each with its index,
// are the rows that ReduceBitmap gives for the whole result.
class PixelReduction {
 public:
  // std::logic_error for error diffusion in a colour mode with a palette
  // ("Как есть" leaves every pixel as it is, whatever the dithering).
  PixelReduction(ColorMode colorMode, DitherMode dither);
  // Row y of a result, `width` pixels, reduced in place.
  void ReduceRow(TColor* row, int width, int y) const;

 private:
  ColorMode colorMode_;
  DitherMode dither_;
  const std::vector<std::uint16_t>* blueNoise_;  // the mask, for "Голубой шум"
};

}  // namespace vestrin
