// The document and frame model: defaults, queries, the cached bitmap, shared
// items and the change notification.

#include <gtest/gtest.h>

#include <functional>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

// The order matters to the tests that check pixels and transparency: index 0 is black, 1 red, 2
// green and 3 blue, so a transparent index of 1 has to come back as red.
const std::vector<Rgb> kFourColours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Each frame covers the whole 4 × 2 screen with eight palette indices. Only the middle frame is
// given a transparent index, 2; the -1 of the other two stands for none, so tests can tell a
// property of one frame from a property of the document.
Bytes ThreeFrames() {
  GifBuilder gif;
  gif.Screen(4, 2, kFourColours);
  for (int i = 0; i < 3; ++i) gif.GraphicControl(dmLeave, 10, i == 1 ? 2 : -1).Image(4, 2, {0, 1, 2, 3, 3, 2, 1, 0});
  return gif.Trailer().Result();
}

// Turns a failure into text that can be compared. An action that does not throw gives "(no
// error)", which makes the comparison fail readably; an exception that is not an Error passes
// through to the test framework.
std::string MessageOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const Error& error) {
    return error.what();
  }
  return "(no error)";
}

// These are the values that setters later compare with: a repeat count of 1 means no looping, and
// a frame index of -1 means there is no current frame.
TEST(GifModel, NewDocument) {
  TGIFImage image;
  EXPECT_EQ(image.Count(), 0);
  EXPECT_EQ(image.FrameIndex(), -1);
  EXPECT_EQ(image.ScreenWidth(), 0);
  EXPECT_EQ(image.ScreenHeight(), 0);
  EXPECT_TRUE(image.Empty());
  EXPECT_EQ(image.TransparentColor(), clNone);
  EXPECT_EQ(image.BackgroundColor(), clNone);
  EXPECT_EQ(image.RepeatCount(), 1);
  EXPECT_FALSE(image.Looping());
  EXPECT_FALSE(image.Corrupted());
  EXPECT_EQ(image.Version(), gvUnknown);
  EXPECT_EQ(image.Width(), 0);
  EXPECT_EQ(image.Height(), 0);
  EXPECT_EQ(image.GlobalColorCount(), 0);
  EXPECT_TRUE(image.Comment().empty());
  EXPECT_EQ(image.Palette(), nullptr);
  // The platform transparent mark is on, but no frame has a transparent colour.
  EXPECT_FALSE(image.Transparent());
}

TEST(GifModel, FrameIndexOutsideTheListFailsWithTheIndex) {
  TGIFImage image;
  LoadGif(image, ThreeFrames());
  // 3 is the first index past the three frames. Each failed lookup must leave the frame count and
  // the current frame as they were, which is checked after the loop.
  for (const int index : {3, -1, 1000}) {
    EXPECT_EQ(MessageOf([&] { image.Frames(index); }), "Индекс списка вне границ (" + std::to_string(index) + ")");
  }
  EXPECT_EQ(image.Count(), 3);
  EXPECT_EQ(image.FrameIndex(), 0);
  EXPECT_NO_THROW(image.Frames(2));
}

TEST(GifModel, LoadedDocumentQueries) {
  TGIFImage image;
  LoadGif(image, ThreeFrames());
  EXPECT_FALSE(image.Empty());
  EXPECT_EQ(image.ScreenWidth(), 4);
  EXPECT_EQ(image.Width(), 4);
  EXPECT_EQ(image.Height(), 2);
  EXPECT_EQ(image.GlobalColorCount(), 4);
  // Frame 1 has a transparent colour, so the document is transparent; its
  // own TransparentColor is the current frame's.
  EXPECT_TRUE(image.Transparent());
  EXPECT_EQ(image.TransparentColor(), clNone);
  ASSERT_NE(image.Palette(), nullptr);
  EXPECT_EQ(image.Palette()->size(), 16u);  // a 4-entry table decodes as a 4-bit BMP
  // Turning the mark off wins over the transparent colour that frame 1 still has.
  image.SetTransparent(false);
  EXPECT_FALSE(image.Transparent());
  EXPECT_EQ(MessageOf([&] { image.SetWidth(10); }), "Невозможно изменить размер изображения GIF");
  EXPECT_EQ(MessageOf([&] { image.SetHeight(10); }), "Невозможно изменить размер изображения GIF");
}

