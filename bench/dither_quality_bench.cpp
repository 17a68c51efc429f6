// How dithered results look from a little distance, and how still they stay
// in an animation. A plain program that prints a table.
//
// The measure: the source reduced to the result's size by area averaging
// (in linear light), both turned into relative luminance (sRGB decoding,
// Rec. 709 weights), blurred with a Gaussian of sigma 1.5 pixels and turned
// into CIE L*; the root mean square difference in L* is the error.
//
// The pictures come from ImageMagick's built-ins (`convert` on the PATH),
// made once into a temporary folder, brought to 256 colours (the animation
// 255 and its square) so that they
// travel as GIFs through the same result pipeline as the export, and fitted
// into 128 x 128. "Photographs": rose (enlarged), two seeded plasmas.
// "Drawings": wizard, logo, a grey gradient. "Colours": a red square and a
// blue disc on a green field, each region's mean L* compared.
//
// The animation: the first plasma at 128 x 96 with a 12 x 12 square moving
// across it for 24 frames; the still-parts share is the part of the pixels
// that the square never touches that change from one frame to the next
// (mean and worst frame), with the worst frame's photograph error.
//
// Usage: dither_quality_bench [folder for the made pictures]

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "compose/result_pipeline.h"
#include "gif/gif_image.h"
#include "tests/support/gif_builder.h"

namespace {

using vestrin::ColorMode;
using vestrin::DitherMode;
using vestrin::TBitmap;
using vestrin::TColor;
using vestrin::test::Rgb;

struct Picture {
  int width = 0;
  int height = 0;
  std::vector<Rgb> pixels;
};

// Reads a binary PPM (P6, maxval 255).
bool ReadPpm(const std::filesystem::path& path, Picture& picture) {
  std::ifstream in(path, std::ios::binary);
  std::string magic;
  int maxval = 0;
  in >> magic >> picture.width >> picture.height >> maxval;
  if (!in || magic != "P6" || maxval != 255 || picture.width <= 0 || picture.height <= 0) return false;
  in.get();
  std::vector<char> bytes(static_cast<std::size_t>(picture.width * picture.height * 3));
  in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!in) return false;
  picture.pixels.resize(bytes.size() / 3);
  for (std::size_t i = 0; i < picture.pixels.size(); ++i) {
    picture.pixels[i] = {static_cast<std::uint8_t>(bytes[3 * i]), static_cast<std::uint8_t>(bytes[3 * i + 1]),
                         static_cast<std::uint8_t>(bytes[3 * i + 2])};
  }
  return true;
}

// Makes the picture with ImageMagick (`arguments` before the output) once.
Picture Made(const std::filesystem::path& folder, const std::string& name, const std::string& arguments,
             int colors = 256) {
  const std::filesystem::path file = folder / (name + ".ppm");
  if (!std::filesystem::exists(file)) {
    const std::string command = "convert " + arguments + " +dither -colors " + std::to_string(colors) + " -depth 8 'ppm:" + file.string() + "'";
    if (std::system(command.c_str()) != 0) {
      std::fprintf(stderr, "could not run: %s\n", command.c_str());
      std::exit(1);
    }
  }
  Picture picture;
  if (!ReadPpm(file, picture)) {
    std::fprintf(stderr, "could not read %s\n", file.string().c_str());
    std::exit(1);
  }
  return picture;
}

// A red square and a blue disc on a green field, in the three primaries.
Picture Primaries() {
  Picture p{160, 120, {}};
  p.pixels.resize(160 * 120);
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) {
      Rgb c{0, 255, 0};
      if (x >= 10 && x < 70 && y >= 30 && y < 90) c = {255, 0, 0};
      if ((x - 115) * (x - 115) + (y - 60) * (y - 60) < 32 * 32) c = {0, 0, 255};
      p.pixels[static_cast<std::size_t>(y * p.width + x)] = c;
    }
  }
  return p;
}

