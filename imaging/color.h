#pragma once
// Colour values: 0x00BBGGRR, red in the low byte; bits 24-31 are flags.

#include <cstdint>

namespace vestrin {

using TColor = std::uint32_t;

inline constexpr TColor clNone = 0x1FFFFFFF;   // no colour at all
inline constexpr TColor clBlack = 0x00000000;
inline constexpr TColor clWhite = 0x00FFFFFF;
inline constexpr TColor clFuchsia = 0x00FF00FF;
inline constexpr TColor kColorRgbMask = 0x00FFFFFF;
// Bit 25: a colour reported by a bitmap as its transparent colour.
inline constexpr TColor kPaletteRgbFlag = 0x02000000;
// What a pixel read outside a bitmap gives.
inline constexpr TColor kOutsidePixel = 0xFFFFFFFF;

constexpr TColor RGB(std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  return TColor{r} | (TColor{g} << 8) | (TColor{b} << 16);
}
constexpr std::uint8_t GetRValue(TColor c) { return static_cast<std::uint8_t>(c); }
constexpr std::uint8_t GetGValue(TColor c) { return static_cast<std::uint8_t>(c >> 8); }
constexpr std::uint8_t GetBValue(TColor c) { return static_cast<std::uint8_t>(c >> 16); }

// The colour a value draws as: flag bits dropped. A fill or pixel write with
// clNone therefore gives white (0xFFFFFF), its low 24 bits.
constexpr TColor DrawnColor(TColor c) { return c & kColorRgbMask; }

// Bit 24 of a pixel held in a bitmap: the pixel is transparent. A GIF frame
// decodes the pixels of its transparent palette index so, whatever colour
// that entry has: an opaque pixel of the same colour stays opaque. The low
// 24 bits keep the colour the pixel would have (the entry's). Colours given
// to or read through a canvas never carry it.
inline constexpr TColor kTransparentPixel = 0x01000000;
constexpr bool IsTransparentPixel(TColor pixel) { return (pixel & kTransparentPixel) != 0; }
// A transparent pixel of the colour's low 24 bits.
constexpr TColor TransparentPixelOf(TColor color) { return DrawnColor(color) | kTransparentPixel; }

}  // namespace vestrin
