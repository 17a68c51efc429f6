#include "gifwrite/document_writer.h"

#include <algorithm>
#include <optional>
#include <span>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "compose/animation_canvas.h"
#include "compose/unpack.h"
#include "gifwrite/color_index.h"
#include "gifwrite/gif_stream_writer.h"
#include "imaging/error.h"
#include "imaging/messages.h"
#include "imaging/pixel_buffer.h"

namespace vestrin {

namespace {

// The line that the reader puts between two comment blocks.
constexpr const char* kCommentSeparator = "\r\n\r\n";

// Comment lines split into blocks at the separator lines.
std::vector<GifComment> CommentBlocks(const std::vector<std::string>& lines) {
  std::vector<GifComment> blocks;
  if (lines.empty()) return blocks;
  blocks.emplace_back();
  for (const std::string& line : lines) {
    if (line == kCommentSeparator) {
      blocks.emplace_back();
    } else {
      blocks.back().push_back(line);
    }
  }
  return blocks;
}

std::vector<GifComment> FrameComments(const TGIFFrame& frame) {
  std::vector<GifComment> comments;
  if (const TExtensionList* list = frame.Extensions()) {
    for (const auto& ext : *list) {
      if (ext->Kind == ekComment && ext->SubBlocks) comments.push_back(*ext->SubBlocks);
    }
  }
  return comments;
}

const TExtension* LastGraphicControl(const TGIFFrame& frame) {
  const TExtension* found = nullptr;
  if (const TExtensionList* list = frame.Extensions()) {
    for (const auto& ext : *list) {
      if (ext->Kind == ekGraphicControl) found = ext.get();
    }
  }
  return found;
}

GifColors TableColors(const TGIFColorTable& table) {
  GifColors colors;
  for (int i = 0; i < table.Count; ++i) colors.push_back(EntryColor(table.Colors[static_cast<std::size_t>(i)]));
  return colors;
}

// A delay of `milliseconds` in hundredths of a second, rounded, within
// what a graphic control block holds: a delay read from a file gives back
// the hundredths read.
int HundredthsOf(int milliseconds) { return std::clamp((milliseconds + 5) / 10, 0, 65535); }
int Hundredths(const TGIFFrame& frame) { return HundredthsOf(frame.AnimateInterval()); }

GifScreenBlock ScreenOf(const TGIFImage& image) {
  GifScreenBlock screen;
  screen.width = image.ScreenWidth();
  screen.height = image.ScreenHeight();
  screen.aspectRatio = image.Data()->AspectRatio;
  if (image.Data()->ColorResolution > 0) screen.colorResolution = image.Data()->ColorResolution;
  if (image.Looping()) screen.loopCount = image.LoopCount();
  return screen;
}

// Whether the frame's image data is made here: a replaced picture, or one
// read with a side of 0, whose data does not fill the size the frame shows
// (the screen's side) and which readers refuse as it stands.
bool EncodedAnew(const TGIFFrame& frame) { return !frame.HasEncodedData() || frame.Item()->SideFromScreen; }

bool AllFramesReplaced(const TGIFImage& image) {
  for (int i = 0; i < image.Count(); ++i) {
    if (image.Frames(i).HasEncodedData()) return false;
  }
  return true;
}

// --- A frame's own picture ------------------------------------------------

// A colour that is none of `used`, for the transparent entry of a table:
// the reader takes the entry's colour as the transparent one, so it must
// not be the colour of a pixel that shows.
TColor UnusedColor(const std::vector<TColor>& used) {
  for (TColor candidate = 0;; ++candidate) {
    if (std::find(used.begin(), used.end(), candidate) == used.end()) return candidate;
  }
}

// The indices of a replaced frame's picture: the global table when it holds
// every colour (and the transparent one), else a table of its own.
struct OwnPicture {
  std::vector<std::uint8_t> indices;
  GifColors localColors;
  int transparentIndex = -1;
};

// Transparent pixels are those with the transparency mark; their entry has
// the frame's transparent colour (white for none) and no opaque pixel uses
// it, even one of the same colour.
OwnPicture IndexOwnPicture(const TBitmap& bitmap, TColor transparent, const GifColors& global, int frameIndex) {
  const auto isTransparent = [](TColor pixel) { return IsTransparentPixel(pixel); };
  OwnPicture picture;
  ColorIndex local;
  bool anyTransparent = false;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (isTransparent(row[x])) {
        anyTransparent = true;
      } else {
        local.Add(DrawnColor(row[x]));
      }
    }
  }
  const std::size_t needed = local.Size() + (anyTransparent ? 1 : 0);
  if (local.Size() >= ColorIndex::kLimit || needed > 256) {
    throw Error(kGifTooManyColors, frameIndex);
  }
  // The global table serves when it has every colour and, for transparent
  // pixels, an entry of the transparent colour.
  std::vector<int> map(local.Size());
  bool useGlobal = !global.empty();
  for (std::size_t i = 0; useGlobal && i < local.Size(); ++i) {
    const auto at = std::find(global.begin(), global.end(), local.Colors()[i]);
    useGlobal = at != global.end();
    if (useGlobal) map[i] = static_cast<int>(at - global.begin());
  }
  if (useGlobal && anyTransparent) {
    // The first entry of the transparent colour that no opaque pixel takes.
    useGlobal = false;
    for (std::size_t i = 0; i < global.size() && !useGlobal; ++i) {
      useGlobal = global[i] == DrawnColor(transparent) &&
                  std::find(map.begin(), map.end(), static_cast<int>(i)) == map.end();
      if (useGlobal) picture.transparentIndex = static_cast<int>(i);
    }
  }
  if (!useGlobal) {
    picture.localColors.assign(local.Colors().begin(), local.Colors().end());
    for (std::size_t i = 0; i < map.size(); ++i) map[i] = static_cast<int>(i);
    if (anyTransparent) {
      picture.transparentIndex = static_cast<int>(picture.localColors.size());
      picture.localColors.push_back(DrawnColor(transparent));
    }
    if (picture.localColors.size() < 2) picture.localColors.resize(2, UnusedColor(picture.localColors));
  }
  picture.indices.resize(static_cast<std::size_t>(bitmap.Width()) * static_cast<std::size_t>(bitmap.Height()));
  std::size_t at = 0;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      picture.indices[at++] = static_cast<std::uint8_t>(
          isTransparent(row[x]) ? picture.transparentIndex : map[static_cast<std::size_t>(local.Find(DrawnColor(row[x])))]);
    }
  }
  return picture;
}