// Frames of the same size, each a whole picture, as a GIF with one global
// palette (at most 256 colours among all frames).
vestrin::test::Bytes GifOf(const std::vector<Picture>& frames) {
  std::map<std::uint32_t, std::uint8_t> index;
  std::vector<Rgb> palette;
  const auto key = [](const Rgb& c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; };
  for (const Picture& f : frames) {
    for (const Rgb& c : f.pixels) {
      if (index.emplace(key(c), static_cast<std::uint8_t>(palette.size())).second) palette.push_back(c);
      if (palette.size() > 256) {
        std::fprintf(stderr, "more than 256 colours\n");
        std::exit(1);
      }
    }
  }
  while (palette.size() < 2) palette.push_back({0, 0, 0});
  vestrin::test::GifBuilder gif;
  gif.Screen(frames[0].width, frames[0].height, palette).Loop(0);
  for (const Picture& f : frames) {
    std::vector<std::uint8_t> values;
    values.reserve(f.pixels.size());
    for (const Rgb& c : f.pixels) values.push_back(index[key(c)]);
    gif.GraphicControl(1, 10).Image(f.width, f.height, values);
  }
  return gif.Trailer().Result();
}

double Linear(int code) {
  const double v = code / 255.0;
  return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
}

struct Plane {
  int width = 0;
  int height = 0;
  std::vector<double> v;
  double& At(int x, int y) { return v[static_cast<std::size_t>(y * width + x)]; }
  double At(int x, int y) const { return v[static_cast<std::size_t>(y * width + x)]; }
};

double Luminance(const Rgb& c) { return 0.2126 * Linear(c.r) + 0.7152 * Linear(c.g) + 0.0722 * Linear(c.b); }

// The relative luminance of the source averaged over the area of each of
// width x height target pixels.
Plane AreaAveraged(const Picture& source, int width, int height) {
  Plane y{source.width, source.height, {}};
  y.v.resize(source.pixels.size());
  for (std::size_t i = 0; i < source.pixels.size(); ++i) y.v[i] = Luminance(source.pixels[i]);
  const auto resample = [](const Plane& in, int w, int h, bool alongX) {
    Plane out{w, h, std::vector<double>(static_cast<std::size_t>(w * h))};
    const int from = alongX ? in.width : in.height;
    const int to = alongX ? w : h;
    const double step = static_cast<double>(from) / to;
    for (int t = 0; t < to; ++t) {
      const double a = t * step;
      const double b = a + step;
      for (int o = 0; o < (alongX ? h : w); ++o) {
        double sum = 0;
        for (int s = static_cast<int>(a); s < from && s < b; ++s) {
          const double covered = std::min<double>(b, s + 1) - std::max<double>(a, s);
          sum += covered * (alongX ? in.At(s, o) : in.At(o, s));
        }
        (alongX ? out.At(t, o) : out.At(o, t)) = sum / step;
      }
    }
    return out;
  };
  return resample(resample(y, width, source.height, true), width, height, false);
}

Plane LuminanceOf(const TBitmap& bitmap) {
  Plane y{bitmap.Width(), bitmap.Height(), {}};
  for (int row = 0; row < bitmap.Height(); ++row) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Row(row)[x];
      y.v.push_back(Luminance({static_cast<std::uint8_t>(c & 0xFF), static_cast<std::uint8_t>((c >> 8) & 0xFF),
                               static_cast<std::uint8_t>((c >> 16) & 0xFF)}));
    }
  }
  return y;
}

// Gaussian blur (sigma 1.5, edges repeated), then CIE L*.
Plane SeenFromDistance(const Plane& in) {
  constexpr double kSigma = 1.5;
  constexpr int kRadius = 5;
  std::array<double, 2 * kRadius + 1> kernel{};
  double total = 0;
  for (int i = -kRadius; i <= kRadius; ++i) {
    kernel[static_cast<std::size_t>(i + kRadius)] = std::exp(-i * i / (2 * kSigma * kSigma));
    total += kernel[static_cast<std::size_t>(i + kRadius)];
  }
  for (double& k : kernel) k /= total;
  Plane tmp = in;
  Plane out = in;
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      double s = 0;
      for (int i = -kRadius; i <= kRadius; ++i) {
        s += kernel[static_cast<std::size_t>(i + kRadius)] * in.At(std::clamp(x + i, 0, in.width - 1), y);
      }
      tmp.At(x, y) = s;
    }
  }
  for (int y = 0; y < in.height; ++y) {
    for (int x = 0; x < in.width; ++x) {
      double s = 0;
      for (int i = -kRadius; i <= kRadius; ++i) {
        s += kernel[static_cast<std::size_t>(i + kRadius)] * tmp.At(x, std::clamp(y + i, 0, in.height - 1));
      }
      out.At(x, y) = s > 216.0 / 24389 ? 116 * std::cbrt(s) - 16 : s * 24389.0 / 27;
    }
  }
  return out;
}

