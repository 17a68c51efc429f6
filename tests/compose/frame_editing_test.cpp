// Changing a loaded document: the current frame, deleting frames, the screen
// size, frame attributes and assignments, with their change notifications.

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

// Builds small GIF files in memory, loads them, edits the document or one of its frames, and
// checks the frame list, current index, screen size, pictures and notifications afterwards. A list
// of frame plans becomes bytes in the builder, is loaded into the fixture's document or a local
// one, and is then changed through the document or a frame reference. Change counters are attached
// after loading, so their totals cover the edits alone. Much of the checking turns on two sizes:
// the one read from the file header, which stays until something recomputes it, and the one folded
// from the frames, which keeps 16 bits per side.
const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 255, 255}, {255, 0, 0}, {0, 0, 255}};

// One frame of a test file. The tests fill it by position, as in {0, 0, 3, 3, 0, 0, -1, true}, so
// the order of the fields must not change. An empty {} gives a 2 × 2 frame at the origin. The
// delay is in the file's hundredths of a second: 10 here is read back as an interval of 100.
struct FramePlan {
  int left = 0;
  int top = 0;
  int width = 2;
  int height = 2;
  int disposal = 0;
  int delay = 0;
  int transparent = -1;
  bool noColourTable = false;  // decoding fails: no table applies
};

// A file with a global table (unless a frame asks to go without one).
Bytes MakeGif(int screenWidth, int screenHeight, const std::vector<FramePlan>& frames) {
  // One frame without a table rules out the global table for the whole file, since a global table
  // would apply to that frame too. The other frames then each carry the same colours as a local
  // table and still decode.
  const bool global = std::none_of(frames.begin(), frames.end(), [](const FramePlan& f) { return f.noColourTable; });
  GifBuilder gif;
  gif.Screen(screenWidth, screenHeight, global ? kColours : std::vector<Rgb>{});
  for (const FramePlan& f : frames) {
    gif.GraphicControl(f.disposal, f.delay, f.transparent);
    ImageOptions options;
    options.left = f.left;
    options.top = f.top;
    if (!global && !f.noColourTable) options.local = kColours;
    // The pixel values 0 to 3 need two bits. The code size is given outright because this frame
    // has no colour table, neither local nor global.
    if (f.noColourTable) options.minCodeSize = 2;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(f.width * f.height));
    // The indices run 0, 1, 2, 3 and start again, counted across rows. A frame 4 wide therefore
    // shows black, white, red, blue in every row.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint8_t>(i % 4);
    gif.Image(f.width, f.height, pixels, options);
  }
  return gif.Trailer().Result();
}

// Counts the change notifications of a document.
struct ChangeCounter {
  // Takes over the document's OnChange handler. The handler keeps a pointer to this counter, so
  // the counter must stay where it is, and the document must not notify any more once the counter
  // is gone.
  explicit ChangeCounter(TGIFImage& image) {
    image.OnChange = [this](TGraphic&) { ++count; };
  }
  int count = 0;
};

TBitmap Filled(int width, int height, TColor colour) { return TBitmap(width, height, colour); }

// The test framework makes a new fixture object for every test, so image_ starts without frames
// each time and no edit carries over to the next test.
class FrameEditing : public ::testing::Test {
 protected:
  void Load(int screenWidth, int screenHeight, const std::vector<FramePlan>& frames) {
    LoadGif(image_, MakeGif(screenWidth, screenHeight, frames));
  }
  TGIFImage image_;
};

// --- current frame ---------------------------------------------------------

TEST_F(FrameEditing, SetFrameIndexClampsAndNotifiesOnlyOnChange) {
  Load(4, 4, {{}, {}, {}});
  ChangeCounter changes(image_);
  // Cleared first, so that finding it set below shows that the index change did it and not the
  // load.
  image_.PaletteModified = false;
  // Three frames, so 5 is clamped to the last index, 2.
  image_.SetFrameIndex(5);
  EXPECT_EQ(image_.FrameIndex(), 2);
  EXPECT_EQ(changes.count, 1);
  EXPECT_TRUE(image_.PaletteModified);
  image_.SetFrameIndex(2);
  // 99 is clamped to 2 as well. The comparison has to be made with the clamped value, or this call
  // would count as a change.
  image_.SetFrameIndex(99);
  EXPECT_EQ(changes.count, 1) << "the same index again is no change";
  // The lower bound is -1, not 0: the index may name no frame even while the document has some.
  image_.SetFrameIndex(-7);
  EXPECT_EQ(image_.FrameIndex(), -1);
  EXPECT_EQ(changes.count, 2);
}

// --- deleting --------------------------------------------------------------

