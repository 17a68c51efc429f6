// The reader and decoder against the public GIF test suites kept in
// tests/data/corpus: giflib's raw frames, wuffs' raw indexes, palettes and LZW streams,
// and the header facts of the pygif suite.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "gif/gif_image.h"
#include "gif/lzw_decoder.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"
#include "tests/support/giflib_oracle.h"

namespace vestrin::test {
namespace {

namespace fs = std::filesystem;

const fs::path kCorpus = VESTRIN_CORPUS_DIR;
const fs::path kWuffs = kCorpus / "wuffs" / "test" / "data";
const fs::path kPygif = kCorpus / "pygif" / "test-suite";

Bytes ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<fs::path> CorpusGifs() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
    if (entry.is_regular_file() && entry.path().extension() == ".gif") files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

// Files where the two readers follow different rules by design; each entry
// says why ours holds.
const std::map<std::string, std::string>& PolicyDifferences() {
  static const std::map<std::string, std::string> differences = {
      {"no-global-color-table.gif",
       "a frame without any colour table cannot be decoded here (colour count error); giflib returns bare indices"},
      {"empty-palette.gif",
       "its second frame has no colour table at all: a decoding error here; giflib returns bare indices"},
      {"unknown-extension.gif", "an unknown extension label is an error here; giflib skips the block"},
  };
  return differences;
}

// Frame-level rules that differ and are compared accordingly.
// - Several graphic control blocks before one image: the delay is the largest
//   of them here, giflib takes the last block's.
// - An index beyond the colour table is masked into it here (the value AND
//   table size - 1); giflib leaves the raw index.
int ExpectedInterval(const fs::path& file, const GiflibFrame& frame) {
  if (file.filename() == "multiple-graphic-controls.gif") return -1;  // compared in the reader tests
  return frame.hasControl ? (frame.delay * 10) & 0xFFFF : 0;
}

TEST(GifCorpus, FramesAgreeWithGiflibOnEveryFileItDecodesCompletely) {
  int compared = 0;
  for (const fs::path& file : CorpusGifs()) {
    SCOPED_TRACE(file.string());
    const Bytes bytes = ReadFile(file);
    const GiflibResult oracle = GiflibDecode(bytes);
    if (!oracle.complete) continue;  // damaged data: our tolerance is tested on its own
    if (PolicyDifferences().count(file.filename().string()) != 0) continue;

    TGIFImage image;
    ASSERT_NO_THROW(LoadGif(image, bytes));
    ASSERT_EQ(image.Count(), static_cast<int>(oracle.frames.size()));
    EXPECT_EQ(image.ScreenWidth(), image.Count() > 0 ? oracle.screenWidth : 0);
    EXPECT_EQ(image.ScreenHeight(), image.Count() > 0 ? oracle.screenHeight : 0);
    for (int i = 0; i < image.Count(); ++i) {
      SCOPED_TRACE("frame " + std::to_string(i));
      const GiflibFrame& expected = oracle.frames[static_cast<std::size_t>(i)];
      TGIFFrame& frame = image.Frames(i);
      EXPECT_EQ(frame.TopLeft(), (TPoint{expected.left, expected.top}));
      EXPECT_EQ(frame.Interlaced(), expected.interlaced);
      EXPECT_EQ(frame.LocalColors(), expected.localColors);
      EXPECT_EQ(frame.DisposalMethod(), expected.hasControl ? expected.disposal : 0);
      if (const int interval = ExpectedInterval(file, expected); interval >= 0) {
        EXPECT_EQ(frame.AnimateInterval(), interval);
      }
      const TColor transparent =
          expected.transparentIndex >= 0 && expected.transparentIndex < static_cast<int>(expected.colors.size())
              ? ColorOf(expected.colors[static_cast<std::size_t>(expected.transparentIndex)])
              : clNone;
      EXPECT_EQ(frame.TransparentColor(), transparent);

      // A frame of width or height 0 takes the screen size here; giflib
      // keeps 0 and has no pixels to compare.
      if (expected.width == 0 || expected.height == 0) continue;
      const TBitmap& bitmap = frame.Bitmap();
      ASSERT_EQ(bitmap.Width(), expected.width);
      ASSERT_EQ(bitmap.Height(), expected.height);
      EXPECT_FALSE(frame.Corrupted());
      const std::size_t mask = expected.colors.size() - 1;
      int mismatches = 0;
      for (int y = 0; y < expected.height && mismatches < 5; ++y) {
        for (int x = 0; x < expected.width && mismatches < 5; ++x) {
          const std::uint8_t index = expected.indices[static_cast<std::size_t>(y * expected.width + x)];
          // The pixels of the transparent index, and no others, are marked.
          const TColor colour = ColorOf(expected.colors[index & mask]);
          const TColor want =
              static_cast<int>(index & mask) == expected.transparentIndex ? TransparentPixelOf(colour) : colour;
          if (bitmap.Row(y)[x] != want) {
            ++mismatches;
            ADD_FAILURE() << "pixel (" << x << ", " << y << "): " << std::hex << bitmap.Row(y)[x] << " instead of "
                          << want;
          }
        }
      }
    }
    ++compared;
  }
  EXPECT_GT(compared, 60);
}

TEST(GifCorpus, WuffsIndexesAndPalettes) {
  for (const std::string name : {"bricks-dither", "bricks-gray", "bricks-nodither"}) {
    SCOPED_TRACE(name);
    TGIFImage image;
    LoadGif(image, ReadFile(kWuffs / (name + ".gif")));
    ASSERT_EQ(image.Count(), 1);
    TGIFFrame& frame = image.Frames(0);
    const Bytes indexes = ReadFile(kWuffs / (name + ".indexes"));
    const Bytes palette = fs::exists(kWuffs / (name + ".palette")) ? ReadFile(kWuffs / (name + ".palette")) : Bytes{};
    const TBitmap& bitmap = frame.Bitmap();
    ASSERT_EQ(static_cast<std::size_t>(bitmap.Width() * bitmap.Height()), indexes.size());
    const TGIFColorTable& table = frame.Item()->ColorTable();
    for (std::size_t i = 0; i < indexes.size(); ++i) {
      const std::uint8_t index = indexes[i];
      TColor want = EntryColor(table.Colors[index]);
      const std::size_t at = std::size_t{4} * index;
      if (!palette.empty()) want = RGB(palette[at + 2], palette[at + 1], palette[at]);
      const auto x = static_cast<int>(i % static_cast<std::size_t>(bitmap.Width()));
      const auto y = static_cast<int>(i / static_cast<std::size_t>(bitmap.Width()));
      ASSERT_EQ(bitmap.Row(y)[x], want) << "pixel " << i;
    }
  }
}

TEST(GifCorpus, MuybridgeFramesWithoutLeadingClearCode) {
  TGIFImage image;
  LoadGif(image, ReadFile(kWuffs / "muybridge.gif"));
  ASSERT_EQ(image.Count(), 15);
  EXPECT_TRUE(image.Looping());
  EXPECT_EQ(image.RepeatCount(), 0);
  for (int i = 0; i < image.Count(); ++i) {
    SCOPED_TRACE(i);
    char name[64];
    std::snprintf(name, sizeof name, "muybridge-frame-%03d.indexes", i);
    const Bytes indexes = ReadFile(kWuffs / name);
    EXPECT_EQ(FrameIndices(image.Frames(i)), std::vector<int>(indexes.begin(), indexes.end()));
  }
}

TEST(GifCorpus, BareLzwStreamsDecodeExactly) {
  for (const std::string name : {"bricks-dither.indexes", "bricks-gray.indexes", "bricks-nodither.indexes", "pi.txt"}) {
    for (const bool stepByStep : {false, true}) {
      SCOPED_TRACE(name + (stepByStep ? " step by step" : " fast"));
      Bytes stream = ReadFile(kWuffs / (name + ".giflzw"));
      const Bytes expected = ReadFile(kWuffs / name);
      ASSERT_FALSE(stream.empty());
      LzwDecoder::Options options;
      options.minCodeSize = stream[0];
      options.stepByStep = stepByStep;
      const std::size_t codeBytes = stream.size() - 1;
      stream.resize(stream.size() + LzwDecoder::kInputPadding);
      // One value more than expected: the end code must come first.
      Bytes out(expected.size() + 1 + LzwDecoder::kOutputSlack);
      LzwDecoder decoder;
      const LzwDecoder::Result result =
          decoder.Decode(options, stream.data() + 1, codeBytes, out.data(), expected.size() + 1);
      EXPECT_EQ(result.stop, LzwDecoder::Stop::kEndCode);
      ASSERT_EQ(result.written, expected.size());
      EXPECT_TRUE(std::equal(expected.begin(), expected.end(), out.begin()));
    }
  }
}

// The pygif suite's header expectations: version, screen, loop count and
// comment (its pixel files are composited canvases under other rules).
std::map<std::string, std::string> ReadConf(const fs::path& path) {
  std::map<std::string, std::string> values;
  std::ifstream in(path);
  std::string line;
  bool inConfig = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line[0] == '[') inConfig = line == "[config]";
    const auto eq = line.find(" = ");
    if (inConfig && eq != std::string::npos) values[line.substr(0, eq)] = line.substr(eq + 3);
  }
  return values;
}

