#pragma once
// The settings of the result compositor, given with each call.

#include <cstdint>
#include <optional>

#include "imaging/color.h"

namespace vestrin {

// The palette a result is reduced to.
enum class ColorMode : std::uint8_t {
  kAsIs = 0,  // every 24-bit colour as it is
  k64 = 1,    // 64 colours: each channel 0x00, 0x55, 0xAA or 0xFF
  k4 = 2,     // black, 0x808080, 0xC0C0C0 and white
  k2 = 3,     // black and white
};

// How the composed result is brought to its final size.
enum class ScaleMode : std::uint8_t {
  kNone = 0,   // the composed size
  kFit = 1,    // the largest size that fits into width × height, proportions kept
  kExact = 2,  // exactly width × height
};

// Pixels that the phone formats pack together in the colour mode: 4 for
// "64" and "4", 8 for "2", 0 for "Как есть" (no packing). The export widens
// results to whole groups; "fit" keeps to them where the box allows.
constexpr int PixelGroupOf(ColorMode colorMode) {
  switch (colorMode) {
    case ColorMode::k64:
    case ColorMode::k4:
      return 4;
    case ColorMode::k2:
      return 8;
    default:
      return 0;
  }
}

// The largest side that "fit" and "exact" accept.
inline constexpr int kMaxScaleSide = 4096;

struct ScaleSetting {
  ScaleMode mode = ScaleMode::kNone;
  int width = 128;   // 1..kMaxScaleSide
  int height = 128;  // 1..kMaxScaleSide
  friend bool operator==(const ScaleSetting&, const ScaleSetting&) = default;
};

// How colours are brought to the palette of the colour mode. Every mode but
// kNone sends each pixel to the nearest palette colour and spreads the
// difference so that an area keeps its mean value; "Как есть" ignores it.
enum class DitherMode : std::uint8_t {
  kNone = 0,            // the plain reduction of the colour mode
  kOrdered = 1,         // 8 × 8 Bayer matrix, fixed to the result's pixel positions
  kFloydSteinberg = 2,  // error diffusion to four neighbours
  kAtkinson = 3,        // error diffusion to six neighbours, two of them two pixels away
  kBlueNoise = 4,       // a 64 × 64 blue-noise threshold mask, fixed to the result's pixel positions
};

// The codes that the automatic levels map to black and white.
struct LevelBounds {
  int black = 0;
  int white = 255;
  friend bool operator==(const LevelBounds&, const LevelBounds&) = default;
};

// Tone controls applied to the frames' pixels before they are reduced (the
// background colour stays as it is chosen); all off by default.
struct ToneSetting {
  int brightness = 0;  // -100..100: the share of full scale added
  int contrast = 0;    // -100..100: the slope around the middle grey
  // The darkest and lightest 0.5 % of all the channel values of the whole
  // animation's picture (not its background) map to black and white, one
  // mapping for every frame.
  bool autoLevels = false;
  bool invert = false;
  // With automatic levels: the bounds counted by the caller over this
  // document under these settings (ResultPipeline::AutomaticLevels), so that
  // they are not counted again; none: the pipeline counts them.
  std::optional<LevelBounds> levels = std::nullopt;
  [[nodiscard]] bool Off() const { return brightness == 0 && contrast == 0 && !autoLevels && !invert; }
  friend bool operator==(const ToneSetting&, const ToneSetting&) = default;
};

struct ComposeSettings {
  // Columns added at the left, rows added at the top, columns added at the
  // right, rows added at the bottom; negative values cut. -30000..30000.
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  // Replay the frames before the wanted one from the last key frame, so
  // that frames holding only what changed show the whole picture.
  bool optimization = true;
  ColorMode colorMode = ColorMode::k2;
  // What transparent pixels and the margins show, before reduction.
  TColor background = clWhite;
  // Both off by default: the result is the composed frame reduced as above.
  ScaleSetting scale;
  DitherMode dither = DitherMode::kNone;
  ToneSetting tone;
  friend bool operator==(const ComposeSettings&, const ComposeSettings&) = default;
};

}  // namespace vestrin