TEST_F(FrameEditing, DeleteMovesTheIndexBackOnlyWhenItPointsPastTheEnd) {
  Load(4, 4, {{}, {}, {}, {}});
  ChangeCounter changes(image_);
  image_.SetFrameIndex(3);
  // The last frame goes while it is current. Index 3 would point past the three that are left, so
  // it becomes 2.
  image_.DeleteFrame(3);
  EXPECT_EQ(image_.Count(), 3);
  EXPECT_EQ(image_.FrameIndex(), 2);
  // A frame before the current one: the index stays and names the next frame.
  image_.SetFrameIndex(1);
  image_.DeleteFrame(0);
  EXPECT_EQ(image_.Count(), 2);
  EXPECT_EQ(image_.FrameIndex(), 1);
  // Two index changes and two deletions make four. The step from 3 to 2 inside the first deletion
  // sends no notification of its own.
  EXPECT_EQ(changes.count, 4);
}

// With no frame left there is nothing to span, so the screen drops from 5 × 5 to 0 × 0 and the
// index to -1.
TEST_F(FrameEditing, DeletingTheOnlyFrameEmptiesTheDocument) {
  Load(5, 5, {{}});
  image_.DeleteFrame(0);
  EXPECT_EQ(image_.Count(), 0);
  EXPECT_EQ(image_.FrameIndex(), -1);
  EXPECT_EQ(image_.ScreenWidth(), 0);
  EXPECT_EQ(image_.ScreenHeight(), 0);
}

TEST_F(FrameEditing, DeleteWithABadIndexChangesNothing) {
  Load(4, 4, {{}, {}, {}});
  ChangeCounter changes(image_);
  // 3 is one past the last frame, and -1 is a valid current index but names no frame to delete.
  // Both must be refused before anything is touched, hence the unchanged count and the missing
  // notification.
  for (int index : {3, -1}) {
    try {
      image_.DeleteFrame(index);
      ADD_FAILURE() << "no error for " << index;
    } catch (const Error& e) {
      EXPECT_EQ(std::string(e.what()), Format("Индекс списка вне границ (%d)", index));
    }
  }
  EXPECT_EQ(image_.Count(), 3);
  EXPECT_EQ(changes.count, 0);
}

TEST_F(FrameEditing, DeleteRecomputesTheScreenFromTheFrames) {
  // A 100 × 100 screen of 50 × 50 frames becomes 50 × 50.
  Load(100, 100, {{0, 0, 50, 50}, {0, 0, 50, 50}, {0, 0, 50, 50}});
  EXPECT_EQ(image_.ScreenWidth(), 100);
  image_.DeleteFrame(1);
  EXPECT_EQ(image_.ScreenWidth(), 50);
  EXPECT_EQ(image_.ScreenHeight(), 50);
}

TEST_F(FrameEditing, DeleteThatMeetsAnUndecodableFrameLeavesTheDocumentAsItWas) {
  // Frame 2 has no colour table, so it cannot be decoded; deleting frame 1
  // needs its size for the new screen size.
  Load(10, 10, {{0, 0, 4, 4}, {0, 0, 8, 8}, {0, 0, 3, 3, 0, 0, -1, true}});
  // Frame 2 is made current so that both outcomes show in the index: it stays 2 after the failed
  // deletion and moves back to 1 once frame 2 itself is deleted.
  image_.SetFrameIndex(2);
  ChangeCounter changes(image_);
  // The address is kept to check that the very same frame object is still in its place, not an
  // equal one put back.
  TGIFFrame* second = &image_.Frames(1);
  // The new size has to be known before the frame leaves the list for good. Otherwise the error
  // would leave a document of two frames with the old screen size.
  EXPECT_THROW(image_.DeleteFrame(1), Error);
  EXPECT_EQ(image_.Count(), 3);
  EXPECT_EQ(&image_.Frames(1), second);
  EXPECT_EQ(image_.FrameIndex(), 2);
  EXPECT_EQ(image_.ScreenWidth(), 10);
  EXPECT_EQ(changes.count, 0);
  // Deleting the damaged frame itself works.
  image_.DeleteFrame(2);
  EXPECT_EQ(image_.Count(), 2);
  EXPECT_EQ(image_.FrameIndex(), 1);
  // The remaining frames are 4 and 8 wide, both at the origin, so the width is 8. The damaged
  // frame no longer has to be decoded.
  EXPECT_EQ(image_.ScreenWidth(), 8);
}

TEST_F(FrameEditing, FramesSharingAnItemKeepTheirPictureWhenOneGoes) {
  Load(4, 4, {{0, 0, 4, 4}, {}});
  image_.Frames(1).Assign(&image_.Frames(0));
  ASSERT_EQ(image_.Frames(1).Item(), image_.Frames(0).Item());
  image_.Frames(1).DropBitmap();  // decoded afresh from the shared item
  // Frame 1 still refers to the item, so deleting frame 0 must not take the item's data with it.
  // The former frame 1 now has index 0 and is decoded from that data below.
  image_.DeleteFrame(0);
  const TBitmap& kept = image_.Frames(0).Bitmap();
  ASSERT_EQ(kept.Width(), 4);
  EXPECT_EQ(kept.Row(0)[1], clWhite);
  EXPECT_EQ(kept.Row(0)[2], RGB(255, 0, 0));
}

// --- screen size -----------------------------------------------------------

