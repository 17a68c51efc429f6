// The replies of the picture import program: a document goes through
// whole (pictures, delays, transparency, loop), the other replies say what
// they say, and a reply that does not keep to its layout loads nothing.

#include "import/import_reply.h"

#include <gtest/gtest.h>

#include "imaging/limits.h"
#include "import/imported_document.h"
#include "tests/export/export_test_support.h"
#include "tests/support/error_message.h"
#include "tests/support/limits_guard.h"

namespace vestrin {
namespace {

using testing::Bytes;
using test::ErrorMessageOf;

Bytes Collect(const std::function<void(const ReplySink&)>& write) {
  Bytes all;
  write([&all](std::span<const std::uint8_t> piece) { all.insert(all.end(), piece.begin(), piece.end()); });
  return all;
}

// Two frames: one opaque, one with a transparent colour, each with its delay.
void MakeDocument(TGIFImage& image) {
  ImportedDocument document(image, "made");
  TBitmap first(3, 2, RGB(1, 2, 3));
  first.Canvas().SetPixel(2, 1, RGB(250, 128, 7));
  document.ReserveFrame(3, 2);
  document.AddFrame(first, 40);
  TBitmap second(1, 4, clFuchsia);
  second.Canvas().SetPixel(0, 3, clBlack);
  document.ReserveFrame(1, 4);
  document.AddFrame(second, 65535, clFuchsia, dmRestoreBackground);
  document.Finish(true, 7);
}

Bytes DocumentBytes() {
  TGIFImage image;
  MakeDocument(image);
  return Collect([&image](const ReplySink& sink) { WriteDocumentReply(image, "webp", sink); });
}

TEST(ImportReply, ADocumentGoesThroughWhole) {
  TGIFImage sent;
  MakeDocument(sent);
  TGIFImage received;
  ASSERT_EQ(ReadImportReply(DocumentBytes(), "f", received), "webp");
  ASSERT_EQ(received.Count(), 2);
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(received.Frames(i).Bitmap().Pixels(), sent.Frames(i).Bitmap().Pixels());
    EXPECT_EQ(received.Frames(i).Width(), sent.Frames(i).Width());
    EXPECT_EQ(received.Frames(i).AnimateInterval(), sent.Frames(i).AnimateInterval());
    EXPECT_EQ(received.Frames(i).TransparentColor(), sent.Frames(i).TransparentColor());
    EXPECT_EQ(received.Frames(i).DisposalMethod(), sent.Frames(i).DisposalMethod());
  }
  // The pixels of the transparent colour arrive transparent, the others not.
  EXPECT_EQ(received.Frames(1).Bitmap().Row(0)[0], TransparentPixelOf(clFuchsia));
  EXPECT_EQ(received.Frames(1).Bitmap().Row(3)[0], clBlack);
  EXPECT_EQ(received.Frames(0).Bitmap().Row(0)[0], RGB(1, 2, 3));
  EXPECT_TRUE(received.Looping());
  EXPECT_EQ(received.RepeatCount(), 7);
  EXPECT_EQ(received.ScreenWidth(), 3);
  EXPECT_EQ(received.ScreenHeight(), 4);
  EXPECT_EQ(received.FrameIndex(), 0);
}

// An imported frame keeps its delay up to the longest a GIF frame holds,
// 655350 ms, through the reply as well.
TEST(ImportReply, DelaysAreKeptUpToTheLongestAGifHolds) {
  struct Case {
    std::int64_t given;
    int kept;
  };
  const Case cases[] = {{0, 0}, {65535, 65535}, {65536, 65536}, {100000, 100000}, {655350, 655350},
                        {655351, 655350}, {std::int64_t{1} << 40, 655350}, {-5, 0}};
  TGIFImage sent;
  {
    ImportedDocument document(sent, "made");
    for (const Case& c : cases) {
      TBitmap picture(1, 1, clBlack);
      document.ReserveFrame(1, 1);
      document.AddFrame(picture, c.given);
    }
    document.Finish(false, 1);
  }
  TGIFImage received;
  ASSERT_EQ(ReadImportReply(Collect([&sent](const ReplySink& sink) { WriteDocumentReply(sent, "webp", sink); }), "f",
                            received),
            "webp");
  ASSERT_EQ(sent.Count(), static_cast<int>(std::size(cases)));
  ASSERT_EQ(received.Count(), sent.Count());
  for (int i = 0; i < sent.Count(); ++i) {
    SCOPED_TRACE(cases[i].given);
    EXPECT_EQ(sent.Frames(i).AnimateInterval(), cases[i].kept);
    EXPECT_EQ(received.Frames(i).AnimateInterval(), cases[i].kept);
  }
}

TEST(ImportReply, NotTakenAndErrors) {
  TGIFImage image;
  EXPECT_EQ(ReadImportReply(Collect(WriteNotTakenReply), "f", image), std::nullopt);
  EXPECT_EQ(image.Count(), 0);
  const Bytes error = Collect([](const ReplySink& sink) { WriteErrorReply("Файл f (png) не прочитан: нет данных", sink); });
  EXPECT_EQ(ErrorMessageOf([&] { ReadImportReply(error, "f", image); }), "Файл f (png) не прочитан: нет данных");
}

// Every reply cut short, one byte more, and fields that break the layout.
TEST(ImportReply, BrokenRepliesLoadNothing) {
  const Bytes whole = DocumentBytes();
  const std::string broken = "Программа чтения изображений вернула неверные данные о файле f";
  std::vector<std::pair<std::string, Bytes>> replies;
  for (std::size_t length = 0; length < whole.size(); ++length) {
    replies.push_back({"cut to " + std::to_string(length), Bytes(whole.begin(), whole.begin() + static_cast<long>(length))});
  }
  Bytes longer = whole;
  longer.push_back(0);
  replies.push_back({"a byte more", longer});
  const auto changed = [&whole](std::size_t offset, std::uint8_t value) {
    Bytes bytes = whole;
    bytes.at(offset) = value;
    return bytes;
  };
  // Offsets: magic 0-7, kind 8, name length 9-12, "webp" 13-16, looping 17,
  // repeat count 18-21, frames 22-25, first frame from 26: width, height,
  // delay, transparent colour, disposal (42), pixels.
  replies.push_back({"magic", changed(0, 'X')});
  replies.push_back({"kind", changed(8, 3)});
  replies.push_back({"looping 2", changed(17, 2)});
  replies.push_back({"repeat count beyond 30000", changed(21, 1)});
  replies.push_back({"no frames", changed(22, 0)});
  replies.push_back({"width 0", changed(26, 0)});
  replies.push_back({"transparent colour with flags", changed(41, 0x01)});
  replies.push_back({"disposal 8", changed(42, 8)});
  Bytes noName = Collect([](const ReplySink& sink) {
    TGIFImage image;
    MakeDocument(image);
    WriteDocumentReply(image, "", sink);
  });
  replies.push_back({"no format name", noName});
  for (const auto& [what, reply] : replies) {
    SCOPED_TRACE(what);
    TGIFImage image;
    EXPECT_EQ(ErrorMessageOf([&, &reply = reply] { ReadImportReply(reply, "f", image); }), broken);
    EXPECT_EQ(image.Count(), 0);
  }
}

// A reply of one frame of width × height, every pixel grey, as the layout
// gives it, written here byte by byte.
Bytes OneFrameReply(std::uint32_t width, std::uint32_t height) {
  Bytes reply = {'V', 'S', 'T', 'R', 'I', 'M', 'P', '1', 0};
  const auto word = [&reply](std::uint32_t value) {
    for (int i = 0; i < 4; ++i) reply.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
  };
  word(3);
  reply.insert(reply.end(), {'p', 'n', 'g'});
  reply.push_back(0);  // not looping
  word(1);             // repeat count
  word(1);             // frames
  word(width);
  word(height);
  word(0);           // delay
  word(0x1FFFFFFF);  // no transparent colour
  reply.push_back(0);
  reply.resize(reply.size() + std::size_t{width} * height * 3, 0x80);
  return reply;
}

// Every side is checked against what a document holds before one is made:
// 65535 goes through, 65536 and 65537 are refused with their size.
TEST(ImportReply, SidesPastTheDocumentAreRefused) {
  for (const std::uint32_t side : {65535u, 65536u, 65537u}) {
    for (const bool wide : {true, false}) {
      SCOPED_TRACE(std::to_string(side) + (wide ? " wide" : " high"));
      const std::uint32_t width = wide ? side : 2;
      const std::uint32_t height = wide ? 2 : side;
      TGIFImage image;
      const std::string message = ErrorMessageOf([&] { ReadImportReply(OneFrameReply(width, height), "p.png", image); });
      if (side == 65535) {
        EXPECT_EQ(message, "(no error)");
        EXPECT_EQ(image.ScreenWidth(), static_cast<int>(width));
        EXPECT_EQ(image.ScreenHeight(), static_cast<int>(height));
        continue;
      }
      EXPECT_EQ(message, "Изображение в файле p.png слишком велико: " + std::to_string(width) + " x " +
                             std::to_string(height) + " точек (ширина и высота должны быть не больше 65535 точек)");
      EXPECT_EQ(image.Count(), 0);
    }
  }
}

TEST(ImportReply, TheLimitsHold) {
  const Bytes reply = DocumentBytes();
  test::LimitsGuard guard;
  Limits().maxGifFrames = 1;
  TGIFImage image;
  EXPECT_EQ(ErrorMessageOf([&] { ReadImportReply(reply, "f", image); }),
            "Слишком много кадров в файле f (допустимо не более 1)");
  Limits().maxGifFrames = 10;
  Limits().maxBitmapPixels = 5;
  EXPECT_EQ(ErrorMessageOf([&] { ReadImportReply(reply, "f", image); }),
            "Изображение в файле f слишком велико: 3 x 2 точек (допустимо не более 5 точек)");
  EXPECT_EQ(image.Count(), 0);
}

}  // namespace
}  // namespace vestrin
