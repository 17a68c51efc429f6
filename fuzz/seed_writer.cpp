// Writes seed inputs of our own making for the fuzz targets into a folder:
// small GIFs that reach the reader's and the compositor's branches (every
// disposal method, transparency, local tables, interlace, loop, comment and
// plain text blocks, frames beside the screen, damaged data) and bare LZW
// streams, and phone files of every format and packing mode with a reply of
// the picture import program. The public test corpus is read in place next to them; for the LZW
// target, whose input is a bare code stream, the streams of the corpus's
// frames (and its .giflzw files) are written out as seeds too.
//
//   fuzz_seed_writer <folder> [corpus folder]
//     writes <folder>/gif/*.gif, <folder>/lzw/*.lzw and <folder>/picture/*

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/stream.h"
#include "import/import_reply.h"
#include "import/picture_file.h"
#include "tests/support/gif_builder.h"

namespace {

using vestrin::TGIFFrame;
using vestrin::test::Bytes;
using vestrin::test::EncodeLzw;
using vestrin::test::GifBuilder;
using vestrin::test::ImageOptions;
using vestrin::test::LzwOptions;
using vestrin::test::Rgb;

const std::vector<Rgb> kFour = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 128, 255}};

std::vector<std::uint8_t> Pattern(int width, int height, int colours, int seed) {
  std::vector<std::uint8_t> values(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (std::size_t i = 0; i < values.size(); ++i) {
    values[i] = static_cast<std::uint8_t>((i * 7 / 5 + static_cast<std::size_t>(seed) + i / 13) %
                                          static_cast<std::size_t>(colours));
  }
  return values;
}

// The settings bytes that the gif_export target reads from the end of its
// input (after the trailer, where the reader ignores them), in the order of
// fuzz/README.md: flags, colour mode, margins, background, frame, timing,
// region, scale mode and box, dither mode, brightness, contrast, format.
struct SeedSettings {
  std::uint8_t flags = 0;
  std::uint8_t colorMode = 0;
  int margin = 0;
  std::uint8_t frame = 0;
  std::uint8_t scaleMode = 0;
  std::uint8_t scaleWidth = 0;
  std::uint8_t scaleHeight = 0;
  std::uint8_t dither = 0;
  std::uint8_t brightness = 100;  // 0 after the harness's -100..100 mapping
  std::uint8_t contrast = 100;
  std::uint8_t format = 0;  // "EMS (M)"
};

Bytes Settings(const SeedSettings& s) {
  const auto m = static_cast<std::uint8_t>(s.margin / 2);
  return {s.flags, s.colorMode, m, m, m, m, 10, 200, 90, s.frame, 0x3A, 0x5B,
          s.scaleMode, s.scaleWidth, s.scaleHeight, s.dither, s.brightness, s.contrast, s.format};
}

std::vector<std::pair<std::string, Bytes>> GifSeeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;

  // An optimized animation: a full opaque frame, patches with every disposal
  // method, transparency, a local table, an interlaced patch.
  GifBuilder animation;
  animation.Screen(20, 12, kFour, 1).Loop(0).Comment({"seed"});
  animation.GraphicControl(1, 10).Image(20, 12, Pattern(20, 12, 4, 0));
  animation.GraphicControl(2, 5, 0).Image(6, 5, Pattern(6, 5, 4, 1), ImageOptions().At(3, 2));
  animation.GraphicControl(3, 5, 2).Image(5, 9, Pattern(5, 9, 4, 2), ImageOptions().At(14, 4).Interlaced());
  animation.GraphicControl(1, 7, 1)
      .Image(8, 3, Pattern(8, 3, 8, 3),
             ImageOptions().At(9, 8).Local({{9, 9, 9}, {200, 10, 10}, {10, 200, 10}, {10, 10, 200}, {1, 2, 3}}));
  animation.GraphicControl(0, 0).Image(4, 4, Pattern(4, 4, 4, 4), ImageOptions().At(18, 10));
  animation.Trailer();
  seeds.emplace_back("animation", animation.Result());
  Bytes withSettings = animation.Result();
  // Optimization, all frames, "Плавная ширина", Yes; 64 colours; fit into
  // 33 × 17, Floyd-Steinberg.
  const Bytes settings = Settings({.flags = 0x0F, .colorMode = 1, .margin = -6, .frame = 2, .scaleMode = 1,
                                   .scaleWidth = 32, .scaleHeight = 16, .dither = 2});
  withSettings.insert(withSettings.end(), settings.begin(), settings.end());
  seeds.emplace_back("animation-settings", withSettings);

  // A static picture of 256 colours, wider than any pixel group.
  std::vector<Rgb> grey(256);
  for (int i = 0; i < 256; ++i) grey[static_cast<std::size_t>(i)] = {static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i)};
  GifBuilder picture;
  picture.Screen(37, 9, grey, 0).Image(37, 9, Pattern(37, 9, 256, 5)).Trailer();
  Bytes pictureSettings = picture.Result();
  // All frames, Yes, automatic levels, brightness and contrast; 4 greys;
  // exactly 50 × 7, blue noise; brightness 30, contrast -40.
  const Bytes four = Settings({.flags = 0xAA, .colorMode = 2, .margin = 6, .scaleMode = 2, .scaleWidth = 49,
                               .scaleHeight = 6, .dither = 4, .brightness = 130, .contrast = 60, .format = 5});
  pictureSettings.insert(pictureSettings.end(), four.begin(), four.end());
  seeds.emplace_back("picture", pictureSettings);

  // A plain text block that takes its graphic control block with it, a frame
  // past the screen and a zero-size descriptor taking the screen size.
  GifBuilder text;
  text.Screen(8, 8, kFour).GraphicControl(2, 3, 0).PlainText().GraphicControl(1, 3, 3);
  text.Image(8, 8, Pattern(8, 8, 4, 6));
  text.Image(6, 6, Pattern(6, 6, 4, 7), ImageOptions().At(5, 5));
  text.Image(0, 0, Pattern(8, 8, 4, 8)).Comment({"end", "of", "file"}).Trailer();
  seeds.emplace_back("text", text.Result());

  // A full table without clear codes, and a stream cut short.
  GifBuilder full;
  full.Screen(64, 64, kFour).Image(64, 64, Pattern(64, 64, 4, 9), ImageOptions().Lzw(LzwOptions().ClearWhenFull(false)));
  Bytes cut = full.Result();
  full.Trailer();
  seeds.emplace_back("full-table", full.Result());
  cut.resize(cut.size() - 40);
  seeds.emplace_back("cut", cut);

  // A damaged code size and a code stream without its leading clear code.
  GifBuilder damaged;
  damaged.Screen(4, 4, kFour).Image(4, 4, Pattern(4, 4, 4, 10), ImageOptions().CodeSize(11));
  damaged.Image(4, 4, Pattern(4, 4, 4, 11), ImageOptions().Lzw(LzwOptions().LeadingClear(false).EndCode(false)));
  damaged.Trailer();
  seeds.emplace_back("damaged", damaged.Result());
  return seeds;
}