TEST(GifModel, RevisionFollowsChangesButNotTheCurrentFrame) {
  TGIFImage image;
  LoadGif(image, ThreeFrames());
  // Taken after the load, so that only the steps below are measured. The test asks for growth, not
  // for a step of exactly one.
  std::uint64_t revision = image.Revision();
  image.SetFrameIndex(2);
  (void)image.Frames(1).Bitmap();  // decoding changes nothing
  EXPECT_EQ(image.Revision(), revision);
  image.DeleteFrame(0);
  EXPECT_GT(image.Revision(), revision);
  revision = image.Revision();
  // With the old first frame deleted, index 0 is now the former frame 1. Moving a frame counts as
  // a change even though its pixels stay the same.
  image.Frames(0).SetTopLeft({1, 0});
  EXPECT_GT(image.Revision(), revision);
}

TEST(GifModel, FrameWithNeitherBitmapNorEncodedData) {
  TGIFImage image;
  // The frame is built for the document but has no picture. Its size is asked before its bitmap,
  // and the cache is still null afterwards, so asking the size creates nothing; Bitmap() then
  // gives an empty bitmap instead of failing.
  TGIFFrame frame(&image);
  EXPECT_EQ(frame.Width(), 0);
  EXPECT_EQ(frame.Height(), 0);
  EXPECT_EQ(frame.CachedBitmap(), nullptr);
  EXPECT_TRUE(frame.Bitmap().Empty());
  EXPECT_EQ(frame.ColorCount(), 0);
  EXPECT_EQ(frame.TransparentColor(), clNone);
  EXPECT_EQ(frame.AnimateInterval(), 0);
  EXPECT_EQ(frame.DisposalMethod(), dmUndefined);
  EXPECT_FALSE(frame.Interlaced() || frame.Corrupted() || frame.Grayscale() || frame.LocalColors());
}

// Counts the frame decodings of the document into `decodings`.
void CountDecodings(TGIFImage& image, int& decodings) {
  // One psStarting stands for one decoding. The counter is captured by reference, so it must
  // outlive the loads and decodings of this document. Attach this after LoadGif, or the decoding
  // of frame 0 during the load is counted too.
  image.OnProgress = [&decodings](TGraphic&, TProgressStage stage, int, const std::string&) {
    if (stage == TProgressStage::psStarting) ++decodings;
  };
}

TEST(GifModel, BitmapIsDecodedOnceAndCached) {
  TGIFImage image;
  LoadGif(image, ThreeFrames());
  int decodings = 0;
  CountDecodings(image, decodings);
  TGIFFrame& frame = image.Frames(1);
  EXPECT_EQ(frame.CachedBitmap(), nullptr);  // only frame 0 is decoded by the load
  // The address is kept to show that a second call returns the same object, not an equal one.
  const TBitmap* first = &frame.Bitmap();
  EXPECT_EQ(&frame.Bitmap(), first);
  EXPECT_EQ(frame.Width(), 4);
  EXPECT_EQ(decodings, 1);
  // A dropped bitmap decodes again, to the same pixels.
  const std::vector<TColor> pixels = first->Pixels();
  // From here on `first` must not be used, since it points to the bitmap being dropped; that is
  // why the pixels were copied out beforehand.
  frame.DropBitmap();
  EXPECT_EQ(frame.CachedBitmap(), nullptr);
  EXPECT_EQ(frame.Bitmap().Pixels(), pixels);
  EXPECT_EQ(decodings, 2);
}