// The graphic control of a frame read from a file: as read, with the
// frame's current delay, disposal and transparent index. An index beyond
// the colour table, which makes no pixel transparent, is kept as read.
void ControlOfReadFrame(const TGIFFrame& frame, GifFrameBlock& block) {
  const TExtension* control = LastGraphicControl(frame);
  block.delay = Hundredths(frame);
  block.disposal = frame.DisposalMethod();
  block.userInput = control != nullptr && (control->Header[1] & 2) != 0;
  block.transparentIndex = frame.TransparentIndex();
  if (block.transparentIndex < 0 && frame.TransparentColor() == clNone) {
    const int read = control != nullptr && (control->Header[1] & 1) != 0 ? control->Header[4] : -1;
    if (read >= frame.Item()->ColorTable().Count) block.transparentIndex = read;
  }
  block.graphicControl = control != nullptr || block.delay != 0 || block.disposal != 0 || block.transparentIndex >= 0;
}

// The blocks of frame `index` written as it stands. A frame read from a
// file refers to its encoded data; one encoded anew to `picture`, filled
// here from the picture the frame shows (a frame read from a file decodes).
// Without `decode`, the sizes alone, for the bound.
GifFrameBlock FrameAsItStands(TGIFImage& image, int index, const GifColors& global, OwnPicture& picture,
                              bool decode) {
  TGIFFrame& frame = image.Frames(index);
  GifFrameBlock block;
  block.comments = FrameComments(frame);
  block.left = frame.TopLeft().X & 0xFFFF;
  block.top = frame.TopLeft().Y & 0xFFFF;
  if (!EncodedAnew(frame)) {
    const TGIFItem& item = *frame.Item();
    ControlOfReadFrame(frame, block);
    block.width = item.ImageWidth;
    block.height = item.ImageHeight;
    block.packedFields = item.PackedFields;
    if (frame.LocalColors()) block.localColors = TableColors(item.ColorTable());
    block.encoded = &item.EncodedData->Bytes();
    return block;
  }
  block.delay = Hundredths(frame);
  block.disposal = frame.DisposalMethod();
  const TBitmap* cached = frame.CachedBitmap();
  if (!decode) {
    const bool read = frame.HasEncodedData();
    block.width = std::max(1, read ? frame.Item()->ImageWidth : cached != nullptr ? cached->Width() : 0);
    block.height = std::max(1, read ? frame.Item()->ImageHeight : cached != nullptr ? cached->Height() : 0);
    return block;
  }
  if (frame.HasEncodedData()) cached = &frame.Bitmap();
  if (cached == nullptr || cached->Empty()) {
    // A frame without a picture draws nothing: one transparent pixel that
    // is left as it is. (A size of 0 would read as the screen's.)
    static const std::uint8_t kTransparentPixel = 0;
    block.width = 1;
    block.height = 1;
    block.disposal = dmLeave;
    block.localColors = {0, clWhite};
    block.transparentIndex = 0;
    block.indices = &kTransparentPixel;
    return block;
  }
  picture = IndexOwnPicture(*cached, frame.TransparentColor(), global, index);
  block.width = cached->Width();
  block.height = cached->Height();
  block.localColors = picture.localColors;
  block.transparentIndex = picture.transparentIndex;
  block.indices = picture.indices.data();
  return block;
}