TEST_F(FrameEditing, ScreenSizeIsTheFramesBoundingBoxFromTheOrigin) {
  // A frame reaching past the screen counts after the first recomputation.
  Load(100, 100, {{90, 0, 20, 10}});
  EXPECT_EQ(image_.ScreenWidth(), 100);
  // The right edge is 90 + 20 = 110 and the bottom edge 0 + 10 = 10. The recomputation thus widens
  // the screen and also lowers it from the header's 100.
  image_.UpdateScreenSize();
  EXPECT_EQ(image_.ScreenWidth(), 110);
  EXPECT_EQ(image_.ScreenHeight(), 10);
}

TEST_F(FrameEditing, ScreenSizeKeepsTheLow16BitsFrameByFrame) {
  // Each frame's edge is compared with the stored (16-bit) side: an edge of
  // 65540 stores 4, and a later edge of 10 then wins.
  struct Case {
    std::vector<FramePlan> frames;
    int width;
  };
  // The first two cases hold the same frames in opposite order. 10 first, then 65540, which is
  // larger and stores 4: the result is 4. 65540 first stores 4, then 10 is larger: the result is
  // 10. In the last case 65535 + 1 = 65536 stores 0.
  const Case cases[] = {
      {{{0, 0, 10, 2}, {65530, 0, 10, 2}}, 4},
      {{{65530, 0, 10, 2}, {0, 0, 10, 2}}, 10},
      {{{65535, 0, 1, 2}}, 0},
  };
  for (const Case& c : cases) {
    TGIFImage image;
    LoadGif(image, MakeGif(8, 8, c.frames));
    image.UpdateScreenSize();
    EXPECT_EQ(image.ScreenWidth(), c.width);
  }
}

// The screen size as recomputing over all frames gives it, literally.
std::pair<int, int> FoldedScreenSize(TGIFImage& image) {
  // The running sides must be 16 bits wide between frames, because the next edge is compared with
  // the cut value. The sum and the comparison are done in 64 bits, so that an edge is cut only
  // when stored. A frame without a picture still counts with its left and top.
  std::uint16_t width = 0;
  std::uint16_t height = 0;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    width = static_cast<std::uint16_t>(std::max<std::int64_t>(width, std::int64_t{frame.Width()} + frame.TopLeft().X));
    height =
        static_cast<std::uint16_t>(std::max<std::int64_t>(height, std::int64_t{frame.Height()} + frame.TopLeft().Y));
  }
  return {width, height};
}

// A frame's assignment updates the screen size from that frame alone; after
// every kind of edit in between the size is the one a full recomputation
// gives, also where edges pass 65535 and the size keeps their low bits.
TEST_F(FrameEditing, AssignmentsGiveTheSizeOfAFullRecomputation) {
  // The seed is fixed, so the step named in a failure is reached through the same edits when the
  // same build runs again.
  std::mt19937 random(4);
  std::vector<FramePlan> plans;
  for (int i = 0; i < 40; ++i) {
    // About a third of the frames start between 65500 and 65534. With a width of up to 60 their
    // edge can reach 65594, which is stored as 58.
    plans.push_back({static_cast<int>(random() % 3 == 0 ? 65500 + random() % 35 : random() % 300),
                     static_cast<int>(random() % 200), 1 + static_cast<int>(random() % 60),
                     1 + static_cast<int>(random() % 60)});
  }
  Load(100, 100, plans);
  image_.UpdateScreenSize();
  for (int step = 0; step < 600; ++step) {
    // Frame 0 keeps a picture, so that the document's size can be read.
    const int i = 1 + static_cast<int>(random() % static_cast<unsigned>(image_.Count() - 1));
    TGIFFrame& frame = image_.Frames(i);
    switch (random() % 8) {
      case 0:
        frame.Assign(nullptr);
        break;
      case 1:
        // The source may be any frame, the target itself included, which only recomputes the size.
        // Frame 0 can be a source but never a target.
        frame.Assign(&image_.Frames(static_cast<int>(random() % static_cast<unsigned>(image_.Count()))));
        break;
      case 2:
        frame.SetTopLeft({static_cast<int>(random() % 70000), static_cast<int>(random() % 500)});
        break;
      case 3:
        // From here on frame names a deleted frame and must not be used. The index for the
        // comparison below is drawn after the deletion, from the new count.
        if (image_.Count() > 10) image_.DeleteFrame(i);
        break;
      default: {
        // Wide enough now and then for an edge past 65535.
        const TBitmap picture(1 + static_cast<int>(random() % 2 == 0 ? random() % 70000 : random() % 100),
                              1 + static_cast<int>(random() % 3), clWhite);
        frame.Assign(&picture);
        break;
      }
    }
    // Only assignments recompute (a move grows the size, a deletion leaves it
    // to the next recomputation): compare after the assignment of another
    // frame than the one just edited.
    const int other = 1 + static_cast<int>(random() % static_cast<unsigned>(image_.Count() - 1));
    const TBitmap small(3, 2, clBlack);
    image_.Frames(other).Assign(&small);
    ASSERT_EQ(std::make_pair(image_.ScreenWidth(), image_.ScreenHeight()), FoldedScreenSize(image_))
        << "step " << step;
  }
}

