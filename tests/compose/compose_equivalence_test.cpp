// The compositor keeps its replay from call to call and works whole rows;
// the unpack builds its pictures first to last. Both must give exactly the
// pixels of the literal versions (literal_compose.h) on many random small
// animations, in every colour mode, with and without optimization support,
// with margins that add and cut, with new and handed-in bitmaps.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>

#include "compose/animation_canvas.h"
#include "compose/result_compositor.h"
#include "compose/unpack.h"
#include "tests/compose/literal_compose.h"
#include "tests/compose/literal_player.h"
#include "tests/compose/random_animation.h"

namespace vestrin::test {
namespace {

constexpr int kAnimations = 3000;

std::string Describe(const ComposeSettings& s) {
  return Format("margins L%d R%d U%d D%d, optimization %d, mode %d, background %06X", s.left, s.right, s.top, s.bottom,
                s.optimization ? 1 : 0, static_cast<int>(s.colorMode), s.background);
}

// Empty when the two agree, else what differs first.
std::string Difference(const TBitmap* mine, const TBitmap* literal) {
  if ((mine == nullptr) != (literal == nullptr)) {
    return mine == nullptr ? "no bitmap, literal has one" : "a bitmap, literal has none";
  }
  if (mine == nullptr) return {};
  if (mine->Width() != literal->Width() || mine->Height() != literal->Height()) {
    return Format("size %dx%d, literal %dx%d", mine->Width(), mine->Height(), literal->Width(), literal->Height());
  }
  for (int y = 0; y < mine->Height(); ++y) {
    for (int x = 0; x < mine->Width(); ++x) {
      if (mine->Row(y)[x] != literal->Row(y)[x]) {
        return Format("pixel (%d, %d) %06X, literal %06X", x, y, mine->Row(y)[x], literal->Row(y)[x]);
      }
    }
  }
  if (mine->Canvas().Brush.Color != literal->Canvas().Brush.Color) {
    return Format("brush %08X, literal %08X", mine->Canvas().Brush.Color, literal->Canvas().Brush.Color);
  }
  return {};
}

class ComposeEquivalence : public ::testing::Test {
 protected:
  // A bitmap as an earlier call (or anybody) may hand in: any size, any
  // pixels, any brush colour.
  std::unique_ptr<TBitmap> RandomBitmap() {
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->Canvas().Brush.Color = ColorOf(gen_.RandomRgb());
    const int w = gen_.Int(0, 14);
    const int h = gen_.Int(0, 14);
    bitmap->SetSize(w, h);
    for (int y = 0; y < h; ++y) {
      for (int x = 0; x < w; ++x) bitmap->Row(y)[x] = ColorOf(gen_.RandomRgb());
    }
    bitmap->Canvas().Brush.Color = ColorOf(gen_.RandomRgb());
    return bitmap;
  }

  // One call of each version, each on its own copy of the document (asking
  // a pictureless frame for its bitmap changes what the document reports);
  // the debug lines start from a mark so that a line left unwritten shows.
  void CompareCall(ResultCompositor& compositor, TGIFImage& twin, int index, std::unique_ptr<TBitmap>& mine,
                   std::unique_ptr<TBitmap>& literal, const ComposeSettings& s, const std::string& where) {
    std::string mineLine = "unwritten";
    std::string literalLine = "unwritten";
    mine = compositor.ComposeResultFrame(index, std::move(mine), s, &mineLine);
    literal = LiteralComposeResultFrame(twin, index, std::move(literal), s, &literalLine);
    const std::string difference = Difference(mine.get(), literal.get());
    ASSERT_EQ(difference, "") << where << ", frame " << index << ", " << Describe(s);
    ASSERT_EQ(mineLine, literalLine) << where << ", frame " << index << ", " << Describe(s);
  }

