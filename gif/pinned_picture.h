#pragma once
// A frame's decoded picture held while it is in use.
//
// Decoding a frame may let go of other frames' cached pictures
// (Limits().maxDecodedPixels): a reference that TGIFFrame::Bitmap() gave
// earlier then names an emptied bitmap. A PinnedPicture shares the picture
// instead: as long as the handle lives, the cache never lets it go, and
// neither replacing nor dropping the frame's picture takes it away. Its
// pixels are reached only through a named handle, so no reference outlives
// the pin.

#include <memory>

#include "gif/gif_image.h"
#include "imaging/bitmap.h"

namespace vestrin {

class PinnedPicture {
 public:
  // The frame's picture, decoded when it is not cached (decoding errors pass
  // to the caller). A frame without any picture gives an empty one.
  explicit PinnedPicture(TGIFFrame& frame);

  PinnedPicture(PinnedPicture&&) noexcept = default;
  PinnedPicture& operator=(PinnedPicture&&) noexcept = default;
  PinnedPicture(const PinnedPicture&) = delete;
  PinnedPicture& operator=(const PinnedPicture&) = delete;
  ~PinnedPicture() = default;

  const TBitmap& operator*() const& { return *bitmap_; }
  const TBitmap* operator->() const& { return bitmap_.get(); }
  // Not from a temporary handle: the pin would end with the expression.
  const TBitmap& operator*() const&& = delete;
  const TBitmap* operator->() const&& = delete;

 private:
  std::shared_ptr<const TBitmap> bitmap_;
};

}  // namespace vestrin