// Frames added one by one between other edits (each of which may leave the
// span to be rebuilt): after every addition the size is the recomputation's.
TEST_F(FrameEditing, AddedFramesGiveTheSizeOfAFullRecomputation) {
  std::mt19937 random(5);
  Load(100, 100, {{0, 0, 4, 4}, {3, 2, 5, 5}});
  for (int step = 0; step < 400; ++step) {
    switch (random() % 6) {
      case 0:
        image_.Frames(static_cast<int>(random() % static_cast<unsigned>(image_.Count())))
            .SetTopLeft({static_cast<int>(random() % 70000), static_cast<int>(random() % 500)});
        break;
      case 1:
        // At least three frames stay, so the index can be drawn. Frame 0 may go here too: every
        // frame in this test has a picture, so the size can be read whichever one is current.
        if (image_.Count() > 3) image_.DeleteFrame(static_cast<int>(random() % static_cast<unsigned>(image_.Count())));
        break;
      // Four draws in six make no edit, so additions often follow one another directly as well as
      // after a move or a deletion.
      default:
        break;
    }
    const TBitmap picture(1 + static_cast<int>(random() % 2 == 0 ? random() % 70000 : random() % 100),
                          1 + static_cast<int>(random() % 3), clWhite);
    image_.AddFrame(&picture);
    ASSERT_EQ(std::make_pair(image_.ScreenWidth(), image_.ScreenHeight()), FoldedScreenSize(image_))
        << "step " << step;
  }
}

TEST_F(FrameEditing, RecomputingTheScreenKeepsNoPictureItDecodedForTheSize) {
  Load(6, 6, {{0, 0, 2, 2}, {1, 1, 3, 3}, {2, 2, 4, 4}});
  ASSERT_NE(image_.Frames(0).CachedBitmap(), nullptr) << "the load decodes frame 0";
  ASSERT_EQ(image_.Frames(2).CachedBitmap(), nullptr);
  // Frames 1 and 2 must be decoded to learn their sizes. Their pictures are let go again, so that
  // asking for the size of a long animation does not leave all of it decoded in memory.
  image_.UpdateScreenSize();
  EXPECT_EQ(image_.ScreenWidth(), 6);
  EXPECT_NE(image_.Frames(0).CachedBitmap(), nullptr) << "a picture cached before stays";
  EXPECT_EQ(image_.Frames(1).CachedBitmap(), nullptr);
  EXPECT_EQ(image_.Frames(2).CachedBitmap(), nullptr);
}

TEST_F(FrameEditing, ScreenSizeSentNoNotificationAndSurvivesADecodingError) {
  Load(10, 10, {{0, 0, 4, 4}, {0, 0, 3, 3, 0, 0, -1, true}});
  ChangeCounter changes(image_);
  EXPECT_THROW(image_.UpdateScreenSize(), Error);
  EXPECT_EQ(image_.ScreenWidth(), 10) << "nothing stored from a failed recomputation";
  // The damaged frame is the one that goes, so the size is taken from frame 0 alone and the
  // deletion succeeds.
  image_.DeleteFrame(1);
  image_.UpdateScreenSize();
  EXPECT_EQ(image_.ScreenWidth(), 4);
  EXPECT_EQ(changes.count, 1) << "only the deletion notifies";
}

TEST_F(FrameEditing, MovingAFrameOnlyGrowsTheScreenByItsStoredSize) {
  Load(10, 10, {{0, 0, 4, 3}});
  ChangeCounter changes(image_);
  TGIFFrame& frame = image_.Frames(0);
  // 9 + 4 = 13 passes the width of 10, while 2 + 3 = 5 stays below the height of 10. Each side
  // grows on its own.
  frame.SetTopLeft({9, 2});
  EXPECT_EQ(frame.TopLeft(), (TPoint{9, 2}));
  EXPECT_EQ(image_.ScreenWidth(), 13);
  EXPECT_EQ(image_.ScreenHeight(), 10);
  frame.SetTopLeft({0, 0});
  EXPECT_EQ(image_.ScreenWidth(), 13) << "never shrinks here";
  // The same position again is no change, so the total stays at two.
  frame.SetTopLeft({0, 0});
  EXPECT_EQ(changes.count, 2);
  // After a bitmap was assigned, the item's stored size is 0 × 0.
  TBitmap picture = Filled(30, 30, clBlack);
  frame.Assign(&picture);
  // With a stored size of 0 × 0 only the position counts: 5 is below the width of 30, but 40
  // passes the height of 30. The picture's own 30 pixels are not added.
  frame.SetTopLeft({5, 40});
  EXPECT_EQ(image_.ScreenWidth(), 30);
  EXPECT_EQ(image_.ScreenHeight(), 40);
  // The edge keeps its low 16 bits.
  frame.SetTopLeft({65535 + 2, 0});
  EXPECT_EQ(image_.ScreenWidth(), 1);
}

// --- setters ---------------------------------------------------------------

