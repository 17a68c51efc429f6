#pragma once
// What it takes to take back an edit of a document's frames and to make it
// again: a deleted frame kept aside, and the frames' pictures as they were
// before an edit that rewrote them (the unpack). A record keeps a frame's
// picture the way the frame held it: the encoded data shared with the frame,
// not copied, and no decoded picture that decoding can make again; only a
// frame without encoded data (a picture assigned to it) keeps its bitmap,
// its only picture.

#include <cstdint>
#include <memory>
#include <vector>

#include "gif/gif_image.h"

namespace vestrin {

// The values of the document itself that the edits change besides the
// frames.
struct DocumentLayout {
  std::uint16_t screenWidth = 0;
  std::uint16_t screenHeight = 0;
  int frameIndex = -1;
  TGIFVersion version = gvUnknown;

  bool operator==(const DocumentLayout&) const = default;
};

DocumentLayout LayoutOf(const TGIFImage& image);

// A deletion of a frame that can be taken back and made again.
class FrameDeletion {
 public:
  // Deletes frame `index` as TGIFImage::DeleteFrame does (the same errors
  // before anything changes, the same document afterwards, one change
  // notice), the frame kept aside instead of destroyed. Its decoded picture
  // goes when decoding can make it again.
  FrameDeletion(TGIFImage& image, int index);
  ~FrameDeletion();
  FrameDeletion(const FrameDeletion&) = delete;
  FrameDeletion& operator=(const FrameDeletion&) = delete;

  int Index() const { return index_; }
  // The document's own values before and after the deletion.
  const DocumentLayout& Before() const { return before_; }
  const DocumentLayout& After() const { return after_; }
  // Whether the frame is deleted now (kept aside here).
  bool Done() const { return frame_ != nullptr; }

  // The frame back in its place, and the screen size, the current frame and
  // the version as they were before the deletion; one change notice. The
  // document must be as the deletion left it. Nothing happens when the
  // frame is not deleted now.
  void Undo(TGIFImage& image);
  // The frame deleted again, the document as the deletion left it, without
  // decoding any frame; one change notice. The document must be as it was
  // before the deletion. Nothing happens when the frame is deleted now.
  void Redo(TGIFImage& image);

  // Bytes of memory that the frame kept aside holds: its encoded data and
  // its bitmap, if any; 0 when it is not deleted now.
  std::int64_t KeptBytes() const;

 private:
  int index_;
  DocumentLayout before_;
  DocumentLayout after_;
  std::unique_ptr<TGIFFrame> frame_;
};

// The pictures and attributes of every frame of a document, recorded so
// that they can be put back after an edit that rewrites the frames' pictures
// in place and keeps the list of frames (the unpack).
class FramePicturesRecord {
 public:
  // Records the document as it is now. Costs no decoding and no copy of a
  // picture.
  explicit FramePicturesRecord(const TGIFImage& image);
  ~FramePicturesRecord();
  FramePicturesRecord(const FramePicturesRecord&) = delete;
  FramePicturesRecord& operator=(const FramePicturesRecord&) = delete;

  int Count() const { return static_cast<int>(frames_.size()); }

  // Puts every recorded picture and attribute back into the frame in the
  // same place, and the screen size, the current frame and the version;
  // one change notice. The frames' extension blocks are theirs and stay.
  // A frame that had a decoded picture at the recording decodes again when
  // it is asked for, but tells its size without decoding. False, and
  // nothing changed, when the document no longer has the recorded number of
  // frames.
  bool Restore(TGIFImage& image) const;

  // Bytes of memory that the record holds: the encoded data of the frames
  // (however many frames share one), the bitmaps of frames without encoded
  // data, and the record itself.
  std::int64_t KeptBytes() const;

 private:
  struct Frame {
    std::shared_ptr<TGIFItem> item;
    // Only for a frame without encoded data.
    std::shared_ptr<TBitmap> picture;
    // Whether the item's size is that of its decoded picture.
    bool sizeKnown = false;
    TPoint topLeft;
    TColor transparentColor = clNone;
    int transparentIndex = -1;
    std::int32_t animateInterval = 0;
    TDisposalMethod disposalMethod = dmUndefined;
    bool interlaced = false;
    bool corrupted = false;
    bool grayscale = false;
    bool localColors = false;
  };

  std::vector<Frame> frames_;
  DocumentLayout layout_;
};

}  // namespace vestrin