GifColors DocumentGlobalColors(const TGIFImage& image) { return TableColors(image.Data()->ColorTable); }

int BackgroundIndex(const TGIFImage& image, const GifColors& global) {
  const auto at = std::find(global.begin(), global.end(), DrawnColor(image.BackgroundColor()));
  return at == global.end() ? 0 : static_cast<int>(at - global.begin());
}

std::int64_t AsItStandsBound(TGIFImage& image) {
  GifScreenBlock screen = ScreenOf(image);
  screen.globalColors = DocumentGlobalColors(image);
  std::int64_t size = GifStreamWriter::ScreenSize(screen) + 1;
  for (const GifComment& comment : CommentBlocks(image.Comment())) size += GifStreamWriter::CommentSize(comment);
  OwnPicture unused;
  for (int i = 0; i < image.Count(); ++i) {
    GifFrameBlock block = FrameAsItStands(image, i, screen.globalColors, unused, false);
    // A picture encoded anew may need a table of its own and a control block.
    if (EncodedAnew(image.Frames(i))) {
      block.localColors.assign(256, 0);
      block.graphicControl = true;
    }
    size += GifStreamWriter::FrameSizeBound(block);
  }
  return size;
}

void WriteAsItStands(TGIFImage& image, TStream& out) {
  GifScreenBlock screen = ScreenOf(image);
  screen.globalColors = DocumentGlobalColors(image);
  screen.backgroundIndex = BackgroundIndex(image, screen.globalColors);
  GifStreamWriter writer(out);
  writer.Begin(screen);
  OwnPicture picture;
  for (int i = 0; i < image.Count(); ++i) {
    const GifFrameBlock block = FrameAsItStands(image, i, screen.globalColors, picture, true);
    writer.Frame(block);
  }
  writer.End(CommentBlocks(image.Comment()));
}

}  // namespace

// --- Optimized ------------------------------------------------------------

namespace {

// Canvas pixels as AnimationCanvas gives them: 0xFFRRGGBB where a frame
// drew, 0 where the picture is transparent.
constexpr std::uint32_t kClear = 0;

TColor ColorOfPixel(std::uint32_t pixel) {
  return RGB(static_cast<std::uint8_t>(pixel >> 16), static_cast<std::uint8_t>(pixel >> 8),
             static_cast<std::uint8_t>(pixel));
}
std::uint32_t PixelOfColor(TColor color) {
  return 0xFF000000u | (std::uint32_t{GetRValue(color)} << 16) | (std::uint32_t{GetGValue(color)} << 8) |
         GetBValue(color);
}

struct Box {
  int left = 0;
  int top = 0;
  int right = 0;  // exclusive
  int bottom = 0;
  bool Empty() const { return right <= left || bottom <= top; }
  std::int64_t Area() const { return Empty() ? 0 : std::int64_t{right - left} * (bottom - top); }
  void Add(int x, int y) {
    if (Empty()) {
      *this = {x, y, x + 1, y + 1};
      return;
    }
    left = std::min(left, x);
    top = std::min(top, y);
    right = std::max(right, x + 1);
    bottom = std::max(bottom, y + 1);
  }
  void Unite(const Box& other) {
    if (other.Empty()) return;
    if (Empty()) {
      *this = other;
      return;
    }
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
  }
};

// The rows of a box where two pictures differ, found a row at a time.
template <typename Differs>
Box DifferenceBox(int width, int height, Differs differs) {
  Box box;
  for (int y = 0; y < height; ++y) {
    int first = -1;
    int last = -1;
    for (int x = 0; x < width; ++x) {
      if (differs(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x), x, y)) {
        if (first < 0) first = x;
        last = x;
      }
    }
    if (first >= 0) {
      box.Add(first, y);
      box.Add(last, y);
    }
  }
  return box;
}

// A composed picture's pixels: each 0xFFRRGGBB where it shows, kClear
// where it is transparent. The writer keeps its copies of whole screens in
// PixelBuffers, which count as pixel memory.
using Pixels = std::span<const std::uint32_t>;

// `buffer` with room for `count` values, as they were when the size agrees.
void SizePixels(PixelBuffer& buffer, std::size_t count) {
  if (buffer.size() == count) return;
  buffer = PixelBuffer();
  buffer = PixelBuffer::ForOverwrite(count);
}