TEST(GifModel, ADroppedPictureTellsItsSizeWithoutDecoding) {
  TGIFImage image;
  LoadGif(image, ThreeFrames());
  int decodings = 0;
  CountDecodings(image, decodings);
  TGIFFrame& frame = image.Frames(1);
  // Frame 1 is not decoded yet, so asking its size costs the one decoding counted below. After the
  // drop both numbers are answered from memory, and the cache stays empty.
  const int width = frame.Width();
  const int height = frame.Height();
  frame.DropBitmap();
  EXPECT_EQ(frame.Width(), width);
  EXPECT_EQ(frame.Height(), height);
  EXPECT_EQ(frame.CachedBitmap(), nullptr);
  EXPECT_EQ(decodings, 1);

  // A picture resized through its reference does not tell the decoded
  // size.
  TGIFImage resized;
  LoadGif(resized, ThreeFrames());
  TGIFFrame& second = resized.Frames(1);
  // The bitmap becomes 7 pixels wide while the encoded picture is still 4. Remembering 7 at the
  // drop would be wrong, so the next Width() has to decode again and gives 4.
  second.Bitmap().SetSize(width + 3, height);
  second.DropBitmap();
  EXPECT_EQ(second.Width(), width);
  EXPECT_NE(second.CachedBitmap(), nullptr) << "decoded again to tell";

  // Another picture for the frame: the remembered size goes with the item.
  TBitmap other(2, 7);
  frame.Assign(&other);
  EXPECT_EQ(frame.Width(), 2);
  EXPECT_EQ(frame.Height(), 7);
}

TEST(GifModel, ItemIsReleasedWithItsLastHolder) {
  TGIFImage image;
  LoadGif(image, ThreeFrames());
  // The weak pointer only watches the item of frame 0, while the shared one below keeps that of
  // frame 1 alive. Clear() must therefore free the first and leave the second.
  std::weak_ptr<TGIFItem> weak = image.Frames(0).Item();
  std::shared_ptr<TGIFItem> held = image.Frames(1).Item();
  const std::int64_t size = held->EncodedData->Size();
  image.Clear();
  EXPECT_TRUE(weak.expired());
  // Another holder keeps its picture intact.
  ASSERT_TRUE(held->EncodedData);
  EXPECT_EQ(held->EncodedData->Size(), size);
}

// A copy for another thread: the same frames, attributes and pictures,
// which stay as they were whatever the original does afterwards, and the
// original's cache never empties a picture the copy holds.
TEST(GifModel, SharedCopyKeepsItsPicturesWhileTheOriginalChanges) {
  // Four frames of 4 × 2, each of one colour: black, red, green, blue.
  GifBuilder gif;
  gif.Screen(4, 2, kFourColours).Loop(3);
  for (int i = 0; i < 4; ++i) {
    // Every frame differs in delay, so mixed-up frames show: frame 2 is written with 30 and reads
    // back as 300. It also has red as its transparent colour, but all its pixels are index 2, so
    // its picture is plain green.
    gif.GraphicControl(i % 2 == 0 ? dmLeave : dmRestoreBackground, static_cast<std::uint16_t>(10 * (i + 1)),
                       i == 2 ? 1 : -1)
        .Image(4, 2, std::vector<std::uint8_t>(8, static_cast<std::uint8_t>(i)));
  }
  const std::vector<TColor> colours = {RGB(0, 0, 0), RGB(255, 0, 0), RGB(0, 255, 0), RGB(0, 0, 255)};
  TGIFImage image;
  LoadGif(image, gif.Trailer().Result());
  image.Frames(1).Bitmap();  // frames 0 and 1 decoded, 2 and 3 not
  GifReadOptions tight = image.ReadOptions();
  // One picture is 4 × 2 = 8 pixels, so the four together, 32 pixels, are far over the limit.
  tight.limits.maxDecodedPixels = 8;  // one picture at a time
  image.SetReadOptions(tight);

  const std::unique_ptr<TGIFImage> copy = image.SharedCopy();
  ASSERT_EQ(copy->Count(), 4);
  EXPECT_EQ(copy->ScreenWidth(), 4);
  EXPECT_EQ(copy->ScreenHeight(), 2);
  EXPECT_EQ(copy->RepeatCount(), image.RepeatCount());
  EXPECT_EQ(copy->ReadOptions().limits.maxDecodedPixels, 8);
  EXPECT_EQ(copy->Frames(1).CachedBitmap(), image.Frames(1).CachedBitmap()) << "shared, not copied";
  EXPECT_EQ(copy->Frames(1).Item(), image.Frames(1).Item());

  // The original decodes the others (its limit would empty 0 and 1 if they
  // were its alone), then loses frames and pictures.
  image.Frames(2).Bitmap();
  image.Frames(3).Bitmap();
  // After this, index 0 of the original is the frame that the copy still knows as frame 1.
  // Assigning the white bitmap to it must replace the original's picture and not write into the
  // shared one.
  image.DeleteFrame(0);
  TBitmap white(3, 3, RGB(255, 255, 255));
  image.Frames(0).Assign(&white);
  image.Clear();

  for (int i = 0; i < 4; ++i) {
    TGIFFrame& frame = copy->Frames(i);
    EXPECT_EQ(frame.AnimateInterval(), 100 * (i + 1)) << i;  // centiseconds in the file
    EXPECT_EQ(frame.DisposalMethod(), i % 2 == 0 ? dmLeave : dmRestoreBackground) << i;
    EXPECT_EQ(frame.TransparentColor(), i == 2 ? colours[1] : clNone) << i;
    const TBitmap& picture = frame.Bitmap();
    ASSERT_EQ(picture.Width(), 4) << i;
    ASSERT_EQ(picture.Height(), 2) << i;
    EXPECT_EQ(picture.Pixels(), std::vector<TColor>(8, colours[static_cast<std::size_t>(i)])) << i;
  }
}