TEST_F(FrameEditing, SettersStoreNotifyAndRaiseTheVersionForNonNeutralValues) {
  struct Setter {
    const char* name;
    std::function<void(TGIFFrame&, bool neutral)> set;
  };
  const Setter setters[] = {
      {"transparent colour", [](TGIFFrame& f, bool n) { f.SetTransparentColor(n ? clNone : 0x02FF00FF); }},
      {"delay", [](TGIFFrame& f, bool n) { f.SetAnimateInterval(n ? 0 : 100); }},
      {"disposal", [](TGIFFrame& f, bool n) { f.SetDisposalMethod(n ? dmUndefined : dmRestoreBackground); }},
  };
  for (const Setter& setter : setters) {
    SCOPED_TRACE(setter.name);
    TGIFImage image;
    // The frame starts with a disposal, a delay and a transparent index, all different from the
    // neutral values, so the first neutral call of each setter is a real change.
    LoadGif(image, MakeGif(4, 4, {{0, 0, 2, 2, 1, 50, 2}}));
    // Set back to 87a so that a raise to 89a can be seen. A neutral value must leave the version
    // alone; the others need the graphic control that came with 89a.
    image.SetVersion(gv87a);
    TGIFFrame& frame = image.Frames(0);
    const auto item = frame.Item();
    const TBitmap* bitmap = frame.CachedBitmap();
    ChangeCounter changes(image);

    setter.set(frame, true);  // to the neutral value: stored, notified
    EXPECT_EQ(image.Version(), gv87a);
    EXPECT_EQ(changes.count, 1);
    setter.set(frame, true);  // unchanged: nothing
    EXPECT_EQ(changes.count, 1);
    setter.set(frame, false);
    EXPECT_EQ(image.Version(), gv89a);
    EXPECT_EQ(changes.count, 2);
    EXPECT_EQ(frame.Item(), item) << "the picture is not re-encoded";
    EXPECT_EQ(frame.CachedBitmap(), bitmap);
  }
  TGIFImage image;
  LoadGif(image, MakeGif(4, 4, {{}}));
  // The top byte of the value must come back as well, not just the three colour bytes.
  image.Frames(0).SetTransparentColor(0x02FF00FF);
  EXPECT_EQ(image.Frames(0).TransparentColor(), 0x02FF00FFu) << "stored exactly";
}

// --- assigning to a frame --------------------------------------------------

TEST_F(FrameEditing, AssigningABitmapResetsTheFrameAndKeepsItsComments) {
  GifBuilder gif;
  gif.Screen(40, 40, kColours).Comment({"hello"}).GraphicControl(dmLeave, 10, 1);
  ImageOptions at;
  at.left = 10;
  at.top = 20;
  gif.Image(2, 2, {0, 1, 2, 3}, at).Trailer();
  LoadGif(image_, gif.Result());
  TGIFFrame& frame = image_.Frames(0);
  // These three checks make sure that the frame has something to lose; without them the resets
  // below could pass on a frame that was neutral from the start.
  ASSERT_EQ(frame.AnimateInterval(), 100);
  ASSERT_NE(frame.TransparentColor(), clNone);
  ASSERT_NE(frame.FindComment(), nullptr);
  ChangeCounter changes(image_);

  TBitmap picture = Filled(7, 5, RGB(1, 2, 3));
  picture.SetMonochrome(true);
  frame.Assign(&picture);
  EXPECT_EQ(frame.TopLeft(), (TPoint{0, 0}));
  EXPECT_EQ(frame.AnimateInterval(), 0);
  EXPECT_EQ(frame.DisposalMethod(), dmUndefined);
  EXPECT_EQ(frame.TransparentColor(), clNone);
  // The frame now holds only a decoded picture; the encoded data from the file no longer belongs
  // to it.
  EXPECT_FALSE(frame.HasEncodedData());
  EXPECT_EQ(frame.Width(), 7);
  EXPECT_EQ(frame.Height(), 5);
  EXPECT_TRUE(frame.Bitmap().Monochrome());
  ASSERT_NE(frame.FindComment(), nullptr);
  EXPECT_EQ(*frame.FindComment(), std::vector<std::string>{"hello"});
  EXPECT_EQ(image_.ScreenWidth(), 7) << "the screen is recomputed";
  EXPECT_EQ(changes.count, 0) << "assigning to a frame does not notify";
  // The frame holds a copy.
  picture.Row(0)[0] = clWhite;
  EXPECT_EQ(frame.Bitmap().Row(0)[0], RGB(1, 2, 3));
}

TEST_F(FrameEditing, AssigningATransparentBitmapTakesItsTransparentColour) {
  Load(4, 4, {{}});
  TBitmap picture = Filled(3, 3, RGB(9, 8, 7));
  // The colour alone is not enough. The frame takes it only when the bitmap is also marked
  // transparent, and then with kPaletteRgbFlag added.
  picture.SetTransparentColor(RGB(9, 8, 7));
  image_.Frames(0).Assign(&picture);
  EXPECT_EQ(image_.Frames(0).TransparentColor(), clNone) << "without the transparent mark";
  picture.SetTransparent(true);
  image_.Frames(0).Assign(&picture);
  EXPECT_EQ(image_.Frames(0).TransparentColor(), RGB(9, 8, 7) | kPaletteRgbFlag);
}

