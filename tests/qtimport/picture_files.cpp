/*
 * Builds picture test data from formulas, so that a test can compute the pixels it expects instead
 * of storing them. PatternPicture draws what PatternColour says for each pixel, and PictureBytes
 * encodes an image in memory through Qt. AnimatedWebp writes such encoded frames to disk and has
 * an external program join them, while PngHeaderOnly assembles a PNG by hand and needs no pixels.
 * Both encoders report failure as an empty vector.
 */
#include "picture_files.h"

#include <QBuffer>
#include <QImageWriter>

#include "tests/export/export_test_support.h"

namespace vestrin::testing {

namespace {

// Covers the bytes from `from` to the end, so a chunk's sum must be taken before anything else is
// appended.
std::uint32_t Crc32(const std::vector<std::uint8_t>& bytes, std::size_t from) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = from; i < bytes.size(); ++i) {
    crc ^= bytes[i];
    // The subtraction gives a mask of all ones when the low bit is set and zero otherwise, which
    // applies the polynomial without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutBig32(std::vector<std::uint8_t>& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

}  // namespace

QImage ColourfulPicture(int width, int height) {
  QImage picture(width, height, QImage::Format_ARGB32);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) picture.setPixel(x, y, qRgb((x * 37 + y) % 256, (y * 53) % 256, (x * y * 7 + 11) % 256));
  }
  return picture;
}

std::optional<TColor> PatternColour(int x, int y, QImage::Format format) {
  if (format == QImage::Format_Grayscale8) {
    // The cast wraps modulo 256: x = 40, y = 10 gives 310, stored as 54.
    const auto grey = static_cast<std::uint8_t>(x * 5 + y * 11);
    return RGB(grey, grey, grey);
  }
  // No value means fully transparent, as at (0, 0) or (5, 1), where 5 + 2 = 7.
  if (format == QImage::Format_ARGB32 && (x + 2 * y) % 7 == 0) return std::nullopt;
  // Green is never 0: no pixel is fuchsia.
  return RGB(static_cast<std::uint8_t>(x * 7 + y * 3), static_cast<std::uint8_t>(((x ^ y) & 0x7F) | 1),
             static_cast<std::uint8_t>(x * y + 5));
}

QImage PatternPicture(int width, int height, QImage::Format format) {
  QImage picture(width, height, format);
  for (int y = 0; y < height; ++y) {
    uchar* line = picture.scanLine(y);
    for (int x = 0; x < width; ++x) {
      const std::optional<TColor> colour = PatternColour(x, y, format);
      const int red = colour ? GetRValue(*colour) : 0;
      const int green = colour ? GetGValue(*colour) : 0;
      const int blue = colour ? GetBValue(*colour) : 0;
      switch (format) {
        case QImage::Format_Grayscale8:
          line[x] = static_cast<uchar>(red);
          break;
        case QImage::Format_RGBX64:
          // Multiplying by 257 repeats the byte in both halves of the 16 bits, so 255 becomes
          // 65535 exactly.
          reinterpret_cast<QRgba64*>(line)[x] =
              QRgba64::fromRgba64(static_cast<quint16>(red * 257), static_cast<quint16>(green * 257),
                                  static_cast<quint16>(blue * 257), 0xFFFF);
          break;
        default:
          // Writes four bytes per pixel, so any other format passed in must be a 32-bit one laid
          // out as QRgb.
          reinterpret_cast<QRgb*>(line)[x] = qRgba(red, green, blue, colour ? 255 : 0);
      }
    }
  }
  return picture;
}

std::vector<std::uint8_t> PictureBytes(const QImage& picture, const char* format, int quality) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  QImageWriter writer(&buffer, format);
  writer.setQuality(quality);
  if (!writer.write(picture)) return {};
  const QByteArray& data = buffer.data();
  return std::vector<std::uint8_t>(data.begin(), data.end());
}

// `delays` needs an entry for every frame; the PNG files stay in `folder`.
std::vector<std::uint8_t> AnimatedWebp(const std::vector<QImage>& frames, const std::vector<int>& delays, int loops,
                                       const std::string& folder) {
  if (!HasProgram("img2webp")) return {};
  std::string command = "img2webp -lossless -loop " + std::to_string(loops);
  for (std::size_t i = 0; i < frames.size(); ++i) {
    const std::string name = folder + "/frame" + std::to_string(i) + ".png";
    WriteBytes(name, PictureBytes(frames[i], "png"));
    command += " -d " + std::to_string(delays[i]) + " '" + name + "'";
  }
  const std::string output = folder + "/animation.webp";
  if (RunShell(command + " -o '" + output + "' >/dev/null 2>&1").exitCode != 0) return {};
  return ReadBytes(output);
}

std::vector<std::uint8_t> PngHeaderOnly(std::uint32_t width, std::uint32_t height) {
  std::vector<std::uint8_t> png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  PutBig32(png, 13);
  // The checksum starts at the chunk type and leaves out the length before it.
  const std::size_t chunk = png.size();
  png.insert(png.end(), {'I', 'H', 'D', 'R'});
  PutBig32(png, width);
  PutBig32(png, height);
  png.insert(png.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, not interlaced
  PutBig32(png, Crc32(png, chunk));
  // An empty data chunk, so that a reader reaches the data before it runs
  // out, and the end.
  for (const char* type : {"IDAT", "IEND"}) {
    PutBig32(png, 0);
    const std::size_t start = png.size();
    // Copies the four letters without the terminating null.
    png.insert(png.end(), type, type + 4);
    PutBig32(png, Crc32(png, start));
  }
  return png;
}

}  // namespace vestrin::testing
