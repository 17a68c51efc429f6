// The operations that change a loaded document: the current frame, deleting
// a frame, the screen size, a frame's attributes and the assignments of
// frames and documents.

#include <algorithm>
#include <cstdint>
#include <utility>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

namespace {

struct ScreenSize {
  std::uint16_t width = 0;
  std::uint16_t height = 0;
};

std::uint16_t Low16(std::int64_t value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

// The larger of a stored 16-bit screen side and a frame edge, compared on
// full integers and kept as its low 16 bits.
std::uint16_t Grow(std::uint16_t side, std::int64_t edge) { return Low16(std::max<std::int64_t>(side, edge)); }

}  // namespace

// The pieces of the editing operations that need the private state of both
// classes.
class FrameEditing {
 public:
  using FrameList = std::vector<std::unique_ptr<TGIFFrame>>;

  // A frame's right and bottom edge. Asking for its size decodes it; a
  // decoding error passes to the caller.
  static ScreenSpan::Edges EdgesOf(TGIFFrame& frame) {
    const TPoint topLeft = frame.TopLeft();
    return {std::int64_t{frame.Width()} + topLeft.X, std::int64_t{frame.Height()} + topLeft.Y};
  }

  // The screen size that the frames span, each frame's right and bottom edge
  // taken in list order (`skipped` left out).
  static ScreenSize SpanOf(const FrameList& frames, const TGIFFrame* skipped) {
    ScreenSize size;
    for (const auto& frame : frames) {
      if (!frame || frame.get() == skipped) continue;
      const ScreenSpan::Edges edges = EdgesOf(*frame);
      size.width = Grow(size.width, edges.right);
      size.height = Grow(size.height, edges.bottom);
    }
    return size;
  }

  // Every frame's edges into the document's span, which then gives the
  // screen size. Nothing is changed when a frame fails to decode.
  static ScreenSize RebuildSpan(TGIFImage& image) {
    image.spanValid_ = false;
    std::vector<ScreenSpan::Edges> edges;
    edges.reserve(image.frames_.size());
    for (const auto& frame : image.frames_) {
      if (!frame) {
        edges.push_back({});
        continue;
      }
      // Only the size is wanted: a picture decoded for it alone is not kept,
      // so that recomputing the size of a long animation does not fill
      // memory with its frames.
      const bool cached = frame->CachedBitmap() != nullptr && !frame->CachedBitmap()->Empty();
      edges.push_back(EdgesOf(*frame));
      if (!cached) frame->DropBitmap();
    }
    image.span_.Build(edges);
    for (std::size_t i = 0; i < image.frames_.size(); ++i) {
      if (image.frames_[i]) image.frames_[i]->spanIndex_ = i;
    }
    image.spanValid_ = true;
    return {image.span_.Width(), image.span_.Height()};
  }

  // Whether the span holds the frame in its current place.
  static bool SpanHolds(const TGIFImage& image, const TGIFFrame& frame) {
    return image.spanValid_ && image.span_.Count() == image.frames_.size() &&
           frame.spanIndex_ < image.frames_.size() && image.frames_[frame.spanIndex_].get() == &frame;
  }

  static void StoreScreenSize(TGIFImage& image, ScreenSize size) {
    image.screenWidth_ = size.width;
    image.screenHeight_ = size.height;
  }

  // Nothing assigned: fresh item, default attributes, no picture.
  static void Reset(TGIFFrame& frame) {
    frame.NewImage();
    frame.bitmap_.reset();
  }

  // Shares the source's encoded picture and copies its attributes.
  static void CopyFrame(TGIFFrame& target, const TGIFFrame& source) {
    if (&target == &source) return;
    target.item_ = source.item_;
    target.localColors_ = source.owner_ != target.owner_ ? true : source.localColors_;
    target.topLeft_ = source.topLeft_;
    target.interlaced_ = source.interlaced_;
    // The own decoded bitmap showed the item just given up, so it goes even
    // when the source has no bitmap to copy.
    target.bitmap_ = source.bitmap_ ? std::make_unique<TBitmap>(*source.bitmap_) : nullptr;
    target.transparentColor_ = source.transparentColor_;
    target.transparentIndex_ = source.transparentIndex_;
    target.animateInterval_ = source.animateInterval_;
    target.disposalMethod_ = source.disposalMethod_;
    target.grayscale_ = source.grayscale_;
    target.corrupted_ = source.corrupted_;
    const std::vector<std::string>* lines = source.FindComment();
    if (lines != nullptr && !lines->empty()) target.SetComment(std::vector<std::string>(*lines));
  }