  AnimationGenerator gen_{20240611};
};

TEST_F(ComposeEquivalence, FramesInOrderWithOneBitmapAsTheExportDoes) {
  for (int a = 0; a < kAnimations; ++a) {
    const RandomAnimation animation = gen_.Next();
    TGIFImage image;
    TGIFImage twin;
    animation.build(image);
    animation.build(twin);
    const ComposeSettings s = gen_.Settings();
    ResultCompositor compositor(image);
    std::unique_ptr<TBitmap> mine;
    std::unique_ptr<TBitmap> literal;
    if (gen_.Chance(30)) {
      mine = RandomBitmap();
      literal = std::make_unique<TBitmap>(*mine);
    }
    // One past the last frame as well: the result without a frame.
    for (int i = 0; i <= image.Count(); ++i) {
      CompareCall(compositor, twin, i, mine, literal, s, animation.description);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(ComposeEquivalence, CallsInAnyOrderWithChangingSettingsAndBitmaps) {
  for (int a = 0; a < kAnimations; ++a) {
    const RandomAnimation animation = gen_.Next();
    TGIFImage image;
    TGIFImage twin;
    animation.build(image);
    animation.build(twin);
    ResultCompositor compositor(image);
    ComposeSettings s = gen_.Settings();
    std::unique_ptr<TBitmap> mine;
    std::unique_ptr<TBitmap> literal;
    for (int call = 0; call < 10; ++call) {
      if (gen_.Chance(25)) s = gen_.Settings();
      if (gen_.Chance(30)) {
        // A fresh bitmap, or a new one.
        mine = gen_.Chance(50) ? RandomBitmap() : nullptr;
        literal = mine ? std::make_unique<TBitmap>(*mine) : nullptr;
      }
      // Forward runs, jumps back, repeats and indexes past the end.
      const int index = gen_.Int(0, image.Count() + 1);
      CompareCall(compositor, twin, index, mine, literal, s, animation.description);
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(ComposeEquivalence, RegionsAreTheFullResultCropped) {
  for (int a = 0; a < kAnimations; ++a) {
    const RandomAnimation animation = gen_.Next();
    TGIFImage image;
    TGIFImage twin;
    animation.build(image);
    animation.build(twin);
    ResultCompositor compositor(image);
    ComposeSettings s = gen_.Settings();
    int index = 0;
    for (int call = 0; call < 8; ++call) {
      if (gen_.Chance(20)) s = gen_.Settings();
      // Mostly the next frame, as a paint while the animation plays; else any.
      index = gen_.Chance(60) ? index + 1 : gen_.Int(0, image.Count() + 1);
      if (index > image.Count() + 1) index = 0;
      std::string literalLine = "unwritten";
      const auto full = LiteralComposeResultFrame(twin, index, nullptr, s, &literalLine);
      // Rectangles inside, across the edges, around, empty, or wholly outside.
      const int w = full ? full->Width() : 4;
      const int h = full ? full->Height() : 4;
      TRect visible{gen_.Int(-6, w + 2), gen_.Int(-6, h + 2), 0, 0};
      visible.Right = visible.Left + gen_.Int(-1, w + 8);
      visible.Bottom = visible.Top + gen_.Int(-1, h + 8);

      std::string mineLine = "unwritten";
      const auto region = compositor.ComposeResultRegion(index, s, visible, &mineLine);
      const std::string where = animation.description + Format(", frame %d, region (%d, %d)-(%d, %d), ", index,
                                                               visible.Left, visible.Top, visible.Right,
                                                               visible.Bottom) +
                                Describe(s);
      ASSERT_EQ(mineLine, literalLine) << where;
      const int left = std::max(visible.Left, 0);
      const int top = std::max(visible.Top, 0);
      const int right = full ? std::min(visible.Right, w) : 0;
      const int bottom = full ? std::min(visible.Bottom, h) : 0;
      if (!full || left >= right || top >= bottom) {
        ASSERT_EQ(region, nullptr) << where;
        continue;
      }
      ASSERT_NE(region, nullptr) << where;
      TBitmap cropped(right - left, bottom - top);
      for (int y = top; y < bottom; ++y) std::copy_n(full->Row(y) + left, right - left, cropped.Row(y - top));
      cropped.Canvas().Brush.Color = full->Canvas().Brush.Color;
      ASSERT_EQ(Difference(region.get(), &cropped), "") << where;
    }
  }
}

// Every attribute the unpack leaves, and every picture.
std::string DocumentDifference(TGIFImage& mine, TGIFImage& literal) {
  if (mine.Count() != literal.Count()) return Format("%d frames, literal %d", mine.Count(), literal.Count());
  if (mine.ScreenWidth() != literal.ScreenWidth() || mine.ScreenHeight() != literal.ScreenHeight()) {
    return Format("screen %dx%d, literal %dx%d", mine.ScreenWidth(), mine.ScreenHeight(), literal.ScreenWidth(),
                  literal.ScreenHeight());
  }
  if (mine.Version() != literal.Version()) return "version";
  for (int i = 0; i < mine.Count(); ++i) {
    TGIFFrame& a = mine.Frames(i);
    TGIFFrame& b = literal.Frames(i);
    if (!(a.TopLeft() == b.TopLeft()) || a.AnimateInterval() != b.AnimateInterval() ||
        a.DisposalMethod() != b.DisposalMethod() || a.TransparentColor() != b.TransparentColor() ||
        a.HasEncodedData() != b.HasEncodedData()) {
      return Format("frame %d attributes: transparent %08X, literal %08X", i, a.TransparentColor(),
                    b.TransparentColor());
    }
    if ((a.CachedBitmap() == nullptr) != (b.CachedBitmap() == nullptr)) return Format("frame %d picture kept", i);
    const std::string pixels = Difference(a.CachedBitmap(), b.CachedBitmap());
    if (!pixels.empty() && pixels.rfind("brush", 0) != 0) return Format("frame %d: ", i) + pixels;
  }
  return {};
}

TEST_F(ComposeEquivalence, UnpackGivesTheLiteralRebuild) {
  for (int a = 0; a < kAnimations; ++a) {
    const RandomAnimation animation = gen_.Next();
    TGIFImage mine;
    TGIFImage literal;
    animation.build(mine);
    animation.build(literal);
    int mineChanges = 0;
    int literalChanges = 0;
    mine.OnChange = [&](TGraphic&) { ++mineChanges; };
    literal.OnChange = [&](TGraphic&) { ++literalChanges; };
    UnpackAnimation(mine);
    LiteralUnpack(literal);
    ASSERT_EQ(DocumentDifference(mine, literal), "") << animation.description;
    ASSERT_EQ(mineChanges, literalChanges) << animation.description;

    // The compositor then sees frames whose transparent colours carry bit 25.
    const ComposeSettings s = gen_.Settings();
    ResultCompositor compositor(mine);
    std::unique_ptr<TBitmap> mineBitmap;
    std::unique_ptr<TBitmap> literalBitmap;
    for (int i = 0; i < mine.Count(); ++i) {
      CompareCall(compositor, literal, i, mineBitmap, literalBitmap, s, animation.description + ", unpacked");
      if (HasFatalFailure()) return;
    }
  }
}

TEST_F(ComposeEquivalence, UnpackWalkBuildsEachPictureInOneBitmap) {
  // What a streaming writer does: every picture in turn into the same
  // bitmap, each taken before the next is built.
  for (int a = 0; a < kAnimations; ++a) {
    const RandomAnimation animation = gen_.Next();
    TGIFImage image;
    TGIFImage unpacked;
    animation.build(image);
    animation.build(unpacked);
    UnpackAnimation(unpacked);
    UnpackWalk walk(image);
    TBitmap picture;
    for (int i = 0; i < image.Count(); ++i) {
      ASSERT_FALSE(walk.Done()) << animation.description;
      ASSERT_EQ(walk.NextFrame(), i) << animation.description;
      const TColor transparent = walk.Next(picture);
      TGIFFrame& frame = unpacked.Frames(i);
      ASSERT_EQ(transparent, frame.TransparentColor()) << animation.description << ", frame " << i;
      const TBitmap* expected = frame.CachedBitmap();
      if (expected == nullptr) {
        // An empty screen: the frame was left without a picture.
        ASSERT_TRUE(picture.Empty()) << animation.description << ", frame " << i;
        continue;
      }
      ASSERT_EQ(picture.Width(), expected->Width()) << animation.description << ", frame " << i;
      ASSERT_EQ(picture.Pixels(), expected->Pixels()) << animation.description << ", frame " << i;
    }
    ASSERT_TRUE(walk.Done()) << animation.description;
  }
}

TEST_F(ComposeEquivalence, AnimationViewShowsTheLiteralPicture) {
  for (int a = 0; a < kAnimations; ++a) {
    const RandomAnimation animation = gen_.Next();
    TGIFImage image;
    TGIFImage twin;
    animation.build(image);
    animation.build(twin);
    AnimationCanvas canvas;
    int index = 0;
    for (int call = 0; call < 10; ++call) {
      // Mostly the next frame, as the view plays; else any, past the end too.
      index = gen_.Chance(60) ? index + 1 : gen_.Int(-1, image.Count());
      if (index > image.Count()) index = 0;
      canvas.Show(image, index);
      const std::string where = animation.description + Format(", frame %d", index);
      if (index < 0 || index >= image.Count()) {
        ASSERT_EQ(canvas.Shown(), -1) << where;
        ASSERT_TRUE(canvas.Pixels().empty()) << where;
        continue;
      }
      const LiteralPicture literal = LiteralAnimationPicture(twin, index);
      ASSERT_EQ(canvas.Shown(), index) << where;
      ASSERT_EQ(canvas.Width(), literal.width) << where;
      ASSERT_EQ(canvas.Height(), literal.height) << where;
      ASSERT_EQ(canvas.Pixels(), literal.pixels) << where;
    }
  }
}

}  // namespace
}  // namespace vestrin::test
