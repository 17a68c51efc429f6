#pragma once
// The GIF document: logical screen, document data and frames in file order.
// Frames keep their picture LZW-encoded as read and decode it into a cached
// bitmap on first use.

#include <array>
#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "gif/gif_read_options.h"
#include "gif/gif_types.h"
#include "gif/screen_span.h"
#include "imaging/bitmap.h"
#include "imaging/graphic.h"

namespace vestrin {

class TGIFImage;
class FrameDecoder;

class TGIFFrame final : public TPersistent {
 public:
  explicit TGIFFrame(TGIFImage* owner);
  ~TGIFFrame() override;
  TGIFFrame(const TGIFFrame&) = delete;
  TGIFFrame& operator=(const TGIFFrame&) = delete;

  const char* ClassName() const override { return "TGIFFrame"; }

  TGIFImage* Owner() const { return owner_; }

  // The cached bitmap when there is one and it is not empty; otherwise the
  // encoded data is decoded, cached and returned. A frame with neither gives
  // an empty bitmap. Decoding errors pass to the caller. The reference holds
  // until another frame of the document decodes, which may let go of this
  // picture (the limits' maxDecodedPixels): code that draws from a picture
  // while others decode holds a PinnedPicture (gif/pinned_picture.h).
  TBitmap& Bitmap();
  // The cached bitmap without decoding, or nullptr.
  const TBitmap* CachedBitmap() const { return bitmap_.get(); }
  // Bitmap(), first copied when a PinnedPicture or a SharedCopy of the
  // document holds the same picture: what is changed through the reference
  // changes this frame alone.
  TBitmap& OwnBitmap();
  // Forgets the decoded bitmap of a frame read from a file so that its memory
  // goes back (once no PinnedPicture holds it); the next request decodes
  // again. A frame without encoded data keeps its bitmap, which is then its
  // only picture. The size of a decoded picture let go is remembered:
  // decoding the same data gives it again, so Width and Height tell it
  // without decoding.
  void DropBitmap();
  // Whether a PinnedPicture holds the cached picture.
  bool Pinned() const { return bitmap_.use_count() > 1; }
  // Whether the item holds an encoded picture (a frame read from a file).
  bool HasEncodedData() const;

  // 0 when the frame has neither a bitmap nor encoded data; otherwise the
  // size of Bitmap(), which decodes on first use (and not again after
  // DropBitmap).
  int Width();
  int Height();

  TPoint TopLeft() const { return topLeft_; }
  void SetTopLeft(TPoint point);
  TColor TransparentColor() const { return transparentColor_; }
  // Setting clNone also forgets the transparent index.
  void SetTransparentColor(TColor color);
  // The palette index whose pixels are transparent, as the graphic control
  // block gave it (inside the colour table), or -1. Its decoded pixels carry
  // the transparency mark (kTransparentPixel); a frame holding a picture of
  // its own (assigned, unpacked, imported) has none: its pixels carry the
  // mark themselves.
  int TransparentIndex() const { return transparentIndex_; }
  // The delay in milliseconds, 0..kMaxFrameDelay.
  int AnimateInterval() const { return animateInterval_; }
  void SetAnimateInterval(int interval);  // clamps to 0..kMaxFrameDelay
  TDisposalMethod DisposalMethod() const { return disposalMethod_; }
  void SetDisposalMethod(TDisposalMethod method);

  bool Interlaced() const { return interlaced_; }
  bool Corrupted() const { return corrupted_; }
  bool Grayscale() const { return grayscale_; }
  bool LocalColors() const { return localColors_; }

  const std::shared_ptr<TGIFItem>& Item() const { return item_; }
  TExtensionList* Extensions() { return extensions_.get(); }
  const TExtensionList* Extensions() const { return extensions_.get(); }
  void SetExtensions(std::unique_ptr<TExtensionList> extensions) { extensions_ = std::move(extensions); }

  // Lines of the last comment block; Comment() creates an empty block when
  // there is none, FindComment() returns nullptr instead.
  std::vector<std::string>& Comment();
  const std::vector<std::string>* FindComment() const;
  void SetComment(const std::vector<std::string>& lines);

  int ColorCount() const;
  const std::vector<TColor>* Palette() const;

  // Frame, document, bitmap or nothing (nullptr); anything else fails with
  // "Cannot assign a %s to a %s".
  void Assign(const TPersistent* source);
  // Assign(&picture) with the pixels moved into the frame instead of copied:
  // the frame ends exactly as that call leaves it, and the picture empty.
  void TakePicture(TBitmap& picture);

  // Empties the stream and writes the frame's complete BMP image (1, 4 or 8
  // bits a pixel) into it, position left at 0.
  void SaveToBitmapStream(TMemoryStream& stream);

  // Reads one image, the stream positioned after its 0x2C byte.
  void LoadFromStream(TStream& source);

  // Fresh item and default attributes; bitmap and extensions stay.
  void NewImage();