// TakePicture is Assign with the pixels moved: the frame, the document and
// the picture it holds end the same, and the source is left empty.
TEST_F(FrameEditing, TakingAPictureLeavesWhatAssigningItLeaves) {
  // Makes a fresh, equal list at each call, because taking a picture empties its source. The three
  // cases are a monochrome bitmap with a palette, a transparent one with its own brush colour, and
  // an empty one.
  const auto sources = [] {
    std::vector<std::unique_ptr<TBitmap>> list;
    list.push_back(std::make_unique<TBitmap>(7, 5, RGB(1, 2, 3)));
    list.back()->SetMonochrome(true);
    list.back()->SetPalette({clBlack, clWhite});
    list.push_back(std::make_unique<TBitmap>(3, 9, RGB(9, 8, 7)));
    list.back()->SetTransparentColor(RGB(9, 8, 7));
    list.back()->SetTransparent(true);
    list.back()->Canvas().Brush.Color = RGB(200, 0, 0);
    list.push_back(std::make_unique<TBitmap>());
    return list;
  };
  for (std::size_t k = 0; k < sources().size(); ++k) {
    SCOPED_TRACE(k);
    TGIFImage assigned;
    TGIFImage taken;
    LoadGif(assigned, MakeGif(6, 6, {{1, 1, 4, 4, 1, 20, 0}, {0, 0, 2, 3}}));
    LoadGif(taken, MakeGif(6, 6, {{1, 1, 4, 4, 1, 20, 0}, {0, 0, 2, 3}}));
    const auto copy = sources();
    const auto moved = sources();
    ChangeCounter assignedChanges(assigned);
    ChangeCounter takenChanges(taken);
    assigned.Frames(0).Assign(copy[k].get());
    taken.Frames(0).TakePicture(*moved[k]);
    TGIFFrame& a = assigned.Frames(0);
    TGIFFrame& t = taken.Frames(0);
    EXPECT_EQ(t.TopLeft(), a.TopLeft());
    EXPECT_EQ(t.AnimateInterval(), a.AnimateInterval());
    EXPECT_EQ(t.DisposalMethod(), a.DisposalMethod());
    EXPECT_EQ(t.TransparentColor(), a.TransparentColor());
    EXPECT_EQ(t.HasEncodedData(), a.HasEncodedData());
    EXPECT_EQ(t.Width(), a.Width());
    EXPECT_EQ(t.Height(), a.Height());
    EXPECT_EQ(taken.ScreenWidth(), assigned.ScreenWidth());
    EXPECT_EQ(taken.ScreenHeight(), assigned.ScreenHeight());
    EXPECT_EQ(takenChanges.count, assignedChanges.count);
    // The empty source leaves no picture on either side. Both must agree on that before the
    // pointers are followed.
    ASSERT_EQ(t.CachedBitmap() == nullptr, a.CachedBitmap() == nullptr);
    if (a.CachedBitmap() != nullptr) {
      const TBitmap& tb = *t.CachedBitmap();
      const TBitmap& ab = *a.CachedBitmap();
      EXPECT_EQ(tb.Pixels(), ab.Pixels());
      EXPECT_EQ(tb.Monochrome(), ab.Monochrome());
      EXPECT_EQ(tb.Palette(), ab.Palette());
      EXPECT_EQ(tb.Canvas().Brush.Color, ab.Canvas().Brush.Color);
      EXPECT_EQ(tb.TransparentMode(), ab.TransparentMode());
      EXPECT_EQ(tb.TransparentColor(), ab.TransparentColor());
      EXPECT_EQ(tb.Transparent(), ab.Transparent());
    }
    EXPECT_TRUE(moved[k]->Empty());
    EXPECT_EQ(moved[k]->Width(), 0);
  }
}

TEST_F(FrameEditing, AssigningTheFramesOwnBitmapKeepsThePicture) {
  Load(4, 4, {{0, 0, 3, 2}});
  TGIFFrame& frame = image_.Frames(0);
  const std::vector<TColor> before = frame.Bitmap().Pixels();
  // The source lives inside the frame that is being reset, so its pixels must be secured before
  // the old picture is dropped. The expected pixels were copied beforehand for the same reason.
  frame.Assign(&frame.Bitmap());
  EXPECT_EQ(frame.Bitmap().Pixels(), before);
  EXPECT_FALSE(frame.HasEncodedData());
}

