// Records of the edits of a document's frames, to take them back and make
// them again.

#include "gif/edit_records.h"

#include <set>
#include <utility>

namespace vestrin {

namespace {

// The first factor is widened to 64 bits, so the whole product is computed without 32-bit
// overflow.
std::int64_t PictureBytes(const TBitmap* picture) {
  if (picture == nullptr) return 0;
  return std::int64_t{picture->Width()} * picture->Height() * static_cast<std::int64_t>(sizeof(TColor));
}

std::int64_t EncodedBytes(const TGIFItem* item) {
  if (item == nullptr || !item->EncodedData) return 0;
  return item->EncodedData->Size();
}

}  // namespace

// The pieces of the records that need the private state of the document
// and its frames.
class EditRecords {
 public:
  // Sends no change notice; callers do that once the frames are in place too. The index is
  // compared before it is overwritten, because PaletteModified is set only when the current frame
  // really changes.
  static void PutLayout(TGIFImage& image, const DocumentLayout& layout) {
    image.ForgetScreenSpan();
    image.screenWidth_ = layout.screenWidth;
    image.screenHeight_ = layout.screenHeight;
    if (image.frameIndex_ != layout.frameIndex) image.PaletteModified = true;
    image.frameIndex_ = layout.frameIndex;
    image.version_ = layout.version;
  }

  // The index is not checked here. Moving the pointer out first leaves an empty slot for erase to
  // remove, so the frame survives and the later ones move down by one. PutBack is the exact
  // inverse.
  static std::unique_ptr<TGIFFrame> TakeOut(TGIFImage& image, int index) {
    auto frame = std::move(image.frames_[static_cast<std::size_t>(index)]);
    image.frames_.erase(image.frames_.begin() + index);
    image.ForgetScreenSpan();
    return frame;
  }

  static void PutBack(TGIFImage& image, int index, std::unique_ptr<TGIFFrame> frame) {
    image.frames_.insert(image.frames_.begin() + index, std::move(frame));
    image.ForgetScreenSpan();
  }

  static void Notify(TGIFImage& image) { image.NotifyChange(); }

  static const std::vector<std::unique_ptr<TGIFFrame>>& Frames(const TGIFImage& image) { return image.frames_; }

  // True when the item's width and height can be trusted as the picture's size: either the frame
  // already vouches for them after dropping its picture, or a decoded bitmap is present and agrees
  // with them. Nothing is decoded to find out.
  static bool SizeKnown(const TGIFFrame& frame) {
    if (!frame.HasEncodedData()) return false;
    if (frame.SizeOfDroppedPicture()) return true;
    const TBitmap* picture = frame.bitmap_.get();
    return picture != nullptr && !picture->Empty() && picture->Width() == frame.item_->ImageWidth &&
           picture->Height() == frame.item_->ImageHeight;
  }

  template <typename Record>
  static void Read(const TGIFFrame& frame, Record& record) {
    // The item is shared, not copied, so a change made inside it would show in the record as well;
    // an edit can be taken back only if it gives the frame another item.
    record.item = frame.item_;
    // Stays null for a frame with encoded data, and Write then clears the frame's bitmap, so a
    // picture decoded after the edit cannot outlive it.
    if (!frame.HasEncodedData()) record.picture = frame.bitmap_;
    record.sizeKnown = SizeKnown(frame);
    record.topLeft = frame.topLeft_;
    record.transparentColor = frame.transparentColor_;
    record.transparentIndex = frame.transparentIndex_;
    record.animateInterval = frame.animateInterval_;
    record.disposalMethod = frame.disposalMethod_;
    record.interlaced = frame.interlaced_;
    record.corrupted = frame.corrupted_;
    record.grayscale = frame.grayscale_;
    record.localColors = frame.localColors_;
  }