// `to` made a copy of `from`.
void CopyPixels(Pixels from, PixelBuffer& to) {
  SizePixels(to, from.size());
  std::copy(from.begin(), from.end(), to.begin());
}

// The composed pictures of a document's frames, one after another.
class ShownPictures {
 public:
  virtual ~ShownPictures() = default;
  // Starts again from the first frame.
  virtual void Rewind() = 0;
  virtual Pixels Next() = 0;
};

// What the document shows, frame by frame.
class CanvasPictures final : public ShownPictures {
 public:
  explicit CanvasPictures(TGIFImage& image) : image_(image) {}
  void Rewind() override {
    canvas_.Reset();
    next_ = 0;
  }
  Pixels Next() override {
    canvas_.Show(image_, next_++);
    return canvas_.Pixels();
  }

 private:
  TGIFImage& image_;
  AnimationCanvas canvas_;
  int next_ = 0;
};

// What the document would show once unpacked (every frame rebuilt as the
// whole screen and cleared after it shows), one rebuilt picture at a time.
class UnpackedPictures final : public ShownPictures {
 public:
  explicit UnpackedPictures(TGIFImage& image) : image_(image) {}
  void Rewind() override {
    walk_.reset();
    walk_.emplace(image_);
  }
  Pixels Next() override {
    walk_->Next(picture_);
    SizePixels(pixels_, static_cast<std::size_t>(picture_.Width()) * static_cast<std::size_t>(picture_.Height()));
    std::size_t at = 0;
    for (int y = 0; y < picture_.Height(); ++y) {
      const TColor* row = picture_.Row(y);
      for (int x = 0; x < picture_.Width(); ++x) pixels_[at++] = IsTransparentPixel(row[x]) ? kClear : PixelOfColor(row[x]);
    }
    return {pixels_.data(), pixels_.size()};
  }

 private:
  TGIFImage& image_;
  std::optional<UnpackWalk> walk_;
  TBitmap picture_;
  PixelBuffer pixels_;
};

// Pictures given one at a time, each the whole screen, every pixel shown.
class RunPictures final : public ShownPictures {
 public:
  RunPictures(GifPictureRun& run, int width, int height) : run_(run), width_(width), height_(height) {}
  void Rewind() override { run_.Rewind(); }
  Pixels Next() override {
    const TBitmap& picture = run_.Next();
    if (picture.Width() != width_ || picture.Height() != height_) {
      throw std::logic_error("GifPictureRun: a picture of another size than the screen");
    }
    SizePixels(pixels_, static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_));
    std::size_t at = 0;
    for (int y = 0; y < height_; ++y) {
      const TColor* row = picture.Row(y);
      for (int x = 0; x < width_; ++x) pixels_[at++] = PixelOfColor(row[x]);
    }
    return {pixels_.data(), pixels_.size()};
  }

 private:
  GifPictureRun& run_;
  int width_;
  int height_;
  PixelBuffer pixels_;
};

// The global table, from the composed pictures. A colour ranks by the
// frames that show it where they change (a pixel differs from the picture
// before), then by those pixels: the colours of what moves come first, so
// that a frame's rectangle uses low indices and its codes start narrow.
// Every colour that shows, shows first where a picture changes.
// `anyClear` tells whether any picture has transparent pixels.
GifColors ChooseGlobalColors(ShownPictures& pictures, int count, std::size_t pixels, int& transparentIndex,
                             bool& anyClear) {
  struct Use {
    std::int64_t frames = 0;
    std::int64_t pixels = 0;
    int lastFrame = -1;
  };
  std::unordered_map<std::uint32_t, Use> uses;
  // Made once the first picture is: a screen too large for a picture fails
  // there, with the picture's own error, before room for it is taken here.
  PixelBuffer before;
  anyClear = false;
  pictures.Rewind();
  for (int i = 0; i < count; ++i) {
    const Pixels now = pictures.Next();
    if (i == 0) before = PixelBuffer(pixels, kClear);
    anyClear = anyClear || std::find(now.begin(), now.end(), kClear) != now.end();
    std::uint32_t last = kClear;
    Use* lastUse = nullptr;
    for (std::size_t p = 0; p < pixels; ++p) {
      const std::uint32_t pixel = now[p];
      if (pixel == before[p] || pixel == kClear) continue;
      if (pixel != last || lastUse == nullptr) {
        lastUse = &uses[pixel];
        last = pixel;
      }
      ++lastUse->pixels;
      if (lastUse->lastFrame != i) {
        lastUse->lastFrame = i;
        ++lastUse->frames;
      }
    }
    CopyPixels(now, before);
  }
  std::vector<std::pair<Use, std::uint32_t>> byUse;
  byUse.reserve(uses.size());
  for (const auto& [pixel, use] : uses) byUse.emplace_back(use, pixel);
  std::sort(byUse.begin(), byUse.end(), [](const auto& a, const auto& b) {
    if (a.first.frames != b.first.frames) return a.first.frames > b.first.frames;
    if (a.first.pixels != b.first.pixels) return a.first.pixels > b.first.pixels;
    return a.second < b.second;
  });
  if (byUse.size() > 256) byUse.resize(256);
  GifColors colors;
  for (const auto& entry : byUse) colors.push_back(ColorOfPixel(entry.second));
  // An entry of its own for transparency where the table has room for it
  // without growing; otherwise each frame takes an entry whose colour it
  // does not show.
  transparentIndex = -1;
  if (colors.size() < 256 && (colors.size() < 2 || GifTableBits(colors.size() + 1) == GifTableBits(colors.size()))) {
    transparentIndex = static_cast<int>(colors.size());
    colors.push_back(UnusedColor(colors));
  }
  if (colors.size() < 2) colors.push_back(UnusedColor(colors));
  return colors;
}

