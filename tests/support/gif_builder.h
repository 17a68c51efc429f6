#pragma once
// Tiny GIF files for tests, built byte by byte: header, logical screen,
// colour tables, graphic control, comment, loop, plain text and application
// blocks, images with LZW-encoded index arrays (or hand-written codes), the
// trailer, and raw bytes anywhere in between.
//
//   auto gif = GifBuilder().Screen(2, 2, {{0, 0, 0}, {255, 255, 255}})
//                  .GraphicControl(dmLeave, 10, 1)
//                  .Image(2, 2, {0, 1, 1, 0})
//                  .Trailer()
//                  .Bytes();
//   TGIFImage image;
//   LoadGif(image, gif);

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/stream.h"

namespace vestrin::test {

using Bytes = std::vector<std::uint8_t>;

struct Rgb {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
};

inline TColor ColorOf(const Rgb& c) { return RGB(c.r, c.g, c.b); }

// Writes codes least significant bit first, each with its own width.
class CodeWriter {
 public:
  CodeWriter& Put(std::uint32_t code, int width) {
    for (int i = 0; i < width; ++i) {
      if (bits_ % 8 == 0) bytes_.push_back(0);
      if ((code >> i) & 1u) bytes_.back() = static_cast<std::uint8_t>(bytes_.back() | (1u << (bits_ % 8)));
      ++bits_;
    }
    return *this;
  }
  const Bytes& Result() const { return bytes_; }

 private:
  Bytes bytes_;
  std::size_t bits_ = 0;
};

struct LzwOptions {
  bool leadingClear = true;   // begin with a clear code
  bool endCode = true;        // finish with the end code
  bool clearWhenFull = true;  // a clear code when the table is full; else go on with the frozen table

  LzwOptions& LeadingClear(bool value) {
    leadingClear = value;
    return *this;
  }
  LzwOptions& EndCode(bool value) {
    endCode = value;
    return *this;
  }
  LzwOptions& ClearWhenFull(bool value) {
    clearWhenFull = value;
    return *this;
  }
};

// LZW-encodes values (each below 2^minCodeSize) into bare code bytes, code
// widths following the decoder's table exactly.
inline Bytes EncodeLzw(const std::vector<std::uint8_t>& values, int minCodeSize, const LzwOptions& options = {}) {
  const std::uint32_t clear = 1u << minCodeSize;
  const std::uint32_t end = clear + 1;
  const std::uint32_t firstSlot = clear + 2;
  CodeWriter writer;
  // The decoder's view, which decides the width of every code.
  int width = minCodeSize + 1;
  std::uint32_t decoderNext = firstSlot;
  bool afterClear = true;
  const auto writeCode = [&](std::uint32_t code) {
    writer.Put(code, width);
    if (code == clear) {
      width = minCodeSize + 1;
      decoderNext = firstSlot;
      afterClear = true;
      return;
    }
    if (afterClear) {
      afterClear = false;
      return;
    }
    if (decoderNext < 4096) {
      ++decoderNext;
      if (decoderNext == (1u << width) && width < 12) ++width;
    }
  };

  std::map<std::pair<std::uint32_t, std::uint8_t>, std::uint32_t> table;
  std::uint32_t next = firstSlot;
  if (options.leadingClear) writeCode(clear);
  if (!values.empty()) {
    std::uint32_t prefix = values[0];
    for (std::size_t i = 1; i < values.size(); ++i) {
      const std::uint8_t value = values[i];
      const auto found = table.find({prefix, value});
      if (found != table.end()) {
        prefix = found->second;
        continue;
      }
      writeCode(prefix);
      if (next < 4096) {
        table[{prefix, value}] = next++;
      } else if (options.clearWhenFull) {
        writeCode(clear);
        table.clear();
        next = firstSlot;
      }
      prefix = value;
    }
    writeCode(prefix);
  }
  if (options.endCode) writeCode(end);
  return writer.Result();
}

// Frames bare data as GIF data sub-blocks of at most `blockSize` bytes, with
// the zero-length terminator when asked.
inline Bytes SubBlocks(const Bytes& data, std::size_t blockSize = 255, bool terminator = true) {
  Bytes out;
  for (std::size_t pos = 0; pos < data.size(); pos += blockSize) {
    const std::size_t n = std::min(blockSize, data.size() - pos);
    out.push_back(static_cast<std::uint8_t>(n));
    out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(pos),
               data.begin() + static_cast<std::ptrdiff_t>(pos + n));
  }
  if (terminator) out.push_back(0);
  return out;
}