double RmsError(const Plane& a, const Plane& b) {
  double sum = 0;
  for (std::size_t i = 0; i < a.v.size(); ++i) sum += (a.v[i] - b.v[i]) * (a.v[i] - b.v[i]);
  return std::sqrt(sum / static_cast<double>(a.v.size()));
}

struct Mode {
  DitherMode dither;
  const char* name;
};

const std::vector<Mode>& DitherModes() {
  static const std::vector<Mode> modes = {{DitherMode::kNone, "none"},
                                          {DitherMode::kOrdered, "ordered"},
                                          {DitherMode::kFloydSteinberg, "floyd-steinberg"},
                                          {DitherMode::kAtkinson, "atkinson"},
                                          {DitherMode::kBlueNoise, "blue-noise"}};
  return modes;
}

struct ColorChoice {
  ColorMode mode;
  const char* name;
};
constexpr std::array<ColorChoice, 3> kColorModes = {{{ColorMode::k2, "2"}, {ColorMode::k4, "4"}, {ColorMode::k64, "64"}}};

vestrin::ComposeSettings SettingsOf(ColorMode colorMode, DitherMode dither) {
  vestrin::ComposeSettings s;
  s.colorMode = colorMode;
  s.dither = dither;
  s.scale = {vestrin::ScaleMode::kFit, 128, 128};
  return s;
}

// A loaded GIF of the frames, every frame's result made in order.
struct Run {
  vestrin::TGIFImage image;
  std::vector<std::unique_ptr<TBitmap>> results;

  Run(const vestrin::test::Bytes& gif, const vestrin::ComposeSettings& settings, int frames) {
    vestrin::test::LoadGif(image, gif);
    vestrin::ResultPipeline pipeline(image);
    for (int i = 0; i < frames; ++i) {
      results.push_back(pipeline.ComposeResultFrame(i, nullptr, settings, nullptr));
    }
  }
};

double PictureError(const Picture& source, const TBitmap& result) {
  return RmsError(SeenFromDistance(AreaAveraged(source, result.Width(), result.Height())),
                  SeenFromDistance(LuminanceOf(result)));
}

// The largest difference of a region's mean L* (seen from a distance),
// inside the red square, the blue disc and the green field, each kept 6
// result pixels away from its edges.
double WorstPrimary(const Picture& source, const TBitmap& result) {
  const Plane want = SeenFromDistance(AreaAveraged(source, result.Width(), result.Height()));
  const Plane got = SeenFromDistance(LuminanceOf(result));
  const double sx = static_cast<double>(source.width) / result.Width();
  const double sy = static_cast<double>(source.height) / result.Height();
  std::array<double, 3> sumWant{};
  std::array<double, 3> sumGot{};
  std::array<int, 3> count{};
  for (int y = 0; y < result.Height(); ++y) {
    for (int x = 0; x < result.Width(); ++x) {
      // The region of the source pixel under this one, if all source pixels
      // within 6 result pixels are of it.
      int region = -1;
      bool uniform = true;
      for (int dy = -6; dy <= 6 && uniform; dy += 2) {
        for (int dx = -6; dx <= 6 && uniform; dx += 2) {
          const int px = static_cast<int>((x + dx + 0.5) * sx);
          const int py = static_cast<int>((y + dy + 0.5) * sy);
          if (px < 0 || py < 0 || px >= source.width || py >= source.height) {
            uniform = false;
            break;
          }
          const Rgb c = source.pixels[static_cast<std::size_t>(py * source.width + px)];
          const int r = c.r != 0 ? 0 : (c.g != 0 ? 1 : 2);
          if (region == -1) region = r;
          uniform = region == r;
        }
      }
      if (!uniform) continue;
      sumWant[static_cast<std::size_t>(region)] += want.At(x, y);
      sumGot[static_cast<std::size_t>(region)] += got.At(x, y);
      ++count[static_cast<std::size_t>(region)];
    }
  }
  double worst = 0;
  for (std::size_t r = 0; r < 3; ++r) {
    if (count[r] == 0) continue;
    worst = std::max(worst, std::abs(sumWant[r] - sumGot[r]) / count[r]);
  }
  return worst;
}

struct Still {
  double meanShare = 0;
  double worstShare = 0;
  double worstError = 0;
};

// The still photograph with the moving square: frames and the pixels the
// square never covers.
constexpr int kSquare = 12;
constexpr int kAnimationFrames = 24;

