// The sample animation that ships with Vestrin.

#include <gtest/gtest.h>

#include <fstream>

#include "gif/gif_image.h"
#include "tests/support/demo_gif.h"

namespace vestrin::test {
namespace {

// Compares the shipped sample byte for byte with what DemoGif() generates, then loads it to check
// the frame count, looping and how the frames after the first are stored.
TEST(GifSample, ShippedFileIsTheGeneratedAnimation) {
  std::ifstream in(std::string(VESTRIN_SAMPLES_DIR) + "/vestrin-demo.gif", std::ios::binary);
  ASSERT_TRUE(in) << "samples/vestrin-demo.gif missing";
  const Bytes shipped((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(shipped, DemoGif()) << "regenerate it with make_demo_gif samples/vestrin-demo.gif";
  EXPECT_LT(shipped.size(), 20000u);

  TGIFImage image;
  LoadGif(image, shipped);
  ASSERT_EQ(image.Count(), 12);
  EXPECT_TRUE(image.Looping());
  EXPECT_FALSE(image.Corrupted());
  EXPECT_EQ(image.Frames(0).TransparentColor(), clNone);
  // Frame 0 has no transparent colour, so the loop starts at 1. Later frames must each cover less
  // than a quarter of the screen, which a frame stored whole would fail.
  for (int i = 1; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    EXPECT_EQ(frame.TransparentColor(), RGB(255, 0, 255));
    EXPECT_EQ(frame.DisposalMethod(), dmLeave);
    EXPECT_LT(frame.Width() * frame.Height(), image.ScreenWidth() * image.ScreenHeight() / 4);  // optimized
  }
}

}  // namespace
}  // namespace vestrin::test