// Rows of a picture (row-major, `height` rows) in the order an interlaced
// image stores them.
inline std::vector<std::uint8_t> InterlaceRows(const std::vector<std::uint8_t>& pixels, int width, int height) {
  std::vector<std::uint8_t> out;
  for (const auto& [start, step] : {std::pair{0, 8}, std::pair{4, 8}, std::pair{2, 4}, std::pair{1, 2}}) {
    for (int y = start; y < height; y += step) {
      const auto from = pixels.begin() + static_cast<std::ptrdiff_t>(y) * width;
      out.insert(out.end(), from, from + width);
    }
  }
  return out;
}

// The smallest table size exponent (1..8) that holds `count` colours.
inline int TableBits(std::size_t count) {
  int bits = 1;
  while ((std::size_t{1} << bits) < count && bits < 8) ++bits;
  return bits;
}

struct ImageOptions {
  int left = 0;
  int top = 0;
  std::vector<Rgb> local;   // a local colour table when not empty (padded to a power of two)
  bool interlaced = false;  // the indices are given in picture order either way
  int minCodeSize = 0;      // 0: from the table size, at least 2
  LzwOptions lzw;

  ImageOptions& At(int x, int y) {
    left = x;
    top = y;
    return *this;
  }
  ImageOptions& Local(std::vector<Rgb> colours) {
    local = std::move(colours);
    return *this;
  }
  ImageOptions& Interlaced(bool value = true) {
    interlaced = value;
    return *this;
  }
  ImageOptions& CodeSize(int size) {
    minCodeSize = size;
    return *this;
  }
  ImageOptions& Lzw(const LzwOptions& options) {
    lzw = options;
    return *this;
  }
};

class GifBuilder {
 public:
  GifBuilder& Header(const std::string& text = "GIF89a") {
    AppendText(text);
    return *this;
  }

  // Header "GIF89a" (unless Header() came first), the logical screen
  // descriptor and the global colour table when `global` is not empty
  // (padded to a power of two).
  GifBuilder& Screen(int width, int height, const std::vector<Rgb>& global = {}, int background = 0,
                     std::uint8_t aspect = 0) {
    if (bytes_.empty()) Header();
    Put16(width);
    Put16(height);
    std::uint8_t flags = 0x70;  // colour resolution 8
    const int bits = global.empty() ? 1 : TableBits(global.size());
    flags = static_cast<std::uint8_t>(flags | (bits - 1));
    if (!global.empty()) flags |= 0x80;
    bytes_.push_back(flags);
    bytes_.push_back(static_cast<std::uint8_t>(background));
    bytes_.push_back(aspect);
    globalCount_ = global.size();
    if (!global.empty()) Table(global, bits);
    return *this;
  }

  // A graphic control block; a negative transparent index clears the flag.
  GifBuilder& GraphicControl(int disposal, int delay, int transparentIndex = -1) {
    const std::uint8_t flags =
        static_cast<std::uint8_t>(((disposal & 7) << 2) | (transparentIndex >= 0 ? 1 : 0));
    Append(Bytes{0x21, 0xF9, 4, flags, static_cast<std::uint8_t>(delay), static_cast<std::uint8_t>(delay >> 8),
            static_cast<std::uint8_t>(transparentIndex >= 0 ? transparentIndex : 0), 0});
    return *this;
  }

  GifBuilder& Comment(const std::vector<std::string>& blocks) {
    Append(Bytes{0x21, 0xFE});
    StringBlocks(blocks);
    return *this;
  }

  // An application block: block size byte, 11 bytes of identifier and
  // authentication code (padded with zeros), sub-blocks.
  GifBuilder& Application(const std::string& identifier, const std::vector<std::string>& blocks,
                          int blockSize = 11) {
    Append(Bytes{0x21, 0xFF, static_cast<std::uint8_t>(blockSize)});
    std::string id = identifier;
    id.resize(11, '\0');
    AppendText(id);
    StringBlocks(blocks);
    return *this;
  }

  GifBuilder& Loop(int count, const std::string& identifier = "NETSCAPE2.0") {
    return Application(identifier, {std::string{'\x01', static_cast<char>(count & 0xFF),
                                                static_cast<char>((count >> 8) & 0xFF)}});
  }

