// Reading a GIF87a or GIF89a stream into the document: header, logical
// screen, global colour table, then the walk over extension runs and images.
// Each image keeps its encoded data as read; only frame 0 is decoded at the
// end of a load.

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "gif/gif_image.h"
#include "imaging/error.h"
#include "imaging/huge_pages.h"
#include "imaging/limits.h"
#include "imaging/messages.h"

namespace vestrin {

namespace {

constexpr std::uint8_t kExtensionIntroducer = 0x21;  // '!'
constexpr std::uint8_t kImageSeparator = 0x2C;       // ','
constexpr std::uint8_t kTrailer = 0x3B;              // ';'

constexpr std::uint8_t kLabelGraphicControl = 0xF9;
constexpr std::uint8_t kLabelComment = 0xFE;
constexpr std::uint8_t kLabelPlainText = 0x01;
constexpr std::uint8_t kLabelApplication = 0xFF;

constexpr std::size_t kGraphicControlHeader = 6;
constexpr std::size_t kPlainTextHeader = 13;
constexpr std::size_t kApplicationHeader = 12;

static_assert(sizeof(TGIFColorItem) == 3, "colour tables are read as packed red, green, blue bytes");

// The line put between two comment blocks in the document comment.
constexpr const char* kCommentSeparator = "\r\n\r\n";

bool SameIgnoringAsciiCase(const std::uint8_t* bytes, const char* text, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) {
    const auto fold = [](unsigned c) { return (c >= 'a' && c <= 'z') ? c - 'a' + 'A' : c; };
    if (fold(bytes[i]) != fold(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// Memory that keeping an extension block or a comment line takes, as counted
// against the limits' maxGifMetadataBytes.
std::int64_t KeptSize(const std::string& line) {
  return static_cast<std::int64_t>(sizeof(std::string) + line.size());
}
constexpr std::int64_t kKeptExtensionSize = static_cast<std::int64_t>(sizeof(TExtension) + sizeof(void*));

// Bytes held elsewhere, read as a stream (and never written).
class ByteView final : public TStream {
 public:
  ByteView(const std::uint8_t* data, std::size_t size) : data_(data), size_(static_cast<std::int64_t>(size)) {}

  std::int64_t Size() const override { return size_; }
  std::int64_t Position() const override { return position_; }
  void SetPosition(std::int64_t position) override { position_ = std::max<std::int64_t>(position, 0); }
  std::size_t Read(void* buffer, std::size_t count) override {
    if (position_ >= size_ || count == 0) return 0;
    const auto n = static_cast<std::size_t>(std::min(static_cast<std::int64_t>(count), size_ - position_));
    std::memcpy(buffer, data_ + position_, n);
    position_ += static_cast<std::int64_t>(n);
    return n;
  }
  std::size_t Write(const void* /*buffer*/, std::size_t /*count*/) override { return 0; }

  const std::uint8_t* Memory() const { return data_; }

 private:
  const std::uint8_t* data_;
  std::int64_t size_;
  std::int64_t position_ = 0;
};

// The bytes of a stream whose whole memory can be read in place, or null.
const std::uint8_t* MemoryOf(const TStream& stream) {
  if (const auto* view = dynamic_cast<const ByteView*>(&stream)) return view->Memory();
  if (const auto* memory = dynamic_cast<const TMemoryStream*>(&stream)) return memory->Memory();
  return nullptr;
}

// Room for the copy of a whole GIF stream, written once by the read and
// let go at the end of the load. A large one is mapped from the system and
// advised to be backed by huge pages: it is new memory written once, and
// where the first write to each 4 KiB page traps into the kernel, a
// megabyte would otherwise cost some 250 traps instead of one.
class StreamBytes {
 public:
  explicit StreamBytes(std::size_t size) {
    if (!kAddressSanitizer && size >= kMappedBytes) {
      MapAligned(size);
      if (data_ != nullptr) return;
    }
    heap_ = std::make_unique_for_overwrite<std::uint8_t[]>(std::max<std::size_t>(size, 1));
    data_ = heap_.get();
  }
  ~StreamBytes() {
    if (mapped_ != nullptr) UnmapLargeBlock(mapped_, mappedLength_);
  }
  StreamBytes(const StreamBytes&) = delete;
  StreamBytes& operator=(const StreamBytes&) = delete;

  std::uint8_t* data() { return data_; }

 private:
  // From this size up the copy is mapped: one huge page costs less than
  // the traps of sixteen ordinary ones.
  static constexpr std::size_t kMappedBytes = std::size_t{64} << 10;

  // Whole huge pages for `size` bytes; leaves data_ null when the system
  // has none to map.
  void MapAligned(std::size_t size) {
    const std::size_t length = (size + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
    try {
      mapped_ = MapLargeBlock(length);
    } catch (const std::bad_alloc&) {
      return;
    }
    mappedLength_ = length;
    data_ = static_cast<std::uint8_t*>(mapped_);
  }

  std::uint8_t* data_ = nullptr;
  std::unique_ptr<std::uint8_t[]> heap_;
  void* mapped_ = nullptr;
  std::size_t mappedLength_ = 0;
};

}  // namespace

// One run of the block walk over the in-memory copy of a GIF stream.
class GifReader {
 public:
  GifReader(TGIFImage& image, ByteView& stream, GifReadProgress* progress, const GifReadOptions& options)
      : image_(image), stream_(stream), progress_(progress), limits_(options.limits) {}

  void ReadScreen();
  void WalkBlocks();

 private:
  std::uint8_t NextBlockByte();
  std::unique_ptr<TExtensionList> ReadExtensionRun(std::uint8_t& current);
  std::unique_ptr<TExtension> ReadExtensionBlock(bool& labelMissing);
  std::vector<std::string> ReadSubBlockStrings();
  std::string ReadFirstSubBlockAndSkip();
  void SkipSubBlocks();
  static bool IsLoopBlock(const TExtension& ext, int& count);
  void AppendDocumentComment(const TExtensionList& list);
  void CountKept(std::int64_t bytes);
  void CountFramePixels(const TGIFItem& item);
  std::uint8_t FollowingByte() { return stream_.AtEnd() ? kTrailer : NextBlockByte(); }
  void TellProgress(std::int64_t done);

  TGIFImage& image_;
  ByteView& stream_;
  std::int64_t keptBytes_ = 0;
  std::int64_t framePixels_ = 0;
  GifReadProgress* progress_;
  std::int64_t told_ = 0;
  const CoreLimits& limits_;
};

void GifReader::ReadScreen() {
  std::array<std::uint8_t, 7> screen{};
  stream_.Read(screen.data(), screen.size());
  image_.screenWidth_ = static_cast<std::uint16_t>(screen[0] | (screen[1] << 8));
  image_.screenHeight_ = static_cast<std::uint16_t>(screen[2] | (screen[3] << 8));
  const std::uint8_t flags = screen[4];
  TGIFData& data = *image_.data_;
  data.AspectRatio = screen[6];
  data.BitsPerPixel = static_cast<std::uint8_t>((flags & 7) + 1);
  data.ColorResolution = static_cast<std::uint8_t>(((flags >> 4) & 7) + 1);
  if ((flags & 0x80) != 0) {
    const int count = 1 << data.BitsPerPixel;
    data.ColorTable.Count = count;
    // Entries missing at the end of a short stream stay 0.
    stream_.Read(data.ColorTable.Colors.data(), static_cast<std::size_t>(count) * sizeof(TGIFColorItem));
    const std::uint8_t background = screen[5];
    if (background < count) image_.backgroundColor_ = EntryColor(data.ColorTable.Colors[background]);
  }
}

void GifReader::WalkBlocks() {
  std::uint8_t current = NextBlockByte();
  while (current != 0 && current != kTrailer && !stream_.AtEnd()) {
    std::unique_ptr<TExtensionList> list = ReadExtensionRun(current);
    if (current == kImageSeparator) {
      if (image_.Count() >= limits_.maxGifFrames) {
        throw Error(kTooManyGifFrames, limits_.maxGifFrames);
      }
      auto frame = std::make_unique<TGIFFrame>(&image_);
      const TGIFColorTable& global = image_.data_->ColorTable;
      if (global.Count > 0) frame->item_->BitsPerPixel = static_cast<std::uint8_t>(BitsForColorCount(global.Count));
      frame->extensions_ = std::move(list);
      frame->LoadFromStream(stream_);
      CountFramePixels(*frame->item_);
      image_.frames_.push_back(std::move(frame));
      TellProgress(stream_.Position());
      current = FollowingByte();
      if (current != kExtensionIntroducer && current != kImageSeparator && current != kTrailer) current = 0;
    } else if (image_.data_->Comment.empty() && list) {
      AppendDocumentComment(*list);
    } else if (current != 0 && current != kTrailer) {
      throw Error(kStreamReadError);
    }
  }
  TellProgress(stream_.Size());
}

void GifReader::TellProgress(std::int64_t done) {
  if (progress_ == nullptr || done <= told_) return;
  told_ = done;
  if (!progress_->BytesRead(done, stream_.Size())) throw GifReadStopped();
}

std::uint8_t GifReader::NextBlockByte() {
  std::uint8_t byte = 0;
  while (stream_.Read(&byte, 1) == 1) {
    if (byte != 0) return byte;
  }
  return 0;
}

std::unique_ptr<TExtensionList> GifReader::ReadExtensionRun(std::uint8_t& current) {
  auto list = std::make_unique<TExtensionList>();
  while (current == kExtensionIntroducer) {
    bool labelMissing = false;
    std::unique_ptr<TExtension> ext = ReadExtensionBlock(labelMissing);
    if (labelMissing) {
      // An introducer at the very end of the stream: the file ends here.
      current = kTrailer;
      break;
    }
    if (ext->Kind == ekPlainText) list->clear();
    if (ext->Kind == ekPlainText || ext->Kind == ekApplication) {
      int count = 0;
      if (IsLoopBlock(*ext, count)) {
        image_.looping_ = true;
        image_.loopCount_ = static_cast<std::uint16_t>(count);
        image_.repeatCount_ = static_cast<std::uint16_t>(std::min(count, kMaxRepeatCount));
      }
    } else {
      CountKept(kKeptExtensionSize);
      list->push_back(std::move(ext));
    }
    current = FollowingByte();
  }
  if (list->empty()) return nullptr;
  return list;
}

std::unique_ptr<TExtension> GifReader::ReadExtensionBlock(bool& labelMissing) {
  std::uint8_t label = 0;
  if (stream_.Read(&label, 1) != 1) {
    labelMissing = true;
    return nullptr;
  }
  auto ext = std::make_unique<TExtension>();
  // Header bytes missing at the end of the stream stay 0.
  switch (label) {
    case kLabelGraphicControl:
      ext->Kind = ekGraphicControl;
      stream_.Read(ext->Header.data(), kGraphicControlHeader);
      break;
    case kLabelComment:
      ext->Kind = ekComment;
      ext->SubBlocks = ReadSubBlockStrings();
      break;
    case kLabelPlainText:
      // Dropped by the run; its text is never needed.
      ext->Kind = ekPlainText;
      stream_.Read(ext->Header.data(), kPlainTextHeader);
      SkipSubBlocks();
      break;
    case kLabelApplication:
      // Dropped by the run; only the first sub-block can make a loop block.
      ext->Kind = ekApplication;
      stream_.Read(ext->Header.data(), kApplicationHeader);
      ext->SubBlocks.emplace();
      if (std::string first = ReadFirstSubBlockAndSkip(); !first.empty()) ext->SubBlocks->push_back(std::move(first));
      break;
    default:
      throw Error(kUndefinedGifExtension, static_cast<unsigned>(label));
  }
  return ext;
}

std::vector<std::string> GifReader::ReadSubBlockStrings() {
  std::vector<std::string> strings;
  std::uint8_t n = 0;
  while (stream_.Read(&n, 1) == 1 && n != 0) {
    std::string block(n, '\0');
    block.resize(stream_.Read(block.data(), n));
    CountKept(KeptSize(block));
    strings.push_back(std::move(block));
    if (stream_.AtEnd()) break;
  }
  return strings;
}

std::string GifReader::ReadFirstSubBlockAndSkip() {
  std::uint8_t n = 0;
  if (stream_.Read(&n, 1) != 1 || n == 0) return {};
  std::string block(n, '\0');
  block.resize(stream_.Read(block.data(), n));
  if (!stream_.AtEnd()) SkipSubBlocks();
  return block;
}

void GifReader::SkipSubBlocks() {
  std::uint8_t n = 0;
  while (stream_.Read(&n, 1) == 1 && n != 0) {
    stream_.SetPosition(std::min(stream_.Position() + n, stream_.Size()));
    if (stream_.AtEnd()) break;
  }
}

bool GifReader::IsLoopBlock(const TExtension& ext, int& count) {
  if (ext.Kind != ekApplication || !ext.SubBlocks || ext.SubBlocks->empty()) return false;
  const std::size_t n = ext.Header[0];
  if (n > 11) return false;
  const std::uint8_t* identifier = &ext.Header[1];
  if (std::memcmp(identifier, "NETSCAPE2.0", n) != 0 && std::memcmp(identifier, "ANIMEXTS1.0", n) != 0) return false;
  const std::string& first = ext.SubBlocks->front();
  if (first.size() < 3 || first[0] != 1) return false;
  count = static_cast<std::uint8_t>(first[1]) + 256 * static_cast<std::uint8_t>(first[2]);
  return true;
}

void GifReader::AppendDocumentComment(const TExtensionList& list) {
  std::vector<std::string>& comment = image_.data_->Comment;
  for (const auto& ext : list) {
    if (ext->Kind != ekComment) continue;
    if (!comment.empty()) comment.emplace_back(kCommentSeparator);
    if (ext->SubBlocks) comment.insert(comment.end(), ext->SubBlocks->begin(), ext->SubBlocks->end());
  }
}

void GifReader::CountKept(std::int64_t bytes) {
  keptBytes_ += bytes;
  if (keptBytes_ > limits_.maxGifMetadataBytes) {
    throw Error(kTooMuchGifMetadata, static_cast<long long>(limits_.maxGifMetadataBytes));
  }
}

// Showing, composing or unpacking the frames decodes every one of them, so
// their pixels together bound the time a file can cost. A frame too large to
// be decoded at all costs nothing and fails on its own when asked for.
void GifReader::CountFramePixels(const TGIFItem& item) {
  const std::int64_t pixels = std::int64_t{item.ImageWidth} * item.ImageHeight;
  if (pixels > limits_.maxBitmapPixels) return;
  framePixels_ += pixels;
  if (framePixels_ > limits_.maxGifTotalPixels) {
    throw Error(kTooManyGifPixels, static_cast<long long>(limits_.maxGifTotalPixels));
  }
}

// --- TGIFImage -----------------------------------------------------------

void TGIFImage::LoadFromStream(TStream& stream) { ReadStream(stream.Size() - stream.Position(), stream, true); }

void TGIFImage::ReadData(TStream& stream) {
  std::array<std::uint8_t, 4> raw{};
  stream.ReadBuffer(raw.data(), raw.size());
  std::uint32_t bits = 0;
  for (std::size_t i = 0; i < raw.size(); ++i) bits |= std::uint32_t{raw[i]} << (8 * i);
  const auto count = static_cast<std::int32_t>(bits);
  ReadStream(count, stream, true);
}

void TGIFImage::ReadSignature(TStream& stream) {
  version_ = gvUnknown;
  std::array<std::uint8_t, 3> bytes{};
  if (stream.Read(bytes.data(), 3) != 3 || !SameIgnoringAsciiCase(bytes.data(), "GIF", 3)) {
    throw Error(kUnknownGifVersion);
  }
  if (stream.Read(bytes.data(), 3) != 3) throw Error(kUnknownGifVersion);
  for (const TGIFVersion version : {gv87a, gv89a}) {
    if (SameIgnoringAsciiCase(bytes.data(), GIFVersionName(version), 3)) {
      version_ = version;
      return;
    }
  }
  throw Error(kUnknownGifVersion);
}

void TGIFImage::ReadStream(std::int64_t byteCount, TStream& stream, bool decodeFirst) {
  NewImage();

  // The whole GIF is copied into memory once (a stream in memory is read
  // where it lies); a count beyond what the source holds fails before
  // anything is allocated for it.
  const std::int64_t available = stream.Size() - stream.Position();
  if (byteCount > available) throw Error(kStreamReadError);
  const std::int64_t size = std::max<std::int64_t>(byteCount, 0);
  const GifReadOptions options = ReadOptions();
  if (size > options.limits.maxGifStreamBytes) {
    throw Error(kGifFileTooLarge, static_cast<long long>(size), static_cast<long long>(options.limits.maxGifStreamBytes));
  }
  const auto length = static_cast<std::size_t>(size);
  std::unique_ptr<StreamBytes> bytes;
  const std::uint8_t* start = nullptr;
  if (size > 0) {
    start = MemoryOf(stream);
    if (start != nullptr) {
      start += stream.Position();
      stream.SetPosition(stream.Position() + size);
    } else {
      bytes = std::make_unique<StreamBytes>(length);
      stream.ReadBuffer(bytes->data(), length);
      start = bytes->data();
    }
  }
  ByteView copy(start, length);

  if (size > 0) {
    ReadSignature(copy);
    GifReader reader(*this, copy, readProgress_, options);
    reader.ReadScreen();
    try {
      reader.WalkBlocks();
    } catch (const GifReadStopped&) {
      NewImage();
      throw;
    }
  }

  if (!frames_.empty()) {
    frameIndex_ = 0;
    if (decodeFirst) {
      try {
        frames_.front()->Bitmap();
      } catch (...) {
        frames_.erase(frames_.begin());
        throw;
      }
    }
  }
  PaletteModified = true;
  NotifyChange();
}

// --- TGIFFrame -----------------------------------------------------------

void TGIFFrame::LoadFromStream(TStream& source) {
  item_->EncodedData = std::make_unique<TMemoryStream>();
  try {
    corrupted_ = false;
    const ImageDescriptor descriptor = ReadDescriptor(source);
    CopyImageData(source);
    ApplyDescriptor(descriptor);
    ApplyGraphicControls();
  } catch (...) {
    item_->EncodedData.reset();
    throw;
  }
}

TGIFFrame::ImageDescriptor TGIFFrame::ReadDescriptor(TStream& source) {
  TGIFItem& item = *item_;
  ImageDescriptor descriptor{};
  source.ReadBuffer(descriptor.data(), descriptor.size());
  const std::uint8_t packed = descriptor[8];
  interlaced_ = (packed & 0x40) != 0;
  if ((packed & 0x80) != 0) {
    item.BitsPerPixel = static_cast<std::uint8_t>((packed & 7) + 1);
    localColors_ = true;
    auto table = std::make_shared<TGIFColorTable>();
    table->Count = 1 << item.BitsPerPixel;
    source.ReadBuffer(table->Colors.data(), static_cast<std::size_t>(table->Count) * sizeof(TGIFColorItem));
    item.Colors = std::move(table);
  } else {
    localColors_ = false;
    item.Colors.reset();
  }
  return descriptor;
}

void TGIFFrame::CopyImageData(TStream& source) {
  std::uint8_t codeSize = 0;
  source.ReadBuffer(&codeSize, 1);

  // The extent of the sub-blocks is found first, so that they are copied at
  // once.
  const std::int64_t start = source.Position();
  std::int64_t end = start;
  for (;;) {
    std::uint8_t n = 0;
    if (source.Read(&n, 1) != 1) {
      corrupted_ = true;
      break;
    }
    if (source.Position() + n > source.Size()) {
      corrupted_ = true;
      break;
    }
    source.SetPosition(source.Position() + n);
    end = source.Position();
    if (n == 0 || source.AtEnd()) break;
  }
  const auto dataBytes = static_cast<std::size_t>(end - start);
  std::vector<std::uint8_t> bytes;
  if (const std::uint8_t* memory = MemoryOf(source)) {
    // Copied straight from where they lie, without clearing the room first.
    bytes.reserve(1 + dataBytes);
    bytes.push_back(codeSize);
    bytes.insert(bytes.end(), memory + start, memory + end);
    source.SetPosition(end);
  } else {
    bytes.resize(1 + dataBytes);
    bytes[0] = codeSize;
    source.SetPosition(start);
    source.ReadBuffer(bytes.data() + 1, dataBytes);
  }
  if (corrupted_) source.SetPosition(source.Size());
  *item_->EncodedData = TMemoryStream(std::move(bytes));
  if (corrupted_ && !(owner_ != nullptr ? owner_->ReadOptions().keepDamagedImages : GIFLoadCorrupted)) {
    throw Error(kStreamReadError);
  }
}

void TGIFFrame::ApplyDescriptor(const ImageDescriptor& descriptor) {
  TGIFItem& item = *item_;
  int width = descriptor[4] | (descriptor[5] << 8);
  int height = descriptor[6] | (descriptor[7] << 8);
  item.SideFromScreen = width == 0 || height == 0;
  if (height == 0 && owner_ != nullptr) height = owner_->screenHeight_;
  if (width == 0 && owner_ != nullptr) width = owner_->screenWidth_;
  topLeft_ = TPoint{descriptor[0] | (descriptor[1] << 8), descriptor[2] | (descriptor[3] << 8)};
  item.ImageWidth = width;
  item.ImageHeight = height;
  item.PackedFields = descriptor[8];
  if (!localColors_ && owner_ != nullptr) item.Colors = owner_->SharedGlobalTable();
}

void TGIFFrame::ApplyGraphicControls() {
  animateInterval_ = 0;
  if (!extensions_) return;
  const TGIFColorTable& table = item_->ColorTable();
  for (const auto& ext : *extensions_) {
    if (ext->Kind != ekGraphicControl) continue;
    const std::uint8_t flags = ext->Header[1];
    const int delay = ext->Header[2] | (ext->Header[3] << 8);
    const std::uint8_t index = ext->Header[4];
    if ((flags & 1) != 0) {
      // An index outside the table keeps the colour and index of an earlier
      // block: no pixel can have it.
      if (index < table.Count) {
        transparentColor_ = EntryColor(table.Colors[index]);
        transparentIndex_ = index;
      }
    } else {
      transparentColor_ = clNone;
      transparentIndex_ = -1;
    }
    animateInterval_ = std::max(delay * 10, animateInterval_);
    disposalMethod_ = static_cast<TDisposalMethod>((flags >> 2) & 7);
  }
}

}  // namespace vestrin
