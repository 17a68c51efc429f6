// The LZW decoder on its own: round trips, and its fast path against the
// plain one-value-a-step algorithm on well-formed, damaged and random code
// streams.

#include "gif/lzw_decoder.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

struct Outcome {
  LzwDecoder::Result result;
  Bytes out;
};

Outcome Decode(LzwDecoder& decoder, const LzwDecoder::Options& options, Bytes codes, std::size_t outCount) {
  const std::size_t codeBytes = codes.size();
  codes.resize(codeBytes + LzwDecoder::kInputPadding, 0xA5);
  Outcome run;
  run.out.assign(outCount + LzwDecoder::kOutputSlack, 0xEE);
  run.result = decoder.Decode(options, codes.data(), codeBytes, run.out.data(), outCount);
  run.out.resize(run.result.written);  // what lies beyond is scratch
  return run;
}

// Both paths over the same stream give the same values, stop and length.
void ExpectFastPathEqualsPlain(LzwDecoder& decoder, LzwDecoder::Options options, const Bytes& codes, std::size_t outCount) {
  options.stepByStep = false;
  const Outcome fast = Decode(decoder, options, codes, outCount);
  options.stepByStep = true;
  const Outcome plain = Decode(decoder, options, codes, outCount);
  ASSERT_EQ(fast.result.stop, plain.result.stop);
  ASSERT_EQ(fast.result.written, plain.result.written);
  ASSERT_EQ(fast.result.bytesRead, plain.result.bytesRead);
  ASSERT_EQ(fast.out, plain.out);
}

std::vector<std::uint8_t> RandomValues(std::mt19937& random, std::size_t n, int literals) {
  // Runs and a few colours, as pictures have them.
  std::vector<std::uint8_t> values(n);
  std::uint8_t value = 0;
  for (auto& v : values) {
    if (random() % 4 == 0) value = static_cast<std::uint8_t>(random() % static_cast<unsigned>(literals));
    v = value;
  }
  return values;
}

TEST(LzwDecoder, RoundTrips) {
  std::mt19937 random(11);
  LzwDecoder decoder;
  for (int m = 2; m <= 8; ++m) {
    for (const bool clearWhenFull : {true, false}) {
      for (const bool leadingClear : {true, false}) {
        SCOPED_TRACE(::testing::Message() << "m " << m << " clear " << clearWhenFull << " leading " << leadingClear);
        const std::vector<std::uint8_t> values = RandomValues(random, 30000 + random() % 30000, 1 << m);
        const Bytes codes =
            EncodeLzw(values, m, LzwOptions().LeadingClear(leadingClear).ClearWhenFull(clearWhenFull));
        LzwDecoder::Options options;
        options.minCodeSize = m;
        const Outcome run = Decode(decoder, options, codes, values.size() + 1);
        EXPECT_EQ(run.result.stop, LzwDecoder::Stop::kEndCode);
        ASSERT_EQ(run.result.written, values.size());
        EXPECT_TRUE(std::equal(values.begin(), values.end(), run.out.begin()));
        EXPECT_EQ(run.result.bytesRead, codes.size());
        ExpectFastPathEqualsPlain(decoder, options, codes, values.size());
      }
    }
  }
}

TEST(LzwDecoder, OutputFullAndDataExhausted) {
  LzwDecoder decoder;
  const std::vector<std::uint8_t> values = {1, 2, 3, 1, 2, 3, 1, 2, 3, 3, 3, 3};
  const Bytes codes = EncodeLzw(values, 2, LzwOptions().EndCode(false));
  LzwDecoder::Options options;
  options.minCodeSize = 2;
  const Outcome part = Decode(decoder, options, codes, 5);
  EXPECT_EQ(part.result.stop, LzwDecoder::Stop::kOutputFull);
  EXPECT_EQ(part.result.written, 5u);
  EXPECT_EQ(part.out, Bytes(values.begin(), values.begin() + 5));
  const Outcome more = Decode(decoder, options, codes, values.size() + 5);
  EXPECT_EQ(more.result.stop, LzwDecoder::Stop::kDataExhausted);
  EXPECT_EQ(more.result.written, values.size());
  const Outcome none = Decode(decoder, options, {}, 3);
  EXPECT_EQ(none.result.stop, LzwDecoder::Stop::kDataExhausted);
  EXPECT_EQ(none.result.written, 0u);
  EXPECT_EQ(Decode(decoder, options, {}, 0).result.stop, LzwDecoder::Stop::kOutputFull);
}