 private:
  friend class TGIFImage;
  friend class GifReader;
  friend class FrameDecoder;
  friend class FrameEditing;
  friend class EditRecords;
  friend class PinnedPicture;

  // The steps of LoadFromStream, in order.
  using ImageDescriptor = std::array<std::uint8_t, 9>;
  // Reads the image descriptor and the local colour table that may follow
  // it; sets the interlace and local-colour marks.
  ImageDescriptor ReadDescriptor(TStream& source);
  // Copies the code size byte and the data sub-blocks as they are into the
  // item's encoded data. A block that runs past the end of the stream is
  // left out and marks the frame corrupt (an error when not tolerant).
  void CopyImageData(TStream& source);
  // Position, size (0 stands for the screen's) and, without a local table,
  // the document's colour table.
  void ApplyDescriptor(const ImageDescriptor& descriptor);
  // The graphic control blocks read before the image: transparent colour,
  // delay and disposal method. Of several blocks, the later one sets the
  // disposal method and the transparency (a transparent index outside the
  // colour table keeps the colour an earlier block set), while the delay is
  // the largest any of them gives.
  void ApplyGraphicControls();

  TGIFImage* owner_;
  // Shared only with the PinnedPicture handles that hold it.
  std::shared_ptr<TBitmap> bitmap_;
  std::shared_ptr<TGIFItem> item_;
  std::unique_ptr<TExtensionList> extensions_;
  TPoint topLeft_;
  bool interlaced_ = false;
  bool corrupted_ = false;
  bool grayscale_ = false;
  TColor transparentColor_ = clNone;
  int transparentIndex_ = -1;
  std::int32_t animateInterval_ = 0;
  TDisposalMethod disposalMethod_ = dmUndefined;
  bool localColors_ = false;
  // When the picture was last asked for, on the owner's use clock.
  std::uint64_t lastUse_ = 0;
  // The frame's place in the owner's screen span when it was built.
  std::size_t spanIndex_ = 0;
  // The item whose decoded picture DropBitmap let go, of the item's own
  // size; none once the frame has another item.
  std::weak_ptr<const TGIFItem> droppedItem_;
  // Whether the frame's size is that of its item's decoded picture, let go.
  bool SizeOfDroppedPicture() const;
};

// Told how far a GIF read has come: after each image read and at the end of
// the blocks, with the bytes of the in-memory copy walked so far (always more
// than the last time; the last call tells all of them) of all its bytes.
class GifReadProgress {
 public:
  virtual ~GifReadProgress() = default;
  // False stops the read: it then fails with GifReadStopped.
  [[nodiscard]] virtual bool BytesRead(std::int64_t done, std::int64_t total) = 0;
};

// A read that its GifReadProgress stopped. Not a fault of the file: the
// document is left empty, without a change notice, as by a failed read.
class GifReadStopped final : public std::exception {
 public:
  const char* what() const noexcept override { return "GIF read stopped"; }
};

class TGIFImage final : public TGraphic {
 public:
  TGIFImage();
  ~TGIFImage() override;
  TGIFImage(const TGIFImage&) = delete;
  TGIFImage& operator=(const TGIFImage&) = delete;

  const char* ClassName() const override { return "TGIFImage"; }

  int Count() const { return static_cast<int>(frames_.size()); }
  // Fails with "List index out of bounds (%d)" outside 0..Count-1.
  TGIFFrame& Frames(int index) const;

  int FrameIndex() const { return frameIndex_; }
  void SetFrameIndex(int index);

  // 0 while the document is empty, else the stored value.
  int ScreenWidth() const;
  int ScreenHeight() const;

  TColor BackgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(TColor color);
  bool Looping() const { return looping_; }
  void SetLooping(bool value);
  int RepeatCount() const { return repeatCount_; }
  // Clamps to 0..kMaxRepeatCount; a count that changes RepeatCount() sets
  // LoopCount() as well.
  void SetRepeatCount(int count);
  // The repetitions a loop block written for the document gives, 0..65535:
  // the loop count read from the file while RepeatCount() is what the read
  // made of it, else RepeatCount().
  int LoopCount() const { return loopCount_; }
  // The loop count as a file holds it (clamped to 0..kMaxLoopCount);
  // RepeatCount() becomes it clamped to kMaxRepeatCount.
  void SetLoopCount(int count);
  TGIFVersion Version() const { return version_; }
  void SetVersion(TGIFVersion version) { version_ = version; }

  bool Corrupted() const;
  bool Empty() const override;
  bool Transparent() const override;
  TColor TransparentColor() const;
  // The current frame's size and palette. They decode that frame when its
  // picture is not cached: the decoded pictures are a cache, so these stay
  // const, and like any decoding they may let go of pictures that no
  // PinnedPicture holds.
  int Width() const override;
  int Height() const override;
  // Fails with "Невозможно изменить размер изображения GIF".
  void SetWidth(int width);
  void SetHeight(int height);

