#include "qtimport/qt_picture_reader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <new>
#include <vector>

#include "imaging/error.h"
#include "imaging/huge_pages.h"
#include "imaging/limits.h"
#include "import/imported_document.h"

namespace vestrin {

namespace {

// Only alpha 0 is a transparent pixel: a pixel of any other alpha shows, in
// its colour, as a GIF has no partial transparency.
constexpr int kOpaqueFrom = 1;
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
// frame's transparent colour, with the transparency mark; or white, opaque,
// when the picture has every colour (then none is transparent).
TColor ChooseTransparentColor(TBitmap& picture) {
  const std::optional<TColor> unused = UnusedColor(picture);
  const TColor color = unused ? TransparentPixelOf(*unused) : clWhite;
  for (int y = 0; y < picture.Height(); ++y) {
    TColor* row = picture.Row(y);
    std::replace(row, row + picture.Width(), kTransparentMark, color);
  }
  return unused.value_or(clNone);
}

}  // namespace

namespace {

// The bytes of a file as Qt's image plugins read them, without a copy.
class PluginReader {
 public:
  explicit PluginReader(std::span<const std::uint8_t> bytes) {
    buffer_.setData(
        QByteArray::fromRawData(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));
  }
  // The reader, turned as the picture says, when a plugin takes the bytes;
  // null otherwise.
  QImageReader* Open() {
    if (!buffer_.open(QIODevice::ReadOnly)) return nullptr;
    reader_.setDevice(&buffer_);
    reader_.setAutoTransform(true);
    return reader_.canRead() ? &reader_ : nullptr;
  }

