// Hostile input: truncated, mutated, random, oversized and endless files
// load and decode to a clear error or a tolerated picture, never a crash, a
// hang or a read out of bounds (run these under the address and
// undefined-behaviour sanitizers too).

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <random>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"
#include "tests/support/limits_guard.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VESTRIN_CORPUS_DIR;

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Bytes> CorpusFiles() {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    if (entry.is_regular_file() && entry.path().extension() == ".gif") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Bytes> files;
  for (const fs::path& path : paths) files.push_back(ReadFile(path));
  return files;
}

// Loads the bytes and decodes every frame; only vestrin::Error may come out.
// Returns the number of frames read.
int LoadAndDecodeAll(const Bytes& bytes) {
  TGIFImage image;
  try {
    LoadGif(image, bytes);
  } catch (const Error&) {
  }
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    try {
      const TBitmap& bitmap = frame.Bitmap();
      EXPECT_EQ(bitmap.Width(), frame.Item()->ImageWidth);
    } catch (const Error&) {
    }
    frame.DropBitmap();
  }
  return image.Count();
}

class GifHostile : public ::testing::Test {
 protected:
  void SetUp() override {
    // Damaged sizes must not make the tests themselves take gigabytes.
    Limits().maxBitmapPixels = std::int64_t{1} << 22;
  }
  LimitsGuard guard_;
};

TEST_F(GifHostile, TruncatedCorpusFiles) {
  const std::vector<Bytes> files = CorpusFiles();
  ASSERT_FALSE(files.empty()) << "no GIF files in " << kCorpus;
  for (const Bytes& file : files) {
    std::vector<std::size_t> cuts;
    if (file.size() <= 2048) {
      for (std::size_t n = 0; n < file.size(); ++n) cuts.push_back(n);
    } else {
      for (std::size_t i = 0; i < 24; ++i) cuts.push_back(file.size() * i / 24);
      for (std::size_t n = file.size() - 8; n < file.size(); ++n) cuts.push_back(n);
    }
    for (const std::size_t cut : cuts) LoadAndDecodeAll(Bytes(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(cut)));
  }
}

TEST_F(GifHostile, MutatedCorpusFiles) {
  const std::vector<Bytes> files = CorpusFiles();
  ASSERT_FALSE(files.empty()) << "no GIF files in " << kCorpus;
  std::mt19937 random(1);
  for (const Bytes& file : files) {
    if (file.size() > 20000 || file.empty()) continue;
    for (int round = 0; round < 30; ++round) {
      Bytes mutated = file;
      const int changes = 1 + static_cast<int>(random() % 4);
      for (int i = 0; i < changes; ++i) {
        const std::size_t at = random() % mutated.size();
        switch (random() % 3) {
          case 0: mutated[at] ^= static_cast<std::uint8_t>(1u << (random() % 8)); break;
          case 1: mutated[at] = static_cast<std::uint8_t>(random()); break;
          default: mutated[at] = (random() % 2 != 0) ? 0xFF : 0x00; break;
        }
      }
      LoadAndDecodeAll(mutated);
    }
  }
}

TEST_F(GifHostile, RandomBytesAfterAValidHeader) {
  std::mt19937 random(2);
  for (int round = 0; round < 400; ++round) {
    Bytes bytes = GifBuilder().Screen(static_cast<int>(random() % 300), static_cast<int>(random() % 300),
                                      {{0, 0, 0}, {1, 1, 1}})
                      .Result();
    const std::size_t extra = random() % 3000;
    for (std::size_t i = 0; i < extra; ++i) {
      // Block bytes are likelier than others, so that the walk gets somewhere.
      const unsigned pick = static_cast<unsigned>(random() % 16);
      bytes.push_back(pick == 0 ? 0x2C : pick == 1 ? 0x21 : static_cast<std::uint8_t>(random()));
    }
    LoadAndDecodeAll(bytes);
  }
}

TEST_F(GifHostile, OversizedFramesFailBeforeAllocating) {
  CodeWriter codes;
  codes.Put(4, 3).Put(1, 3).Put(5, 3);
  GifBuilder gif;
  gif.Screen(65535, 65535, {{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
  for (int i = 0; i < 50; ++i) gif.ImageData(65535, 65535, SubBlocks(codes.Result()), 2);
  const Bytes bytes = gif.Trailer().Result();
  TGIFImage image;
  TMemoryStream stream(bytes);
  image.ReadStream(stream.Size(), stream, false);
  ASSERT_EQ(image.Count(), 50);
  for (int i = 0; i < image.Count(); ++i) {
    EXPECT_THROW(image.Frames(i).Width(), Error);
    TMemoryStream bmp;
    EXPECT_THROW(image.Frames(i).SaveToBitmapStream(bmp), Error);
  }
  EXPECT_THROW(LoadGif(image, bytes), Error);
}

TEST_F(GifHostile, EndlessRunsEndWithTheFile) {
  const auto start = std::chrono::steady_clock::now();
  // Megabytes of zero bytes between blocks, of graphic control blocks, of
  // empty comment sub-blocks and of one-byte image sub-blocks.
  Bytes zeros = GifBuilder().Screen(1, 1, {{0, 0, 0}, {1, 1, 1}}).Result();
  zeros.resize(zeros.size() + (8 << 20), 0);
  EXPECT_EQ(LoadAndDecodeAll(zeros), 0);

  GifBuilder controls;
  controls.Screen(1, 1, {{0, 0, 0}, {1, 1, 1}});
  for (int i = 0; i < 200000; ++i) controls.GraphicControl(dmLeave, i, 1);
  EXPECT_EQ(LoadAndDecodeAll(controls.Image(1, 1, {1}).Trailer().Result()), 1);

  Bytes data;
  for (int i = 0; i < 2000000; ++i) data.insert(data.end(), {1, 0});
  EXPECT_EQ(LoadAndDecodeAll(GifBuilder().Screen(1000, 1000, {{0, 0, 0}, {1, 1, 1}}).ImageData(1000, 1000, data, 2).Result()),
            1);
  // Generous: a sanitizer build on a busy machine is slow, but an endless
  // loop would not finish at all.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(120));
}

TEST_F(GifHostile, ManyFramesAndCommentsStopAtTheirLimits) {
  Limits().maxGifFrames = 1000;
  GifBuilder frames;
  frames.Screen(1, 1, {{0, 0, 0}, {1, 1, 1}});
  for (int i = 0; i < 5000; ++i) frames.ImageData(1, 1, {0}, 2);
  TGIFImage image;
  EXPECT_THROW(LoadGif(image, frames.Trailer().Result()), Error);
  EXPECT_EQ(image.Count(), 1000);

  Limits().maxGifMetadataBytes = 1 << 20;
  GifBuilder comments;
  comments.Screen(1, 1, {{0, 0, 0}, {1, 1, 1}}).Image(1, 1, {0});
  comments.Comment(std::vector<std::string>(100000, "x"));
  EXPECT_THROW(LoadGif(image, comments.Trailer().Result()), Error);
}

}  // namespace
}  // namespace vestrin::test