TEST(GifModel, ClearEmptiesAndNotifiesOnce) {
  TGIFImage image;
  LoadGif(image, ThreeFrames());
  int changes = 0;
  // Attached after the load, so the load's own notifications are not counted.
  image.OnChange = [&](TGraphic&) { ++changes; };
  image.Clear();
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(image.Count(), 0);
  EXPECT_EQ(image.FrameIndex(), -1);
  EXPECT_EQ(image.ScreenWidth(), 0);  // hidden while empty
  EXPECT_EQ(image.GlobalColorCount(), 0);
}

TEST(GifModel, SettersNotifyOnlyOnChange) {
  TGIFImage image;
  int changes = 0;
  image.OnChange = [&](TGraphic&) { ++changes; };
  // These three values are the ones a new document already has, so none of the calls may notify.
  image.SetRepeatCount(1);
  image.SetLooping(false);
  image.SetBackgroundColor(clNone);
  EXPECT_EQ(changes, 0);
  // The value is bounded before it is compared: 40000 becomes 30000, one change, and setting 30000
  // again is none. Looping and the background colour bring the total to three.
  image.SetRepeatCount(40000);
  EXPECT_EQ(image.RepeatCount(), 30000);
  image.SetRepeatCount(30000);
  image.SetLooping(true);
  image.SetBackgroundColor(clWhite);
  EXPECT_EQ(changes, 3);
  EXPECT_TRUE(image.Modified);
}

// The loop count as a file holds it, beside the repeat count the document
// plays: each setter keeps the other in step.
TEST(GifModel, LoopCountBesideTheRepeatCount) {
  // The steps run in order on one document, so each expectation depends on the state the step
  // before it left. Inserting or moving a step changes what follows.
  struct Step {
    const char* what;
    std::function<void(TGIFImage&)> set;
    int repeatCount;
    int loopCount;
    bool change;
  };
  // The repeat count is capped at 30000 and the loop count at 65535. A loop count of 65535 thus
  // plays as 30000, and setting that same repeat count keeps 65535, while 12 replaces both. Going
  // from 30001 to 70000 notifies although the repeat count stays 30000, because the loop count
  // moves to 65535.
  const Step steps[] = {
      {"new", [](TGIFImage&) {}, 1, 1, false},
      {"loop count 65535", [](TGIFImage& i) { i.SetLoopCount(65535); }, 30000, 65535, true},
      {"the repeat count it gives", [](TGIFImage& i) { i.SetRepeatCount(30000); }, 30000, 65535, false},
      {"a repeat count past the bound", [](TGIFImage& i) { i.SetRepeatCount(40000); }, 30000, 65535, false},
      {"another repeat count", [](TGIFImage& i) { i.SetRepeatCount(12); }, 12, 12, true},
      {"loop count 30001", [](TGIFImage& i) { i.SetLoopCount(30001); }, 30000, 30001, true},
      {"a loop count past a file's", [](TGIFImage& i) { i.SetLoopCount(70000); }, 30000, 65535, true},
      {"a negative loop count", [](TGIFImage& i) { i.SetLoopCount(-3); }, 0, 0, true},
      {"cleared", [](TGIFImage& i) { i.Clear(); }, 1, 1, true},
  };
  TGIFImage image;
  int changes = 0;
  image.OnChange = [&](TGraphic&) { ++changes; };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const int before = changes;
    step.set(image);
    EXPECT_EQ(image.RepeatCount(), step.repeatCount);
    EXPECT_EQ(image.LoopCount(), step.loopCount);
    EXPECT_EQ(changes - before, step.change ? 1 : 0);
  }
}