std::vector<std::pair<std::string, Bytes>> LzwSeeds() {
  std::vector<std::pair<std::string, Bytes>> seeds;
  const auto stream = [&](const std::string& name, int minCodeSize, std::uint8_t options,
                          const std::vector<std::uint8_t>& values, const LzwOptions& lzw) {
    Bytes bytes = {static_cast<std::uint8_t>(minCodeSize | options)};
    const Bytes codes = EncodeLzw(values, minCodeSize, lzw);
    bytes.insert(bytes.end(), codes.begin(), codes.end());
    seeds.emplace_back(name, bytes);
  };
  stream("two-colours", 2, 0x00, Pattern(40, 40, 2, 1), {});
  stream("sixteen", 4, 0x30, Pattern(64, 33, 16, 2), LzwOptions().LeadingClear(false));
  stream("frozen-table", 8, 0x70, Pattern(200, 200, 256, 3), LzwOptions().ClearWhenFull(false).EndCode(false));
  stream("refused", 3, 0x90, Pattern(10, 10, 8, 4), {});
  return seeds;
}

// The code stream of a frame as the LZW target takes it: byte 0 the literal
// width and the value mask of the frame's colour table, then the codes
// without their sub-block framing.
Bytes BareStream(const TGIFFrame& frame) {
  const vestrin::TMemoryStream& encoded = *frame.Item()->EncodedData;
  const std::uint8_t* data = encoded.Memory();
  const auto size = static_cast<std::size_t>(encoded.Size());
  if (size == 0) return {};
  const int bits = std::clamp(int{frame.Item()->BitsPerPixel}, 1, 8);
  Bytes bytes = {static_cast<std::uint8_t>((data[0] & 0x0F) | ((bits - 1) << 4))};
  for (std::size_t pos = 1; pos < size;) {
    const std::size_t n = data[pos++];
    if (n > size - pos) break;
    bytes.insert(bytes.end(), data + pos, data + pos + n);
    pos += n;
  }
  return bytes;
}

Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The code streams of the first frames of every GIF in the corpus, and its
// bare streams as they are.
std::vector<std::pair<std::string, Bytes>> CorpusLzwSeeds(const std::filesystem::path& corpus) {
  std::vector<std::pair<std::string, Bytes>> seeds;
  if (!std::filesystem::is_directory(corpus)) return seeds;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file()) continue;
    const std::string name = "corpus-" + entry.path().stem().string();
    if (entry.path().extension() == ".giflzw") {
      seeds.emplace_back(name, ReadFile(entry.path()));
      continue;
    }
    if (entry.path().extension() != ".gif") continue;
    vestrin::TGIFImage image;
    vestrin::TMemoryStream stream(ReadFile(entry.path()));
    try {
      image.ReadStream(stream.Size(), stream, false);
    } catch (const vestrin::Error&) {
      // The frames read before the failure are seeds all the same.
    }
    for (int i = 0; i < std::min(image.Count(), 4); ++i) {
      if (!image.Frames(i).HasEncodedData()) continue;
      Bytes bytes = BareStream(image.Frames(i));
      if (bytes.size() > 1) seeds.emplace_back(name + "-" + std::to_string(i), std::move(bytes));
    }
  }
  return seeds;
}

