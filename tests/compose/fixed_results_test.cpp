// Results that must stay byte for byte what they have always been: the
// plain reduction ("none") with and without a scale, and the path with
// every result pass off. The digests were taken from the results of these
// very animations before linear-light dithering and the tone controls came
// in, and taken again when transparency became the palette index (with key
// frames at (0, 0) and disposal values 4-7 left drawn, as browsers do); a
// change here changes files that users already have.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

#include "compose/result_pipeline.h"
#include "tests/compose/random_animation.h"

namespace vestrin::test {
namespace {

// FNV-1a over the sizes, brush colours and pixels of every result.
class Digest {
 public:
  void Add(std::uint32_t value) {
    for (int i = 0; i < 4; ++i) {
      hash_ = (hash_ ^ ((value >> (8 * i)) & 0xFF)) * 0x100000001B3ULL;
    }
  }
  void Add(const TBitmap* bitmap) {
    if (bitmap == nullptr) {
      Add(0xFFFFFFFFU);
      return;
    }
    Add(static_cast<std::uint32_t>(bitmap->Width()));
    Add(static_cast<std::uint32_t>(bitmap->Height()));
    Add(bitmap->Canvas().Brush.Color);
    for (int y = 0; y < bitmap->Height(); ++y) {
      for (int x = 0; x < bitmap->Width(); ++x) Add(bitmap->Row(y)[x]);
    }
  }
  std::uint64_t Value() const { return hash_; }

 private:
  std::uint64_t hash_ = 0xCBF29CE484222325ULL;
};

struct FixedCase {
  const char* name;
  ScaleMode scale;
  bool asIsOnly;  // only "Как есть" (fit changes sizes of grouped modes)
  std::uint64_t digest;
};

TEST(FixedResults, PlainReductionAndOffPathAreUnchanged) {
  const FixedCase cases[] = {
      {"off", ScaleMode::kNone, false, 0x14D030E1C3AD9897ULL},
      {"none exact", ScaleMode::kExact, false, 0xBD21CADF720B3D65ULL},
      {"none fit as is", ScaleMode::kFit, true, 0x832C92A8B5809826ULL},
  };
  for (const FixedCase& c : cases) {
    AnimationGenerator gen(20261216);
    Digest digest;
    for (int a = 0; a < 120; ++a) {
      const RandomAnimation animation = gen.Next();
      TGIFImage image;
      animation.build(image);
      ComposeSettings s = gen.Settings();
      if (c.asIsOnly) s.colorMode = ColorMode::kAsIs;
      s.scale = {c.scale, gen.Int(1, 40), gen.Int(1, 40)};
      s.dither = DitherMode::kNone;
      ResultPipeline pipeline(image);
      std::unique_ptr<TBitmap> result;
      for (int i = 0; i <= image.Count(); ++i) {
        result = pipeline.ComposeResultFrame(i, std::move(result), s, nullptr);
        digest.Add(result.get());
      }
    }
    EXPECT_EQ(digest.Value(), c.digest) << c.name;
  }
}

}  // namespace
}  // namespace vestrin::test