TEST(GifModel, CommentsOfFramesAndDocument) {
  TGIFImage image;
  LoadGif(image, GifBuilder().Screen(1, 1, kFourColours).Comment({"a", "b"}).Image(1, 1, {0}).Trailer().Result());
  TGIFFrame& frame = image.Frames(0);
  ASSERT_NE(frame.FindComment(), nullptr);
  EXPECT_EQ(*frame.FindComment(), (std::vector<std::string>{"a", "b"}));
  // Replaces the whole list of lines; nothing is appended to "a" and "b".
  frame.SetComment({"c"});
  EXPECT_EQ(*frame.FindComment(), (std::vector<std::string>{"c"}));

  TGIFFrame bare(&image);
  // FindComment() only looks, so it must be asked before Comment(), which adds a block when there
  // is none.
  EXPECT_EQ(bare.FindComment(), nullptr);
  EXPECT_TRUE(bare.Comment().empty());  // creates an empty block
  ASSERT_NE(bare.Extensions(), nullptr);
  EXPECT_EQ(bare.Extensions()->size(), 1u);
  EXPECT_NE(bare.FindComment(), nullptr);

  image.SetComment({"x", "y"});
  EXPECT_EQ(image.Comment(), (std::vector<std::string>{"x", "y"}));
}

// A document equals itself, but two new documents are not equal although both are empty. A graphic
// of another class is unequal too.
TEST(GifModel, EqualsComparesDocumentData) {
  TGIFImage a;
  TGIFImage b;
  EXPECT_TRUE(a.Equals(a));
  EXPECT_FALSE(a.Equals(b));
  TBitmap bitmap;
  EXPECT_FALSE(a.Equals(bitmap));
}

TEST(GifModel, GetBitmapOfAnEmptyDocumentMakesOneEmptyFrame) {
  TGIFImage image;
  // The call changes an empty document: it adds a frame and makes it the current one. The second
  // call finds that frame and returns the same bitmap instead of adding another.
  TBitmap& bitmap = image.GetBitmap();
  EXPECT_TRUE(bitmap.Empty());
  EXPECT_EQ(image.Count(), 1);
  EXPECT_EQ(image.FrameIndex(), 0);
  EXPECT_EQ(&image.GetBitmap(), &bitmap);
}

TEST(GifModel, VersionNames) {
  // An unknown version gives an empty string, not a null pointer, which this comparison would
  // reject.
  EXPECT_STREQ(GIFVersionName(gvUnknown), "");
  EXPECT_STREQ(GIFVersionName(gv87a), "87a");
  EXPECT_STREQ(GIFVersionName(gv89a), "89a");
  EXPECT_TRUE(GIFLoadCorrupted);
}

TEST(GifModel, BitsForColorCount) {
  for (int bits = 1; bits <= 8; ++bits) EXPECT_EQ(BitsForColorCount(1 << bits), bits);
  // The accepted counts are the powers of two from 2 to 256. So 1 and 512 are refused although
  // they are powers of two, as they would need 0 and 9 bits.
  for (const int count : {0, 1, 3, 255, 512}) {
    EXPECT_EQ(MessageOf([&] { BitsForColorCount(count); }), "Неверное число цветов; должно быть степенью числа 2");
  }
}

}  // namespace
}  // namespace vestrin::test
