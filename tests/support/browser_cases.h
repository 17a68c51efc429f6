#pragma once
// GIFs to compare with what a browser shows: crafted files for the cases
// where transparency once was a colour, or another rule every browser keeps
// was broken, and every GIF of the public test suites (tests/data/corpus).

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"
#include "tests/support/giflib_composition.h"
#include "tests/support/giflib_oracle.h"

namespace vestrin::test {

struct Case {
  std::string name;
  Bytes gif;
};


// Crafted files: each one went wrong when transparency was a colour, or
// broke another rule every browser keeps.
inline std::vector<Case> CraftedCases() {
  const Rgb kBlack{0, 0, 0};
  const Rgb kWhite{255, 255, 255};
  const Rgb kRed{255, 0, 0};
  const Rgb kGreen{0, 255, 0};
  const Rgb kBlue{0, 0, 255};
  std::vector<Case> cases;
  // A black drawing on a transparent background whose transparent entry is
  // black too (as ImageMagick writes it): the drawing shows.
  cases.push_back({"black drawing, transparent entry also black",
                   GifBuilder()
                       .Header()
                       .Screen(4, 3, {kBlack, kBlack, kWhite, kRed})
                       .GraphicControl(1, 10, 0)
                       .Image(4, 3, {0, 1, 1, 0, 1, 0, 0, 1, 0, 1, 3, 0})
                       .Trailer()
                       .Result()});
  // An optimized animation whose patch takes as transparent an entry whose
  // colour the first frame shows (as gifsicle -O2 does).
  cases.push_back({"patch transparent by an entry the first frame shows",
                   GifBuilder()
                       .Header()
                       .Screen(4, 4, {kRed, kGreen, kBlue, kWhite})
                       .GraphicControl(1, 10)
                       .Image(4, 4, {0, 1, 2, 3, 3, 0, 1, 2, 2, 3, 0, 1, 1, 2, 3, 0})
                       .GraphicControl(1, 10, 0)
                       .Image(2, 2, {0, 1, 2, 0}, ImageOptions().At(1, 1))
                       .GraphicControl(1, 10, 3)
                       .Image(2, 2, {3, 0, 0, 3}, ImageOptions().At(2, 2))
                       .Trailer()
                       .Result()});
  // A frame of the screen's size placed at an offset covers part of the
  // screen only: what the first frame drew around it still shows.
  cases.push_back({"screen-sized frame at an offset is no key frame",
                   GifBuilder()
                       .Header()
                       .Screen(4, 4, {kRed, kGreen, kBlue, kWhite})
                       .GraphicControl(1, 10)
                       .Image(4, 4, std::vector<std::uint8_t>(16, 0))
                       .GraphicControl(1, 10)
                       .Image(4, 4, std::vector<std::uint8_t>(16, 1), ImageOptions().At(1, 1))
                       .GraphicControl(1, 10)
                       .Image(1, 1, {2}, ImageOptions().At(0, 3))
                       .Trailer()
                       .Result()});
  // Disposal values 4-7 leave the frame drawn, as 1 does.
  cases.push_back({"reserved disposal values leave the frame drawn",
                   GifBuilder()
                       .Header()
                       .Screen(3, 1, {kRed, kGreen, kBlue, kWhite})
                       .GraphicControl(1, 10)
                       .Image(3, 1, {3, 3, 3})
                       .GraphicControl(4, 10)
                       .Image(1, 1, {0})
                       .GraphicControl(7, 10)
                       .Image(1, 1, {1}, ImageOptions().At(1, 0))
                       .GraphicControl(1, 10)
                       .Image(1, 1, {2}, ImageOptions().At(2, 0))
                       .Trailer()
                       .Result()});
  // Areas no frame covers and areas a frame cleared stay transparent, in
  // every later frame; a transparent entry's colour shown elsewhere shows.
  cases.push_back({"uncovered and cleared areas, restore previous",
                   GifBuilder()
                       .Header()
                       .Screen(5, 3, {kWhite, kRed, kGreen, kBlue})
                       .GraphicControl(2, 10, 0)
                       .Image(2, 2, {1, 0, 2, 0})
                       .GraphicControl(3, 10, 1)
                       .Image(2, 2, {1, 3, 0, 1}, ImageOptions().At(1, 1))
                       .GraphicControl(1, 10)
                       .Image(1, 1, {0}, ImageOptions().At(4, 2))
                       .GraphicControl(1, 10, 2)
                       .Image(3, 1, {2, 0, 1}, ImageOptions().At(2, 0).Local({kWhite, kRed, kWhite, kGreen}))
                       .Trailer()
                       .Result()});
  return cases;
}

inline Bytes ReadFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The corpus files both readers read whole and alike; the others say
// nothing about composition.
inline std::vector<Case> CorpusCases() {
  std::vector<Case> cases;
  const std::filesystem::path corpus = VESTRIN_CORPUS_DIR;
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(corpus)) {
    if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  for (const std::filesystem::path& file : files) {
    cases.push_back({std::filesystem::relative(file, corpus).string(), ReadFile(file)});
  }
  return cases;
}

// The document read from the bytes, every frame decoded; none when Vestrin
// refuses the file or finds it damaged.
inline std::unique_ptr<TGIFImage> ReadWhole(const Bytes& bytes) {
  auto image = std::make_unique<TGIFImage>();
  try {
    LoadGif(*image, bytes);
    for (int i = 0; i < image->Count(); ++i) image->Frames(i).Width();
  } catch (const Error&) {
    return nullptr;
  }
  if (image->Count() == 0 || image->Corrupted() || image->ScreenWidth() == 0 || image->ScreenHeight() == 0) {
    return nullptr;
  }
  return image;
}

// A case as both readers read it: what a browser shows at each frame
// (composed from giflib's frames) and Vestrin's document, every frame
// decoded.
struct ReadCase {
  std::vector<ShownScreen> browser;
  std::unique_ptr<TGIFImage> image;
  int width = 0;  // of the screen
};

// The case read by both, or nothing when either refuses it, finds it
// damaged, or they disagree on its frames or screen: such a file says
// nothing about composition.
inline std::optional<ReadCase> ReadAlike(const Case& c) {
  const GiflibResult gif = GiflibDecode(c.gif);
  if (!gif.complete) return std::nullopt;
  std::optional<std::vector<ShownScreen>> browser = GiflibCompose(gif);
  if (!browser) return std::nullopt;
  std::unique_ptr<TGIFImage> image = ReadWhole(c.gif);
  if (image == nullptr || image->Count() != static_cast<int>(browser->size()) ||
      image->ScreenWidth() != gif.screenWidth || image->ScreenHeight() != gif.screenHeight) {
    return std::nullopt;
  }
  const int width = image->ScreenWidth();
  return ReadCase{std::move(*browser), std::move(image), width};
}

// Runs `compare` (which takes a ReadCase and the Case) on every case both
// readers read alike; how many those were.
template <typename Compare>
int CompareAll(const std::vector<Case>& cases, Compare compare) {
  int compared = 0;
  for (const Case& c : cases) {
    std::optional<ReadCase> read = ReadAlike(c);
    if (!read) continue;
    compare(*read, c);
    ++compared;
  }
  return compared;
}

}  // namespace vestrin::test