  // The picture replaces the frame's encoded one for good.
  static void Install(TGIFFrame& frame, std::unique_ptr<TBitmap> picture, TColor transparent) {
    frame.NewImage();
    frame.bitmap_ = std::move(picture);
    frame.transparentColor_ = transparent;
  }

  // A bitmap's pixels moved into the frame: what AssignGraphic leaves.
  static void TakeBitmap(TGIFFrame& frame, TBitmap& source) {
    if (source.Empty()) {
      Reset(frame);
      return;
    }
    // Read before the pixels go: a bitmap may find its colour in them.
    const TColor transparent = source.Transparent() ? source.TransparentColor() : clNone;
    auto picture = std::make_unique<TBitmap>();
    picture->TakePixels(source);
    Install(frame, std::move(picture), transparent);
  }

  // A graphic's picture replaces the frame's encoded one for good.
  static void AssignGraphic(TGIFFrame& frame, const TGraphic& graphic) {
    if (graphic.Empty()) {
      Reset(frame);
      return;
    }
    // Everything is taken from the source before the frame changes: the
    // source may be the frame's own bitmap.
    const auto* sourceBitmap = dynamic_cast<const TBitmap*>(&graphic);
    auto picture = std::make_unique<TBitmap>();
    bool copied = false;
    if (sourceBitmap != nullptr) {
      try {
        picture->Assign(*sourceBitmap);  // also takes the monochrome setting
        copied = true;
      } catch (const std::exception&) {
        // Swallowed: the picture below stands in for the copy.
      }
    }
    if (!copied) {
      // The core cannot draw another kind of graphic; what stays is a picture
      // of its size in the fallback brush colour.
      picture = std::make_unique<TBitmap>();
      picture->Canvas().Brush.Color = clFuchsia;
      picture->SetSize(graphic.Width(), graphic.Height());
    }
    TColor transparent = clNone;
    if (graphic.Transparent()) {
      transparent = copied ? sourceBitmap->TransparentColor() : DrawnColor(picture->Canvas().Brush.Color);
    }
    Install(frame, std::move(picture), transparent);
  }

  // Every case of a frame's Assign but the screen size update.
  static void AssignPicture(TGIFFrame& frame, const TPersistent* source) {
    if (source == nullptr) {
      Reset(frame);
    } else if (const auto* other = dynamic_cast<const TGIFFrame*>(source)) {
      CopyFrame(frame, *other);
    } else if (const auto* image = dynamic_cast<const TGIFImage*>(source)) {
      if (image->Count() == 0) {
        Reset(frame);
      } else {
        CopyFrame(frame, image->Frames(std::max(image->FrameIndex(), 0)));
      }
    } else if (const auto* graphic = dynamic_cast<const TGraphic*>(source)) {
      AssignGraphic(frame, *graphic);
    } else {
      throw Error(kCannotAssign, source->ClassName(), frame.ClassName());
    }
  }

