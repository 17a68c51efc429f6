// The LZW encoder against two decoders: every index stream it encodes reads
// back the same through giflib and through Vestrin's own reader, whether the
// table fills, freezes or is cleared, and never passes its size bound.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "gif/gif_image.h"
#include "gifwrite/gif_stream_writer.h"
#include "gifwrite/lzw_encoder.h"
#include "tests/support/gif_builder.h"
#include "tests/support/giflib_oracle.h"

namespace vestrin {
namespace {

using test::Bytes;

struct Stream {
  std::string name;
  int bits;  // colour table bits
  int width;
  int height;
  std::vector<std::uint8_t> indices;
};

std::vector<Stream> Streams() {
  std::mt19937 rng(21);
  const auto random = [&](int bits, std::size_t n) {
    std::vector<std::uint8_t> v(n);
    for (auto& i : v) i = static_cast<std::uint8_t>(rng() & ((1u << bits) - 1));
    return v;
  };
  std::vector<Stream> streams;
  streams.push_back({"one pixel", 1, 1, 1, {1}});
  streams.push_back({"two colours, noise", 1, 64, 64, random(1, 64 * 64)});
  streams.push_back({"one colour, long run", 2, 300, 200, std::vector<std::uint8_t>(300 * 200, 3)});
  streams.push_back({"16 colours, noise", 4, 200, 100, random(4, 200 * 100)});
  // 8-bit noise fills the table within a few thousand codes: the frozen
  // table and the clear codes after it.
  streams.push_back({"256 colours, noise", 8, 400, 300, random(8, 400 * 300)});
  // Smooth ramps first, noise after: the table learned on the ramps no
  // longer fits, and a clear code pays.
  {
    std::vector<std::uint8_t> v;
    for (int y = 0; y < 200; ++y) {
      for (int x = 0; x < 256; ++x) v.push_back(static_cast<std::uint8_t>((x + y) & 255));
    }
    const auto noise = random(8, 256 * 200);
    v.insert(v.end(), noise.begin(), noise.end());
    streams.push_back({"ramps, then noise", 8, 256, 400, v});
  }
  // A repeating pattern: long strings, codes of every width.
  {
    std::vector<std::uint8_t> v(500 * 120);
    for (std::size_t i = 0; i < v.size(); ++i) v[i] = static_cast<std::uint8_t>((i * 7 + i / 13) % 37);
    streams.push_back({"pattern of 37 values", 6, 500, 120, v});
  }
  return streams;
}

TColor Entry(int i) { return RGB(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(255 - i), 7); }

Bytes OneFrameGif(const Stream& s, bool interlaced) {
  TMemoryStream out;
  GifStreamWriter writer(out);
  GifScreenBlock screen;
  screen.width = s.width;
  screen.height = s.height;
  for (int i = 0; i < (1 << s.bits); ++i) screen.globalColors.push_back(Entry(i));
  writer.Begin(screen);
  GifFrameBlock frame;
  frame.graphicControl = false;
  frame.width = s.width;
  frame.height = s.height;
  frame.interlaced = interlaced;
  frame.indices = s.indices.data();
  writer.Frame(frame);
  writer.End();
  return out.Bytes();
}

TEST(LzwEncoder, GiflibAndVestrinReadBackEveryStream) {
  for (const Stream& s : Streams()) {
    for (const bool interlaced : {false, true}) {
      SCOPED_TRACE(s.name + (interlaced ? ", interlaced" : ""));
      const Bytes bytes = OneFrameGif(s, interlaced);
      const test::GiflibResult giflib = test::GiflibDecode(bytes);
      ASSERT_TRUE(giflib.complete) << "giflib error " << giflib.error;
      ASSERT_EQ(giflib.frames.size(), 1u);
      EXPECT_EQ(giflib.frames[0].interlaced, interlaced);
      // giflib hands interlaced rows over in picture order after DGifSlurp.
      EXPECT_TRUE(giflib.frames[0].indices == s.indices);

      TGIFImage image;
      test::LoadGif(image, bytes);
      ASSERT_EQ(image.Count(), 1);
      TGIFFrame& frame = image.Frames(0);
      EXPECT_FALSE(frame.Corrupted());
      const TBitmap& bitmap = frame.Bitmap();
      ASSERT_EQ(bitmap.Width(), s.width);
      ASSERT_EQ(bitmap.Height(), s.height);
      std::size_t mismatches = 0;
      for (int y = 0; y < s.height; ++y) {
        for (int x = 0; x < s.width; ++x) {
          if (bitmap.Row(y)[x] != Entry(s.indices[static_cast<std::size_t>(y * s.width + x)])) ++mismatches;
        }
      }
      EXPECT_EQ(mismatches, 0u);
    }
  }
}

TEST(LzwEncoder, StaysWithinItsBoundAndCompresses) {
  LzwEncoder encoder;
  for (const Stream& s : Streams()) {
    SCOPED_TRACE(s.name);
    std::vector<std::uint8_t> out;
    encoder.Encode(s.indices.data(), s.indices.size(), s.bits, out);
    EXPECT_LE(static_cast<std::int64_t>(out.size()), LzwEncoder::SizeBound(static_cast<std::int64_t>(s.indices.size())));
    EXPECT_EQ(out.front(), std::max(2, s.bits));
    EXPECT_EQ(out.back(), 0);
    // Sub-blocks of 255 bytes but the last.
    std::size_t pos = 1;
    while (out[pos] != 0) {
      const std::size_t n = out[pos];
      pos += 1 + n;
      if (out[pos] != 0) {
        EXPECT_EQ(n, 255u);
      }
    }
    EXPECT_EQ(pos + 1, out.size());
  }
  // A run of one value takes a few hundred bytes, not tens of thousands.
  std::vector<std::uint8_t> out;
  const std::vector<std::uint8_t> run(60000, 3);
  encoder.Encode(run.data(), run.size(), 2, out);
  EXPECT_LT(out.size(), 600u);
  // Nothing to encode: a clear code and the end code.
  out.clear();
  encoder.Encode(nullptr, 0, 8, out);
  EXPECT_EQ(out, (std::vector<std::uint8_t>{8, 3, 0x00, 0x03, 0x02, 0}));
}

}  // namespace
}  // namespace vestrin