 private:
  QBuffer buffer_;
  QImageReader reader_;
};

// Memory for a picture of one frame, mapped from the system, so that the
// rows already sent can be given back while the others wait to be sent: the
// whole picture then lives in one process at a time, this one's share
// shrinking as the receiver's grows. The plugins decode into the picture
// they are handed when it has the size and format they tell in advance
// (QImageIOHandler::allocateImage keeps such a picture).
class PictureMemory {
 public:
  // Room for the picture the reader tells of; none when the reader cannot
  // tell its size or format, when the system has no such memory, or when it
  // takes more than `limitMiB` (Qt refuses such a picture, which it does not
  // check when it is handed one).
  PictureMemory(QImageReader& reader, int limitMiB) {
    const QSize size = reader.size();
    const QImage::Format format = reader.imageFormat();
    if (size.isEmpty() || format <= QImage::Format_Invalid || format >= QImage::NImageFormats) return;
    const std::int64_t depth = QImage::toPixelFormat(format).bitsPerPixel();
    if (depth <= 0) return;
    // Qt's own row length: whole 32-bit words.
    const std::int64_t bytesPerLine = (std::int64_t{size.width()} * depth + 31) / 32 * 4;
    const std::int64_t bytes = bytesPerLine * size.height();
    if (bytes > (std::int64_t{limitMiB} << 20)) return;
    const std::size_t length = (static_cast<std::size_t>(bytes) + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    try {
      start_ = static_cast<uchar*>(MapLargeBlock(length));
    } catch (const std::bad_alloc&) {
      return;
    }
    length_ = length;
    size_ = size;
    format_ = format;
    bytesPerLine_ = static_cast<qsizetype>(bytesPerLine);
  }
  ~PictureMemory() {
    if (start_ != nullptr) UnmapLargeBlock(start_, length_);
  }
  PictureMemory(const PictureMemory&) = delete;
  PictureMemory& operator=(const PictureMemory&) = delete;

  // A picture in this memory, for the reader to decode into; a null one when
  // there is no memory. It must be the only one sharing the memory, or the
  // plugin copies it.
  QImage Picture() const {
    return start_ == nullptr ? QImage() : QImage(start_, size_.width(), size_.height(), bytesPerLine_, format_);
  }
  // Whether the decoded picture lies in this memory.
  bool Holds(const QImage& decoded) const {
    return start_ != nullptr && decoded.constBits() == start_ && decoded.bytesPerLine() == bytesPerLine_ &&
           decoded.size() == size_;
  }
  // Gives back the memory of the rows above `row`, in whole huge pages: only
  // rows that are never read again.
  void ReleaseRowsAbove(int row) {
    const std::size_t end = static_cast<std::size_t>(row) * static_cast<std::size_t>(bytesPerLine_);
    const std::size_t whole = std::min(end, length_) / kHugePageBytes * kHugePageBytes;
    if (whole <= released_) return;
    ReleaseLargeBlockPages(start_ + released_, whole - released_);
    released_ = whole;
  }

 private:
  uchar* start_ = nullptr;
  std::size_t length_ = 0;
  std::size_t released_ = 0;
  QSize size_;
  QImage::Format format_ = QImage::Format_Invalid;
  qsizetype bytesPerLine_ = 0;
};

}  // namespace

std::optional<std::string> QtPictureReader::Read(std::span<const std::uint8_t> bytes, const std::string& fileName,
                                                 TGIFImage& image) {
  PluginReader source(bytes);
  QImageReader* taken = source.Open();
  if (taken == nullptr) return std::nullopt;
  QImageReader& reader = *taken;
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
    document.TakeFrame(picture, reader.nextImageDelay(), transparentColor,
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

std::optional<std::string> QtPictureReader::WriteReply(std::span<const std::uint8_t> bytes,
                                                       const std::string& fileName, const ReplySink& sink) {
  PluginReader source(bytes);
  QImageReader* taken = source.Open();
  if (taken == nullptr) return std::nullopt;
  QImageReader& reader = *taken;
  if (reader.imageCount() != 1) {
    // An animation, or a picture whose plugin cannot tell: the frames as a
    // document, as Read() makes it.
    TGIFImage image;
    const std::optional<std::string> format = Read(bytes, fileName, image);
    if (format) WriteDocumentReply(image, *format, sink);
    return format;
  }
  const std::string format = reader.format().toLower().toStdString();

  // The checks of a document's frame, on a document that stays empty.
  TGIFImage scratch;
  ImportedDocument limits(scratch, fileName);
  const int allocationLimit = QtAllocationLimitMiB(scratch.ReadOptions().limits);
  QImageReader::setAllocationLimit(allocationLimit);
  const QSize size = reader.size();
  if (size.isValid()) limits.CheckFrame(size.width(), size.height());
  // Decoded into memory of its own when the plugin takes it there, else
  // where the plugin puts it (the memory is then given back at once).
  std::optional<PictureMemory> memory;
  memory.emplace(reader, allocationLimit);
  QImage frame = memory->Picture();
  if (!reader.read(&frame)) {
    throw Error(kQtPictureUnreadable, fileName.c_str(), format.c_str(), reader.errorString().toStdString().c_str());
  }
  if (!memory->Holds(frame)) memory.reset();
  limits.ReserveFrame(frame.width(), frame.height());
  const int width = frame.width();
  const int height = frame.height();
  const int delay = std::clamp(reader.nextImageDelay(), 0, kMaxFrameDelay);
  const int loops = reader.loopCount();

  // A band of rows at a time in 8-bit channels, as CopyPixels converts the
  // whole picture.
  constexpr int kBandRows = 64;
  const bool alpha = frame.hasAlphaChannel();
  const auto band = [&](int top) {
    return frame.copy(0, top, width, std::min(kBandRows, height - top)).convertToFormat(QImage::Format_ARGB32);
  };
  // What Read() gives a transparent pixel: an unused colour (fuchsia when
  // free), or white when every colour is used.
  bool transparent = false;
  TColor transparentColor = clNone;
  TColor transparentPixel = clWhite;
  if (alpha) {
    std::vector<bool> used(std::size_t{1} << 24);
    for (int top = 0; top < height; top += kBandRows) {
      const QImage rows = band(top);
      for (int y = 0; y < rows.height(); ++y) {
        const auto* in = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
        for (int x = 0; x < width; ++x) {
          if (qAlpha(in[x]) < kOpaqueFrom) {
            transparent = true;
          } else {
            used[RGB(static_cast<std::uint8_t>(qRed(in[x])), static_cast<std::uint8_t>(qGreen(in[x])),
                     static_cast<std::uint8_t>(qBlue(in[x])))] = true;
          }
        }
      }
    }
    if (transparent) {
      std::optional<TColor> unused;
      if (!used[clFuchsia]) {
        unused = clFuchsia;
      } else if (const auto free = std::find(used.begin(), used.end(), false); free != used.end()) {
        unused = static_cast<TColor>(free - used.begin());
      }
      transparentPixel = unused.value_or(clWhite);
      transparentColor = unused.value_or(clNone);
    }
  }

  // As Read() finishes the document: no loop is one showing.
  const int repeatCount = loops == 0 ? 1 : loops < 0 ? 0 : std::min(loops, kMaxRepeatCount);
  WriteDocumentReplyStart(format, loops != 0, repeatCount, 1, sink);
  WriteFrameReplyStart(width, height, delay, transparentColor, transparent ? dmRestoreBackground : dmUndefined, sink);
  std::vector<std::uint8_t> out;
  for (int top = 0; top < height; top += kBandRows) {
    const QImage rows = band(top);
    out.resize(std::size_t{3} * static_cast<std::size_t>(width) * static_cast<std::size_t>(rows.height()));
    std::uint8_t* next = out.data();
    for (int y = 0; y < rows.height(); ++y) {
      const auto* in = reinterpret_cast<const QRgb*>(rows.constScanLine(y));
      for (int x = 0; x < width; ++x) {
        const QRgb pixel = in[x];
        if (alpha && qAlpha(pixel) < kOpaqueFrom) {
          *next++ = GetRValue(transparentPixel);
          *next++ = GetGValue(transparentPixel);
          *next++ = GetBValue(transparentPixel);
        } else {
          *next++ = static_cast<std::uint8_t>(qRed(pixel));
          *next++ = static_cast<std::uint8_t>(qGreen(pixel));
          *next++ = static_cast<std::uint8_t>(qBlue(pixel));
        }
      }
    }
    sink(out);
    // Those rows are never read again.
    if (memory) memory->ReleaseRowsAbove(top + rows.height());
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
