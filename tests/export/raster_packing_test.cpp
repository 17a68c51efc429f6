// Packed rasters of the phone formats, byte for byte, and the linear pixel
// access behind them.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "export/export_settings.h"
#include "export/picture_files.h"
#include "export/raster_packer.h"
#include "export_test_support.h"

namespace vestrin {
namespace {

using testing::BitmapOfRows;
using testing::Bytes;
using testing::ErrorMessageOf;
using testing::HexOf;
using testing::Packing;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

constexpr TColor W = clWhite;
constexpr TColor B = clBlack;
constexpr TColor kGrey80 = RGB(128, 128, 128);
constexpr TColor kGreyC0 = RGB(192, 192, 192);

// Packs the bitmap into a file that holds a 1-byte marker and returns what
// the append added after it.
Bytes Packed(const TBitmap& bitmap, int packingMode) {
  ScratchDir dir;
  const std::string name = dir.File("raster");
  WriteBytes(name, {0x5A});
  EXPECT_TRUE(AppendPackedRaster(name, bitmap, Packing(packingMode)));
  const Bytes all = ReadBytes(name);
  EXPECT_EQ(all.at(0), 0x5A) << "the append must not change what was there";
  return Bytes(all.begin() + 1, all.end());
}

struct PackingCase {
  const char* what;
  int packingMode;
  TBitmap bitmap;
  Bytes expected;
};

void PrintTo(const PackingCase& c, std::ostream* os) { *os << c.what; }

class RasterPackingTest : public ::testing::TestWithParam<PackingCase> {};

TEST_P(RasterPackingTest, AppendsExactlyThesePackedBytes) {
  const PackingCase& c = GetParam();
  EXPECT_EQ(HexOf(Packed(c.bitmap, c.packingMode)), HexOf(c.expected));
}

// The same bytes from rows handed over one at a time, each in a buffer
// that the next row overwrites, as a writer whose rows are composed as they
// are packed gives them: every row asked for once, from the top down.
TEST_P(RasterPackingTest, RowsOneAtATimePackTheSame) {
  const PackingCase& c = GetParam();
  std::vector<int> asked;
  std::vector<TColor> handed;
  Bytes out{0x5A};
  ASSERT_TRUE(PackRows(
      c.bitmap.Width(), c.bitmap.Height(),
      [&](int y) {
        asked.push_back(y);
        handed.assign(c.bitmap.Row(y), c.bitmap.Row(y) + c.bitmap.Width());
        return static_cast<const TColor*>(handed.data());
      },
      Packing(c.packingMode), out));
  ASSERT_EQ(out.at(0), 0x5A) << "the packing must not change what was there";
  EXPECT_EQ(HexOf(Bytes(out.begin() + 1, out.end())), HexOf(c.expected));
  std::vector<int> topDown;
  for (int y = 0; c.bitmap.Width() > 0 && y < c.bitmap.Height(); ++y) topDown.push_back(y);
  EXPECT_EQ(asked, topDown);
  for (int mode : {0, 5}) {
    Bytes none;
    EXPECT_FALSE(PackRows(c.bitmap.Width(), c.bitmap.Height(), [&](int y) { return c.bitmap.Row(y); }, Packing(mode),
                          none));
    EXPECT_TRUE(none.empty());
  }
}

INSTANTIATE_TEST_SUITE_P(
    WorkedExamples, RasterPackingTest,
    ::testing::Values(
        // Codes 48 12 3 63 | 0 21 42 36, 6 bits each:
        // 110000 001100 000011 111111 -> 11000000 11000000 11111111
        // 000000 010101 101010 100100 -> 00000001 01011010 10100100
        PackingCase{"Mode1_4x2",
                    1,
                    BitmapOfRows({{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
                                  {RGB(0, 0, 0), RGB(85, 85, 85), RGB(170, 170, 170), RGB(170, 85, 0)}}),
                    {0b1100'0000, 0b1100'0000, 0b1111'1111, 0b0000'0001, 0b0101'1010, 0b1010'0100}},
        // Codes 0 1 2 3 | 3 3 0 0, 2 bits each: 00 01 10 11 | 11 11 00 00.
        PackingCase{
            "Mode2_4x2", 2, BitmapOfRows({{B, kGrey80, kGreyC0, W}, {W, W, B, B}}), {0b00'01'10'11, 0b11'11'00'00}},
        // Black is 1, white 0: 1010 0001 | 0000 0000.
        PackingCase{"Mode3_8x2",
                    3,
                    BitmapOfRows({{B, W, B, W, W, W, W, B}, {W, W, W, W, W, W, W, W}}),
                    {0b1010'0001, 0b0000'0000}},
        // The same inverted, white is 1: 0101 1110 | 1111 1111.
        PackingCase{"Mode4_8x2",
                    4,
                    BitmapOfRows({{B, W, B, W, W, W, W, B}, {W, W, W, W, W, W, W, W}}),
                    {0b0101'1110, 0b1111'1111}},
        // Only exact white is white: 0xFEFFFF (red 254) counts as black.
        PackingCase{
            "Mode3_NearWhiteIsBlack", 3, BitmapOfRows({{W, RGB(254, 255, 255), W, W, W, W, W, W}}), {0b0100'0000}},
        PackingCase{
            "Mode4_NearWhiteIsBlack", 4, BitmapOfRows({{W, RGB(254, 255, 255), W, W, W, W, W, W}}), {0b1011'1111}},
        // Groups run across rows: a 2 × 4 bitmap in mode 2 is two groups of
        // rows 0-1 and rows 2-3.
        PackingCase{"Mode2_GroupsSpanRows",
                    2,
                    BitmapOfRows({{W, B}, {kGrey80, kGreyC0}, {B, B}, {W, W}}),
                    {0b11'00'01'10, 0b00'00'11'11}}),
    testing::CaseName());

// A pixel count that is not a whole number of groups: the last group is
// written whole, each position past the last pixel reading 0xFFFFFFFF, which
// codes as 63 (mode 1), 0 (mode 2), 1 (mode 3) and 0 after inversion (mode 4).
INSTANTIATE_TEST_SUITE_P(
    PartialLastGroup, RasterPackingTest,
    ::testing::Values(
        // Black 000000, then 63 63 63: 000000 111111 111111 111111.
        PackingCase{"Mode1_1x1", 1, BitmapOfRows({{B}}), {0b0000'0011, 0b1111'1111, 0b1111'1111}},
        // Four whites, then white 11 and three outside 00.
        PackingCase{"Mode2_5x1", 2, BitmapOfRows({{W, W, W, W, W}}), {0b11'11'11'11, 0b11'00'00'00}},
        // Nine whites: 0000 0000, then white 0 and seven outside 1.
        PackingCase{"Mode3_3x3", 3, BitmapOfRows({{W, W, W}, {W, W, W}, {W, W, W}}), {0b0000'0000, 0b0111'1111}},
        PackingCase{"Mode4_3x3", 4, BitmapOfRows({{W, W, W}, {W, W, W}, {W, W, W}}), {0b1111'1111, 0b1000'0000}}),
    testing::CaseName());

// A bitmap without pixels appends nothing and still succeeds.
INSTANTIATE_TEST_SUITE_P(NoPixels, RasterPackingTest,
                         ::testing::Values(PackingCase{"Mode1_0x5", 1, TBitmap(0, 5), {}},
                                           PackingCase{"Mode3_8x0", 3, TBitmap(8, 0), {}},
                                           PackingCase{"Mode4_Empty", 4, TBitmap(), {}}),
                         testing::CaseName());

TEST(RasterPacking, FrameSizesFollowTheGroups) {
  // 16 × 3 = 48 pixels: 36 bytes in mode 1, 12 in mode 2, 6 in modes 3 and 4.
  const TBitmap bitmap(16, 3, RGB(10, 200, 30));
  EXPECT_EQ(Packed(bitmap, 1).size(), 36u);
  EXPECT_EQ(Packed(bitmap, 2).size(), 12u);
  EXPECT_EQ(Packed(bitmap, 3).size(), 6u);
  EXPECT_EQ(Packed(bitmap, 4).size(), 6u);
}

// The worked files: header, then the packed frames, appended one after the
// other with nothing between them.
TEST(PictureFiles, WorkedExampleFiles) {
  ScratchDir dir;
  const TBitmap mode1 = BitmapOfRows({{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), RGB(255, 255, 255)},
                                      {RGB(0, 0, 0), RGB(85, 85, 85), RGB(170, 170, 170), RGB(170, 85, 0)}});
  const TBitmap mode2 = BitmapOfRows({{B, kGrey80, kGreyC0, W}, {W, W, B, B}});
  const TBitmap twoColour = BitmapOfRows({{B, W, B, W, W, W, W, B}, {W, W, W, W, W, W, W, W}});
  const TBitmap black(8, 2, clBlack);

  struct FileCase {
    const char* name;
    const TBitmap* frames[2];
    int packingMode;
    ExportFormat exportFormat;
    int frameCount;
    Bytes expected;
  };
  const FileCase cases[] = {
      {"m1.ems", {&mode1, nullptr}, 1, ExportFormat::kEmsM, 0, {0x04, 0x04, 0x02, 0xC0, 0xC0, 0xFF, 0x01, 0x5A, 0xA4}},
      {"m2.ems", {&mode2, nullptr}, 2, ExportFormat::kEmsM, 0, {0x03, 0x04, 0x02, 0x1B, 0xF0}},
      {"m3.ems", {&twoColour, nullptr}, 3, ExportFormat::kEmsM, 0, {0x02, 0x08, 0x02, 0xA1, 0x00}},
      {"m4.wbmp", {&twoColour, nullptr}, 4, ExportFormat::kWbmp, 0, {0x00, 0x00, 0x08, 0x02, 0x5E, 0xFF}},
      {"anim.ema",
       {&twoColour, &black},
       3,
       ExportFormat::kEmaM,
       2,
       {0x06, 0x08, 0x02, 0x02, 0xA0, /* frame 0 */ 0xA1, 0x00, /* frame 1 */ 0xFF, 0xFF}},
  };
  for (const FileCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string name = dir.File(c.name);
    ASSERT_TRUE(WritePictureHeader(name, *c.frames[0], Packing(c.packingMode), c.exportFormat, c.frameCount,
                                   c.frames[0]->Width(), 0, 10));
    for (const TBitmap* frame : c.frames) {
      if (frame != nullptr) {
        ASSERT_TRUE(AppendPackedRaster(name, *frame, Packing(c.packingMode)));
      }
    }
    EXPECT_EQ(HexOf(ReadBytes(name)), HexOf(c.expected));
  }
}

TEST(PictureFiles, PackingModeOutsideOneToFourOpensNoFile) {
  ScratchDir dir;
  const TBitmap bitmap(8, 2);
  for (int mode : {0, 5, -1, 64}) {
    SCOPED_TRACE(mode);
    // A missing file would fail to open: false instead shows it is not opened.
    EXPECT_FALSE(AppendPackedRaster(dir.File("missing"), bitmap, Packing(mode)));
    EXPECT_FALSE(std::filesystem::exists(dir.File("missing")));
    const std::string existing = dir.File("existing");
    WriteBytes(existing, {1, 2, 3});
    EXPECT_FALSE(AppendPackedRaster(existing, bitmap, Packing(mode)));
    EXPECT_EQ(ReadBytes(existing), (Bytes{1, 2, 3}));
  }
}

TEST(PictureFiles, AppendToAMissingFileNamesIt) {
  ScratchDir dir;
  const std::string name = dir.File("pic0000.ems");
  EXPECT_EQ(ErrorMessageOf([&] { (void)AppendPackedRaster(name, TBitmap(8, 2), Packing(3)); }),
            "Невозможно открыть файл " + name + ": No such file or directory");
  EXPECT_FALSE(std::filesystem::exists(name));
}

TEST(PictureFiles, FullDiskIsAnErrorNotSuccess) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing: no full device to write to";
  EXPECT_EQ(ErrorMessageOf([] { (void)AppendPackedRaster("/dev/full", TBitmap(16, 2), Packing(3)); }),
            "Невозможно записать файл /dev/full: No space left on device");
}

TEST(PixelAtIndex, WalksRowsLeftToRightAndGivesAllOnesOutside) {
  const TBitmap bitmap = BitmapOfRows({{RGB(1, 0, 0), RGB(2, 0, 0), RGB(3, 0, 0)},  //
                                       {RGB(4, 0, 0), RGB(5, 0, 0), RGB(6, 0, 0)}});
  for (long long k = 0; k < 6; ++k) EXPECT_EQ(PixelAtIndex(bitmap, k), RGB(static_cast<std::uint8_t>(k + 1), 0, 0));
  for (long long k : {6LL, 7LL, -1LL, 1LL << 40}) EXPECT_EQ(PixelAtIndex(bitmap, k), 0xFFFFFFFFu) << k;
  // No pixels: every index is outside (and no division by a zero width).
  EXPECT_EQ(PixelAtIndex(TBitmap(), 0), 0xFFFFFFFFu);
  EXPECT_EQ(PixelAtIndex(TBitmap(0, 4), 2), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace vestrin