// The comment as bytes: the text as it stands, with \xNN escapes.
std::string ConfBytes(const std::string& quoted) {
  std::string text = quoted.size() >= 2 ? quoted.substr(1, quoted.size() - 2) : quoted;
  std::string bytes;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\\' && i + 3 < text.size() && text[i + 1] == 'x') {
      bytes.push_back(static_cast<char>(std::stoi(text.substr(i + 2, 2), nullptr, 16)));
      i += 3;
    } else {
      bytes.push_back(static_cast<char>(c));
    }
  }
  return bytes;
}

TEST(GifCorpus, PygifHeaderFacts) {
  int checked = 0;
  for (const auto& entry : fs::directory_iterator(kPygif)) {
    if (entry.path().extension() != ".conf") continue;
    const auto conf = ReadConf(entry.path());
    const fs::path gif = kPygif / conf.at("input");
    SCOPED_TRACE(gif.filename().string());
    const Bytes bytes = ReadFile(gif);
    TGIFImage image;
    try {
      LoadGif(image, bytes);
    } catch (const Error&) {
      // Files whose first frame cannot be decoded under our rules are
      // covered by the tolerance tests; their header facts still hold.
    }
    EXPECT_EQ(std::string("GIF") + GIFVersionName(image.Version()), conf.at("version"));
    if (image.Count() > 0 && image.FrameIndex() >= 0) {
      EXPECT_EQ(image.ScreenWidth(), std::stoi(conf.at("width")));
      EXPECT_EQ(image.ScreenHeight(), std::stoi(conf.at("height")));
    }
    const std::string loop = conf.at("loop-count");
    if (conf.at("force-animation") == "yes") {
      // The suite plays these as looping animations whatever their blocks
      // say; a document here has exactly the loop block of its file.
    } else if (loop == "infinite") {
      EXPECT_TRUE(image.Looping());
      EXPECT_EQ(image.RepeatCount(), 0);
    } else if (loop == "0") {
      EXPECT_FALSE(image.Looping());
    } else {
      EXPECT_TRUE(image.Looping());
      EXPECT_EQ(image.RepeatCount(), std::min(std::stoi(loop), kMaxRepeatCount));
    }
    if (conf.count("comment") != 0) {
      // A comment before the image stays with the frame; after the last
      // image it is the document's.
      std::string found;
      for (const std::string& line : image.Comment()) found += line;
      if (found.empty() && image.Count() > 0 && image.Frames(0).FindComment() != nullptr) {
        for (const std::string& line : *image.Frames(0).FindComment()) found += line;
      }
      EXPECT_EQ(found, ConfBytes(conf.at("comment")));
    }
    ++checked;
  }
  EXPECT_GT(checked, 80);
}

}  // namespace
}  // namespace vestrin::test