TEST_F(FrameEditing, AssigningNothingOrAnEmptyPictureLeavesAFrameWithoutPicture) {
  TBitmap empty;
  TGIFImage emptyDocument;
  // No object, a bitmap of no size and a document without frames must all end the same way.
  for (const TPersistent* source : std::initializer_list<const TPersistent*>{nullptr, &empty, &emptyDocument}) {
    TGIFImage image;
    LoadGif(image, MakeGif(6, 6, {{1, 1, 4, 4, 1, 20, 0}, {0, 0, 2, 3}}));
    TGIFFrame& frame = image.Frames(0);
    const auto item = frame.Item();
    frame.Assign(source);
    // The frame gets a new item instead of having the old one emptied, since other frames may
    // share the old one.
    EXPECT_NE(frame.Item(), item);
    EXPECT_FALSE(frame.HasEncodedData());
    EXPECT_EQ(frame.CachedBitmap(), nullptr);
    EXPECT_EQ(frame.Width(), 0);
    EXPECT_EQ(frame.TopLeft(), (TPoint{0, 0}));
    EXPECT_EQ(frame.DisposalMethod(), dmUndefined);
    EXPECT_EQ(frame.TransparentColor(), clNone);
    EXPECT_EQ(image.ScreenWidth(), 0) << "the current frame has no picture: the document reads empty";
    // Making frame 1 current lets the stored size be read: 2 × 3, the size of that frame, so the
    // assignment did recompute the screen.
    image.SetFrameIndex(1);
    EXPECT_EQ(image.ScreenWidth(), 2);
    EXPECT_EQ(image.ScreenHeight(), 3);
  }
}

TEST_F(FrameEditing, AssigningAFrameSharesItsItemAndCopiesItsAttributes) {
  GifBuilder gif;
  gif.Screen(8, 8, kColours).Comment({"first", "second"}).GraphicControl(dmRestorePrevious, 30, 2);
  ImageOptions options;
  options.left = 3;
  options.top = 1;
  options.interlaced = true;
  gif.Image(4, 4, std::vector<std::uint8_t>(16, 2), options);
  gif.Comment({"own"}).Image(2, 2, {0, 0, 0, 0}).Trailer();
  LoadGif(image_, gif.Result());
  TGIFFrame& source = image_.Frames(0);
  TGIFFrame& target = image_.Frames(1);
  // Both frames are decoded first, so that the assignment has a picture to copy and an old one to
  // replace.
  source.Bitmap();
  target.Bitmap();

  target.Assign(&source);
  EXPECT_EQ(target.Item(), source.Item());
  EXPECT_EQ(target.LocalColors(), source.LocalColors());
  EXPECT_EQ(target.TopLeft(), (TPoint{3, 1}));
  EXPECT_TRUE(target.Interlaced());
  EXPECT_EQ(target.TransparentColor(), source.TransparentColor());
  EXPECT_EQ(target.AnimateInterval(), 300);
  EXPECT_EQ(target.DisposalMethod(), dmRestorePrevious);
  ASSERT_NE(target.CachedBitmap(), nullptr);
  // Only the encoded item is shared. The decoded picture is a copy with equal pixels, so painting
  // on one frame does not show in the other.
  EXPECT_NE(target.CachedBitmap(), source.CachedBitmap());
  EXPECT_EQ(target.CachedBitmap()->Pixels(), source.CachedBitmap()->Pixels());
  // The target's own comment "own" is replaced, unlike in an assignment from a bitmap, which keeps
  // the comments.
  EXPECT_EQ(*target.FindComment(), (std::vector<std::string>{"first", "second"}));

  // From another document: local colours.
  TGIFImage other;
  other.Assign(&image_);  // shares frames' items
  TGIFImage third;
  LoadGif(third, MakeGif(4, 4, {{}}));
  third.Frames(0).Assign(&other.Frames(0));
  // The colours came from the table of another document, which does not apply in this one, so the
  // frame has to carry them itself.
  EXPECT_TRUE(third.Frames(0).LocalColors());
  EXPECT_EQ(third.Frames(0).Item(), source.Item());
}

TEST_F(FrameEditing, AssigningAFrameWithoutBitmapDropsTheOldDecodedPicture) {
  Load(8, 8, {{0, 0, 4, 4}, {0, 0, 2, 2}});
  TGIFFrame& target = image_.Frames(1);
  target.Bitmap();
  // The source has no decoded picture to hand over while the target still holds its old one, 2
  // wide. Keeping that one would give a width of 2 instead of 4.
  image_.Frames(0).DropBitmap();
  target.Assign(&image_.Frames(0));
  EXPECT_EQ(target.Width(), 4) << "decoded from the shared item, not the old picture";
}

TEST_F(FrameEditing, AssigningAFrameToItselfOnlyRecomputesTheScreen) {
  Load(100, 100, {{90, 0, 20, 10, 1, 7}});
  TGIFFrame& frame = image_.Frames(0);
  const auto item = frame.Item();
  // Nothing may be reset on the way, as source and target are one object. The screen is still
  // recomputed, from the header's 100 to 90 + 20 = 110.
  frame.Assign(&frame);
  EXPECT_EQ(frame.Item(), item);
  EXPECT_EQ(frame.AnimateInterval(), 70);
  EXPECT_EQ(image_.ScreenWidth(), 110);
}