  GifBuilder& PlainText(const std::vector<std::string>& blocks = {"text"}) {
    Append(Bytes{0x21, 0x01, 12, 0, 0, 0, 0, 8, 0, 8, 0, 8, 8, 1, 0});
    StringBlocks(blocks);
    return *this;
  }

  // An image of index values (picture order, row-major), LZW-encoded.
  GifBuilder& Image(int width, int height, const std::vector<std::uint8_t>& indices, const ImageOptions& options = {}) {
    int minCodeSize = options.minCodeSize;
    if (minCodeSize == 0) {
      std::size_t colours = options.local.size();
      if (colours == 0) colours = globalCount_;
      minCodeSize = std::max(2, TableBits(std::max<std::size_t>(colours, 2)));
    }
    const std::vector<std::uint8_t> ordered = options.interlaced ? InterlaceRows(indices, width, height) : indices;
    return ImageData(width, height, SubBlocks(EncodeLzw(ordered, minCodeSize, options.lzw)),
                     static_cast<std::uint8_t>(minCodeSize), options);
  }

  // An image whose data sub-blocks (framed, terminator included when wanted)
  // are given as they are.
  GifBuilder& ImageData(int width, int height, const Bytes& framedData, std::uint8_t minCodeSize,
                        const ImageOptions& options = {}) {
    bytes_.push_back(0x2C);
    Put16(options.left);
    Put16(options.top);
    Put16(width);
    Put16(height);
    std::uint8_t packed = options.interlaced ? 0x40 : 0;
    const int bits = options.local.empty() ? 1 : TableBits(options.local.size());
    if (!options.local.empty()) packed = static_cast<std::uint8_t>(packed | 0x80 | (bits - 1));
    bytes_.push_back(packed);
    if (!options.local.empty()) Table(options.local, bits);
    bytes_.push_back(minCodeSize);
    Append(framedData);
    return *this;
  }

  GifBuilder& Trailer() {
    bytes_.push_back(0x3B);
    return *this;
  }

  GifBuilder& Append(const Bytes& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }
  GifBuilder& AppendText(const std::string& raw) {
    bytes_.insert(bytes_.end(), raw.begin(), raw.end());
    return *this;
  }

  const Bytes& Result() const { return bytes_; }

 private:
  void Put16(int value) {
    bytes_.push_back(static_cast<std::uint8_t>(value));
    bytes_.push_back(static_cast<std::uint8_t>(value >> 8));
  }

  void Table(const std::vector<Rgb>& colours, int bits) {
    const std::size_t count = std::size_t{1} << bits;
    for (std::size_t i = 0; i < count; ++i) {
      const Rgb c = i < colours.size() ? colours[i] : Rgb{};
      Append(Bytes{c.r, c.g, c.b});
    }
  }

  void StringBlocks(const std::vector<std::string>& blocks) {
    for (const std::string& block : blocks) {
      bytes_.push_back(static_cast<std::uint8_t>(block.size()));
      AppendText(block);
    }
    bytes_.push_back(0);
  }

  Bytes bytes_;
  std::size_t globalCount_ = 0;
};

// Loads GIF bytes into the document as the window's load does.
inline void LoadGif(TGIFImage& image, const Bytes& bytes) {
  TMemoryStream stream(bytes);
  image.LoadFromStream(stream);
}

// Read options that tolerate no damaged image, the limits as by default.
inline GifReadOptions StrictReading() {
  GifReadOptions options;
  options.keepDamagedImages = false;
  return options;
}

// Read options of the default tolerance with other limits.
inline GifReadOptions ReadingWithin(const CoreLimits& limits) {
  GifReadOptions options;
  options.limits = limits;
  return options;
}

// The colour indices of a frame bitmap, found back through its colour table
// (the first entry of each colour); -1 for a colour not in the table.
inline std::vector<int> FrameIndices(TGIFFrame& frame) {
  const TBitmap& bitmap = frame.Bitmap();
  const TGIFColorTable& table = frame.Item()->ColorTable();
  std::vector<int> out;
  for (int y = 0; y < bitmap.Height(); ++y) {
    for (int x = 0; x < bitmap.Width(); ++x) {
      const TColor c = bitmap.Row(y)[x];
      int found = -1;
      for (int i = 0; i < table.Count && found < 0; ++i) {
        if (EntryColor(table.Colors[static_cast<std::size_t>(i)]) == c) found = i;
      }
      out.push_back(found);
    }
  }
  return out;
}

}  // namespace vestrin::test
