// The reader of Qt's picture formats on PNG, JPEG, BMP and WebP files made
// by the tests: opaque colours exactly as the plugin decodes them,
// transparency as a GIF has it, an animation's frames with their delays and
// loop, and the limits checked before a hostile picture is decoded.

#include "qtimport/qt_picture_reader.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImageReader>

#include "imaging/limits.h"
#include "picture_files.h"
#include "tests/export/export_test_support.h"
#include "tests/support/error_message.h"
#include "tests/support/limits_guard.h"

namespace vestrin {
namespace {

using testing::Bytes;
using test::ErrorMessageOf;

// What Qt's own reader decodes from the bytes, as colours of ours.
TBitmap QtDecoded(const Bytes& bytes) {
  QBuffer buffer;
  buffer.setData(QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
  TBitmap bitmap(image.width(), image.height());
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QRgb p = image.pixel(x, y);
      bitmap.Canvas().SetPixel(x, y, RGB(static_cast<std::uint8_t>(qRed(p)), static_cast<std::uint8_t>(qGreen(p)),
                                         static_cast<std::uint8_t>(qBlue(p))));
    }
  }
  return bitmap;
}

TBitmap BitmapOf(const QImage& picture) { return QtDecoded(testing::PictureBytes(picture, "png")); }

struct Still {
  const char* what;
  const char* format;
  int quality;
  bool lossless;  // the file holds the picture's colours exactly
};

void PrintTo(const Still& s, std::ostream* os) { *os << s.what; }

class StillPictures : public ::testing::TestWithParam<Still> {};

TEST_P(StillPictures, OpenAsOneOpaqueFrameOfTheirColours) {
  const Still& s = GetParam();
  const QImage picture = testing::ColourfulPicture(23, 17);
  const Bytes bytes = testing::PictureBytes(picture, s.format, s.quality);
  ASSERT_FALSE(bytes.empty()) << "Qt cannot write " << s.format;
  QtPictureReader reader;
  TGIFImage image;
  ASSERT_EQ(reader.Read(bytes, "f", image), std::string(s.format));
  ASSERT_EQ(image.Count(), 1);
  const TGIFFrame& frame = image.Frames(0);
  EXPECT_EQ(image.ScreenWidth(), 23);
  EXPECT_EQ(image.ScreenHeight(), 17);
  EXPECT_EQ(frame.TransparentColor(), clNone);
  EXPECT_EQ(frame.AnimateInterval(), 0);
  EXPECT_EQ(frame.DisposalMethod(), dmUndefined);
  EXPECT_FALSE(image.Looping());
  EXPECT_EQ(image.RepeatCount(), 1);
  EXPECT_EQ(image.FrameIndex(), 0);
  EXPECT_EQ(image.Version(), gvUnknown);
  const TBitmap& pixels = image.Frames(0).Bitmap();
  EXPECT_EQ(pixels.Pixels(), QtDecoded(bytes).Pixels()) << "every colour as the plugin decodes it";
  if (s.lossless) {
    EXPECT_EQ(pixels.Pixels(), BitmapOf(picture).Pixels());
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, StillPictures,
                         ::testing::Values(Still{"Png", "png", -1, true}, Still{"Bmp", "bmp", -1, true},
                                           Still{"Jpeg", "jpeg", 90, false}, Still{"WebpLossless", "webp", 100, true},
                                           Still{"WebpLossy", "webp", 50, false}),
                         testing::CaseName());

// Pixels of alpha 0, and only those, are transparent: they carry the
// transparency mark and a colour no other pixel has. Every other pixel
// shows in its colour, unblended, however little its alpha.
TEST(QtPictureReader, TransparencyAsAGifHasIt) {
  QImage picture(4, 2, QImage::Format_ARGB32);
  picture.setPixel(0, 0, qRgba(10, 20, 30, 0));
  picture.setPixel(1, 0, qRgba(40, 50, 60, 127));
  picture.setPixel(2, 0, qRgba(70, 80, 90, 128));
  picture.setPixel(3, 0, qRgba(255, 0, 255, 255));  // fuchsia is taken
  picture.setPixel(0, 1, qRgba(0, 0, 0, 255));
  picture.setPixel(1, 1, qRgba(1, 2, 3, 200));
  picture.setPixel(2, 1, qRgba(255, 255, 255, 255));
  picture.setPixel(3, 1, qRgba(255, 255, 255, 1));
  QtPictureReader reader;
  TGIFImage image;
  ASSERT_EQ(reader.Read(testing::PictureBytes(picture, "png"), "f", image), "png");
  const TGIFFrame& frame = image.Frames(0);
  const TColor transparent = frame.TransparentColor();
  ASSERT_NE(transparent, clNone);
  EXPECT_EQ(frame.DisposalMethod(), dmRestoreBackground);
  const TBitmap& bitmap = image.Frames(0).Bitmap();
  const TColor marked = TransparentPixelOf(transparent);
  const std::vector<TColor> expected = {marked,  RGB(40, 50, 60), RGB(70, 80, 90), clFuchsia,
                                        clBlack, RGB(1, 2, 3),    clWhite,         clWhite};
  EXPECT_EQ(std::vector<TColor>(bitmap.Pixels()), expected);
  for (const TColor kept : {RGB(40, 50, 60), RGB(70, 80, 90), clFuchsia, clBlack, RGB(1, 2, 3), clWhite}) {
    EXPECT_NE(transparent, kept);
  }

  // Fuchsia when it is free.
  QImage free(2, 1, QImage::Format_ARGB32);
  free.setPixel(0, 0, qRgba(0, 0, 0, 0));
  free.setPixel(1, 0, qRgba(9, 9, 9, 255));
  TGIFImage other;
  reader.Read(testing::PictureBytes(free, "png"), "f", other);
  EXPECT_EQ(other.Frames(0).TransparentColor(), clFuchsia);
}

// The reply the helper sends, written a band of rows at a time from the
// plugin's picture, is the reply of the document Read() gives, byte for
// byte: opaque and transparent pictures, 1-bit and 8-bit ones, several
// bands high, and an animation.
TEST(QtPictureReader, TheStreamedReplyIsTheDocumentsReply) {
  QImage transparent(70, 130, QImage::Format_ARGB32);
  transparent.fill(qRgba(255, 0, 255, 255));  // fuchsia taken: another colour is chosen
  for (int y = 0; y < 130; y += 3) transparent.setPixel(y % 70, y, qRgba(1, 2, 3, 10));
  QImage mono(100, 200, QImage::Format_Mono);
  mono.fill(1);
  for (int y = 0; y < 200; ++y) mono.setPixel(y % 100, y, 0);
  QImage grey = testing::ColourfulPicture(33, 150).convertToFormat(QImage::Format_Grayscale8);
  const std::pair<const char*, Bytes> pictures[] = {
      {"colourful png", testing::PictureBytes(testing::ColourfulPicture(23, 17), "png")},
      {"transparent png", testing::PictureBytes(transparent, "png")},
      {"1-bit png", testing::PictureBytes(mono, "png")},
      {"grey png", testing::PictureBytes(grey, "png")},
      {"jpeg", testing::PictureBytes(testing::ColourfulPicture(40, 90), "jpeg", 90)},
      {"bmp", testing::PictureBytes(testing::ColourfulPicture(5, 3), "bmp")},
      {"not a picture", Bytes{'n', 'o', 'p', 'e'}},
  };
  QtPictureReader reader;
  for (const auto& [what, bytes] : pictures) {
    SCOPED_TRACE(what);
    Bytes streamed;
    const std::optional<std::string> format =
        reader.WriteReply(bytes, "f", [&](std::span<const std::uint8_t> piece) {
          streamed.insert(streamed.end(), piece.begin(), piece.end());
        });
    TGIFImage image;
    const std::optional<std::string> read = reader.Read(bytes, "f", image);
    EXPECT_EQ(format, read);
    Bytes whole;
    if (read) {
      WriteDocumentReply(image, *read, [&](std::span<const std::uint8_t> piece) {
        whole.insert(whole.end(), piece.begin(), piece.end());
      });
    }
    EXPECT_EQ(streamed.size(), whole.size());
    EXPECT_TRUE(streamed == whole);
  }
}

// The first pixel of `got` that is not PatternColour() (a transparent one
// being `transparent`), as "(x, y)"; empty when all are.
std::string FirstWrongPixel(const TBitmap& got, QImage::Format format, TColor transparent) {
  for (int y = 0; y < got.Height(); ++y) {
    for (int x = 0; x < got.Width(); ++x) {
      if (got.Row(y)[x] != testing::PatternColour(x, y, format).value_or(TransparentPixelOf(transparent))) {
        return "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
      }
    }
  }
  return "";
}

// The helper decodes a picture into memory of its own and gives it back a
// few huge pages (2 MiB) at a time as the rows there are sent, a band of 64
// rows at a time. Pictures of several such pages, of odd widths so that rows
// straddle the pages' ends (each has one in the first row of a band, which
// must wait for the next band), of each size of pixel the plugin decodes to
// (4 bytes, 4 with transparent pixels, which are all looked at before the
// first row is sent, 8 for 16-bit channels, 1 for grey), arrive pixel for
// pixel as drawn.
TEST(QtPictureReader, LargePicturesArriveWholeThroughTheReply) {
  struct Case {
    const char* what;
    int width;
    int height;
    QImage::Format format;
  };
  const Case cases[] = {
      {"opaque", 909, 1237, QImage::Format_RGB32},
      {"transparent", 909, 1237, QImage::Format_ARGB32},
      {"16-bit", 585, 1237, QImage::Format_RGBX64},
      {"grey", 1037, 4321, QImage::Format_Grayscale8},
  };
  QtPictureReader reader;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Bytes bytes = testing::PictureBytes(testing::PatternPicture(c.width, c.height, c.format), "png", 90);
    ASSERT_FALSE(bytes.empty());
    Bytes reply;
    ASSERT_EQ(reader.WriteReply(bytes, "f", [&](std::span<const std::uint8_t> piece) {
      reply.insert(reply.end(), piece.begin(), piece.end());
    }),
              "png");
    TGIFImage image;
    ASSERT_EQ(ReadImportReply(reply, "f", image), "png");
    ASSERT_EQ(image.Count(), 1);
    TGIFFrame& frame = image.Frames(0);
    ASSERT_EQ(frame.Bitmap().Width(), c.width);
    ASSERT_EQ(frame.Bitmap().Height(), c.height);
    const TColor transparent = c.format == QImage::Format_ARGB32 ? clFuchsia : clNone;
    EXPECT_EQ(frame.TransparentColor(), transparent);
    EXPECT_EQ(FirstWrongPixel(frame.Bitmap(), c.format, transparent), "");
  }
}

// Qt refuses to decode a picture of more memory than the most pixels a
// bitmap takes at 4 bytes each, even when it has no more pixels than that
// (16-bit channels take 8 bytes a pixel): the reply refuses it too, with the
// same message, though it decodes into memory of its own.
TEST(QtPictureReader, ThePluginsMemoryLimitHoldsForTheReply) {
  test::LimitsGuard guard;
  // 1 MiB for Qt; the picture's 400 × 400 × 8 bytes are more.
  Limits().maxBitmapPixels = 400 * 400 + 1;
  const Bytes bytes = testing::PictureBytes(testing::PatternPicture(400, 400, QImage::Format_RGBX64), "png");
  QtPictureReader reader;
  TGIFImage image;
  const std::string read = ErrorMessageOf([&] { reader.Read(bytes, "deep.png", image); });
  EXPECT_EQ(read.rfind("Файл deep.png (png) не прочитан: ", 0), 0u) << read;
  Bytes reply;
  EXPECT_EQ(ErrorMessageOf([&] {
              reader.WriteReply(bytes, "deep.png", [&](std::span<const std::uint8_t> piece) {
                reply.insert(reply.end(), piece.begin(), piece.end());
              });
            }),
            read);
  EXPECT_TRUE(reply.empty());
}

// An animated WebP: one frame per picture, each with its delay; img2webp's
// -loop 3 (three plays) is Qt's loop count 2, two repeats.
TEST(QtPictureReader, AnimatedWebpFramesAndTheirDelays) {
  testing::ScratchDir dir;
  const std::vector<QImage> frames = {testing::ColourfulPicture(6, 5), testing::ColourfulPicture(6, 5).mirrored(),
                                      testing::ColourfulPicture(6, 5).transformed(QTransform().rotate(180))};
  const Bytes webp = testing::AnimatedWebp(frames, {80, 120, 200}, 3, dir.Path().string());
  if (webp.empty()) GTEST_SKIP() << "img2webp (Debian package webp) is missing: no animated WebP to read";
  QtPictureReader reader;
  TGIFImage image;
  ASSERT_EQ(reader.Read(webp, "a.webp", image), "webp");
  ASSERT_EQ(image.Count(), 3);
  const int delays[] = {80, 120, 200};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(image.Frames(i).AnimateInterval(), delays[i]);
    EXPECT_EQ(image.Frames(i).Bitmap().Pixels(), BitmapOf(frames[static_cast<std::size_t>(i)]).Pixels());
  }
  EXPECT_TRUE(image.Looping());
  EXPECT_EQ(image.RepeatCount(), 2);