  template <typename Record>
  static void Write(const Record& record, TGIFFrame& frame) {
    frame.item_ = record.item;
    frame.bitmap_ = record.picture;
    if (record.sizeKnown) {
      // Marks the item as the one whose picture was dropped, which lets the frame give its size
      // without decoding. Otherwise the mark is cleared, since one left from the edit would belong
      // to another item.
      frame.droppedItem_ = record.item;
    } else {
      frame.droppedItem_.reset();
    }
    frame.topLeft_ = record.topLeft;
    frame.transparentColor_ = record.transparentColor;
    frame.transparentIndex_ = record.transparentIndex;
    frame.animateInterval_ = record.animateInterval;
    frame.disposalMethod_ = record.disposalMethod;
    frame.interlaced_ = record.interlaced;
    frame.corrupted_ = record.corrupted;
    frame.grayscale_ = record.grayscale;
    frame.localColors_ = record.localColors;
  }
};

DocumentLayout LayoutOf(const TGIFImage& image) {
  // The stored screen size: ScreenWidth() reads 0 for an empty document
  // whatever is stored.
  DocumentLayout layout;
  layout.screenWidth = static_cast<std::uint16_t>(image.ScreenWidth());
  layout.screenHeight = static_cast<std::uint16_t>(image.ScreenHeight());
  layout.frameIndex = image.FrameIndex();
  layout.version = image.Version();
  return layout;
}

// --- FrameDeletion ---------------------------------------------------------

FrameDeletion::FrameDeletion(TGIFImage& image, int index) : index_(index), before_(LayoutOf(image)) {
  // DeleteFrame itself does the checks and works out the new screen size
  // (without the deleted frame); what it destroys is an empty stand-in put
  // in the frame's place, the frame kept here.
  image.Frames(index);
  // TakeOut does not check the index, so the Frames call has to come first.
  frame_ = EditRecords::TakeOut(image, index);
  EditRecords::PutBack(image, index, std::make_unique<TGIFFrame>(&image));
  try {
    image.DeleteFrame(index);
  } catch (...) {
    // Another frame failed to decode: DeleteFrame changed nothing.
    EditRecords::TakeOut(image, index);
    // The frame must return to the document before the rethrow: when a constructor throws, its
    // members are destroyed, and frame_ would take the frame with it.
    EditRecords::PutBack(image, index, std::move(frame_));
    throw;
  }
  // Can be read only now, as DeleteFrame has just worked these values out; Redo relies on them.
  after_ = LayoutOf(image);
  frame_->DropBitmap();
}

FrameDeletion::~FrameDeletion() = default;

void FrameDeletion::Undo(TGIFImage& image) {
  if (!frame_) return;
  // The move empties frame_, which is what makes Done() false and a second Undo do nothing. The
  // layout follows the frame because its current index counts the restored list.
  EditRecords::PutBack(image, index_, std::move(frame_));
  EditRecords::PutLayout(image, before_);
  EditRecords::Notify(image);
}

void FrameDeletion::Redo(TGIFImage& image) {
  if (frame_) return;
  // DeleteFrame is not called again: after_ already holds its result, so no other frame has to be
  // looked at.
  frame_ = EditRecords::TakeOut(image, index_);
  frame_->DropBitmap();
  EditRecords::PutLayout(image, after_);
  EditRecords::Notify(image);
}

std::int64_t FrameDeletion::KeptBytes() const {
  if (!frame_) return 0;
  return EncodedBytes(frame_->Item().get()) + PictureBytes(frame_->CachedBitmap());
}

// --- FramePicturesRecord ---------------------------------------------------

FramePicturesRecord::FramePicturesRecord(const TGIFImage& image) : layout_(LayoutOf(image)) {
  const auto& frames = EditRecords::Frames(image);
  frames_.resize(frames.size());
  for (std::size_t i = 0; i < frames.size(); ++i) {
    // An empty slot leaves a default record, so that record i still belongs to frame i; Restore
    // skips empty slots likewise.
    if (frames[i]) EditRecords::Read(*frames[i], frames_[i]);
  }
}

FramePicturesRecord::~FramePicturesRecord() = default;

bool FramePicturesRecord::Restore(TGIFImage& image) const {
  const auto& frames = EditRecords::Frames(image);
  // The number of frames is the only thing compared, and before anything is written. Frames
  // reordered since the recording would get each other's pictures.
  if (frames.size() != frames_.size()) return false;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i]) EditRecords::Write(frames_[i], *frames[i]);
  }
  EditRecords::PutLayout(image, layout_);
  // One notice after all frames and the layout are back, so a listener does not see a
  // half-restored document.
  EditRecords::Notify(image);
  return true;
}

std::int64_t FramePicturesRecord::KeptBytes() const {
  // Addresses already added up. Three frames sharing an item with 1000 encoded bytes add those
  // bytes and one sizeof(TGIFItem), not three of each.
  std::set<const void*> counted;
  // Uses capacity rather than size, since the vector's whole allocation is held.
  std::int64_t bytes = static_cast<std::int64_t>(sizeof(*this) + frames_.capacity() * sizeof(Frame));
  for (const Frame& frame : frames_) {
    if (frame.item && counted.insert(frame.item.get()).second) {
      bytes += static_cast<std::int64_t>(sizeof(TGIFItem)) + EncodedBytes(frame.item.get());
    }
    if (frame.picture && counted.insert(frame.picture.get()).second) bytes += PictureBytes(frame.picture.get());
  }
  return bytes;
}

}  // namespace vestrin
