#pragma once
// What a rebuild of a document's frames (the unpack) would change, for
// comparing a document before and after a command that must leave it alone.

#include <memory>
#include <vector>

#include "gif/gif_image.h"

namespace vestrin::test {

struct FrameState {
  std::shared_ptr<TGIFItem> item;
  const TBitmap* bitmap;
  TPoint topLeft;
  TColor transparent;
  int delay;
  TDisposalMethod disposal;
  friend bool operator==(const FrameState&, const FrameState&) = default;
};

inline std::vector<FrameState> StateOf(TGIFImage& image) {
  std::vector<FrameState> state;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& f = image.Frames(i);
    // A frame read from a file has its picture in its item, compared here;
    // its decoded bitmap is a cache that the rebuild lets go of as it
    // passes (the next request decodes again). A frame without encoded data
    // has only its bitmap.
    const TBitmap* bitmap = f.HasEncodedData() ? nullptr : f.CachedBitmap();
    state.push_back({f.Item(), bitmap, f.TopLeft(), f.TransparentColor(), f.AnimateInterval(), f.DisposalMethod()});
  }
  return state;
}

}  // namespace vestrin::test
