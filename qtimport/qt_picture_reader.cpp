#include "qtimport/qt_picture_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <vector>

#include "imaging/error.h"
#include "imaging/limits.h"
#include "import/imported_document.h"

namespace vestrin {

namespace {

// Alpha below this is a transparent pixel.
constexpr int kOpaqueFrom = 128;
// Marks a transparent pixel until its colour is chosen (never a colour: bits
// 24-31 of a pixel are clear).
constexpr TColor kTransparentMark = kOutsidePixel;

// Qt's own allocation limit, in MiB, for formats whose size the plugin
// cannot tell before decoding: a picture of the most pixels a bitmap takes,
// at 4 bytes a pixel.
int QtAllocationLimitMiB(const CoreLimits& limits) {
  const std::int64_t mib = limits.maxBitmapPixels * 4 / (1 << 20);
  return static_cast<int>(std::clamp<std::int64_t>(mib, 1, 1 << 30));
}

// A colour that no pixel of the picture has (fuchsia when it is free), or
// none when the picture has every colour.
std::optional<TColor> UnusedColor(const TBitmap& picture) {
  std::vector<bool> used(std::size_t{1} << 24);
  for (int y = 0; y < picture.Height(); ++y) {
    const TColor* row = picture.Row(y);
    for (int x = 0; x < picture.Width(); ++x) {
      if (row[x] != kTransparentMark) used[row[x]] = true;
    }
  }
  if (!used[clFuchsia]) return clFuchsia;
  const auto free = std::find(used.begin(), used.end(), false);
  if (free == used.end()) return std::nullopt;
  return static_cast<TColor>(free - used.begin());
}

// The frame's pixels into `picture`; true when some are transparent, which
// then hold kTransparentMark.
bool CopyPixels(const QImage& frame, TBitmap& picture) {
  const QImage argb = frame.convertToFormat(QImage::Format_ARGB32);
  picture.SetSizeForOverwrite(argb.width(), argb.height());
  const bool alpha = frame.hasAlphaChannel();
  bool transparent = false;
  for (int y = 0; y < argb.height(); ++y) {
    const auto* in = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
    TColor* out = picture.Row(y);
    for (int x = 0; x < argb.width(); ++x) {
      const QRgb pixel = in[x];
      if (alpha && qAlpha(pixel) < kOpaqueFrom) {
        out[x] = kTransparentMark;
        transparent = true;
      } else {
        out[x] = RGB(static_cast<std::uint8_t>(qRed(pixel)), static_cast<std::uint8_t>(qGreen(pixel)),
                     static_cast<std::uint8_t>(qBlue(pixel)));
      }
    }
  }
  return transparent;
}

// Gives the marked pixels their colour: an unused one, which becomes the
// frame's transparent colour, or white (then none is transparent).
TColor ChooseTransparentColor(TBitmap& picture) {
  const std::optional<TColor> unused = UnusedColor(picture);
  const TColor color = unused.value_or(clWhite);
  for (int y = 0; y < picture.Height(); ++y) {
    TColor* row = picture.Row(y);
    std::replace(row, row + picture.Width(), kTransparentMark, color);
  }
  return unused.value_or(clNone);
}

}  // namespace

std::optional<std::string> QtPictureReader::Read(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                                 TGIFImage& image) {
  const QByteArray data =
      QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
  QBuffer buffer;
  buffer.setData(data);
  if (!buffer.open(QIODevice::ReadOnly)) return std::nullopt;
  QImageReader reader(&buffer);
  reader.setAutoTransform(true);
  if (!reader.canRead()) return std::nullopt;
  const std::string format = reader.format().toLower().toStdString();

  ImportedDocument document(image, fileName);
  QImageReader::setAllocationLimit(QtAllocationLimitMiB(image.ReadOptions().limits));
  const auto unreadable = [&] {
    throw Error(kQtPictureUnreadable, fileName.c_str(), format.c_str(),
                       reader.errorString().toStdString().c_str());
  };
  // 0 (or less) when the plugin cannot tell.
  const int count = reader.imageCount();
  if (count > 0) document.CheckFrameCount(count);
  for (int i = 0; count <= 0 || i < count; ++i) {
    if (i > 0 && count <= 0 && !reader.canRead()) break;
    const QSize size = reader.size();
    if (size.isValid()) document.CheckFrame(size.width(), size.height());
    QImage frame;
    if (!reader.read(&frame)) {
      if (i == 0 || count > 0) unreadable();
      break;
    }
    document.ReserveFrame(frame.width(), frame.height());
    TBitmap picture;
    const bool transparent = CopyPixels(frame, picture);
    frame = QImage();
    const TColor transparentColor = transparent ? ChooseTransparentColor(picture) : clNone;
    document.AddFrame(picture, reader.nextImageDelay(), transparentColor,
                      transparent ? dmRestoreBackground : dmUndefined);
  }
  const int loops = reader.loopCount();
  if (loops == 0) {
    document.Finish(false, 1);
  } else {
    document.Finish(true, loops < 0 ? 0 : std::min(loops, kMaxRepeatCount));
  }
  return format;
}

QStringList QtPictureReader::FilePatterns() {
  QStringList patterns;
  for (const QByteArray& format : QImageReader::supportedImageFormats()) {
    const QString name = QString::fromLatin1(format).toLower();
    if (name == QLatin1String("gif") || name == QLatin1String("wbmp")) continue;
    patterns << QStringLiteral("*.") + name;
  }
  patterns.removeDuplicates();
  patterns.sort();
  return patterns;
}

}  // namespace vestrin
