// The phone readers on files written by hand from the formats' layouts:
// the worked examples of the packing, widths that are not whole pixel
// groups, WBMP's multi-byte sizes, the timing an animation header gives,
// and a table of damaged files for each reader.

#include "import/phone_reader.h"

#include <gtest/gtest.h>

#include "compose/color_reduction.h"
#include "imaging/limits.h"
#include "import/phone_raster.h"
#include "tests/export/export_test_support.h"
#include "tests/support/error_message.h"
#include "tests/support/gif_builder.h"

namespace vestrin {
namespace {

using testing::BitmapOfRows;
using testing::Bytes;
using test::ErrorMessageOf;

// The colours of codes 1 and 2 in the four-colour mode, between black (0) and white (3).
constexpr TColor kGrey1 = 0x808080;
constexpr TColor kGrey2 = 0xC0C0C0;

// Puts byte runs one after another, so that a case can share a fixed header start and give only
// the bytes that differ.
Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes all;
  for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
  return all;
}

// Copies the bitmaps out in frame order, so that they can be compared with an example's list by
// index.
std::vector<TBitmap> FramesOf(TGIFImage& image) {
  std::vector<TBitmap> frames;
  for (int i = 0; i < image.Count(); ++i) frames.push_back(image.Frames(i).Bitmap());
  return frames;
}

// Every code of every mode stands for the colour whose code it is.
TEST(PhoneRaster, EveryCodeGivesTheColourThatPacksToIt) {
  for (const PackingMode mode :
       {PackingMode::k64Colors, PackingMode::k4Colors, PackingMode::k2Colors, PackingMode::k2ColorsWbmp}) {
    // The number of codes follows from the bits a pixel takes: 6 bits give 64, 2 bits give 4, and
    // both two-colour modes have 2.
    const unsigned codes = mode == PackingMode::k64Colors ? 64 : mode == PackingMode::k4Colors ? 4 : 2;
    for (unsigned code = 0; code < codes; ++code) {
      const TColor color = ColorOfCode(code, mode);
      const bool wbmp = mode == PackingMode::k2ColorsWbmp;
      // WBMP is packed here as plain two-colour and turned round in the check below. Its code 0 is
      // black; black packs to 1 in k2Colors, and 1 - 1 gives 0 again.
      const unsigned packed = static_cast<unsigned>(ColorCode(color, wbmp ? PackingMode::k2Colors : mode));
      // WBMP inverts the bits of the two-colour mode.
      EXPECT_EQ(wbmp ? 1 - packed : packed, code) << "mode " << static_cast<int>(mode) << " code " << code;
      // No bit outside the RGB mask may be set. A flag bit there would make the colour differ from
      // plain constants such as clBlack when pixels are compared.
      EXPECT_EQ(color & ~kColorRgbMask, 0u) << "a plain colour";
    }
  }
}

// One well-formed file and the pictures it must give, in frame order. The frames list must not be
// empty, since the test reads the document's size from its first entry.
struct Example {
  const char* what;
  PhoneFormat format;
  Bytes file;
  std::vector<TBitmap> frames;
};

// GoogleTest finds this overload through the namespace of Example and prints the name of the case
// instead of the raw bytes of the structure.
void PrintTo(const Example& e, std::ostream* os) { *os << e.what; }

class PhoneExamples : public ::testing::TestWithParam<Example> {};

// Reads the file into a fresh document and compares it frame by frame. The frame count is asserted
// first, because the loop indexes the expected list by the frames that were read.
TEST_P(PhoneExamples, ReadBackThePixelsTheyWereMadeOf) {
  const Example& e = GetParam();
  TGIFImage image;
  ReadPhoneFile(e.format, e.file, "example", image);
  const std::vector<TBitmap> frames = FramesOf(image);
  ASSERT_EQ(frames.size(), e.frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    EXPECT_EQ(frames[i].Width(), e.frames[i].Width()) << "frame " << i;
    EXPECT_EQ(frames[i].Height(), e.frames[i].Height()) << "frame " << i;
    EXPECT_EQ(frames[i].Pixels(), e.frames[i].Pixels()) << "frame " << i;
  }
  // The document takes its screen size from the picture. The examples with several frames have
  // them all of one size, so the first stands for the rest.
  EXPECT_EQ(image.ScreenWidth(), e.frames[0].Width());
  EXPECT_EQ(image.ScreenHeight(), e.frames[0].Height());
  EXPECT_EQ(image.FrameIndex(), 0);
  EXPECT_EQ(image.Version(), gvUnknown);
  // Phone files carry no offset, transparency or disposal, so these must keep their neutral values
  // in each frame. Leftovers here would change how the document is shown or saved.
  for (int i = 0; i < image.Count(); ++i) {
    const TGIFFrame& frame = image.Frames(i);
    EXPECT_FALSE(frame.HasEncodedData()) << "a frame of its own bitmap, as Assign of a bitmap makes it";
    EXPECT_EQ(frame.TopLeft(), (TPoint{0, 0}));
    EXPECT_EQ(frame.TransparentColor(), clNone);
    EXPECT_EQ(frame.DisposalMethod(), dmUndefined);
  }
}

// Shared by the two-colour layouts, to show the same pixels under opposite bit meanings. In EMS
// and EMA a set bit is black, so the rows are 0xA1 and 0x00; in WBMP a set bit is white, so they
// are 0x5E and 0xFF.
const TBitmap kMode3Picture = BitmapOfRows({
    {clBlack, clWhite, clBlack, clWhite, clWhite, clWhite, clWhite, clBlack},
    {clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite, clWhite},
});

// Pixels are packed from the highest bit down. EmsM64 starts with type 4, width 4 and height 2;
// then 0xC0 0xC0 0xFF splits into 110000, 001100, 000011 and 111111, two bits each of red, green
// and blue: red, green, blue, white. In EmsM4, 0x1B is 00 01 10 11, the four shades in order. In
// EmsM2NarrowerThanItsRows, 0xA7 is 10100111, of which the first five bits are kept. EmsSe has a
// 16-byte header with width 3, height 1 and 2 frames at bytes 9 to 11, then one byte per frame:
// 0x40 starts 010, white, black, white.
INSTANTIATE_TEST_SUITE_P(
    Layouts, PhoneExamples,
    ::testing::Values(
        Example{"EmsM64", PhoneFormat::kEmsM, {0x04, 0x04, 0x02, 0xC0, 0xC0, 0xFF, 0x01, 0x5A, 0xA4},
                {BitmapOfRows({{RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255), clWhite},
                               {clBlack, RGB(85, 85, 85), RGB(170, 170, 170), RGB(170, 85, 0)}})}},
        Example{"EmsM4", PhoneFormat::kEmsM, {0x03, 0x04, 0x02, 0x1B, 0xF0},
                {BitmapOfRows({{clBlack, kGrey1, kGrey2, clWhite}, {clWhite, clWhite, clBlack, clBlack}})}},
        Example{"EmsM2", PhoneFormat::kEmsM, {0x02, 0x08, 0x02, 0xA1, 0x00}, {kMode3Picture}},
        Example{"Wbmp", PhoneFormat::kWbmp, {0x00, 0x00, 0x08, 0x02, 0x5E, 0xFF}, {kMode3Picture}},
        Example{"EmaM2", PhoneFormat::kEmaM, {0x06, 0x08, 0x02, 0x02, 0xA0, 0xA1, 0x00, 0xFF, 0xFF},
                {kMode3Picture, TBitmap(8, 2, clBlack)}},
        // Header width 5 with "Плавная ширина": rows of 8 pixels, the last
        // three of each dropped.
        Example{"EmsM2NarrowerThanItsRows", PhoneFormat::kEmsM, {0x02, 0x05, 0x02, 0xA7, 0x07},
                {BitmapOfRows({{clBlack, clWhite, clBlack, clWhite, clWhite},
                               {clWhite, clWhite, clWhite, clWhite, clWhite}})}},
        // 6 wide in 64 colours: rows of 8 pixels, 6 bytes each.
        Example{"EmsM64NarrowerThanItsRows", PhoneFormat::kEmsM,
                {0x04, 0x06, 0x01, 0xFF, 0xFF, 0xFF, 0x00, 0x0F, 0xFF},
                {BitmapOfRows({{clWhite, clWhite, clWhite, clWhite, clBlack, clBlack}})}},
        // WBMP rows end on a byte: 10 pixels in 2 bytes.
        Example{"WbmpNarrowerThanItsRows", PhoneFormat::kWbmp, {0x00, 0x00, 0x0A, 0x01, 0x80, 0x40},
                {BitmapOfRows({{clWhite, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack, clBlack,
                                clWhite}})}},
        Example{"EmsSe", PhoneFormat::kEmsSe,
                Join({{'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00, 0x03, 0x01, 0x02, 0x0A, 0x00, 0x80, 0x00},
                      {0x40, 0xA0}}),
                {BitmapOfRows({{clWhite, clBlack, clWhite}}), BitmapOfRows({{clBlack, clWhite, clBlack}})}}),
    testing::CaseName());

// Sizes of WBMP beyond one byte: 200 is 0x81 0x48, 300 is 0x82 0x2C.
TEST(PhoneReader, WbmpSizesOfSeveralBytes) {
  // Two zero bytes, then width and height in groups of 7 bits, a set high bit meaning that another
  // byte follows: 0x82 0x2C is 2 * 128 + 44 = 300, and 0x81 0x48 is 1 * 128 + 72 = 200.
  Bytes file = {0x00, 0x00, 0x82, 0x2C, 0x81, 0x48};
  // 38 bytes hold 304 bits, so the last 4 bits of each row are padding.
  const std::size_t rowBytes = (300 + 7) / 8;
  for (int y = 0; y < 200; ++y) {
    // White and black rows alternate, so a wrong row length or a swapped width and height would
    // show. Pixel (299, 0) lies in the last byte of a white row, pixel (0, 199) at the start of
    // the last, black one.
    for (std::size_t i = 0; i < rowBytes; ++i) file.push_back(static_cast<std::uint8_t>(y % 2 == 0 ? 0xFF : 0x00));
  }
  TGIFImage image;
  ReadPhoneFile(PhoneFormat::kWbmp, file, "big.wbmp", image);
  ASSERT_EQ(image.Count(), 1);
  const TBitmap& picture = image.Frames(0).Bitmap();
  EXPECT_EQ(picture.Width(), 300);
  EXPECT_EQ(picture.Height(), 200);
  EXPECT_EQ(picture.Canvas().Pixel(299, 0), clWhite);
  EXPECT_EQ(picture.Canvas().Pixel(0, 199), clBlack);
}

// WBMP's sizes have no bound of their own: a side past what a document
// holds (65535, GIF's 16 bits) is refused with its size, never cut to its
// low 16 bits.
TEST(PhoneReader, WbmpSidesPastTheDocumentAreRefused) {
  // WBMP's multi-byte integers.
  const auto number = [](std::uint32_t value) {
    // The lowest 7 bits make the last byte, whose high bit is clear to end the number. This also
    // gives one byte for the value 0.
    Bytes bytes{static_cast<std::uint8_t>(value & 0x7F)};
    // Higher groups go in front, each with the high bit set. 65536 becomes 0x84 0x80 0x00, and
    // 65535 becomes 0x83 0xFF 0x7F.
    for (value >>= 7; value != 0; value >>= 7) bytes.insert(bytes.begin(), static_cast<std::uint8_t>(0x80 | (value & 0x7F)));
    return bytes;
  };
  // The last accepted side and the first two refused ones. Cut to 16 bits, 65536 would become 0
  // and 65537 would become 1, so the two would go wrong in different ways.
  for (const std::uint32_t side : {65535u, 65536u, 65537u}) {
    for (const bool wide : {true, false}) {
      SCOPED_TRACE(std::to_string(side) + (wide ? " wide" : " high"));
      // The other side stays at 2 or 3, which keeps the pixel total small: the refusal comes from
      // the long side alone.
      const std::uint32_t width = wide ? side : 3;
      const std::uint32_t height = wide ? 2 : side;
      Bytes file = Join({{0x00, 0x00}, number(width), number(height)});
      // The data have the full length the header promises, for example 8193 * 2 = 16386 bytes for
      // 65537 x 2. Otherwise the file could be refused as too short instead.
      file.resize(file.size() + (width + 7) / 8 * height, 0xFF);
      TGIFImage image;
      const std::string message = ErrorMessageOf([&] { ReadPhoneFile(PhoneFormat::kWbmp, file, "w.wbmp", image); });
      if (side == 65535) {
        EXPECT_EQ(message, "(no error)");
        EXPECT_EQ(image.ScreenWidth(), static_cast<int>(width));
        EXPECT_EQ(image.ScreenHeight(), static_cast<int>(height));
        continue;
      }
      EXPECT_EQ(message, "Изображение в файле w.wbmp слишком велико: " + std::to_string(width) + " x " +
                             std::to_string(height) + " точек (ширина и высота должны быть не больше 65535 точек)");
      EXPECT_EQ(image.Count(), 0);
    }
  }
}

// The animation headers' pause and cycles become each frame's delay and the
// document's loop; the picture formats have neither.
TEST(PhoneReader, TimingOfTheAnimationHeaders) {
  TGIFImage ema;
  // The fifth header byte holds both timings: in 0xF3 the high half, 15, is the pause in units of
  // kPhonePauseMilliseconds, and the low half, 3, is the number of cycles. The one pause goes to
  // both frames.
  ReadPhoneFile(PhoneFormat::kEmaM, Bytes{0x06, 0x08, 0x01, 0x02, 0xF3, 0x00, 0xFF}, "a.ema", ema);
  ASSERT_EQ(ema.Count(), 2);
  EXPECT_EQ(ema.Frames(0).AnimateInterval(), 15 * kPhonePauseMilliseconds);
  EXPECT_EQ(ema.Frames(1).AnimateInterval(), 15 * kPhonePauseMilliseconds);
  EXPECT_TRUE(ema.Looping());
  EXPECT_EQ(ema.RepeatCount(), 3);

  TGIFImage se;
  // Here pause and cycles have a byte each, at offsets 12 and 13: 0xFF is a pause of 255 units and
  // 0x00 the endless loop.
  ReadPhoneFile(PhoneFormat::kEmsSe,
                Bytes{'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00, 0x08, 0x01, 0x01, 0xFF, 0x00, 0x80, 0x00, 0x0F},
                "a.ems", se);
  ASSERT_EQ(se.Count(), 1);
  EXPECT_EQ(se.Frames(0).AnimateInterval(), 255 * kPhonePauseMilliseconds);
  EXPECT_TRUE(se.Looping());
  EXPECT_EQ(se.RepeatCount(), 0) << "cycles 0: on and on, as a GIF's loop count 0";

  TGIFImage picture;
  // A still picture must be told apart from an endless animation: it does not loop and its repeat
  // count is 1, not 0.
  ReadPhoneFile(PhoneFormat::kEmsM, Bytes{0x02, 0x08, 0x01, 0x00}, "a.ems", picture);
  EXPECT_EQ(picture.Frames(0).AnimateInterval(), 0);
  EXPECT_FALSE(picture.Looping());
  EXPECT_EQ(picture.RepeatCount(), 1);
}

// One faulty file and the text its error must end with. The expected numbers, such as lengths and
// offsets, are part of the text, so changing a file's bytes may mean changing its message too.
struct Damaged {
  const char* what;
  PhoneFormat format;
  Bytes file;
  std::string message;  // after "Файл f.x "
};

void PrintTo(const Damaged& d, std::ostream* os) { *os << d.what; }

class DamagedPhoneFiles : public ::testing::TestWithParam<Damaged> {};

// Each fault has its message naming the file, the format and the fault;
// nothing is loaded, also into a document that held frames before.
TEST_P(DamagedPhoneFiles, FailWithTheirFaultAndLoadNothing) {
  const Damaged& d = GetParam();
  TGIFImage image;
  // A good file is read first, so the document holds one frame. The count of 0 after the failure
  // then proves that the old frame was dropped, not just that nothing was added.
  ReadPhoneFile(PhoneFormat::kEmsM, Bytes{0x02, 0x08, 0x01, 0x00}, "before.ems", image);
  EXPECT_EQ(ErrorMessageOf([&] { ReadPhoneFile(d.format, d.file, "f.x", image); }), "Файл f.x " + d.message);
  EXPECT_EQ(image.Count(), 0);
}

// The first nine of the 16 header bytes of EMS (SE). A case adds width, height, frames, pause,
// cycles, then 0x80 and 0x00, and after them the pixels.
const Bytes kSeStart = {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x01, 0x00};

// Most cases break one thing in a file that is otherwise in order, so the message shows which
// check caught it. Lengths come from whole rows: EmsSeShort is 16 wide, 2 high with 3 frames, so 2
// * 2 * 3 = 12 bytes are due; WbmpShort is 200 x 2, so 25 * 2 = 50. In WbmpHugeWidth the five
// groups make 8 * 2^28 = 2^31, one more than a signed 32-bit number holds. WbmpEndlessWidth keeps
// the value at 0 while each byte promises another, so the fault is the file's end after 2 + 38 =
// 40 bytes.
INSTANTIATE_TEST_SUITE_P(
    Faults, DamagedPhoneFiles,
    ::testing::Values(
        Damaged{"EmsMEmpty", PhoneFormat::kEmsM, {},
                "(EMS (M)) повреждён: он обрывается в заголовке, длина файла 0 байт"},
        Damaged{"EmsMHeaderCut", PhoneFormat::kEmsM, {0x02, 0x08},
                "(EMS (M)) повреждён: он обрывается в заголовке, длина файла 2 байт"},
        Damaged{"EmsMUnknownType", PhoneFormat::kEmsM, {0x05, 0x08, 0x01, 0x00},
                "не распознан: неизвестный тип изображения 5"},
        Damaged{"EmsMZeroWidth", PhoneFormat::kEmsM, {0x02, 0x00, 0x01},
                "(EMS (M)) повреждён: размер изображения в заголовке 0x1, ширина и высота должны быть больше 0"},
        Damaged{"EmsMZeroHeight", PhoneFormat::kEmsM, {0x04, 0x04, 0x00},
                "(EMS (M)) повреждён: размер изображения в заголовке 4x0, ширина и высота должны быть больше 0"},
        Damaged{"EmsMShort", PhoneFormat::kEmsM, {0x04, 0x04, 0x02, 0xC0, 0xC0, 0xFF, 0x01, 0x5A},
                "(EMS (M)) повреждён: данных меньше, чем обещает заголовок: 5 байт вместо 6"},
        Damaged{"EmsMLong", PhoneFormat::kEmsM, {0x02, 0x08, 0x02, 0xA1, 0x00, 0x00},
                "(EMS (M)) повреждён: данных больше, чем обещает заголовок: 3 байт вместо 2"},
        // Rows of 16 pixels for header width 9 in two colours: 2 bytes, not 1.
        Damaged{"EmsMRowsOfTheHeaderWidth", PhoneFormat::kEmsM, {0x02, 0x09, 0x01, 0xFF},
                "(EMS (M)) повреждён: данных меньше, чем обещает заголовок: 1 байт вместо 2"},
        Damaged{"EmaMHeaderCut", PhoneFormat::kEmaM, {0x06, 0x08, 0x01, 0x01},
                "(EMA (M)) повреждён: он обрывается в заголовке, длина файла 4 байт"},
        Damaged{"EmaMUnknownType", PhoneFormat::kEmaM, {0x09, 0x08, 0x01, 0x01, 0x00, 0x00},
                "не распознан: неизвестный тип изображения 9"},
        Damaged{"EmaMNoFrames", PhoneFormat::kEmaM, {0x06, 0x08, 0x01, 0x00, 0xA0},
                "(EMA (M)) повреждён: в заголовке 0 кадров"},
        Damaged{"EmaMZeroSize", PhoneFormat::kEmaM, {0x07, 0x00, 0x00, 0x01, 0xA0},
                "(EMA (M)) повреждён: размер изображения в заголовке 0x0, ширина и высота должны быть больше 0"},
        Damaged{"EmaMFrameMissing", PhoneFormat::kEmaM, {0x06, 0x08, 0x02, 0x02, 0xA0, 0xA1, 0x00},
                "(EMA (M)) повреждён: данных меньше, чем обещает заголовок: 2 байт вместо 4"},
        Damaged{"EmaMFrameTooMany", PhoneFormat::kEmaM, {0x06, 0x08, 0x01, 0x01, 0xA0, 0xA1, 0x00},
                "(EMA (M)) повреждён: данных больше, чем обещает заголовок: 2 байт вместо 1"},
        Damaged{"EmsSeHeaderCut", PhoneFormat::kEmsSe, Join({kSeStart, {0x08, 0x01, 0x01, 0x0A, 0x00, 0x80}}),
                "(EMS (SE)) повреждён: он обрывается в заголовке, длина файла 15 байт"},
        Damaged{"EmsSeOtherVersion", PhoneFormat::kEmsSe,
                {'E', 'M', 'S', 'R', ' ', '2', 0x01, 0x01, 0x00, 0x08, 0x01, 0x01, 0x0A, 0x00, 0x80, 0x00, 0x00},
                "(EMS (SE)) повреждён: байт 5 заголовка равен 0x32, а должен быть 0x31"},
        Damaged{"EmsSeFixedByte7", PhoneFormat::kEmsSe,
                {'E', 'M', 'S', 'R', ' ', '1', 0x01, 0x02, 0x00, 0x08, 0x01, 0x01, 0x0A, 0x00, 0x80, 0x00, 0x00},
                "(EMS (SE)) повреждён: байт 7 заголовка равен 0x02, а должен быть 0x01"},
        Damaged{"EmsSeFixedByte14", PhoneFormat::kEmsSe,
                Join({kSeStart, {0x08, 0x01, 0x01, 0x0A, 0x00, 0x00, 0x00, 0x00}}),
                "(EMS (SE)) повреждён: байт 14 заголовка равен 0x00, а должен быть 0x80"},
        Damaged{"EmsSeNoFrames", PhoneFormat::kEmsSe, Join({kSeStart, {0x08, 0x01, 0x00, 0x0A, 0x00, 0x80, 0x00}}),
                "(EMS (SE)) повреждён: в заголовке 0 кадров"},
        Damaged{"EmsSeZeroWidth", PhoneFormat::kEmsSe,
                Join({kSeStart, {0x00, 0x01, 0x01, 0x0A, 0x00, 0x80, 0x00}}),
                "(EMS (SE)) повреждён: размер изображения в заголовке 0x1, ширина и высота должны быть больше 0"},
        Damaged{"EmsSeShort", PhoneFormat::kEmsSe, Join({kSeStart, {0x10, 0x02, 0x03, 0x0A, 0x00, 0x80, 0x00}}),
                "(EMS (SE)) повреждён: данных меньше, чем обещает заголовок: 0 байт вместо 12"},
        Damaged{"EmsSeLong", PhoneFormat::kEmsSe,
                Join({kSeStart, {0x08, 0x01, 0x01, 0x0A, 0x00, 0x80, 0x00, 0xFF, 0xFF}}),
                "(EMS (SE)) повреждён: данных больше, чем обещает заголовок: 2 байт вместо 1"},
        Damaged{"WbmpCutInTheWidth", PhoneFormat::kWbmp, {0x00, 0x00, 0x81},
                "(WBMP) повреждён: он обрывается в заголовке, длина файла 3 байт"},
        Damaged{"WbmpCutBeforeTheHeight", PhoneFormat::kWbmp, {0x00, 0x00, 0x08},
                "(WBMP) повреждён: он обрывается в заголовке, длина файла 3 байт"},
        Damaged{"WbmpType1", PhoneFormat::kWbmp, {0x01, 0x00, 0x08, 0x01, 0x00},
                "не распознан: неизвестный тип изображения 1"},
        Damaged{"WbmpExtensionHeaders", PhoneFormat::kWbmp, {0x00, 0x80, 0x08, 0x01, 0x00},
                "(WBMP) повреждён: байт 1 заголовка равен 0x80, а должен быть 0x00"},
        Damaged{"WbmpHugeWidth", PhoneFormat::kWbmp, {0x00, 0x00, 0x88, 0x80, 0x80, 0x80, 0x00, 0x01},
                "(WBMP) повреждён: размер в заголовке слишком велик"},
        Damaged{"WbmpEndlessWidth", PhoneFormat::kWbmp, Join({{0x00, 0x00}, Bytes(38, 0x80)}),
                "(WBMP) повреждён: он обрывается в заголовке, длина файла 40 байт"},
        Damaged{"WbmpZeroHeight", PhoneFormat::kWbmp, {0x00, 0x00, 0x08, 0x00},
                "(WBMP) повреждён: размер изображения в заголовке 8x0, ширина и высота должны быть больше 0"},
        Damaged{"WbmpShort", PhoneFormat::kWbmp, {0x00, 0x00, 0x81, 0x48, 0x02, 0x00},
                "(WBMP) повреждён: данных меньше, чем обещает заголовок: 1 байт вместо 50"},
        Damaged{"WbmpLong", PhoneFormat::kWbmp, {0x00, 0x00, 0x08, 0x01, 0x00, 0x00},
                "(WBMP) повреждён: данных больше, чем обещает заголовок: 2 байт вместо 1"}),
    testing::CaseName());

// A header whose data are all there but whose picture passes the limits is
// refused before any bitmap is made.
TEST(PhoneReader, PicturesBeyondTheLimitsAreRefused) {
  // The limits are changed in a local copy and handed over through the image's read options. Each
  // step below lets the previous limit pass and makes another one fail.
  CoreLimits limits;
  limits.maxBitmapPixels = 1000;
  Bytes wbmp = {0x00, 0x00, 0x81, 0x00, 0x10};  // 128 × 16
  // 128 pixels take 16 bytes a row, for 16 rows. With the data complete, only the 2048 pixels
  // against a limit of 1000 can cause the refusal.
  wbmp.resize(wbmp.size() + 16 * 16, 0xFF);
  TGIFImage image;
  image.SetReadOptions(test::ReadingWithin(limits));
  EXPECT_EQ(ErrorMessageOf([&] { ReadPhoneFile(PhoneFormat::kWbmp, wbmp, "big.wbmp", image); }),
            "Изображение в файле big.wbmp слишком велико: 128 x 16 точек (допустимо не более 1000 точек)");
  EXPECT_EQ(image.Count(), 0);

  // One frame is now well within its own limit, so the sum over the frames is what fails.
  limits.maxBitmapPixels = 1 << 20;
  limits.maxImportedPixels = 100;
  image.SetReadOptions(test::ReadingWithin(limits));
  // Two frames of 8 x 8 in two colours, 8 bytes each. Together they have 128 pixels: over the
  // total of 100, but under the 1000 set for the last read.
  const Bytes ema = {0x06, 0x08, 0x08, 0x02, 0x00, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(ErrorMessageOf([&] { ReadPhoneFile(PhoneFormat::kEmaM, ema, "a.ema", image); }),
            "Слишком много точек в кадрах файла a.ema (допустимо не более 100 точек)");
  limits.maxImportedPixels = 1000;
  // With the pixel total allowed, the two frames now exceed the frame limit of 1.
  limits.maxGifFrames = 1;
  image.SetReadOptions(test::ReadingWithin(limits));
  EXPECT_EQ(ErrorMessageOf([&] { ReadPhoneFile(PhoneFormat::kEmaM, ema, "a.ema", image); }),
            "Слишком много кадров в файле a.ema (допустимо не более 1)");
  EXPECT_EQ(image.Count(), 0);
}

}  // namespace
}  // namespace vestrin