TEST(LzwDecoder, RefusedOrdinaryCode) {
  LzwDecoder decoder;
  CodeWriter codes;
  codes.Put(4, 3).Put(2, 3).Put(4, 3).Put(1, 3).Put(3, 3);
  LzwDecoder::Options options;
  options.minCodeSize = 2;
  options.refuseOrdinaryCodes = true;
  const Outcome run = Decode(decoder, options, codes.Result(), 10);
  EXPECT_EQ(run.result.stop, LzwDecoder::Stop::kOrdinaryCodeRefused);
  EXPECT_EQ(run.result.written, 2u);
  EXPECT_EQ(Bytes(run.out.begin(), run.out.begin() + 2), (Bytes{2, 1}));
}

// Options and a damaged stream for round `round`: valid ones with bits
// flipped, cut or spliced, and codes at random.
Bytes DamagedStream(std::mt19937& random, int round, LzwDecoder::Options& options) {
  const int m = 2 + static_cast<int>(random() % 7);
  options.minCodeSize = m;
  options.valueMask = static_cast<std::uint8_t>((1u << (1 + random() % 8)) - 1);
  options.refuseOrdinaryCodes = random() % 10 == 0;
  Bytes codes;
  switch (round % 3) {
    case 0: {
      codes = EncodeLzw(RandomValues(random, 1 + random() % 12000, 1 << m), m,
                        LzwOptions().LeadingClear(random() % 2 == 0).ClearWhenFull(random() % 2 == 0));
      const int flips = static_cast<int>(random() % 6);
      for (int i = 0; i < flips && !codes.empty(); ++i) {
        codes[random() % codes.size()] ^= static_cast<std::uint8_t>(1u << (random() % 8));
      }
      break;
    }
    case 1: {
      CodeWriter writer;
      const int n = static_cast<int>(random() % 3000);
      int width = m + 1;
      for (int i = 0; i < n; ++i) {
        // Mostly small codes, some clears, some far beyond the table.
        auto code = static_cast<std::uint32_t>(random() % (1u << width));
        if (random() % 50 == 0) code = 1u << m;
        writer.Put(code, width);
        if (random() % 40 == 0 && width < 12) ++width;
      }
      codes = writer.Result();
      break;
    }
    default: {
      const Bytes a = EncodeLzw(RandomValues(random, 5000, 1 << m), m, LzwOptions().EndCode(false));
      const Bytes b = EncodeLzw(RandomValues(random, 5000, 1 << m), m, LzwOptions().LeadingClear(false));
      codes.assign(a.begin(), a.begin() + static_cast<std::ptrdiff_t>(random() % (a.size() + 1)));
      codes.insert(codes.end(), b.begin() + static_cast<std::ptrdiff_t>(random() % (b.size() + 1)), b.end());
      break;
    }
  }
  return codes;
}

// The fast path must give exactly what the plain algorithm gives on damaged
// streams, loops and stray codes beyond the next free slot included.
TEST(LzwDecoder, FastPathEqualsThePlainAlgorithmOnDamagedStreams) {
  std::mt19937 random(5);
  LzwDecoder decoder;
  for (int round = 0; round < 1500; ++round) {
    SCOPED_TRACE(round);
    LzwDecoder::Options options;
    const Bytes codes = DamagedStream(random, round, options);
    ExpectFastPathEqualsPlain(decoder, options, codes, random() % 30000);
  }
}

// Through a window, drained in whole pieces of a fixed length as rows are,
// both paths give the values, stop and length of one whole output.
TEST(LzwDecoder, DecodingThroughAWindowGivesTheWholeOutput) {
  std::mt19937 random(21);
  LzwDecoder decoder;
  for (int round = 0; round < 900; ++round) {
    SCOPED_TRACE(round);
    LzwDecoder::Options options;
    options.stepByStep = round % 4 == 3;
    Bytes codes = DamagedStream(random, round, options);
    const std::size_t outCount = random() % 30000;
    const Outcome whole = Decode(decoder, options, codes, outCount);

    const std::size_t piece = 1 + random() % (round % 2 == 0 ? 40 : 5000);
    const std::size_t windowValues = piece * (1 + random() % 4);
    const std::size_t codeBytes = codes.size();
    codes.resize(codeBytes + LzwDecoder::kInputPadding, 0xA5);
    Bytes window(windowValues + LzwDecoder::kOutputSlack, 0xEE);
    Bytes drained;
    std::vector<std::size_t> offered;
    const LzwDecoder::Drain drain = [&](const std::uint8_t* values, std::size_t count) {
      offered.push_back(count);
      const std::size_t used = count / piece * piece;
      drained.insert(drained.end(), values, values + used);
      return used;
    };
    const LzwDecoder::Result result = decoder.DecodeThroughWindow(options, codes.data(), codeBytes, window.data(),
                                                                  windowValues, outCount, drain);
    ASSERT_EQ(result.stop, whole.result.stop);
    ASSERT_EQ(result.written, whole.result.written);
    ASSERT_EQ(result.bytesRead, whole.result.bytesRead);
    // What the drain left stays at the front of the window.
    ASSERT_LT(result.written - drained.size(), piece);
    drained.insert(drained.end(), window.begin(),
                   window.begin() + static_cast<std::ptrdiff_t>(result.written - drained.size()));
    ASSERT_EQ(drained, whole.out);
    // Drained when full (the last string may run into the slack), and once
    // at the end with what is left.
    for (std::size_t i = 0; i + 1 < offered.size(); ++i) {
      ASSERT_GE(offered[i], windowValues);
      ASSERT_LT(offered[i], windowValues + LzwDecoder::kOutputSlack);
    }
  }
}