  static void AttributeChanged(TGIFFrame& frame, bool neutral) {
    if (frame.owner_ == nullptr) return;
    if (!neutral) frame.owner_->version_ = gv89a;
    frame.owner_->NotifyChange();
  }
};

// --- TGIFImage -----------------------------------------------------------

void TGIFImage::SetFrameIndex(int index) {
  const int clamped = std::clamp(index, -1, Count() - 1);
  if (clamped == frameIndex_) return;
  frameIndex_ = clamped;
  PaletteModified = true;
  NotifyChange(false);
}

void TGIFImage::UpdateScreenSize() {
  // Stored only when every frame has given its size, so that a frame failing
  // to decode leaves the stored size as it was.
  FrameEditing::StoreScreenSize(*this, FrameEditing::RebuildSpan(*this));
}

void TGIFImage::UpdateScreenSizeAfterAssign(TGIFFrame& frame) {
  // Only this frame changed since the span saw all of them: the recomputed
  // size follows from its new edges alone, and the other frames need not be
  // asked again (which made rebuilding a document frame by frame cost the
  // square of its frames).
  if (!FrameEditing::SpanHolds(*this, frame)) {
    UpdateScreenSize();
    return;
  }
  ScreenSpan::Edges edges;
  try {
    edges = FrameEditing::EdgesOf(frame);
  } catch (...) {
    ForgetScreenSpan();
    throw;
  }
  span_.Change(frame.spanIndex_, edges);
  FrameEditing::StoreScreenSize(*this, {span_.Width(), span_.Height()});
}

void TGIFImage::DeleteFrame(int index) {
  const TGIFFrame& doomed = Frames(index);
  // The new screen size needs every other frame decoded. Working it out
  // before the frame goes means that a frame failing to decode leaves the
  // document exactly as it was, its current index included.
  const ScreenSize size = FrameEditing::SpanOf(frames_, &doomed);
  frames_.erase(frames_.begin() + index);
  ForgetScreenSpan();
  FrameEditing::StoreScreenSize(*this, size);
  if (frameIndex_ >= Count()) --frameIndex_;
  NotifyChange();
}

TGIFFrame& TGIFImage::AddFrame(const TPersistent* source) {
  auto frame = std::make_unique<TGIFFrame>(this);
  FrameEditing::AssignPicture(*frame, source);
  // When the span holds every frame so far, the new one is added to it
  // alone: building a document frame by frame then costs no more than its
  // frames (a full recomputation at each would cost their square).
  const bool spanHoldsTheOthers = spanValid_ && span_.Count() == frames_.size();
  frames_.push_back(std::move(frame));
  try {
    if (spanHoldsTheOthers) {
      TGIFFrame& added = *frames_.back();
      const ScreenSpan::Edges edges = FrameEditing::EdgesOf(added);
      span_.Append(edges);
      added.spanIndex_ = frames_.size() - 1;
      FrameEditing::StoreScreenSize(*this, {span_.Width(), span_.Height()});
    } else {
      ForgetScreenSpan();
      UpdateScreenSize();
    }
  } catch (...) {
    frames_.pop_back();
    ForgetScreenSpan();
    throw;
  }
  return *frames_.back();
}

std::unique_ptr<TGIFImage> TGIFImage::SharedCopy() const {
  auto copy = std::make_unique<TGIFImage>();
  copy->readOptions_ = ReadOptions();
  copy->data_ = std::make_shared<TGIFData>(*data_);
  copy->version_ = version_;
  copy->sourceFile_ = sourceFile_;
  copy->frameIndex_ = frameIndex_;
  copy->screenWidth_ = screenWidth_;
  copy->screenHeight_ = screenHeight_;
  copy->backgroundColor_ = backgroundColor_;
  copy->looping_ = looping_;
  copy->corrupted_ = corrupted_;
  copy->repeatCount_ = repeatCount_;
  copy->loopCount_ = loopCount_;
  copy->frames_.reserve(frames_.size());
  for (const auto& source : frames_) {
    if (!source) {
      copy->frames_.push_back(nullptr);
      continue;
    }
    auto frame = std::make_unique<TGIFFrame>(copy.get());
    frame->item_ = source->item_;
    // The picture is shared as a PinnedPicture shares it: while both
    // documents hold it, neither empties it in place or lets it go.
    frame->bitmap_ = source->bitmap_;
    frame->droppedItem_ = source->droppedItem_;
    frame->topLeft_ = source->topLeft_;
    frame->interlaced_ = source->interlaced_;
    frame->corrupted_ = source->corrupted_;
    frame->grayscale_ = source->grayscale_;
    frame->transparentColor_ = source->transparentColor_;
    frame->transparentIndex_ = source->transparentIndex_;
    frame->animateInterval_ = source->animateInterval_;
    frame->disposalMethod_ = source->disposalMethod_;
    frame->localColors_ = source->localColors_;
    if (const std::vector<std::string>* lines = source->FindComment(); lines != nullptr && !lines->empty()) {
      frame->SetComment(*lines);
    }
    if (frame->bitmap_ && frame->HasEncodedData()) {
      copy->decodedPixels_ += std::int64_t{frame->bitmap_->Width()} * frame->bitmap_->Height();
    }
    copy->frames_.push_back(std::move(frame));
  }
  return copy;
}

void TGIFImage::Assign(const TPersistent* source) {
  if (source == this) return;
  FrameEditing::FrameList frames;
  if (const auto* other = dynamic_cast<const TGIFImage*>(source)) {
    // Shares the other document's data and encoded items.
    frames.reserve(other->frames_.size());
    for (const auto& sourceFrame : other->frames_) {
      frames.push_back(std::make_unique<TGIFFrame>(this));
      FrameEditing::CopyFrame(*frames.back(), *sourceFrame);
    }
    data_ = other->data_;
    version_ = other->version_;
    frames_ = std::move(frames);
    ForgetScreenSpan();
    sourceFile_ = other->sourceFile_;
    frameIndex_ = other->frameIndex_;
    screenWidth_ = other->screenWidth_;
    screenHeight_ = other->screenHeight_;
    backgroundColor_ = other->backgroundColor_;
    looping_ = other->looping_;
    corrupted_ = other->corrupted_;
    repeatCount_ = other->repeatCount_;
    loopCount_ = other->loopCount_;
    PaletteModified = true;
    NotifyChange();
    return;
  }
  if (source != nullptr && dynamic_cast<const TGIFFrame*>(source) == nullptr &&
      dynamic_cast<const TGraphic*>(source) == nullptr) {
    throw Error(kCannotAssign, source->ClassName(), ClassName());
  }
  // Nothing: an empty document. A frame or another graphic: a document of
  // one frame. The frame is built before the old ones go (the source may be
  // one of them), and its size is taken before anything changes.
  ScreenSize size;
  if (source != nullptr) {
    frames.push_back(std::make_unique<TGIFFrame>(this));
    FrameEditing::AssignPicture(*frames.back(), source);
    size = FrameEditing::SpanOf(frames, nullptr);
  }
  NewImage();
  frames_ = std::move(frames);
  frameIndex_ = Count() > 0 ? 0 : -1;
  if (source != nullptr) FrameEditing::StoreScreenSize(*this, size);
  NotifyChange();
}

// --- TGIFFrame -----------------------------------------------------------

void TGIFFrame::SetTopLeft(TPoint point) {
  if (point == topLeft_) return;
  topLeft_ = point;
  if (owner_ == nullptr) return;
  owner_->ForgetScreenSpan();
  // The screen only grows here, by the size stored in the item.
  owner_->screenWidth_ = Grow(owner_->screenWidth_, std::int64_t{item_->ImageWidth} + point.X);
  owner_->screenHeight_ = Grow(owner_->screenHeight_, std::int64_t{item_->ImageHeight} + point.Y);
  owner_->NotifyChange();
}

void TGIFFrame::SetTransparentColor(TColor color) {
  if (color == transparentColor_) return;
  transparentColor_ = color;
  if (color == clNone) transparentIndex_ = -1;
  FrameEditing::AttributeChanged(*this, color == clNone);
}

void TGIFFrame::SetAnimateInterval(int interval) {
  interval = std::clamp(interval, 0, kMaxFrameDelay);
  if (interval == animateInterval_) return;
  animateInterval_ = interval;
  FrameEditing::AttributeChanged(*this, interval == 0);
}

void TGIFFrame::SetDisposalMethod(TDisposalMethod method) {
  if (method == disposalMethod_) return;
  disposalMethod_ = method;
  FrameEditing::AttributeChanged(*this, method == dmUndefined);
}

void TGIFFrame::Assign(const TPersistent* source) {
  FrameEditing::AssignPicture(*this, source);
  if (owner_ != nullptr) owner_->UpdateScreenSizeAfterAssign(*this);
}

void TGIFFrame::TakePicture(TBitmap& picture) {
  FrameEditing::TakeBitmap(*this, picture);
  if (owner_ != nullptr) owner_->UpdateScreenSizeAfterAssign(*this);
}

}  // namespace vestrin