  TBitmap& GetBitmap();
  // See Width().
  const std::vector<TColor>* Palette() const;
  int GlobalColorCount() const;
  const std::vector<std::string>& Comment() const;
  void SetComment(const std::vector<std::string>& lines);
  bool Equals(const TGraphic& other) const;

  const std::shared_ptr<TGIFData>& Data() const { return data_; }

  // NewImage, then the change notification.
  void Clear();
  void NewImage();

  // The progress the next reads tell (none by default); the caller keeps it
  // alive while it is set.
  void SetReadProgress(GifReadProgress* progress) { readProgress_ = progress; }

  // The options the next reads and the decoding of their frames go by (the
  // tolerances and the limits); without any, the default, the process-wide
  // ones as they stand at each use (DefaultGifReadOptions()). NewImage keeps
  // them.
  void SetReadOptions(std::optional<GifReadOptions> options) { readOptions_ = std::move(options); }
  GifReadOptions ReadOptions() const { return readOptions_ ? *readOptions_ : DefaultGifReadOptions(); }

  // ReadStream over the rest of the stream, decoding frame 0.
  void LoadFromStream(TStream& stream) override;
  std::int64_t LargestStream() const override { return ReadOptions().limits.maxGifStreamBytes; }
  void ReadStream(std::int64_t byteCount, TStream& stream, bool decodeFirst);
  void ReadData(TStream& stream);
  void ReadSignature(TStream& stream);

  void DeleteFrame(int index);
  // Recomputes the screen size from all frames. A frame's Assign updates it
  // from the assigned frame alone, to the same value (see ScreenSpan), once
  // a recomputation has seen every frame. The frames' sizes are taken as
  // decoding or assignment gave them: resizing a frame's Bitmap() through
  // its reference is not an edit the document follows.
  void UpdateScreenSize();

  // A copy that another thread may read, decode and compose from while this
  // document goes on changing in its own thread: the frames share their
  // encoded data and their decoded pictures (as a PinnedPicture shares a
  // picture, so that neither document changes or lets go of a picture the
  // other holds), the rest is copied, and the read options are fixed as
  // they stand now. Called in the thread that owns this document; without
  // change notices.
  [[nodiscard]] std::unique_ptr<TGIFImage> SharedCopy() const;

  // Grows with every change notice but a move of the current frame: what is
  // worked out from the frames stays valid while it stays the same.
  std::uint64_t Revision() const { return revision_; }

  void Assign(const TPersistent* source);
  TGIFFrame& AddFrame(const TPersistent* source);

 private:
  friend class TGIFFrame;
  friend class GifReader;
  friend class FrameDecoder;
  friend class FrameEditing;
  friend class EditRecords;

  // A change notice; `content` is false for a move of the current frame
  // alone, which leaves Revision() as it is.
  void NotifyChange(bool content = true);
  void UniqueImage();
  // The screen size after `frame` (one of the frames) was assigned.
  void UpdateScreenSizeAfterAssign(TGIFFrame& frame);
  // After frames were added, removed or moved: the next update recomputes.
  void ForgetScreenSpan() { spanValid_ = false; }
  // The decoding buffers, kept between frames and loads.
  FrameDecoder& Decoder();
  // Before `frame` decodes: when the cached pictures of the frames and the
  // new one would pass the limits' maxDecodedPixels, drops the pictures used
  // longest ago (never the frame's own, never a pinned one) until they take
  // half the limit.
  void MakeRoomForDecoding(const TGIFFrame& frame);
  // The global colour table as the frames without a table of their own
  // hold it: one copy that all of them share, made anew when the table has
  // changed since.
  std::shared_ptr<const TGIFColorTable> SharedGlobalTable();

  GifReadProgress* readProgress_ = nullptr;
  std::optional<GifReadOptions> readOptions_;
  std::unique_ptr<FrameDecoder> decoder_;
  std::shared_ptr<TGIFData> data_;
  std::shared_ptr<const TGIFColorTable> sharedGlobalTable_;
  TGIFVersion version_ = gvUnknown;
  std::uint64_t revision_ = 0;
  std::vector<std::unique_ptr<TGIFFrame>> frames_;
  int frameIndex_ = -1;
  std::uint16_t screenWidth_ = 0;
  std::uint16_t screenHeight_ = 0;
  TColor backgroundColor_ = clNone;
  bool looping_ = false;
  bool corrupted_ = false;
  std::uint16_t repeatCount_ = 1;
  std::uint16_t loopCount_ = 1;
  // Ticks at every request of a frame's picture.
  std::uint64_t useClock_ = 0;
  // Pixels of the decoded pictures cached in the frames: the last count plus
  // what was decoded since (pictures that went meanwhile leave it high until
  // the next count).
  std::int64_t decodedPixels_ = 0;
  // The edges of the frames as the last recomputation and the assignments
  // since left them, valid while the frame list is unchanged.
  ScreenSpan span_;
  bool spanValid_ = false;
};

}  // namespace vestrin