  const Bytes endless = testing::AnimatedWebp(frames, {10, 10, 10}, 0, dir.Path().string());
  TGIFImage playsOn;
  reader.Read(endless, "b.webp", playsOn);
  EXPECT_TRUE(playsOn.Looping());
  EXPECT_EQ(playsOn.RepeatCount(), 0);

  test::LimitsGuard guard;
  Limits().maxGifFrames = 2;
  EXPECT_EQ(ErrorMessageOf([&] { reader.Read(webp, "a.webp", image); }),
            "Слишком много кадров в файле a.webp (допустимо не более 2)");
  EXPECT_EQ(image.Count(), 0);
  Limits().maxGifFrames = 100;
  Limits().maxImportedPixels = 6 * 5 * 2;
  EXPECT_EQ(ErrorMessageOf([&] { reader.Read(webp, "a.webp", image); }),
            "Слишком много точек в кадрах файла a.webp (допустимо не более 60 точек)");
}

// A PNG that claims 100000 × 100000 pixels is refused from its header, at
// once and without taking memory for it.
TEST(QtPictureReader, HostileSizesAreRefusedBeforeDecoding) {
  QtPictureReader reader;
  TGIFImage image;
  EXPECT_EQ(ErrorMessageOf([&] { reader.Read(testing::PngHeaderOnly(100000, 100000), "huge.png", image); }),
            "Изображение в файле huge.png слишком велико: 100000 x 100000 точек (допустимо не более 268435456 точек)");
  EXPECT_EQ(image.Count(), 0);

  test::LimitsGuard guard;
  Limits().maxBitmapPixels = 100;
  EXPECT_EQ(ErrorMessageOf([&] { reader.Read(testing::PictureBytes(testing::ColourfulPicture(11, 10), "png"), "p.png", image); }),
            "Изображение в файле p.png слишком велико: 11 x 10 точек (допустимо не более 100 точек)");
}