// What an animation written optimized keeps beside its pictures: the
// screen (its colour table aside), the comments after the last frame, and
// each frame's delay and comments.
struct AnimationOutline {
  GifScreenBlock screen;
  std::vector<GifComment> comments;
  struct Frame {
    int hundredths = 0;
    std::vector<GifComment> comments;
  };
  std::vector<Frame> frames;
};

AnimationOutline OutlineOf(const TGIFImage& image) {
  AnimationOutline outline;
  outline.screen = ScreenOf(image);
  outline.comments = CommentBlocks(image.Comment());
  outline.frames.reserve(static_cast<std::size_t>(image.Count()));
  for (int i = 0; i < image.Count(); ++i) {
    outline.frames.push_back({Hundredths(image.Frames(i)), FrameComments(image.Frames(i))});
  }
  return outline;
}

class OptimizedWriter {
 public:
  // The screen, delays and comments come from `outline`, what the frames
  // show from `pictures`.
  OptimizedWriter(const AnimationOutline& outline, ShownPictures& pictures, TStream& out)
      : outline_(outline), pictures_(pictures), writer_(out) {}

  void Run() {
    width_ = outline_.screen.width;
    height_ = outline_.screen.height;
    const int count = static_cast<int>(outline_.frames.size());
    const std::size_t pixels = static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_);
    global_ = ChooseGlobalColors(pictures_, count, pixels, globalTransparent_, anyClear_);
    globalIndex_.Clear();
    for (const TColor color : global_) globalIndex_.Add(PixelOfColor(color));

    GifScreenBlock screen = outline_.screen;
    screen.globalColors = global_;
    screen.backgroundIndex = globalTransparent_;
    writer_.Begin(screen);

