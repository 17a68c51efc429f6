#include "gifwrite/lzw_encoder.h"

#include <algorithm>

namespace vestrin {

namespace {

constexpr int kMaxWidth = 12;
constexpr std::uint32_t kTableSize = 1u << kMaxWidth;
// Pixels over which the cost of the codes is weighed while the table is
// frozen.
constexpr std::uint64_t kWatchPixels = 256;

// The codes as bits, least significant first, packed into data sub-blocks
// directly in the output.
class CodeWriter {
 public:
  explicit CodeWriter(std::vector<std::uint8_t>& out) : out_(out) { OpenBlock(); }

  void Put(std::uint32_t code, int width) {
    bits_ |= std::uint64_t{code} << count_;
    count_ += width;
    written_ += static_cast<std::uint64_t>(width);
    while (count_ >= 8) {
      Byte(static_cast<std::uint8_t>(bits_));
      bits_ >>= 8;
      count_ -= 8;
    }
  }

  // The bits so far, flushed or not.
  std::uint64_t Written() const { return written_; }

  void Finish() {
    if (count_ > 0) Byte(static_cast<std::uint8_t>(bits_));
    bits_ = 0;
    count_ = 0;
    out_[lengthAt_] = static_cast<std::uint8_t>(blockLength_);
    if (blockLength_ != 0) out_.push_back(0);
  }

 private:
  void OpenBlock() {
    lengthAt_ = out_.size();
    out_.push_back(0);
    blockLength_ = 0;
  }
  void Byte(std::uint8_t byte) {
    out_.push_back(byte);
    if (++blockLength_ == 255) {
      out_[lengthAt_] = 255;
      OpenBlock();
    }
  }

  std::vector<std::uint8_t>& out_;
  std::uint64_t bits_ = 0;
  int count_ = 0;
  std::uint64_t written_ = 0;
  std::size_t lengthAt_ = 0;
  int blockLength_ = 0;
};

inline std::uint32_t Hash(std::uint32_t key) { return (key * 0x9E3779B1u) >> (32 - 13); }

}  // namespace

LzwEncoder::LzwEncoder() : keys_(kHashSize), codes_(kHashSize), stamps_(kHashSize, 0) {}

std::int64_t LzwEncoder::SizeBound(std::int64_t count) {
  // A code for every pixel at most, the first clear code, the end code, and
  // a clear code each time a table fills (after 3838 codes at the least).
  const std::int64_t codes = count + 2 + count / 3838 + 1;
  const std::int64_t bytes = (codes * kMaxWidth + 7) / 8;
  return 1 + bytes + (bytes + 254) / 255 + 1;
}

void LzwEncoder::Encode(const std::uint8_t* indices, std::size_t count, int minCodeSize,
                        std::vector<std::uint8_t>& out) {
  const int literalWidth = std::clamp(minCodeSize, 2, 8);
  const std::uint32_t clearCode = 1u << literalWidth;
  const std::uint32_t endCode = clearCode + 1;
  out.reserve(out.size() + count / 2 + 64);
  out.push_back(static_cast<std::uint8_t>(literalWidth));
  CodeWriter writer(out);

  int width = literalWidth + 1;
  std::uint32_t next = endCode + 1;
  // Cost of the codes since the last clear code, and while the table is
  // frozen, of the current watch.
  std::uint64_t segmentStartBits = 0;
  std::uint64_t segmentStartPixel = 0;
  bool frozen = false;
  std::uint64_t watchStartBits = 0;
  std::uint64_t watchStartPixel = 0;
  // Bits a pixel the segment cost up to the start of the watch, scaled.
  std::uint64_t segmentBits = 0;
  std::uint64_t segmentPixels = 1;

  const auto startTable = [&](std::uint64_t pixel) {
    writer.Put(clearCode, width);
    if (++stamp_ == 0) {
      std::fill(stamps_.begin(), stamps_.end(), 0);
      stamp_ = 1;
    }
    width = literalWidth + 1;
    next = endCode + 1;
    frozen = false;
    segmentStartBits = writer.Written();
    segmentStartPixel = pixel;
  };

  startTable(0);
  if (count == 0) {
    writer.Put(endCode, width);
    writer.Finish();
    return;
  }

  const std::uint32_t valueMask = clearCode - 1;
  std::uint32_t prefix = indices[0] & valueMask;
  for (std::size_t i = 1; i < count; ++i) {
    const std::uint32_t value = indices[i] & valueMask;
    const std::uint32_t key = (prefix << 8) | value;
    std::uint32_t slot = Hash(key);
    bool found = false;
    while (stamps_[slot] == stamp_) {
      if (keys_[slot] == key) {
        found = true;
        break;
      }
      slot = (slot + 1) & (kHashSize - 1);
    }
    if (found) {
      prefix = codes_[slot];
      continue;
    }
    writer.Put(prefix, width);
    if (next >= (1u << width) && width < kMaxWidth) ++width;
    if (next < kTableSize) {
      stamps_[slot] = stamp_;
      keys_[slot] = key;
      codes_[slot] = static_cast<std::uint16_t>(next);
      ++next;
      if (next == kTableSize) {
        frozen = true;
        watchStartBits = writer.Written();
        watchStartPixel = i;
        segmentBits = watchStartBits - segmentStartBits;
        segmentPixels = std::max<std::uint64_t>(1, i - segmentStartPixel);
      }
    } else if (frozen && i - watchStartPixel >= kWatchPixels) {
      // The frozen table against a fresh one: a fresh table is expected to
      // cost what this segment cost on average, learning included.
      const std::uint64_t watchBits = writer.Written() - watchStartBits;
      const std::uint64_t watchPixels = i - watchStartPixel;
      if (watchBits * segmentPixels > segmentBits * watchPixels) {
        startTable(i);
      } else {
        watchStartBits = writer.Written();
        watchStartPixel = i;
      }
    }
    prefix = value;
  }
  writer.Put(prefix, width);
  if (next >= (1u << width) && width < kMaxWidth) ++width;
  writer.Put(endCode, width);
  writer.Finish();
}

}  // namespace vestrin
