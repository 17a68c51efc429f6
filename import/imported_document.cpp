/*
 * Builds an animation out of separate bitmaps under the image's own read limits. A reader reserves
 * each frame before making its bitmap, then hands the bitmap over with AddFrame or TakeFrame, and
 * calls Finish at the end. The running totals change only in ReserveFrame; adding a frame neither
 * checks nor counts it. Until Finish has run, destroying the builder empties the image, so an
 * exception leaves no half-built document.
 */
#include "import/imported_document.h"

#include <algorithm>

#include "imaging/error.h"
#include "imaging/limits.h"

namespace vestrin {

ImportedDocument::ImportedDocument(TGIFImage& image, std::string fileName)
    : image_(image), fileName_(std::move(fileName)) {
  image_.NewImage();
}

ImportedDocument::~ImportedDocument() {
  if (!finished_) image_.NewImage();
}

void ImportedDocument::CheckFrameCount(std::int64_t frames) const {
  const int most = image_.ReadOptions().limits.maxGifFrames;
  if (frames > most) throw Error(kImportedTooManyFrames, fileName_.c_str(), most);
}

void ImportedDocument::CheckFrame(std::int64_t width, std::int64_t height) const {
  const CoreLimits limits = image_.ReadOptions().limits;
  // Counts the frame being asked about: with a limit of 100 frames and 100 reserved, the next is
  // refused.
  CheckFrameCount(reservedFrames_ + 1);
  // Sides are checked first so that their product cannot overflow.
  const std::int64_t most = limits.maxBitmapPixels;
  if (width < 0 || height < 0 || width > most || height > most || width * height > most) {
    throw Error(kImportedFrameTooLarge, fileName_.c_str(), static_cast<long long>(width),
                static_cast<long long>(height), static_cast<long long>(most));
  }
  if (width > kMaxDocumentSide || height > kMaxDocumentSide) {
    throw Error(kImportedSideTooLong, fileName_.c_str(), static_cast<long long>(width),
                static_cast<long long>(height), static_cast<long long>(kMaxDocumentSide));
  }
  // Were the limit 1000000 pixels, three frames of 640 × 480 (921600) would pass and a fourth
  // (1228800) would not.
  if (reservedPixels_ + width * height > limits.maxImportedPixels) {
    throw Error(kImportedTooManyPixels, fileName_.c_str(), static_cast<long long>(limits.maxImportedPixels));
  }
}

void ImportedDocument::ReserveFrame(std::int64_t width, std::int64_t height) {
  // Throws before the totals change, so a refused frame is not counted.
  CheckFrame(width, height);
  ++reservedFrames_;
  reservedPixels_ += width * height;
}

namespace {

// The pixels of the transparent colour marked transparent.
void MarkTransparentPixels(TGIFFrame& frame, TColor transparent) {
  if (transparent == clNone) return;
  TBitmap& picture = frame.OwnBitmap();
  const TColor color = DrawnColor(transparent);
  for (int y = 0; y < picture.Height(); ++y) {
    TColor* row = picture.Row(y);
    std::replace(row, row + picture.Width(), color, TransparentPixelOf(color));
  }
}

void SetFrameTiming(TGIFFrame& frame, std::int64_t delayMs, TColor transparent, TDisposalMethod disposal) {
  MarkTransparentPixels(frame, transparent);
  // Clamped in 64 bits before the cast: a delay of 4294967295 becomes kMaxFrameDelay instead of
  // wrapping to a negative int.
  frame.SetAnimateInterval(static_cast<int>(std::clamp<std::int64_t>(delayMs, 0, kMaxFrameDelay)));
  frame.SetTransparentColor(transparent);
  frame.SetDisposalMethod(disposal);
}

}  // namespace

void ImportedDocument::AddFrame(const TBitmap& picture, std::int64_t delayMs, TColor transparent,
                                TDisposalMethod disposal) {
  SetFrameTiming(image_.AddFrame(&picture), delayMs, transparent, disposal);
}

void ImportedDocument::TakeFrame(TBitmap& picture, std::int64_t delayMs, TColor transparent,
                                 TDisposalMethod disposal) {
  TGIFFrame& frame = image_.AddFrame(nullptr);
  // The picture has to be in the frame before SetFrameTiming, which marks the transparent pixels
  // in the frame's own bitmap.
  frame.TakePicture(picture);
  SetFrameTiming(frame, delayMs, transparent, disposal);
}

void ImportedDocument::Finish(bool looping, int repeatCount) {
  image_.SetLooping(looping);
  image_.SetRepeatCount(repeatCount);
  // The frame setters mark the document as GIF 89a; it is no GIF at all.
  image_.SetVersion(gvUnknown);
  image_.SetFrameIndex(0);
  // Set last, so that a throw from a setter above still empties the image.
  finished_ = true;
}

}  // namespace vestrin