// A side past what a document holds (65535) is refused from the header with
// its size: a PNG header is enough to be refused, and a PNG of 65535 is read.
TEST(QtPictureReader, SidesPastTheDocumentAreRefused) {
  QtPictureReader reader;
  for (const std::uint32_t side : {65536u, 65537u}) {
    for (const bool wide : {true, false}) {
      SCOPED_TRACE(std::to_string(side) + (wide ? " wide" : " high"));
      const std::uint32_t width = wide ? side : 2;
      const std::uint32_t height = wide ? 2 : side;
      TGIFImage image;
      EXPECT_EQ(ErrorMessageOf([&] { reader.Read(testing::PngHeaderOnly(width, height), "p.png", image); }),
                "Изображение в файле p.png слишком велико: " + std::to_string(width) + " x " + std::to_string(height) +
                    " точек (ширина и высота должны быть не больше 65535 точек)");
      EXPECT_EQ(image.Count(), 0);
    }
  }
  TGIFImage image;
  QImage wide(65535, 1, QImage::Format_RGB32);
  wide.fill(Qt::red);
  ASSERT_EQ(reader.Read(testing::PictureBytes(wide, "png"), "w.png", image), "png");
  EXPECT_EQ(image.ScreenWidth(), 65535);
  EXPECT_EQ(image.ScreenHeight(), 1);
}

