// The headers of the phone picture files, byte for byte.

#include <gtest/gtest.h>

#include <filesystem>

#include "export/export_settings.h"
#include "export/picture_files.h"
#include "export_test_support.h"

namespace vestrin {
namespace {

using testing::Bytes;
using testing::ErrorMessageOf;
using testing::HexOf;
using testing::Packing;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WriteBytes;

struct HeaderCase {
  const char* what;
  ExportFormat exportFormat;
  int packingMode;
  int headerWidth;
  int bitmapWidth;
  int bitmapHeight;
  int frameCount;
  int cycles;
  int pause;
  Bytes expected;
};

void PrintTo(const HeaderCase& c, std::ostream* os) { *os << c.what; }

class PictureHeaderTest : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(PictureHeaderTest, WritesExactlyTheHeaderBytes) {
  const HeaderCase& c = GetParam();
  ScratchDir dir;
  const std::string name = dir.File("picture");
  // A longer file of the same name is emptied first.
  WriteBytes(name, Bytes(40, 0xEE));

  const TBitmap bitmap(c.bitmapWidth, c.bitmapHeight);
  ASSERT_TRUE(WritePictureHeader(name, bitmap, Packing(c.packingMode), c.exportFormat, c.frameCount, c.headerWidth,
                                 c.cycles, c.pause));
  EXPECT_EQ(HexOf(ReadBytes(name)), HexOf(c.expected));
}

// Columns: format, packing mode, header width, bitmap width × height, frame
// count, cycles, pause.
INSTANTIATE_TEST_SUITE_P(
    Formats, PictureHeaderTest,
    ::testing::Values(
        // "EMS (M)": type (4, 3, 2 for modes 1, 2, 3), width, height.
        HeaderCase{"EmsM_Mode3", ExportFormat::kEmsM, 3, 8, 8, 2, 0, 0, 10, {0x02, 0x08, 0x02}},
        HeaderCase{"EmsM_Mode2", ExportFormat::kEmsM, 2, 4, 4, 2, 0, 0, 10, {0x03, 0x04, 0x02}},
        HeaderCase{
            "EmsM_Mode1_Width300IsModulo256", ExportFormat::kEmsM, 1, 300, 300, 20, 0, 0, 10, {0x04, 0x2C, 0x14}},
        HeaderCase{"EmsM_Height300IsModulo256", ExportFormat::kEmsM, 3, 8, 8, 300, 0, 0, 10, {0x02, 0x08, 0x2C}},
        // The header carries the width argument, not the bitmap's width.
        HeaderCase{"EmsM_HeaderWidthNotBitmapWidth", ExportFormat::kEmsM, 3, 13, 16, 2, 0, 0, 10, {0x02, 0x0D, 0x02}},
        // The frame count is not written by the picture format.
        HeaderCase{"EmsM_FrameCountIgnored", ExportFormat::kEmsM, 3, 8, 8, 2, 7, 3, 10, {0x02, 0x08, 0x02}},

        // "EMA (M)": type (8, 7, 6), width, height, frame count,
        // pause << 4 | cycles.
        HeaderCase{"EmaM_Mode1", ExportFormat::kEmaM, 1, 16, 16, 16, 5, 3, 10, {0x08, 0x10, 0x10, 0x05, 0xA3}},
        HeaderCase{"EmaM_Mode2", ExportFormat::kEmaM, 2, 4, 4, 2, 1, 0, 10, {0x07, 0x04, 0x02, 0x01, 0xA0}},
        HeaderCase{"EmaM_Mode3", ExportFormat::kEmaM, 3, 8, 8, 2, 2, 0, 10, {0x06, 0x08, 0x02, 0x02, 0xA0}},
        // cycles 15 = 0b1111, pause 255 keeps 0b1111: 0b1111'1111.
        HeaderCase{
            "EmaM_Cycles15Pause255", ExportFormat::kEmaM, 3, 8, 8, 2, 1, 15, 255, {0x06, 0x08, 0x02, 0x01, 0xFF}},
        // pause 20 = 0b1'0100 keeps 0b0100: 0b0100'0000.
        HeaderCase{
            "EmaM_Pause20KeepsFourBits", ExportFormat::kEmaM, 3, 8, 8, 2, 1, 0, 20, {0x06, 0x08, 0x02, 0x01, 0x40}},
        HeaderCase{"EmaM_Pause16IsZero", ExportFormat::kEmaM, 3, 8, 8, 2, 1, 2, 16, {0x06, 0x08, 0x02, 0x01, 0x02}},
        HeaderCase{
            "EmaM_FrameCount256IsZero", ExportFormat::kEmaM, 3, 8, 8, 2, 256, 0, 10, {0x06, 0x08, 0x02, 0x00, 0xA0}},

        // "WBMP": 0x00, 0x00, width and height as multi-byte integers
        // (7-bit groups, high first, bit 7 set on all but the last byte).
        HeaderCase{"Wbmp_16x2", ExportFormat::kWbmp, 4, 16, 16, 2, 0, 0, 10, {0x00, 0x00, 0x10, 0x02}},
        // 200 = 0b1'1001000: 0b1000'0001 0b0100'1000; 64 = 0x40.
        HeaderCase{"Wbmp_200x64", ExportFormat::kWbmp, 4, 200, 200, 64, 0, 0, 10, {0x00, 0x00, 0x81, 0x48, 0x40}},
        // 127 fits one byte; 128 = 0b1'0000000: 0x81 0x00.
        HeaderCase{"Wbmp_127x128", ExportFormat::kWbmp, 4, 127, 127, 128, 0, 0, 10, {0x00, 0x00, 0x7F, 0x81, 0x00}},
        // 300 = 0b10'0101100: 0x82 0x2C, no modulo in WBMP.
        HeaderCase{"Wbmp_300x1", ExportFormat::kWbmp, 4, 300, 304, 1, 0, 0, 10, {0x00, 0x00, 0x82, 0x2C, 0x01}},
        // 16384 = 2^14: three bytes 0x81 0x80 0x00.
        HeaderCase{"Wbmp_16384x0", ExportFormat::kWbmp, 4, 16384, 8, 0, 0, 0, 10, {0x00, 0x00, 0x81, 0x80, 0x00, 0x00}},
        HeaderCase{"Wbmp_HeaderWidth13", ExportFormat::kWbmp, 4, 13, 16, 2, 0, 0, 10, {0x00, 0x00, 0x0D, 0x02}},

        // "EMS (SE)": "EMSR 1", 01 01 00, width, height, frames, pause,
        // cycles, 80 00 (pause before cycles, a whole byte each).
        HeaderCase{"EmsSe_101x80",
                   ExportFormat::kEmsSe,
                   3,
                   101,
                   104,
                   80,
                   12,
                   0,
                   10,
                   {0x45, 0x4D, 0x53, 0x52, 0x20, 0x31, 0x01, 0x01, 0x00, 0x65, 0x50, 0x0C, 0x0A, 0x00, 0x80, 0x00}},
        HeaderCase{"EmsSe_AnyPackingModeModulo256",
                   ExportFormat::kEmsSe,
                   1,
                   264,
                   264,
                   257,
                   300,
                   15,
                   255,
                   {0x45, 0x4D, 0x53, 0x52, 0x20, 0x31, 0x01, 0x01, 0x00, 0x08, 0x01, 0x2C, 0xFF, 0x0F, 0x80, 0x00}}),
    testing::CaseName());

struct RejectedCase {
  ExportFormat exportFormat;
  int packingMode;
};

// A number that is no export format.
constexpr ExportFormat NoFormat(int value) { return static_cast<ExportFormat>(value); }

void PrintTo(const RejectedCase& c, std::ostream* os) {
  *os << "format " << static_cast<int>(c.exportFormat) << ", packing mode " << c.packingMode;
}

class RejectedHeaderTest : public ::testing::TestWithParam<RejectedCase> {};

// A format with no header for the packing mode touches no file: a missing
// file is not created, an existing one keeps its content.
TEST_P(RejectedHeaderTest, ReturnsFalseAndTouchesNoFile) {
  const RejectedCase& c = GetParam();
  ScratchDir dir;
  const TBitmap bitmap(8, 2);
  const std::string missing = dir.File("missing");
  EXPECT_FALSE(WritePictureHeader(missing, bitmap, Packing(c.packingMode), c.exportFormat, 1, 8, 0, 10));
  EXPECT_FALSE(std::filesystem::exists(missing));

  const std::string existing = dir.File("existing");
  const Bytes before = {1, 2, 3, 4, 5, 6, 7};
  WriteBytes(existing, before);
  EXPECT_FALSE(WritePictureHeader(existing, bitmap, Packing(c.packingMode), c.exportFormat, 1, 8, 0, 10));
  EXPECT_EQ(ReadBytes(existing), before);
}

INSTANTIATE_TEST_SUITE_P(Combinations, RejectedHeaderTest,
                         ::testing::Values(RejectedCase{ExportFormat::kEmsM, 4}, RejectedCase{ExportFormat::kEmsM, 0},
                                           RejectedCase{ExportFormat::kEmaM, 4}, RejectedCase{ExportFormat::kEmaM, 5},
                                           RejectedCase{ExportFormat::kWbmp, 1}, RejectedCase{ExportFormat::kWbmp, 3},
                                           RejectedCase{ExportFormat::kBmp, 3}, RejectedCase{NoFormat(5), 3},
                                           RejectedCase{NoFormat(-1), 3}));

TEST(PictureHeaderErrors, FileThatCannotBeCreatedNamesIt) {
  ScratchDir dir;
  const std::string name = dir.File("no-such-folder/pic0000.ems");
  EXPECT_EQ(ErrorMessageOf(
                [&] { (void)WritePictureHeader(name, TBitmap(8, 2), Packing(3), ExportFormat::kEmsM, 0, 8, 0, 10); }),
            "Невозможно создать файл " + name + ": No such file or directory");
}

TEST(PictureHeaderErrors, FullDiskIsAnErrorNotSuccess) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "/dev/full is missing: no full device to write to";
  EXPECT_EQ(ErrorMessageOf([] {
              (void)WritePictureHeader("/dev/full", TBitmap(8, 2), Packing(3), ExportFormat::kEmsM, 0, 8, 0, 10);
            }),
            "Невозможно записать файл /dev/full: No space left on device");
}

}  // namespace
}  // namespace vestrin