Still StillParts(const Picture& photo, ColorMode colorMode, DitherMode dither) {
  std::vector<Picture> frames;
  std::vector<bool> touched(photo.pixels.size(), false);
  for (int f = 0; f < kAnimationFrames; ++f) {
    Picture frame = photo;
    const int left = 4 + f * (photo.width - kSquare - 8) / (kAnimationFrames - 1);
    const int top = 30 + (f % 6) * 4;
    for (int y = top; y < top + kSquare; ++y) {
      for (int x = left; x < left + kSquare; ++x) {
        frame.pixels[static_cast<std::size_t>(y * photo.width + x)] = {255, 0, 255};
        touched[static_cast<std::size_t>(y * photo.width + x)] = true;
      }
    }
    frames.push_back(std::move(frame));
  }
  const Run run(GifOf(frames), SettingsOf(colorMode, dither), kAnimationFrames);
  Still still;
  std::size_t untouched = 0;
  for (bool t : touched) untouched += t ? 0 : 1;
  for (int f = 0; f < kAnimationFrames; ++f) {
    const TBitmap& now = *run.results[static_cast<std::size_t>(f)];
    still.worstError = std::max(still.worstError, PictureError(frames[static_cast<std::size_t>(f)], now));
    if (f == 0) continue;
    const TBitmap& before = *run.results[static_cast<std::size_t>(f - 1)];
    std::size_t changed = 0;
    for (int y = 0; y < now.Height(); ++y) {
      for (int x = 0; x < now.Width(); ++x) {
        if (!touched[static_cast<std::size_t>(y * photo.width + x)] && now.Row(y)[x] != before.Row(y)[x]) ++changed;
      }
    }
    const double share = 100.0 * static_cast<double>(changed) / static_cast<double>(untouched);
    still.meanShare += share / (kAnimationFrames - 1);
    still.worstShare = std::max(still.worstShare, share);
  }
  return still;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path folder;
  if (argc > 1) {
    folder = argv[1];
  } else {
    folder = std::filesystem::temp_directory_path() / "vestrin_dither_quality";
  }
  std::filesystem::create_directories(folder);

  struct Named {
    std::string name;
    Picture picture;
  };
  const std::vector<Named> photos = {
      {"rose", Made(folder, "rose", "rose: -filter Lanczos -resize 400%")},
      {"plasma7", Made(folder, "plasma7", "-seed 7 -size 320x240 plasma:")},
      {"plasma3", Made(folder, "plasma3", "-seed 3 -size 320x240 plasma:tomato-steelblue")},
  };
  const std::vector<Named> drawings = {
      {"wizard", Made(folder, "wizard", "wizard:")},
      {"logo", Made(folder, "logo", "logo:")},
      {"gradient", Made(folder, "gradient", "-size 256x64 gradient:black-white")},
  };
  const Picture primaries = Primaries();
  const Picture still = Made(folder, "still", "-seed 11 -size 128x96 plasma:", 255);

  std::printf("Error seen from a distance (RMS L*), fitted into 128 x 128; still parts of a 24-frame animation\n");
  std::printf("%-16s %3s", "dither", "col");
  for (const Named& n : photos) std::printf(" %8s", n.name.c_str());
  std::printf(" %8s", "photos");
  for (const Named& n : drawings) std::printf(" %8s", n.name.c_str());
  std::printf(" %8s %8s %8s %8s\n", "rgb-max", "still%", "still%max", "animL*");
  for (const Mode& mode : DitherModes()) {
    for (const ColorChoice& colors : kColorModes) {
      std::printf("%-16s %3s", mode.name, colors.name);
      const vestrin::ComposeSettings settings = SettingsOf(colors.mode, mode.dither);
      double photoSum = 0;
      for (const Named& n : photos) {
        const Run run(GifOf({n.picture}), settings, 1);
        const double e = PictureError(n.picture, *run.results[0]);
        photoSum += e;
        std::printf(" %8.2f", e);
      }
      std::printf(" %8.2f", photoSum / static_cast<double>(photos.size()));
      for (const Named& n : drawings) {
        const Run run(GifOf({n.picture}), settings, 1);
        std::printf(" %8.2f", PictureError(n.picture, *run.results[0]));
      }
      const Run rgb(GifOf({primaries}), settings, 1);
      const Still s = StillParts(still, colors.mode, mode.dither);
      std::printf(" %8.2f %8.3f %8.3f %8.2f\n", WorstPrimary(primaries, *rgb.results[0]), s.meanShare, s.worstShare,
                  s.worstError);
    }
  }
  return 0;
}
