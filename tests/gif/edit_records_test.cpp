// Taking back and making again the edits of a document's frames: a frame
// deletion and a rewrite of every frame's picture.

#include "gif/edit_records.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "tests/support/document_snapshot.h"
#include "tests/support/gif_builder.h"

namespace vestrin::test {
namespace {

// The frames below pick these by index: 1 fills with red, 2 with green, 3 with blue.
const std::vector<Rgb> kColours = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};

// Index values for a plain picture, row by row without padding, in the layout GifBuilder's Image
// takes. The product is formed in int before the cast, so it has to fit one.
std::vector<std::uint8_t> Filled(int width, int height, std::uint8_t index) {
  return std::vector<std::uint8_t>(static_cast<std::size_t>(width * height), index);
}

// A 12 × 10 screen: a full first frame, a patch at (4, 2) with a
// transparent index and a comment, and a frame at (10, 8) that reaches past
// the screen to 14 × 11, with different delays and disposal methods.
Bytes Patches() {
  GifBuilder gif;
  gif.Screen(12, 10, kColours);
  gif.GraphicControl(dmLeave, 10).Image(12, 10, Filled(12, 10, 1));
  // Index 0 is the transparent one here. The rows are 0 2 2 and 3 0 3, so the see-through pixels
  // are (0, 0) and (1, 1) of the patch, which are (4, 2) and (5, 3) on the screen.
  gif.Comment({"patch"}).GraphicControl(dmRestoreBackground, 20, 0).Image(3, 2, {0, 2, 2, 3, 0, 3},
                                                                           ImageOptions{}.At(4, 2));
  gif.GraphicControl(dmRestorePrevious, 30).Image(4, 3, Filled(4, 3, 3), ImageOptions{}.At(10, 8));
  return gif.Trailer().Result();
}

std::unique_ptr<TGIFImage> Loaded(const Bytes& bytes) {
  auto image = std::make_unique<TGIFImage>();
  LoadGif(*image, bytes);
  return image;
}

// Counts the change notices the document sends while the action runs. The handler is set only now,
// so notices from the preparation are not counted, and it is cleared before returning because it
// refers to the local counter.
int Notices(TGIFImage& image, const std::function<void()>& action) {
  int notices = 0;
  image.OnChange = [&notices](TGraphic&) { ++notices; };
  action();
  image.OnChange = nullptr;
  return notices;
}

TEST(FrameDeletion, UndoAndRedoGiveBackTheDocumentsBeforeAndAfter) {
  struct Case {
    int index;
    int frameIndex;  // the current frame before the deletion
  };
  // Deleted and current frame in four relations: both the first, the current one after the deleted
  // one, both the last, and the current one before it. With {1, 2} the current index 2 no longer
  // exists among the two frames left.
  for (const Case c : {Case{0, 0}, Case{1, 2}, Case{2, 2}, Case{2, 0}}) {
    SCOPED_TRACE(testing::Message() << "frame " << c.index << ", current " << c.frameIndex);
    // The expected states come from documents of their own, changed by a plain DeleteFrame, so the
    // record is measured against the ordinary deletion.
    const auto expectedBefore = Loaded(Patches());
    expectedBefore->SetFrameIndex(c.frameIndex);
    const auto expectedAfter = Loaded(Patches());
    expectedAfter->SetFrameIndex(c.frameIndex);
    expectedAfter->DeleteFrame(c.index);
    const DocumentSnapshot before = SnapshotOf(*expectedBefore);
    const DocumentSnapshot after = SnapshotOf(*expectedAfter);

    auto image = Loaded(Patches());
    image->SetFrameIndex(c.frameIndex);
    std::unique_ptr<FrameDeletion> deletion;
    // The constructor itself deletes the frame, which is why it runs inside the counted action.
    EXPECT_EQ(Notices(*image, [&] { deletion = std::make_unique<FrameDeletion>(*image, c.index); }), 1);
    EXPECT_TRUE(deletion->Done());
    // The frame kept aside holds its encoded data, not its decoded picture.
    EXPECT_GT(deletion->KeptBytes(), 0);
    // 480 bytes is the full first frame at four bytes a pixel. The other two frames would decode
    // to only 24 and 48 bytes, so the bound tells the two forms apart for frame 0 alone.
    EXPECT_LT(deletion->KeptBytes(), 12 * 10 * 4);
    EXPECT_EQ(FirstDifference(SnapshotOf(*image), after), "");

    EXPECT_EQ(Notices(*image, [&] { deletion->Undo(*image); }), 1);
    EXPECT_FALSE(deletion->Done());
    // The frame is back in the document, so the record holds nothing.
    EXPECT_EQ(deletion->KeptBytes(), 0);
    EXPECT_EQ(FirstDifference(SnapshotOf(*image), before), "");
    // Undoing what is already undone must do nothing, and so sends no notice; the same goes for a
    // second Redo below.
    EXPECT_EQ(Notices(*image, [&] { deletion->Undo(*image); }), 0);

    EXPECT_EQ(Notices(*image, [&] { deletion->Redo(*image); }), 1);
    EXPECT_EQ(FirstDifference(SnapshotOf(*image), after), "");
    EXPECT_EQ(Notices(*image, [&] { deletion->Redo(*image); }), 0);
    deletion->Undo(*image);
    EXPECT_EQ(FirstDifference(SnapshotOf(*image), before), "");
  }
}

TEST(FrameDeletion, TheOnlyFrameAndBack) {
  GifBuilder gif;
  gif.Screen(6, 4, kColours).Image(6, 4, Filled(6, 4, 2));
  auto image = Loaded(gif.Trailer().Result());
  const DocumentSnapshot before = SnapshotOf(*image);
  FrameDeletion deletion(*image, 0);
  EXPECT_EQ(image->Count(), 0);
  // With no frame left there is no current one, which the index shows as -1.
  EXPECT_EQ(image->FrameIndex(), -1);
  deletion.Undo(*image);
  EXPECT_EQ(FirstDifference(SnapshotOf(*image), before), "");
}

TEST(FrameDeletion, FailsAsDeleteFrameDoesAndChangesNothing) {
  auto image = Loaded(Patches());
  const DocumentSnapshot before = SnapshotOf(*image);
  try {
    // The frames are 0 to 2, so 3 is the first index out of range. The constructor throws, so no
    // record exists that could be undone.
    FrameDeletion deletion(*image, 3);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_STREQ(error.what(), "Индекс списка вне границ (3)");
  }
  EXPECT_EQ(FirstDifference(SnapshotOf(*image), before), "");
}

TEST(FrameDeletion, AnotherFrameFailingToDecodeLeavesTheFrameInPlace) {
  // No colour table for the second frame: it cannot be decoded, and the
  // deletion of the first one needs its size.
  const Bytes bytes = GifBuilder()
                          .Screen(4, 4)
                          .Image(4, 4, Filled(4, 4, 1), ImageOptions().Local(kColours))
                          .Image(4, 4, Filled(4, 4, 1), ImageOptions().CodeSize(2))
                          .Trailer()
                          .Result();
  auto image = Loaded(bytes);
  ASSERT_EQ(image->Count(), 2);
  // The address is kept to show later that the very same frame object is still in the document,
  // not a copy put back after the failure.
  TGIFFrame* first = &image->Frames(0);
  std::string expected;
  try {
    // A plain deletion on a throwaway document supplies the message, so the test asks for the same
    // error without spelling it out.
    Loaded(bytes)->DeleteFrame(0);
  } catch (const Error& error) {
    expected = error.what();
  }
  // An empty text would mean that DeleteFrame did not fail, and the comparison below would have
  // nothing to go by.
  ASSERT_NE(expected, "");
  try {
    FrameDeletion deletion(*image, 0);
    FAIL() << "no error";
  } catch (const Error& error) {
    EXPECT_EQ(error.what(), expected);
  }
  EXPECT_EQ(image->Count(), 2);
  EXPECT_EQ(&image->Frames(0), first);
  EXPECT_EQ(image->FrameIndex(), 0);
}

// Every frame's picture replaced by a plain picture of the screen, the way
// the unpack rewrites them.
void RewritePictures(TGIFImage& image) {
  for (int i = image.Count() - 1; i >= 0; --i) {
    TBitmap picture;
    picture.SetSize(image.ScreenWidth(), image.ScreenHeight());
    picture.Canvas().Brush.Color = RGB(0, 0, 255);
    picture.Canvas().FillRect(TRect{0, 0, picture.Width(), picture.Height()});
    image.Frames(i).TakePicture(picture);
    // Patches has a different disposal method on its first and last frames, so a restore has to
    // bring back this setting as well as the pictures.
    image.Frames(i).SetDisposalMethod(dmRestoreBackground);
  }
}

TEST(FramePicturesRecord, RestoreGivesBackEveryFrameWithoutKeepingItsPicture) {
  const DocumentSnapshot before = SnapshotOf(*Loaded(Patches()));
  auto image = Loaded(Patches());
  image->SetFrameIndex(1);
  // Every frame decoded, as after a paint of each.
  for (int i = 0; i < image->Count(); ++i) image->Frames(i).Bitmap();
  // Back to the first frame, so that the document differs from the freshly loaded one behind the
  // snapshot only in having its frames decoded.
  image->SetFrameIndex(0);
  const FramePicturesRecord record(*image);
  EXPECT_EQ(record.Count(), 3);
  // The encoded data and the record itself, not the pictures.
  EXPECT_GT(record.KeptBytes(), 0);
  EXPECT_LT(record.KeptBytes(), 4096);

  RewritePictures(*image);
  // Makes sure the rewrite really dropped the encoded data; otherwise finding it after the restore
  // would prove nothing. The width of 12 instead of the patch's 3 shows the same for the size.
  ASSERT_FALSE(image->Frames(1).HasEncodedData());
  EXPECT_EQ(image->Frames(1).Width(), 12);
  // One notice for the whole restore, not one for each of the three frames.
  EXPECT_EQ(Notices(*image, [&] { EXPECT_TRUE(record.Restore(*image)); }), 1);
  for (int i = 0; i < image->Count(); ++i) {
    TGIFFrame& frame = image->Frames(i);
    EXPECT_TRUE(frame.HasEncodedData());
    EXPECT_EQ(frame.CachedBitmap(), nullptr) << i;
    // The size is known without decoding.
    EXPECT_GT(frame.Width(), 0);
    // Asked again because reading the width can itself set off a decoding.
    EXPECT_EQ(frame.CachedBitmap(), nullptr) << i;
  }
  EXPECT_EQ(FirstDifference(SnapshotOf(*image), before), "");

  // Again, after another rewrite.
  RewritePictures(*image);
  // Restoring does not use the record up: the same one serves a second time.
  EXPECT_TRUE(record.Restore(*image));
  EXPECT_EQ(FirstDifference(SnapshotOf(*image), before), "");
}

TEST(FramePicturesRecord, KeepsTheOnlyPictureOfAFrameWithoutEncodedData) {
  TGIFImage image;
  TBitmap red;
  red.SetSize(5, 3);
  red.Canvas().Brush.Color = RGB(255, 0, 0);
  red.Canvas().FillRect(TRect{0, 0, 5, 3});
  image.AddFrame(&red);
  const DocumentSnapshot before = SnapshotOf(image);
  const FramePicturesRecord record(image);
  // This frame was made from a bitmap and has no encoded form to fall back on, so the record must
  // hold the pixels themselves: 5 × 3 at four bytes each, at least 60 bytes.
  EXPECT_GE(record.KeptBytes(), 5 * 3 * 4);
  RewritePictures(image);
  EXPECT_TRUE(record.Restore(image));
  EXPECT_EQ(FirstDifference(SnapshotOf(image), before), "");
}

TEST(FramePicturesRecord, LeavesADocumentWithOtherFramesAlone) {
  auto image = Loaded(Patches());
  const FramePicturesRecord record(*image);
  // The record was taken with three frames and the document now has two, so they no longer match.
  image->DeleteFrame(2);
  const DocumentSnapshot after = SnapshotOf(*image);
  // The refusal shows only in the result: no error, no notice and no frame partly restored.
  EXPECT_EQ(Notices(*image, [&] { EXPECT_FALSE(record.Restore(*image)); }), 0);
  EXPECT_EQ(FirstDifference(SnapshotOf(*image), after), "");
}

}  // namespace
}  // namespace vestrin::test