TEST_F(FrameEditing, AssigningADocumentTakesItsCurrentFrame) {
  Load(8, 8, {{0, 0, 1, 1}, {0, 0, 2, 2}, {0, 0, 3, 3}});
  TGIFImage target;
  LoadGif(target, MakeGif(8, 8, {{}}));
  image_.SetFrameIndex(2);
  target.Frames(0).Assign(&image_);
  EXPECT_EQ(target.Frames(0).Item(), image_.Frames(2).Item());
  // With no current frame the first one is taken, so the assignment still yields a picture.
  image_.SetFrameIndex(-1);
  target.Frames(0).Assign(&image_);
  EXPECT_EQ(target.Frames(0).Item(), image_.Frames(0).Item());
}

// A graphic whose pixels the core cannot read.
class OpaqueGraphic final : public TGraphic {
 public:
  const char* ClassName() const override { return "TOpaqueGraphic"; }
  int Width() const override { return 3; }
  int Height() const override { return 2; }
  bool Empty() const override { return false; }
  void LoadFromStream(TStream&) override {}
};

// Neither a graphic nor a frame nor a document, so no assignment can take it. Its class name
// appears in the expected error text.
class Thing final : public TPersistent {
 public:
  const char* ClassName() const override { return "TThing"; }
};

TEST_F(FrameEditing, AGraphicThatCannotBeCopiedLeavesAFuchsiaPicture) {
  Load(8, 8, {{}});
  OpaqueGraphic graphic;
  // The mark makes the fuchsia of the substitute picture the frame's transparent colour as well,
  // which the last check reads.
  graphic.SetTransparent(true);
  image_.Frames(0).Assign(&graphic);
  const TBitmap& picture = image_.Frames(0).Bitmap();
  ASSERT_EQ(picture.Width(), 3);
  ASSERT_EQ(picture.Height(), 2);
  EXPECT_EQ(picture.Row(1)[2], clFuchsia);
  EXPECT_EQ(image_.Frames(0).TransparentColor(), clFuchsia);
}

TEST_F(FrameEditing, AssigningAnythingElseFails) {
  // The frame reaches to 110 on a screen of 100, so a recomputation would show in the width.
  // Finding 100 afterwards proves that the failed assignment made none.
  Load(100, 100, {{90, 0, 20, 10}});
  Thing thing;
  try {
    image_.Frames(0).Assign(&thing);
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    EXPECT_STREQ(e.what(), "Невозможно присвоить TThing объекту TGIFFrame");
  }
  EXPECT_EQ(image_.ScreenWidth(), 100) << "no screen size update";
  EXPECT_TRUE(image_.Frames(0).HasEncodedData());
}

// --- assigning to a document, adding frames ---------------------------------

TEST_F(FrameEditing, DocumentAssignmentSharesDataAndItems) {
  Load(8, 6, {{0, 0, 8, 6, 2, 10, 1}, {1, 1, 2, 2}});
  image_.SetFrameIndex(1);
  TGIFImage copy;
  ChangeCounter changes(copy);
  copy.Assign(&image_);
  EXPECT_TRUE(copy.Equals(image_));
  ASSERT_EQ(copy.Count(), 2);
  EXPECT_EQ(copy.Frames(0).Item(), image_.Frames(0).Item());
  EXPECT_EQ(copy.Frames(0).DisposalMethod(), dmRestoreBackground);
  EXPECT_EQ(copy.FrameIndex(), 1);
  EXPECT_EQ(copy.ScreenWidth(), 8);
  // Replacing all frames, the index and the size counts as one change, not one per frame.
  EXPECT_EQ(changes.count, 1);

  TBitmap picture = Filled(5, 4, clBlack);
  copy.Assign(&picture);
  EXPECT_EQ(copy.Count(), 1);
  EXPECT_EQ(copy.FrameIndex(), 0);
  EXPECT_EQ(copy.ScreenWidth(), 5);
  EXPECT_FALSE(copy.Equals(image_));
  EXPECT_EQ(changes.count, 2);

  // One of its own frames as the source.
  image_.Assign(&image_.Frames(1));
  ASSERT_EQ(image_.Count(), 1);
  EXPECT_EQ(image_.Frames(0).TopLeft(), (TPoint{1, 1}));
  EXPECT_EQ(image_.ScreenWidth(), 3);

  Thing thing;
  EXPECT_THROW(copy.Assign(&thing), Error);
  // The refused assignment must not have cleared the document first: the frame from the bitmap is
  // still there.
  EXPECT_EQ(copy.Count(), 1);
}

TEST_F(FrameEditing, AddFrameThatFailsLeavesNoFrameBehind) {
  Load(4, 4, {{}});
  TBitmap picture = Filled(6, 2, clWhite);
  TGIFFrame& added = image_.AddFrame(&picture);
  EXPECT_EQ(image_.Count(), 2);
  EXPECT_EQ(&image_.Frames(1), &added);
  EXPECT_EQ(image_.ScreenWidth(), 6);
  Thing thing;
  // The frame is refused only when its source is assigned, so the count must be back at two after
  // the error, with no empty frame at the end.
  EXPECT_THROW(image_.AddFrame(&thing), Error);
  EXPECT_EQ(image_.Count(), 2);
}

}  // namespace
}  // namespace vestrin::test
