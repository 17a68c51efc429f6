// WBMP files written by the export read back as the expected pixels in three
// independent readers: netpbm's wbmptopbm, ImageMagick and Qt's WBMP plugin
// (which accepts only data of exactly height × ceil(width / 8) bytes).

#include <gtest/gtest.h>

#include <cctype>
#include <sstream>

#include "compose/result_compositor.h"
#include "export/export_command.h"
#include "export_test_support.h"

namespace vestrin {
namespace {

using testing::DocumentOf;
using testing::FakeExportDialogs;
using testing::FramePicture;
using testing::HasProgram;
using testing::RunShell;
using testing::ScratchDir;

// A bilevel picture as a reader gives it: true for black.
struct Bilevel {
  int width = 0;
  int height = 0;
  std::vector<bool> black;
  bool operator==(const Bilevel&) const = default;
};

std::string Describe(const Bilevel& p) {
  std::ostringstream text;
  text << p.width << "x" << p.height << "\n";
  for (int y = 0; y < p.height; ++y) {
    for (int x = 0; x < p.width; ++x) text << (p.black[static_cast<std::size_t>(y * p.width + x)] ? '#' : '.');
    text << "\n";
  }
  return text.str();
}

// Reads the PBM images, plain (P1) or raw (P4), that follow one another in
// a reader's output.
class PbmReader {
 public:
  explicit PbmReader(const std::string& data) : data_(data) {}

  std::vector<Bilevel> ReadAll() {
    std::vector<Bilevel> images;
    for (SkipSpace(); pos_ < data_.size(); SkipSpace()) images.push_back(ReadOne());
    return images;
  }

 private:
  Bilevel ReadOne() {
    if (data_.compare(pos_, 2, "P1") != 0 && data_.compare(pos_, 2, "P4") != 0) {
      throw std::runtime_error("not a PBM image: " + data_.substr(pos_, 40));
    }
    const bool raw = data_[pos_ + 1] == '4';
    pos_ += 2;
    Bilevel p;
    p.width = Number();
    p.height = Number();
    const auto width = static_cast<std::size_t>(p.width);
    p.black.resize(width * static_cast<std::size_t>(p.height));
    if (raw) {
      ++pos_;  // the single whitespace after the height
      const std::size_t rowBytes = (width + 7) / 8;
      if (data_.size() < pos_ + rowBytes * static_cast<std::size_t>(p.height)) throw std::runtime_error("short P4");
      for (std::size_t i = 0; i < p.black.size(); ++i) {
        const std::size_t x = i % width;
        const auto byte = static_cast<unsigned char>(data_[pos_ + (i / width) * rowBytes + x / 8]);
        p.black[i] = ((byte >> (7 - x % 8)) & 1) != 0;  // 1 is black, first pixel in bit 7
      }
      pos_ += rowBytes * static_cast<std::size_t>(p.height);
    } else {
      for (std::size_t i = 0; i < p.black.size(); ++i) {
        SkipSpace();
        if (pos_ >= data_.size()) throw std::runtime_error("short P1");
        p.black[i] = data_[pos_++] == '1';
      }
    }
    return p;
  }

  void SkipSpace() {
    while (pos_ < data_.size()) {
      if (data_[pos_] == '#') {
        while (pos_ < data_.size() && data_[pos_] != '\n') ++pos_;
      } else if (std::isspace(static_cast<unsigned char>(data_[pos_])) != 0) {
        ++pos_;
      } else {
        break;
      }
    }
  }

  int Number() {
    SkipSpace();
    int v = 0;
    while (pos_ < data_.size() && std::isdigit(static_cast<unsigned char>(data_[pos_])) != 0) {
      v = v * 10 + (data_[pos_++] - '0');
    }
    return v;
  }

