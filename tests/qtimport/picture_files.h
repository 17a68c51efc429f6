#pragma once
// Small picture files that the tests make themselves: Qt writes PNG, JPEG,
// BMP and still WebP; img2webp (Debian's webp) makes animated WebP from PNG
// frames.

#include <QImage>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "imaging/color.h"

namespace vestrin::testing {

// A picture of w × h in ARGB32 whose colours vary from pixel to pixel, all
// opaque.
QImage ColourfulPicture(int width, int height);

// The colour that the pixel (x, y) of PatternPicture(..., format) has, 8
// bits a channel; none where it is transparent. No opaque pixel is fuchsia.
std::optional<TColor> PatternColour(int x, int y, QImage::Format format);

// A picture of w × h in `format`: Format_RGB32, Format_ARGB32 (some pixels
// transparent), Format_RGBX64 (16-bit channels, each an 8-bit value times
// 257) or Format_Grayscale8, with the colours of PatternColour(), which
// differ from pixel to pixel and from row to row.
QImage PatternPicture(int width, int height, QImage::Format format);

// The file's bytes as Qt writes the picture in the format ("png", "jpeg",
// "bmp", "webp"); `quality` as QImageWriter takes it (-1 for its default).
std::vector<std::uint8_t> PictureBytes(const QImage& picture, const char* format, int quality = -1);

// An animated WebP of the frames, each shown for its delay, played `loops`
// times (0: on and on), made by img2webp in `folder`; empty when img2webp is
// missing.
std::vector<std::uint8_t> AnimatedWebp(const std::vector<QImage>& frames, const std::vector<int>& delays, int loops,
                                       const std::string& folder);

// A PNG that says it is width × height pixels (a valid header, CRCs
// included) and holds no pixel data.
std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height);

}  // namespace vestrin::testing