TEST(QtPictureReader, OtherBytesAreNotTakenAndDamagedOnesFail) {
  QtPictureReader reader;
  TGIFImage image;
  const TBitmap before(2, 2);
  image.Assign(&before);
  EXPECT_EQ(reader.Read(Bytes{'h', 'e', 'l', 'l', 'o'}, "f", image), std::nullopt);
  EXPECT_EQ(image.Count(), 1) << "a file not taken leaves the document alone";

  Bytes png = testing::PictureBytes(testing::ColourfulPicture(40, 30), "png");
  png.resize(png.size() / 2);
  const std::string message = ErrorMessageOf([&] { reader.Read(png, "cut.png", image); });
  EXPECT_EQ(message.rfind("Файл cut.png (png) не прочитан: ", 0), 0u) << message;
  EXPECT_EQ(image.Count(), 0);
  EXPECT_EQ(ErrorMessageOf([&] { reader.Read(testing::PngHeaderOnly(3, 3), "empty.png", image); })
                .rfind("Файл empty.png (png) не прочитан: ", 0),
            0u);
}

TEST(QtPictureReader, FilePatternsForTheOpenDialog) {
  const QStringList patterns = QtPictureReader::FilePatterns();
  for (const char* pattern : {"*.png", "*.jpg", "*.jpeg", "*.bmp", "*.webp"}) {
    EXPECT_TRUE(patterns.contains(QLatin1String(pattern))) << pattern;
  }
  EXPECT_FALSE(patterns.contains(QStringLiteral("*.gif")));
  EXPECT_FALSE(patterns.contains(QStringLiteral("*.wbmp")));
}

}  // namespace
}  // namespace vestrin