  const std::string& data_;
  std::size_t pos_ = 0;
};

// The first `width` columns of a result frame in two colours.
Bilevel Expected(const TBitmap& frame, int width) {
  Bilevel p{width, frame.Height(), {}};
  for (int y = 0; y < frame.Height(); ++y) {
    for (int x = 0; x < width; ++x) p.black.push_back(frame.Canvas().Pixel(x, y) != clWhite);
  }
  return p;
}

// A reader turns the files, in order, into PBM images on its standard output.
struct Reader {
  const char* name;
  std::string program;  // what must be installed
  std::string command;  // %s: the files, each in single quotes
  const char* missing;  // why a test skips without it
};

std::vector<Reader> Readers() {
  return {
      {"wbmptopbm", "wbmptopbm", "for f in %s; do wbmptopbm \"$f\" || exit 1; done 2>/dev/null",
       "netpbm's wbmptopbm is not installed (Debian netpbm)"},
      // "wbmp:" because WBMP has no signature to be recognised by.
      {"ImageMagick", "convert-im6.q16", "convert-im6.q16 %s pbm:- 2>/dev/null",
       "ImageMagick's convert-im6.q16 is not installed (Debian imagemagick)"},
      {"Qt", VESTRIN_QT_WBMP_READER, "QT_QPA_PLATFORM=offscreen '" VESTRIN_QT_WBMP_READER "' %s 2>/dev/null",
       "the Qt WBMP reader was not built: Qt 6 Gui was not found when configuring"},
  };
}

std::string ReaderCommand(const Reader& reader, const std::vector<std::string>& files) {
  std::string list;
  for (const std::string& file : files) {
    list += (list.empty() ? "'" : " '") + std::string(reader.program == "convert-im6.q16" ? "wbmp:" : "") + file + "'";
  }
  std::string command = reader.command;
  command.replace(command.find("%s"), 2, list);
  return command;
}

struct WbmpCase {
  const char* what;
  int width;
  int height;
  bool smoothWidth;
};

void PrintTo(const WbmpCase& c, std::ostream* os) { *os << c.what; }

class WbmpReadersTest : public ::testing::TestWithParam<WbmpCase> {};

// A three-frame animation of the given size: a diagonal pattern, a frame with
// a transparent patch, and a frame of colours that reduce to both black and
// white; exported as "WBMP", each file read by each reader.
TEST_P(WbmpReadersTest, ReadersSeeTheComposedFrames) {
  const WbmpCase& c = GetParam();
  TBitmap first(c.width, c.height, clWhite);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      if ((x + 2 * y) % 5 == 0 || x == 0) first.Canvas().SetPixel(x, y, clBlack);
    }
  }
  TBitmap patch(std::max(1, c.width / 2), std::max(1, c.height / 2), clBlack);
  patch.Canvas().SetPixel(0, 0, clFuchsia);
  TBitmap colours(c.width, c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      colours.Canvas().SetPixel(x, y, RGB(static_cast<std::uint8_t>(x * 7), static_cast<std::uint8_t>(y * 11), 128));
    }
  }
  auto image = DocumentOf(
      std::vector<FramePicture>{{first}, {patch, {c.width / 3, c.height / 3}, clFuchsia, dmLeave}, {colours}});

  ScratchDir dir;
  ExportSettings s;
  s.format = ExportFormat::kWbmp;
  s.compose.colorMode = ColorMode::k2;
  s.smoothWidth = c.smoothWidth;
  FakeExportDialogs dialogs(dir.File("pic"), true);
  ASSERT_EQ(ExportFrames(*image, s, dialogs, nullptr), ExportOutcome::kWritten);

  // What the readers should see: the composed frames, widened to whole
  // bytes, cut to the header width.
  const int rowWidth = (c.width + 7) / 8 * 8;
  const int headerWidth = c.smoothWidth ? c.width : rowWidth;
  std::vector<Bilevel> expected;
  std::unique_ptr<TBitmap> frame;
  for (int i = 0; i < image->Count(); ++i) {
    frame = ComposeResultFrame(*image, i, std::move(frame), s.compose, nullptr);
    frame->Canvas().Brush.Color = clWhite;
    frame->SetWidth(rowWidth);
    expected.push_back(Expected(*frame, headerWidth));
  }

  std::vector<std::string> files;
  for (int i = 0; i < image->Count(); ++i) files.push_back(dir.File("pic000" + std::to_string(i) + ".wbmp"));

  std::string skipped;
  for (const Reader& reader : Readers()) {
    SCOPED_TRACE(reader.name);
    if (!HasProgram(reader.program)) {
      skipped += std::string(reader.missing) + "; ";
      continue;
    }
    const testing::ShellResult result = RunShell(ReaderCommand(reader, files));
    if (result.exitCode == 77) {
      skipped += "Qt has no WBMP image plugin (Debian qt6-image-formats-plugins); ";
      continue;
    }
    ASSERT_EQ(result.exitCode, 0) << "the files do not read";
    const std::vector<Bilevel> seen = PbmReader(result.out).ReadAll();
    ASSERT_EQ(seen.size(), expected.size());
    for (std::size_t i = 0; i < seen.size(); ++i) {
      EXPECT_EQ(Describe(seen[i]), Describe(expected[i])) << "frame " << i;
    }
  }
  if (!skipped.empty()) GTEST_SKIP() << "not checked by every reader: " << skipped;
}

INSTANTIATE_TEST_SUITE_P(Sizes, WbmpReadersTest,
                         ::testing::Values(WbmpCase{"Width13Corrected", 13, 5, false},
                                           WbmpCase{"Width13Smooth", 13, 5, true}, WbmpCase{"OnePixel", 1, 1, true},
                                           // Sizes of two-byte WBMP integers.
                                           WbmpCase{"Width200Smooth", 200, 3, true},
                                           WbmpCase{"Width130Height129", 130, 129, false}),
                         testing::CaseName());

}  // namespace
}  // namespace vestrin