    pictures_.Rewind();
    for (int i = 0; i < count; ++i) {
      const Pixels now = pictures_.Next();
      if (i == 0) {
        pendingBase_ = PixelBuffer();
        pendingBase_ = PixelBuffer(pixels, kClear);
        CopyPixels(now, pendingShown_);
        pendingBox_ = DifferenceBox(width_, height_, [&](std::size_t p, int, int) { return now[p] != kClear; });
        pendingIndex_ = 0;
        continue;
      }
      NextFrame(i, now);
    }
    FinishPending(dmLeave);
    writer_.End(outline_.comments);
  }

 private:
  // Frame `index` shows `now`: decides how the pending frame is disposed of,
  // writes it, and makes frame `index` the pending one.
  void NextFrame(int index, Pixels now) {
    const PixelBuffer& shown = pendingShown_;
    // Left in place: where the frame shows transparent, nothing may show.
    bool leaveValid = true;
    Box uncover;
    const Box leaveBox = DifferenceBox(width_, height_, [&](std::size_t p, int x, int y) {
      if (now[p] == kClear && shown[p] != kClear) {
        leaveValid = false;
        uncover.Add(x, y);
      }
      return shown[p] != now[p];
    });
    // Cleared to transparent: the pending frame's rectangle, grown to cover
    // what must become transparent.
    Box cleared = pendingBox_;
    cleared.Unite(uncover);
    const Box clearBox = DifferenceBox(width_, height_, [&](std::size_t p, int x, int y) {
      const bool inCleared = x >= cleared.left && x < cleared.right && y >= cleared.top && y < cleared.bottom;
      const std::uint32_t below = inCleared ? kClear : shown[p];
      return below != now[p];
    });
    const std::int64_t clearCost = clearBox.Area() + (cleared.Area() - pendingBox_.Area());
    const bool leave = leaveValid && leaveBox.Area() <= clearCost;
    if (!leave) pendingBox_ = cleared;
    FinishPending(leave ? dmLeave : dmRestoreBackground);

    // What frame `index` is drawn on.
    if (leave) {
      pendingBase_ = shown;
    } else {
      pendingBase_ = shown;
      for (int y = cleared.top; y < cleared.bottom; ++y) {
        std::fill_n(pendingBase_.begin() + static_cast<std::ptrdiff_t>(y) * width_ + cleared.left,
                    cleared.right - cleared.left, kClear);
      }
    }
    CopyPixels(now, pendingShown_);
    pendingBox_ = leave ? leaveBox : clearBox;
    pendingIndex_ = index;
  }

  // What becomes of a pixel equal to the one below.
  enum class EqualPixels {
    kKept,         // its colour
    kTransparent,  // transparent
    // Within a stretch of such pixels, their colours while they are all of
    // one colour; from the second colour on the whole stretch transparent.
    kStretches,
  };
  // One way to write the pending frame.
  struct Choice {
    bool local = false;
    EqualPixels equal = EqualPixels::kKept;
  };

  // The indices of the pending frame's rectangle, into `indices_`.
  void FillIndices(const Box& box, EqualPixels equalPixels, const ColorIndex& index, int transparent) {
    indices_.resize(static_cast<std::size_t>(box.right - box.left) * static_cast<std::size_t>(box.bottom - box.top));
    std::size_t at = 0;
    std::size_t stretchStart = 0;
    bool inStretch = false;
    bool stretchClear = false;
    for (int y = box.top; y < box.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
      for (int x = box.left; x < box.right; ++x) {
        const std::uint32_t now = pendingShown_[row + static_cast<std::size_t>(x)];
        int value = transparent;
        const bool equal = now != kClear && now == pendingBase_[row + static_cast<std::size_t>(x)];
        if (!equal) inStretch = false;
        if (now == kClear) {
          value = transparent;
        } else if (!equal || equalPixels == EqualPixels::kKept) {
          value = index.Find(now);
        } else if (equalPixels == EqualPixels::kStretches) {
          value = index.Find(now);
          if (!inStretch) {
            inStretch = true;
            stretchClear = false;
            stretchStart = at;
          } else if (stretchClear) {
            value = transparent;
          } else if (value != indices_[at - 1]) {
            std::fill(indices_.begin() + static_cast<std::ptrdiff_t>(stretchStart),
                      indices_.begin() + static_cast<std::ptrdiff_t>(at), static_cast<std::uint8_t>(transparent));
            stretchClear = true;
            value = transparent;
          }
        }
        indices_[at++] = static_cast<std::uint8_t>(value);
      }
    }
  }

  void FinishPending(TDisposalMethod disposal) {
    const AnimationOutline::Frame& frame = outline_.frames[static_cast<std::size_t>(pendingIndex_)];
    Box box = pendingBox_;
    if (box.Empty()) box = {0, 0, 1, 1};
    if (width_ == 0 || height_ == 0) box = {0, 0, 0, 0};
    const int w = box.right - box.left;
    const int h = box.bottom - box.top;

    // The colours the rectangle needs: those of the pixels that differ from
    // what lies below (kept either way), and of those equal to it.
    changing_.Clear();
    equal_.Clear();
    // Where the animation shows transparent pixels, every frame names a
    // transparent entry, used or not: readers that follow older rules (Qt's)
    // make the whole picture opaque when the first frame names none, and
    // clear a disposed rectangle to the background colour rather than to
    // transparent when the frame after it names none.
    bool needsTransparent = false;
    bool anyEqual = false;
    for (int y = box.top; y < box.bottom; ++y) {
      const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width_);
      for (int x = box.left; x < box.right; ++x) {
        const std::uint32_t now = pendingShown_[row + static_cast<std::size_t>(x)];
        if (now == kClear) {
          needsTransparent = true;
        } else if (now == pendingBase_[row + static_cast<std::size_t>(x)]) {
          anyEqual = true;
          equal_.Add(now);
        } else {
          changing_.Add(now);
        }
      }
    }
    std::vector<std::uint32_t> all = changing_.Colors();
    for (const std::uint32_t color : equal_.Colors()) {
      if (changing_.Find(color) < 0) all.push_back(color);
    }

    const auto inGlobal = [&](const std::vector<std::uint32_t>& colors) {
      return std::all_of(colors.begin(), colors.end(), [&](std::uint32_t c) { return globalIndex_.Find(c) >= 0; });
    };
    const bool globalHasAll = inGlobal(all);
    const bool globalHasChanging = globalHasAll || inGlobal(changing_.Colors());

    GifFrameBlock block;
    block.comments = frame.comments;
    block.delay = frame.hundredths;
    block.disposal = disposal;
    block.left = box.left;
    block.top = box.top;
    block.width = w;
    block.height = h;

    // The global entry that stands for transparency: the first whose colour
    // the frame does not show (a low index keeps the codes narrow), else its
    // own.
    const auto globalTransparent = [&](const ColorIndex& shown, const std::vector<std::uint32_t>* more) {
      const std::size_t end = globalTransparent_ >= 0 ? static_cast<std::size_t>(globalTransparent_) : global_.size();
      for (std::size_t i = 0; i < end; ++i) {
        const std::uint32_t c = PixelOfColor(global_[i]);
        if (shown.Find(c) < 0 && (more == nullptr || std::find(more->begin(), more->end(), c) == more->end())) {
          return static_cast<int>(i);
        }
      }
      return globalTransparent_;
    };
    // The transparent entry wanted in every frame, and where the table has
    // no room for it, only where the frame needs it.
    bool mustBeTransparent = needsTransparent || anyClear_;
    std::vector<Choice> choices;
    int transparentAll = -1;
    int transparentChanging = -1;
    int transparentStretches = -1;
    for (int attempt = 0; attempt < 2 && choices.empty(); ++attempt) {
      if (attempt == 1) {
        if (mustBeTransparent == needsTransparent) break;
        mustBeTransparent = needsTransparent;
      }
      transparentAll = mustBeTransparent ? globalTransparent(changing_, &all) : globalTransparent_;
      transparentChanging = anyEqual ? globalTransparent(changing_, nullptr) : -1;
      transparentStretches = anyEqual ? globalTransparent(changing_, &all) : -1;
      if (globalHasAll && (!mustBeTransparent || transparentAll >= 0)) choices.push_back({false, EqualPixels::kKept});
      if (globalHasChanging && anyEqual && transparentChanging >= 0) {
        choices.push_back({false, EqualPixels::kTransparent});
      }
      if (globalHasAll && anyEqual && transparentStretches >= 0) choices.push_back({false, EqualPixels::kStretches});
      // With the global table at hand, a table of its own pays only for
      // fewer bits a code: only the plain picture is tried with one.
      const bool globalServes = !choices.empty();
      const int globalBits = GifTableBits(global_.size());
      const std::size_t localAll = all.size() + (mustBeTransparent ? 1 : 0);
      const std::size_t localChanging = changing_.Size() + 1;
      const bool mayPay = choices.empty() ||
                          (GifTableBits(localAll) < globalBits &&
                           std::int64_t{w} * h * (globalBits - GifTableBits(localAll)) / 16 > 3 * GifTableEntries(localAll));
      if (mayPay && localAll <= 256) choices.push_back({true, EqualPixels::kKept});
      if (!globalServes && anyEqual && localChanging <= 256 && changing_.Size() < ColorIndex::kLimit) {
        choices.push_back({true, EqualPixels::kTransparent});
      }
      if (!globalServes && anyEqual && all.size() + 1 <= 256) choices.push_back({true, EqualPixels::kStretches});
    }
    if (choices.empty()) {
      throw Error(kGifTooManyColors, pendingIndex_);
    }

    std::vector<std::uint8_t> best;
    std::int64_t bestSize = -1;
    GifColors bestColors;
    int bestTransparent = -1;
    for (const Choice& choice : choices) {
      GifColors colors;
      const bool someTransparent = mustBeTransparent || choice.equal != EqualPixels::kKept;
      int transparent = choice.equal == EqualPixels::kKept          ? transparentAll
                        : choice.equal == EqualPixels::kTransparent ? transparentChanging
                                                                    : transparentStretches;
      const ColorIndex* index = &globalIndex_;
      if (choice.local) {
        local_.Clear();
        for (const std::uint32_t c : choice.equal == EqualPixels::kTransparent ? changing_.Colors() : all) local_.Add(c);
        for (const std::uint32_t c : local_.Colors()) colors.push_back(ColorOfPixel(c));
        transparent = -1;
        if (someTransparent) {
          transparent = static_cast<int>(colors.size());
          colors.push_back(UnusedColor(colors));
        }
        if (colors.size() < 2) colors.push_back(UnusedColor(colors));
        index = &local_;
      }
      FillIndices(box, choice.equal, *index, transparent);
      const int highest = indices_.empty() ? 0 : *std::max_element(indices_.begin(), indices_.end());
      block.localColors = colors;
      block.indices = indices_.data();
      // The codes only as wide as the indices used need.
      block.codeSize = std::max(2, GifTableBits(static_cast<std::size_t>(highest) + 1));
      encoded_.clear();
      writer_.EncodeIndices(block, encoded_);
      const std::int64_t size = static_cast<std::int64_t>(encoded_.size()) + 3 * static_cast<std::int64_t>(colors.empty() ? 0 : GifTableEntries(colors.size()));
      if (bestSize < 0 || size < bestSize) {
        bestSize = size;
        best.swap(encoded_);
        bestColors = colors;
        bestTransparent = someTransparent ? transparent : -1;
      }
    }
    block.localColors = bestColors;
    block.transparentIndex = bestTransparent;
    block.indices = nullptr;
    block.encoded = &best;
    writer_.Frame(block);
  }

  const AnimationOutline& outline_;
  ShownPictures& pictures_;
  GifStreamWriter writer_;
  int width_ = 0;
  int height_ = 0;
  GifColors global_;
  int globalTransparent_ = -1;
  bool anyClear_ = false;
  ColorIndex globalIndex_;
  ColorIndex changing_;
  ColorIndex equal_;
  ColorIndex local_;
  std::vector<std::uint8_t> indices_;
  std::vector<std::uint8_t> encoded_;
  // The frame decided on next: what it shows, what it is drawn on, the
  // rectangle where they differ.
  PixelBuffer pendingShown_;
  PixelBuffer pendingBase_;
  Box pendingBox_;
  int pendingIndex_ = 0;
};