// Small phone files: "EMS (M)" in each packing mode (one of them narrower
// than its rows), WBMP, "EMA (M)" and "EMS (SE)" of two frames; and the
// import program's reply holding the "EMA (M)" animation.
std::vector<std::pair<std::string, Bytes>> PictureSeeds() {
  std::vector<std::pair<std::string, Bytes>> seeds = {
      {"ems-m-64.ems", {0x04, 0x04, 0x02, 0xC0, 0xC0, 0xFF, 0x01, 0x5A, 0xA4}},
      {"ems-m-4.ems", {0x03, 0x04, 0x02, 0x1B, 0xF0}},
      {"ems-m-2.ems", {0x02, 0x08, 0x02, 0xA1, 0x00}},
      {"ems-m-2-narrow.ems", {0x02, 0x05, 0x02, 0xA7, 0x07}},
      {"ema-m-4.ema", {0x07, 0x0C, 0x02, 0x03, 0x52, 0x00, 0x55, 0xAA, 0xFF, 0xFF, 0xFF, 0xE4, 0xE4, 0xE4,
                       0x00, 0x00, 0x00, 0x1B, 0x1B, 0x1B, 0xFF, 0x00, 0xFF}},
      {"ems-se.ems", {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00, 0x03, 0x01, 0x02, 0x0A, 0x00, 0x80, 0x00,
                      0x40, 0xA0}},
  };
  // 200 pixels wide: the width takes two bytes.
  Bytes wbmp = {0x00, 0x00, 0x81, 0x48, 0x01};
  wbmp.insert(wbmp.end(), 25, 0xF0);
  seeds.emplace_back("wide.wbmp", wbmp);
  vestrin::TGIFImage animation;
  vestrin::ReadPictureBytes(animation, seeds[4].second, seeds[4].first);  // the "EMA (M)" file
  Bytes reply;
  vestrin::WriteDocumentReply(animation, "ema", [&reply](std::span<const std::uint8_t> piece) {
    reply.insert(reply.end(), piece.begin(), piece.end());
  });
  seeds.emplace_back("document.reply", reply);
  return seeds;
}

bool WriteAll(const std::filesystem::path& folder, const std::vector<std::pair<std::string, Bytes>>& seeds,
              const char* extension) {
  std::filesystem::create_directories(folder);
  for (const auto& [name, bytes] : seeds) {
    std::ofstream file(folder / (name + extension), std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!file) return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: %s <folder> [corpus folder]\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[1];
  std::vector<std::pair<std::string, Bytes>> lzw = LzwSeeds();
  if (argc == 3) {
    std::vector<std::pair<std::string, Bytes>> corpus = CorpusLzwSeeds(argv[2]);
    lzw.insert(lzw.end(), corpus.begin(), corpus.end());
  }
  if (!WriteAll(folder / "gif", GifSeeds(), ".gif") || !WriteAll(folder / "lzw", lzw, ".lzw") ||
      !WriteAll(folder / "picture", PictureSeeds(), "")) {
    std::fprintf(stderr, "cannot write the seeds into %s\n", argv[1]);
    return 1;
  }
  return 0;
}