// Codes handed over piece by piece, in pieces of any length (a byte, a GIF
// sub-block, more than the decoder takes at a time), decode as the same
// bytes held whole do: values, stop, and code bytes used. Progress is told
// in code bytes of the whole run.
TEST(LzwDecoder, CodesFromASourceDecodeAsTheWholeRun) {
  std::mt19937 random(31);
  LzwDecoder decoder;
  for (int round = 0; round < 150; ++round) {
    SCOPED_TRACE(round);
    LzwDecoder::Options options;
    options.stepByStep = round % 5 == 4;
    const Bytes codes = round % 6 == 0 ? EncodeLzw(RandomValues(random, 70000 + random() % 20000, 16), 4)
                                       : DamagedStream(random, round, options);
    if (round % 6 == 0) options.minCodeSize = 4;
    const std::size_t outCount = round % 6 == 0 ? 100000 : random() % 30000;
    Bytes padded = codes;
    padded.resize(codes.size() + LzwDecoder::kInputPadding, 0xA5);
    Bytes wholeOut(outCount + LzwDecoder::kOutputSlack, 0xEE);
    std::vector<std::size_t> toldWhole;
    const LzwDecoder::Result whole =
        decoder.Decode(options, padded.data(), codes.size(), wholeOut.data(), outCount,
                       [&](std::size_t bytesRead) { toldWhole.push_back(bytesRead); });
    wholeOut.resize(whole.written);

    const std::size_t pieces[] = {1, 2, 255, LzwDecoder::kInputChunk - 1, LzwDecoder::kInputChunk + 7};
    const std::size_t piece = pieces[random() % std::size(pieces)];
    std::size_t given = 0;
    const LzwDecoder::CodeSource source = [&](std::uint8_t* buffer, std::size_t room) {
      const std::size_t n = std::min({piece, room, codes.size() - given});
      std::copy_n(codes.begin() + static_cast<std::ptrdiff_t>(given), n, buffer);
      given += n;
      return n;
    };
    std::vector<std::size_t> told;
    const LzwDecoder::Progress progress = [&](std::size_t bytesRead) { told.push_back(bytesRead); };
    Bytes out(outCount + LzwDecoder::kOutputSlack, 0xEE);
    const LzwDecoder::Result result = decoder.DecodeThroughWindow(options, source, out.data(),
                                                                  std::max<std::size_t>(outCount, 1), outCount, {},
                                                                  progress);
    ASSERT_EQ(result.stop, whole.stop);
    ASSERT_EQ(result.written, whole.written);
    ASSERT_EQ(result.bytesRead, whole.bytesRead);
    ASSERT_LE(result.bytesRead, codes.size());
    out.resize(result.written);
    ASSERT_EQ(out, wholeOut);
    ASSERT_EQ(told, toldWhole);
    if (round % 6 == 0) {
      ASSERT_EQ(result.stop, LzwDecoder::Stop::kEndCode);
      ASSERT_FALSE(told.empty());
    }
  }
}

TEST(LzwDecoder, LeftoversOfAnEarlierDecodingAreNotSeen) {
  // The plain algorithm starts from a zeroed table each time; a stream that
  // reaches empty slots must not see entries of the previous stream.
  std::mt19937 random(9);
  LzwDecoder reused;
  CodeWriter loop;
  loop.Put(4, 3).Put(7, 3).Put(7, 3).Put(6, 3).Put(7, 4).Put(5, 4);
  LzwDecoder::Options options;
  options.minCodeSize = 2;
  const Bytes big = EncodeLzw(RandomValues(random, 20000, 4), 2);
  Decode(reused, options, big, 20000);
  LzwDecoder fresh;
  const Outcome a = Decode(reused, options, loop.Result(), 50);
  const Outcome b = Decode(fresh, options, loop.Result(), 50);
  EXPECT_EQ(a.result.stop, b.result.stop);
  EXPECT_EQ(a.result.stop, LzwDecoder::Stop::kExpansionTooLong);
  EXPECT_EQ(a.out, b.out);
}

}  // namespace
}  // namespace vestrin::test
