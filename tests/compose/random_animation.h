#pragma once
// Small random animations for comparing the composition against its literal
// version: GIF files with frames on, across and off the screen, every
// disposal method, transparent colours that occur and that do not, local and
// global tables; and documents built frame by frame from bitmaps, with frames
// moved to negative positions, pictureless frames and transparent colours
// carrying flag bits.

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "compose/compose_settings.h"
#include "gif/gif_image.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {

struct RandomAnimation {
  std::string description;
  // Builds the document afresh into an empty one; the same each time.
  std::function<void(TGIFImage&)> build;
};

class AnimationGenerator {
 public:
  explicit AnimationGenerator(std::uint32_t seed) : rng_(seed) {}

  int Int(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }
  bool Chance(int percent) { return Int(0, 99) < percent; }

  RandomAnimation Next() { return Chance(75) ? FromGifFile() : FromBitmaps(); }

  // Composition settings: mostly small margins, sometimes enough to cut the
  // whole screen away; every colour mode; background white, black or any.
  ComposeSettings Settings() {
    ComposeSettings s;
    // Mostly small margins; sometimes enough to cut the whole screen away.
    const auto margin = [this] { return Chance(80) ? Int(-3, 4) : Int(-14, 14); };
    s.left = margin();
    s.right = margin();
    s.top = margin();
    s.bottom = margin();
    s.optimization = Chance(65);
    s.colorMode = static_cast<ColorMode>(Int(0, 3));
    s.background = Chance(30) ? (Chance(50) ? clWhite : clBlack) : ColorOf(RandomRgb());
    return s;
  }

  std::vector<Rgb> Palette(int count) {
    std::vector<Rgb> colours;
    for (int i = 0; i < count; ++i) {
      // A few repeated entries: another index with the transparent colour's
      // bytes stays opaque.
      if (i > 0 && Chance(10)) {
        colours.push_back(colours[static_cast<std::size_t>(Int(0, i - 1))]);
      } else {
        colours.push_back(RandomRgb());
      }
    }
    return colours;
  }

  Rgb RandomRgb() {
    // Mostly channel values near the reduction thresholds, some anywhere.
    static constexpr int kNear[] = {0, 63, 64, 84, 85, 127, 128, 169, 170, 190, 191, 254, 255};
    const auto channel = [this] {
      return static_cast<std::uint8_t>(Chance(50) ? kNear[Int(0, 12)] : Int(0, 255));
    };
    return {channel(), channel(), channel()};
  }

 private:
  RandomAnimation FromGifFile() {
    const int sw = Int(1, 12);
    const int sh = Int(1, 12);
    const std::vector<Rgb> global = Palette(Int(2, 8));
    GifBuilder gif;
    gif.Screen(sw, sh, global);
    const int frames = Int(1, 7);
    std::string text = "gif " + std::to_string(sw) + "x" + std::to_string(sh) + ":";
    for (int f = 0; f < frames; ++f) {
      ImageOptions options;
      int w = 0;
      int h = 0;
      if (Chance(35)) {
        // Of the screen's size; a key frame candidate, at (0, 0) or moved.
        w = sw;
        h = sh;
        if (Chance(30)) {
          options.left = Int(0, 3);
          options.top = Int(0, 3);
        }
      } else {
        w = Int(1, sw + 3);
        h = Int(1, sh + 3);
        // On the screen, across its edge or wholly off it.
        options.left = Int(0, sw + 4);
        options.top = Int(0, sh + 4);
      }
      if (Chance(25)) options.local = Palette(Int(2, 8));
      const std::size_t colours = options.local.empty() ? global.size() : options.local.size();
      int transparent = -1;
      if (Chance(60)) transparent = Int(0, static_cast<int>(colours) - 1);
      const int disposal = Int(0, 7);
      gif.GraphicControl(disposal, Int(0, 300), transparent);
      // Pixels from a few indices, so that runs and the transparent index
      // occur; sometimes the transparent index never occurs.
      std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
      const bool avoidTransparent = transparent >= 0 && Chance(20);
      for (auto& p : pixels) {
        int index = Chance(50) ? 0 : Int(0, static_cast<int>(colours) - 1);
        if (avoidTransparent && index == transparent) index = (index + 1) % static_cast<int>(colours);
        p = static_cast<std::uint8_t>(index);
      }
      gif.Image(w, h, pixels, options);
      text += " [" + std::to_string(options.left) + "," + std::to_string(options.top) + " " + std::to_string(w) +
              "x" + std::to_string(h) + " d" + std::to_string(disposal) + " t" + std::to_string(transparent) + "]";
    }
    gif.Trailer();
    const Bytes bytes = gif.Result();

    // Now and then an edit after loading: a frame moved (also to a negative
    // position) or given a transparent colour with flag bits.
    struct Edit {
      int frame;
      bool move;
      TPoint to;
      TColor flagBits;
    };
    std::vector<Edit> edits;
    if (Chance(25)) {
      for (int e = Int(1, 2); e > 0; --e) {
        edits.push_back({Int(0, frames - 1), Chance(50), {Int(-5, sw), Int(-5, sh)},
                         Chance(50) ? kPaletteRgbFlag : 0xFF000000});
      }
      text += " edited";
    }
    return {text, [bytes, edits](TGIFImage& image) {
              LoadGif(image, bytes);
              for (const Edit& edit : edits) {
                TGIFFrame& frame = image.Frames(edit.frame);
                if (edit.move) {
                  frame.SetTopLeft(edit.to);
                } else if (frame.TransparentColor() != clNone) {
                  frame.SetTransparentColor(frame.TransparentColor() | edit.flagBits);
                }
              }
            }};
  }

