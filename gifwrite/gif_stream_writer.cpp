/*
 * Turns screen, comment and frame descriptions into GIF bytes and hands them to the output stream.
 * Begin has to come first, since it records the bits of the global table that EncodeIndices falls
 * back on for a frame without its own table; Frame follows once per picture and End closes the
 * stream. Headers, comments and freshly encoded frames are assembled in the shared buffer bytes_,
 * so nothing that refills it may run while a block is half built. The static size functions repeat
 * the layout as arithmetic and have to change together with the writing code.
 */
#include "gifwrite/gif_stream_writer.h"

#include <algorithm>

#include "gif/frame_decoder.h"

namespace vestrin {

namespace {

// Low byte first, as GIF stores its numbers: 300 (0x012C) becomes 0x2C, 0x01. Bits above the
// sixteenth are dropped, so callers keep the value within 0..65535.
void Word(std::vector<std::uint8_t>& bytes, int value) {
  bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
  bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
}

// The number of entries must agree with the size bits in the packed byte, or a decoder takes table
// bytes for the next block. Five colours give 8 entries, 24 bytes.
void Table(std::vector<std::uint8_t>& bytes, const GifColors& colors) {
  const int entries = GifTableEntries(colors.size());
  for (int i = 0; i < entries; ++i) {
    const TColor color = static_cast<std::size_t>(i) < colors.size() ? colors[static_cast<std::size_t>(i)] : 0;
    bytes.push_back(GetRValue(color));
    bytes.push_back(GetGValue(color));
    bytes.push_back(GetBValue(color));
  }
}

// The empty list needs its own case: it means no table, while GifTableEntries(0) would give 2.
std::int64_t TableSize(const GifColors& colors) {
  return colors.empty() ? 0 : 3 * std::int64_t{GifTableEntries(colors.size())};
}

constexpr std::int64_t kGraphicControlSize = 8;
constexpr std::int64_t kDescriptorSize = 10;

}  // namespace

// Starts at 1 because a GIF table has at least two entries. For 5 colours, 2 and 4 are too few and
// 8 is enough, so the result is 3; the packed bytes store it less one.
int GifTableBits(std::size_t colors) {
  int bits = 1;
  while (bits < 8 && (std::size_t{1} << bits) < colors) ++bits;
  return bits;
}

int GifTableEntries(std::size_t colors) { return 1 << GifTableBits(colors); }

std::int64_t GifStreamWriter::ScreenSize(const GifScreenBlock& screen) {
  // 13 is the 6 byte signature and the 7 byte screen descriptor; 19 is the loop block, 3 + 11 + 2
  // + 2 + 1.
  return 13 + TableSize(screen.globalColors) + (screen.loopCount ? 19 : 0);
}

std::int64_t GifStreamWriter::CommentSize(const GifComment& comment) {
  std::int64_t size = 3;
  for (const std::string& line : comment) {
    // One length byte for every 255 bytes begun: a line of 300 bytes takes 302, an empty line
    // none.
    size += static_cast<std::int64_t>(line.size()) + (static_cast<std::int64_t>(line.size()) + 254) / 255;
  }
  return size;
}

std::int64_t GifStreamWriter::FrameSizeBound(const GifFrameBlock& frame) {
  std::int64_t size = kDescriptorSize + TableSize(frame.localColors);
  if (frame.graphicControl) size += kGraphicControlSize;
  for (const GifComment& comment : frame.comments) size += CommentSize(comment);
  if (frame.encoded != nullptr) {
    size += static_cast<std::int64_t>(frame.encoded->size()) + 1;
  } else {
    // The true length is known only after encoding, so the worst case for the pixel count is
    // taken.
    size += LzwEncoder::SizeBound(std::int64_t{frame.width} * frame.height);
  }
  return size;
}

void GifStreamWriter::Begin(const GifScreenBlock& screen) {
  bytes_.assign({'G', 'I', 'F', '8', '9', 'a'});
  Word(bytes_, screen.width);
  Word(bytes_, screen.height);
  // The resolution goes in bits 4..6 less one: 8 gives 0x70, and with a 256 colour table the byte
  // becomes 0xF7.
  std::uint8_t packed = static_cast<std::uint8_t>((std::clamp(screen.colorResolution, 1, 8) - 1) << 4);
  if (!screen.globalColors.empty()) {
    packed = static_cast<std::uint8_t>(packed | 0x80 | (GifTableBits(screen.globalColors.size()) - 1));
  }
  bytes_.push_back(packed);
  bytes_.push_back(static_cast<std::uint8_t>(screen.backgroundIndex));
  bytes_.push_back(screen.aspectRatio);
  if (!screen.globalColors.empty()) Table(bytes_, screen.globalColors);
  // Set to 0 without a table too, so that a second Begin does not inherit the bits of the first.
  globalBits_ = screen.globalColors.empty() ? 0 : GifTableBits(screen.globalColors.size());
  if (screen.loopCount) {
    static constexpr char kIdentifier[] = "NETSCAPE2.0";
    bytes_.insert(bytes_.end(), {0x21, 0xFF, 11});
    bytes_.insert(bytes_.end(), kIdentifier, kIdentifier + 11);
    bytes_.insert(bytes_.end(), {3, 1});
    Word(bytes_, std::clamp(*screen.loopCount, 0, 65535));
    bytes_.push_back(0);
  }
  Put(bytes_);
}

void GifStreamWriter::Comment(const GifComment& comment) {
  bytes_.assign({0x21, 0xFE});
  for (const std::string& line : comment) {
    // 300 bytes go out as sub-blocks of 255 and 45. An empty line writes nothing, since a
    // sub-block of length 0 would end the comment there.
    for (std::size_t at = 0; at < line.size(); at += 255) {
      const std::size_t n = std::min<std::size_t>(255, line.size() - at);
      bytes_.push_back(static_cast<std::uint8_t>(n));
      bytes_.insert(bytes_.end(), line.begin() + static_cast<std::ptrdiff_t>(at),
                    line.begin() + static_cast<std::ptrdiff_t>(at + n));
    }
  }
  bytes_.push_back(0);
  Put(bytes_);
}

void GifStreamWriter::EncodeIndices(const GifFrameBlock& frame, std::vector<std::uint8_t>& out) {
  const int tableBits = frame.localColors.empty() ? globalBits_ : GifTableBits(frame.localColors.size());
  // The format allows no code size below 2, so a two-colour table, 1 bit, is still encoded with 2.
  const int codeSize = frame.codeSize > 0 ? frame.codeSize : std::max(2, tableBits);
  const std::size_t width = static_cast<std::size_t>(std::max(frame.width, 0));
  const std::size_t height = static_cast<std::size_t>(std::max(frame.height, 0));
  const std::uint8_t* data = frame.indices;
  // Row n of rows_ takes the picture row that the interlaced order names next. A single row is the
  // same in both orders and needs no copy.
  if (frame.interlaced && height > 1) {
    rows_.resize(width * height);
    PictureRows order(static_cast<int>(height), true);
    for (std::size_t row = 0; row < height; ++row) {
      const auto from = static_cast<std::size_t>(order.Next());
      std::copy_n(frame.indices + from * width, width, rows_.data() + row * width);
    }
    data = rows_.data();
  }
  encoder_.Encode(data, width * height, codeSize, out);
}

void GifStreamWriter::Frame(const GifFrameBlock& frame) {
  // Comment refills bytes_ and writes it out itself, so this has to be done before the frame's own
  // bytes are collected.
  for (const GifComment& comment : frame.comments) Comment(comment);
  bytes_.clear();
  if (frame.graphicControl) {
    bytes_.insert(bytes_.end(), {0x21, 0xF9, 4});
    // Disposal 2 with a transparent index gives 0x08 | 0x01 = 0x09. Without one the flag is clear
    // and the index byte below is merely a 0.
    bytes_.push_back(static_cast<std::uint8_t>(((frame.disposal & 7) << 2) | (frame.userInput ? 2 : 0) |
                                               (frame.transparentIndex >= 0 ? 1 : 0)));
    Word(bytes_, std::clamp(frame.delay, 0, 65535));
    bytes_.push_back(static_cast<std::uint8_t>(std::max(frame.transparentIndex, 0)));
    bytes_.push_back(0);
  }
  bytes_.push_back(0x2C);
  Word(bytes_, frame.left);
  Word(bytes_, frame.top);
  Word(bytes_, frame.width);
  Word(bytes_, frame.height);
  std::uint8_t packed = 0;
  if (frame.packedFields) {
    // Keeps the interlace, sort and reserved bits. The table flag and size bits are dropped
    // because they are set again from localColors.
    packed = static_cast<std::uint8_t>(*frame.packedFields & 0x78);
  } else if (frame.interlaced) {
    packed = 0x40;
  }
  if (!frame.localColors.empty()) {
    packed = static_cast<std::uint8_t>(packed | 0x80 | (GifTableBits(frame.localColors.size()) - 1));
  } else {
    packed = static_cast<std::uint8_t>(packed & ~0x20);  // no sort flag without a table
  }
  bytes_.push_back(packed);
  if (!frame.localColors.empty()) Table(bytes_, frame.localColors);
  if (frame.encoded != nullptr) {
    Put(bytes_);
    Put(*frame.encoded);
    if (!EndsWithEmptyBlock(*frame.encoded)) {
      const std::uint8_t end = 0;
      out_.WriteBuffer(&end, 1);
    }
    return;
  }
  EncodeIndices(frame, bytes_);
  Put(bytes_);
}

void GifStreamWriter::End(const std::vector<GifComment>& comments) {
  for (const GifComment& comment : comments) Comment(comment);
  const std::uint8_t trailer = 0x3B;
  out_.WriteBuffer(&trailer, 1);
}

bool GifStreamWriter::EndsWithEmptyBlock(const std::vector<std::uint8_t>& encoded) {
  // Walks the sub-blocks after the code size byte.
  std::size_t pos = 1;
  while (pos < encoded.size()) {
    const std::size_t n = encoded[pos];
    // A zero length counts as the end only when it is the last byte; stepping by lengths keeps a
    // zero inside the pixel data from being mistaken for it.
    if (n == 0) return pos + 1 == encoded.size();
    pos += 1 + n;
  }
  return false;
}

}  // namespace vestrin