std::int64_t OptimizedBound(TGIFImage& image) {
  GifScreenBlock screen = ScreenOf(image);
  screen.globalColors.assign(256, 0);
  std::int64_t size = GifStreamWriter::ScreenSize(screen) + 1;
  for (const GifComment& comment : CommentBlocks(image.Comment())) size += GifStreamWriter::CommentSize(comment);
  for (int i = 0; i < image.Count(); ++i) {
    GifFrameBlock block;
    block.comments = FrameComments(image.Frames(i));
    block.localColors.assign(256, 0);
    block.width = std::max(1, screen.width);
    block.height = std::max(1, screen.height);
    size += GifStreamWriter::FrameSizeBound(block);
  }
  return size;
}

}  // namespace

bool WritesOptimized(const TGIFImage& image, const GifWriteOptions& options) {
  return options.optimize && image.Count() > 0 && image.ScreenWidth() > 0 && image.ScreenHeight() > 0 &&
         AllFramesReplaced(image);
}

std::int64_t DocumentGifSizeBound(TGIFImage& image, const GifWriteOptions& options) {
  return WritesOptimized(image, options) ? OptimizedBound(image) : AsItStandsBound(image);
}

void WriteDocumentGif(TGIFImage& image, TStream& out, const GifWriteOptions& options) {
  if (image.Count() == 0) throw Error(kGifNoFrames);
  if (WritesOptimized(image, options)) {
    CanvasPictures pictures(image);
    OptimizedWriter(OutlineOf(image), pictures, out).Run();
  } else {
    WriteAsItStands(image, out);
  }
}

}  // namespace vestrin