  RandomAnimation FromBitmaps() {
    struct FrameRecipe {
      TBitmap picture;
      TPoint at;
      TDisposalMethod disposal;
      TColor transparent;
      std::uint16_t delay;
    };
    std::vector<FrameRecipe> recipes;
    const std::vector<Rgb> colours = Palette(Int(2, 6));
    const int frames = Int(1, 6);
    const int side = Int(1, 10);
    for (int f = 0; f < frames; ++f) {
      FrameRecipe recipe;
      // Sometimes an empty picture: the frame then has none at all.
      const bool empty = Chance(8);
      const int w = empty ? 0 : (Chance(40) ? side : Int(1, side + 2));
      const int h = empty ? 0 : (Chance(40) ? side : Int(1, side + 2));
      recipe.picture.SetSize(w, h);
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          recipe.picture.Row(y)[x] = ColorOf(colours[static_cast<std::size_t>(Int(0, static_cast<int>(colours.size()) - 1))]);
        }
      }
      recipe.at = Chance(50) ? TPoint{} : TPoint{Int(-4, side + 2), Int(-4, side + 2)};
      recipe.disposal = static_cast<TDisposalMethod>(Int(0, 7));
      const int pick = Int(0, 9);
      recipe.transparent = pick < 3   ? clNone
                           : pick < 8 ? ColorOf(colours[static_cast<std::size_t>(Int(0, static_cast<int>(colours.size()) - 1))])
                                      : (ColorOf(RandomRgb()) | (Chance(50) ? kPaletteRgbFlag : 0));
      // Pixels of the transparent colour are transparent (marked), but for
      // every third one, which stays opaque: transparency is the mark, not
      // the colour. (No draw from the generator: the cases stay as they were.)
      if (recipe.transparent != clNone) {
        for (int y = 0; y < h; ++y) {
          for (int x = 0; x < w; ++x) {
            TColor& pixel = recipe.picture.Row(y)[x];
            if (pixel == DrawnColor(recipe.transparent) && (x + 2 * y) % 3 != 0) pixel = TransparentPixelOf(pixel);
          }
        }
      }
      recipe.delay = static_cast<std::uint16_t>(Int(0, 65535));
      recipes.push_back(std::move(recipe));
    }
    return {"bitmaps, " + std::to_string(frames) + " frames", [recipes](TGIFImage& image) {
              image.Clear();
              for (const FrameRecipe& recipe : recipes) {
                TGIFFrame& frame = image.AddFrame(&recipe.picture);
                frame.SetTopLeft(recipe.at);
                frame.SetDisposalMethod(recipe.disposal);
                frame.SetTransparentColor(recipe.transparent);
                frame.SetAnimateInterval(recipe.delay);
              }
              image.SetFrameIndex(0);
            }};
  }

  std::mt19937 rng_;
};

}  // namespace vestrin::test
