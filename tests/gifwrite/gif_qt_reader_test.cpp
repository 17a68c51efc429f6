// What Vestrin writes, read back by Qt's GIF reader (QImageReader, the
// plugin of Qt's own image formats): the same composed frames, delays and
// loop count as Vestrin shows.

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QCoreApplication>
#include <QImage>
#include <QImageReader>

#include "tests/gifwrite/readback_subjects.h"

namespace vestrin {
namespace {

struct QtRead {
  test::Shown shown;
  int loopCount = -2;
  bool readable = false;
};

QtRead ReadWithQt(const test::Bytes& bytes) {
  QByteArray data(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer(&data);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "gif");
  QtRead read;
  read.readable = reader.canRead();
  read.loopCount = reader.loopCount();
  for (int i = 0; i < reader.imageCount(); ++i) {
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    if (image.isNull()) break;
    // After a frame is read: its own delay.
    const int delay = reader.nextImageDelay();
    read.shown.width = image.width();
    read.shown.height = image.height();
    test::Picture picture;
    for (int y = 0; y < image.height(); ++y) {
      const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
      for (int x = 0; x < image.width(); ++x) picture.push_back(qAlpha(row[x]) == 0 ? 0u : (row[x] | 0xFF000000u));
    }
    read.shown.frames.push_back(picture);
    read.shown.delays.push_back(delay / 10);
  }
  return read;
}

TEST(GifQtReader, ReadsTheFramesDelaysAndLoopCountVestrinShows) {
  int argc = 1;
  char name[] = "gifwrite_qt_tests";
  char* argv[] = {name, nullptr};
  const QCoreApplication application(argc, argv);
  ASSERT_TRUE(QImageReader::supportedImageFormats().contains("gif")) << "Qt's GIF plugin is missing";
  const std::vector<test::ReadbackSubject> subjects = test::ReadbackSubjects(40);
  ASSERT_GE(subjects.size(), 30u);
  for (const test::ReadbackSubject& subject : subjects) {
    SCOPED_TRACE(subject.name);
    const QtRead read = ReadWithQt(subject.bytes);
    ASSERT_TRUE(read.readable);
    ASSERT_EQ(read.shown.frames.size(), subject.expected.frames.size());
    EXPECT_EQ(read.shown.width, subject.expected.width);
    EXPECT_EQ(read.shown.height, subject.expected.height);
    EXPECT_TRUE(read.shown.frames == subject.expected.frames)
        << "frames differing:" << test::FramesDiffering(subject.expected, read.shown);
    // Qt reads a delay of 0 as its default of 100 ms.
    std::vector<int> delays = subject.expected.delays;
    for (int& delay : delays) delay = delay == 0 ? 10 : delay;
    EXPECT_EQ(read.shown.delays, delays);
    // Qt: the repetitions of the loop block, -1 for forever, 0 without one.
    EXPECT_EQ(read.loopCount, subject.loopCount < 0 ? 0 : subject.loopCount == 0 ? -1 : subject.loopCount);
  }
}

}  // namespace
}  // namespace vestrin
