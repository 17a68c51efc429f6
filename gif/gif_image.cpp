// The GIF document and its frames: construction, defaults, queries and the
// cached decoded bitmap. Reading is in gif_reader.cpp, decoding in
// frame_decoder.cpp, the editing operations in frame_editing.cpp.

#include "gif/gif_image.h"

#include <algorithm>
#include <cstring>

#include "gif/frame_decoder.h"
#include "gif/pinned_picture.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/messages.h"

namespace vestrin {

// --- TGIFFrame -----------------------------------------------------------

TGIFFrame::TGIFFrame(TGIFImage* owner) : owner_(owner) { NewImage(); }

TGIFFrame::~TGIFFrame() = default;

void TGIFFrame::NewImage() {
  item_ = std::make_shared<TGIFItem>();
  topLeft_ = TPoint{};
  transparentColor_ = clNone;
  transparentIndex_ = -1;
  animateInterval_ = 0;
  disposalMethod_ = dmUndefined;
  interlaced_ = false;
  corrupted_ = false;
  grayscale_ = false;
  localColors_ = false;
}

bool TGIFFrame::HasEncodedData() const { return item_ && item_->EncodedData != nullptr; }

TBitmap& TGIFFrame::Bitmap() {
  if (owner_ != nullptr) lastUse_ = ++owner_->useClock_;
  if (bitmap_ && !bitmap_->Empty()) return *bitmap_;
  // A new empty bitmap, in the same object when there is one, so that a
  // reference from an earlier request stays valid; a pinned one is left as
  // its handles hold it. A failed decoding leaves the bitmap behind empty,
  // and the next request decodes again.
  if (bitmap_ && !Pinned()) {
    *bitmap_ = TBitmap();
  } else {
    bitmap_ = std::make_shared<TBitmap>();
  }
  if (!HasEncodedData()) return *bitmap_;
  if (owner_ != nullptr) {
    owner_->MakeRoomForDecoding(*this);
    owner_->Decoder().DecodeBitmap(*this, *bitmap_);
    owner_->decodedPixels_ += std::int64_t{bitmap_->Width()} * bitmap_->Height();
  } else {
    FrameDecoder().DecodeBitmap(*this, *bitmap_);
  }
  return *bitmap_;
}

TBitmap& TGIFFrame::OwnBitmap() {
  const TBitmap& picture = Bitmap();
  if (Pinned()) bitmap_ = std::make_shared<TBitmap>(picture);
  return *bitmap_;
}

void TGIFFrame::DropBitmap() {
  if (!HasEncodedData()) return;
  // Decoding makes a picture of exactly the item's size; one of another
  // size was changed through its reference, and its size is not kept.
  if (bitmap_ && !bitmap_->Empty() && bitmap_->Width() == item_->ImageWidth &&
      bitmap_->Height() == item_->ImageHeight) {
    droppedItem_ = item_;
  }
  bitmap_.reset();
}

bool TGIFFrame::SizeOfDroppedPicture() const {
  return !bitmap_ && !droppedItem_.expired() && !droppedItem_.owner_before(item_) &&
         !item_.owner_before(droppedItem_);
}

int TGIFFrame::Width() {
  if (!bitmap_ && !HasEncodedData()) return 0;
  if (SizeOfDroppedPicture()) return item_->ImageWidth;
  return Bitmap().Width();
}

int TGIFFrame::Height() {
  if (!bitmap_ && !HasEncodedData()) return 0;
  if (SizeOfDroppedPicture()) return item_->ImageHeight;
  return Bitmap().Height();
}

namespace {

TExtension* LastComment(TExtensionList* list) {
  if (list == nullptr) return nullptr;
  for (auto it = list->rbegin(); it != list->rend(); ++it) {
    if ((*it)->Kind == ekComment) return it->get();
  }
  return nullptr;
}

}  // namespace

std::vector<std::string>& TGIFFrame::Comment() {
  TExtension* comment = LastComment(extensions_.get());
  if (comment == nullptr) {
    if (!extensions_) extensions_ = std::make_unique<TExtensionList>();
    auto block = std::make_unique<TExtension>();
    block->Kind = ekComment;
    comment = block.get();
    extensions_->push_back(std::move(block));
  }
  if (!comment->SubBlocks) comment->SubBlocks.emplace();
  return *comment->SubBlocks;
}

const std::vector<std::string>* TGIFFrame::FindComment() const {
  const TExtension* comment = LastComment(extensions_.get());
  if (comment == nullptr || !comment->SubBlocks) return nullptr;
  return &*comment->SubBlocks;
}

void TGIFFrame::SetComment(const std::vector<std::string>& lines) { Comment() = lines; }

int TGIFFrame::ColorCount() const {
  if (item_ && item_->ColorTable().Count != 0) return item_->ColorTable().Count;
  if (bitmap_ && !bitmap_->Palette().empty()) return static_cast<int>(bitmap_->Palette().size());
  return 0;
}

const std::vector<TColor>* TGIFFrame::Palette() const {
  if (bitmap_ && !bitmap_->Palette().empty()) return &bitmap_->Palette();
  return nullptr;
}

// --- PinnedPicture -------------------------------------------------------

PinnedPicture::PinnedPicture(TGIFFrame& frame) {
  frame.Bitmap();
  bitmap_ = frame.bitmap_;
}

// --- TGIFImage -----------------------------------------------------------

namespace {

// Pixels of a frame's cached picture that decoding made and can make again
// (a frame without encoded data keeps its picture for good).
std::int64_t DecodedPixels(const TGIFFrame& frame) {
  const TBitmap* bitmap = frame.CachedBitmap();
  if (bitmap == nullptr || !frame.HasEncodedData()) return 0;
  return std::int64_t{bitmap->Width()} * bitmap->Height();
}

}  // namespace

void TGIFImage::MakeRoomForDecoding(const TGIFFrame& frame) {
  const std::int64_t limit = ReadOptions().limits.maxDecodedPixels;
  const TGIFItem& item = *frame.item_;
  const std::int64_t wanted = std::int64_t{std::max(item.ImageWidth, 0)} * std::max(item.ImageHeight, 0);
  if (decodedPixels_ + wanted <= limit) return;

  std::vector<TGIFFrame*> cached;
  std::int64_t held = 0;
  for (const auto& other : frames_) {
    const std::int64_t pixels = DecodedPixels(*other);
    if (other.get() == &frame || pixels == 0) continue;
    held += pixels;
    // A pinned picture is in use: it stays, and its pixels stay counted.
    if (!other->Pinned()) cached.push_back(other.get());
  }
  if (held + wanted > limit) {
    // Down to half the limit at once, so that the next decodings do not each
    // count the frames again.
    std::sort(cached.begin(), cached.end(),
              [](const TGIFFrame* a, const TGIFFrame* b) { return a->lastUse_ < b->lastUse_; });
    for (TGIFFrame* other : cached) {
      if (held + wanted <= limit / 2) break;
      held -= DecodedPixels(*other);
      // Emptied in place, like a failed decoding leaves it: the next request
      // decodes again, and a reference from an earlier request stays valid.
      *other->bitmap_ = TBitmap();
    }
  }
  decodedPixels_ = held;
}

TGIFImage::TGIFImage() {
  SetTransparent(true);
  NewImage();
}

TGIFImage::~TGIFImage() = default;

void TGIFImage::NewImage() {
  data_ = std::make_shared<TGIFData>();
  frames_.clear();
  ForgetScreenSpan();
  sourceFile_.reset();
  frameIndex_ = -1;
  backgroundColor_ = clNone;
  repeatCount_ = 1;
  loopCount_ = 1;
  decodedPixels_ = 0;
  looping_ = false;
  corrupted_ = false;
  version_ = gvUnknown;
}

void TGIFImage::Clear() {
  NewImage();
  NotifyChange();
}

void TGIFImage::NotifyChange(bool content) {
  if (content) ++revision_;
  Changed();
}

TGIFFrame& TGIFImage::Frames(int index) const {
  if (index < 0 || index >= Count()) throw Error(kListIndexError, index);
  return *frames_[static_cast<std::size_t>(index)];
}

int TGIFImage::ScreenWidth() const { return Empty() ? 0 : screenWidth_; }

int TGIFImage::ScreenHeight() const { return Empty() ? 0 : screenHeight_; }

void TGIFImage::SetBackgroundColor(TColor color) {
  if (color == backgroundColor_) return;
  backgroundColor_ = color;
  NotifyChange();
}

void TGIFImage::SetLooping(bool value) {
  if (value == looping_) return;
  looping_ = value;
  NotifyChange();
}

void TGIFImage::SetRepeatCount(int count) {
  const auto clamped = static_cast<std::uint16_t>(std::clamp(count, 0, kMaxRepeatCount));
  if (clamped == repeatCount_) return;
  repeatCount_ = clamped;
  loopCount_ = clamped;
  NotifyChange();
}

void TGIFImage::SetLoopCount(int count) {
  const auto clamped = static_cast<std::uint16_t>(std::clamp(count, 0, kMaxLoopCount));
  if (clamped == loopCount_) return;
  loopCount_ = clamped;
  repeatCount_ = static_cast<std::uint16_t>(std::min(int{clamped}, kMaxRepeatCount));
  NotifyChange();
}

bool TGIFImage::Corrupted() const {
  if (corrupted_) return true;
  return std::any_of(frames_.begin(), frames_.end(), [](const auto& frame) { return frame->Corrupted(); });
}

bool TGIFImage::Empty() const {
  if (frames_.empty()) return true;
  const auto index = static_cast<std::size_t>(std::max(frameIndex_, 0));
  if (index >= frames_.size()) return true;
  const TGIFFrame& frame = *frames_[index];
  const bool hasData = frame.item_ && frame.item_->EncodedData && frame.item_->EncodedData->Size() != 0;
  return !frame.bitmap_ && !hasData;
}

bool TGIFImage::Transparent() const {
  if (!TGraphic::Transparent()) return false;
  return std::any_of(frames_.begin(), frames_.end(),
                     [](const auto& frame) { return frame->TransparentColor() != clNone; });
}

TColor TGIFImage::TransparentColor() const {
  if (frames_.empty() || frameIndex_ < 0 || frameIndex_ >= Count()) return clNone;
  return frames_[static_cast<std::size_t>(frameIndex_)]->TransparentColor();
}

int TGIFImage::Width() const {
  if (Empty() || frameIndex_ < 0 || frameIndex_ >= Count()) return 0;
  return frames_[static_cast<std::size_t>(frameIndex_)]->Bitmap().Width();
}

int TGIFImage::Height() const {
  if (Empty() || frameIndex_ < 0 || frameIndex_ >= Count()) return 0;
  return frames_[static_cast<std::size_t>(frameIndex_)]->Bitmap().Height();
}

void TGIFImage::SetWidth(int /*width*/) { throw Error(kCannotResizeGif); }

void TGIFImage::SetHeight(int /*height*/) { throw Error(kCannotResizeGif); }

TBitmap& TGIFImage::GetBitmap() {
  if (frames_.empty()) {
    // Assigning an empty picture to an empty document: one frame with
    // neither encoded data nor a picture.
    frameIndex_ = 0;
    frames_.push_back(std::make_unique<TGIFFrame>(this));
    ForgetScreenSpan();
    NotifyChange();
    return frames_.front()->Bitmap();
  }
  const int index = (frameIndex_ >= 0 && frameIndex_ < Count()) ? frameIndex_ : 0;
  return frames_[static_cast<std::size_t>(index)]->Bitmap();
}

const std::vector<TColor>* TGIFImage::Palette() const {
  if (frames_.empty()) return nullptr;
  const int index = (frameIndex_ >= 0 && frameIndex_ < Count()) ? frameIndex_ : 0;
  TGIFFrame& frame = *frames_[static_cast<std::size_t>(index)];
  frame.Bitmap();
  return frame.Palette();
}

int TGIFImage::GlobalColorCount() const { return data_->ColorTable.Count; }

const std::vector<std::string>& TGIFImage::Comment() const { return data_->Comment; }

void TGIFImage::SetComment(const std::vector<std::string>& lines) {
  UniqueImage();
  data_->Comment = lines;
}

std::shared_ptr<const TGIFColorTable> TGIFImage::SharedGlobalTable() {
  const TGIFColorTable& table = data_->ColorTable;
  if (!sharedGlobalTable_ || sharedGlobalTable_->Count != table.Count ||
      std::memcmp(sharedGlobalTable_->Colors.data(), table.Colors.data(), sizeof table.Colors) != 0) {
    sharedGlobalTable_ = std::make_shared<const TGIFColorTable>(table);
  }
  return sharedGlobalTable_;
}

void TGIFImage::UniqueImage() {
  if (data_.use_count() > 1) data_ = std::make_shared<TGIFData>(*data_);
}

bool TGIFImage::Equals(const TGraphic& other) const {
  const auto* gif = dynamic_cast<const TGIFImage*>(&other);
  return gif != nullptr && gif->data_ == data_;
}

}  // namespace vestrin