namespace vestrin {

bool WritesUnpackedStreaming(const TGIFImage& image) {
  return image.Count() > 0 && image.ScreenWidth() > 0 && image.ScreenHeight() > 0;
}

std::int64_t UnpackedGifSizeBound(TGIFImage& image) {
  if (!WritesUnpackedStreaming(image)) return DocumentGifSizeBound(image);
  return OptimizedBound(image);
}

void WriteUnpackedGif(TGIFImage& image, TStream& out) {
  if (image.Count() == 0) throw Error(kGifNoFrames);
  if (!WritesUnpackedStreaming(image)) {
    // Nothing to rebuild but an empty screen: the document as the unpack
    // leaves it.
    UnpackAnimation(image);
    WriteDocumentGif(image, out);
    return;
  }
  UnpackedPictures pictures(image);
  OptimizedWriter(OutlineOf(image), pictures, out).Run();
}

}  // namespace vestrin

namespace vestrin {

namespace {

AnimationOutline OutlineOf(const GifRunOutline& run) {
  AnimationOutline outline;
  outline.screen.width = run.width;
  outline.screen.height = run.height;
  outline.screen.loopCount = run.loopCount;
  outline.frames.reserve(run.delays.size());
  for (const int delay : run.delays) outline.frames.push_back({HundredthsOf(delay), {}});
  return outline;
}

}  // namespace

void WritePictureRunGif(const GifRunOutline& outline, GifPictureRun& pictures, TStream& out) {
  if (outline.delays.empty()) throw Error(kGifNoFrames);
  if (outline.width <= 0 || outline.height <= 0 || outline.width > 0xFFFF || outline.height > 0xFFFF) {
    throw std::logic_error("WritePictureRunGif: a screen a GIF cannot have");
  }
  RunPictures shown(pictures, outline.width, outline.height);
  OptimizedWriter(OutlineOf(outline), shown, out).Run();
}

}  // namespace vestrin
