#include "import/import_reply.h"

#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "imaging/byte_order.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "import/imported_document.h"

namespace vestrin {

namespace {

constexpr std::string_view kMagic = "VSTRIMP1";
enum ReplyKind : std::uint8_t { kDocument = 0, kNotTaken = 1, kFailure = 2 };

// Longest format name and message a reply carries.
constexpr std::uint32_t kLongestText = 1 << 16;
// Bytes of a frame besides its pixels.
constexpr std::int64_t kFrameHeaderBytes = 4 * 5 + 1;

class ReplyWriter {
 public:
  explicit ReplyWriter(const ReplySink& sink) : sink_(sink) {}
  void Byte(std::uint8_t value) { bytes_.push_back(value); }
  void Word(std::uint32_t value) {
    std::array<std::uint8_t, 4> word{};
    PutLE32(word.data(), value);
    bytes_.insert(bytes_.end(), word.begin(), word.end());
  }
  void Text(const std::string& text) {
    const std::size_t length = std::min<std::size_t>(text.size(), kLongestText);
    Word(static_cast<std::uint32_t>(length));
    bytes_.insert(bytes_.end(), text.begin(), text.begin() + static_cast<std::ptrdiff_t>(length));
  }
  void Start(ReplyKind kind) {
    bytes_.insert(bytes_.end(), kMagic.begin(), kMagic.end());
    Byte(kind);
  }
  void Flush() {
    sink_(bytes_);
    bytes_.clear();
  }

 private:
  const ReplySink& sink_;
  std::vector<std::uint8_t> bytes_;
};

// Reads a reply front to back; any step past its end or outside the layout
// is a broken reply.
class ReplyReader {
 public:
  ReplyReader(std::span<const std::uint8_t> reply, const std::string& fileName)
      : reply_(reply), fileName_(fileName) {}

  std::span<const std::uint8_t> Take(std::size_t count) {
    if (count > reply_.size() - position_) Broken();
    const std::span<const std::uint8_t> piece = reply_.subspan(position_, count);
    position_ += count;
    return piece;
  }
  std::uint8_t Byte() { return Take(1)[0]; }
  std::uint32_t Word() { return GetLE32(Take(4).data()); }
  std::string Text() {
    const std::uint32_t length = Word();
    if (length > kLongestText) Broken();
    const std::span<const std::uint8_t> text = Take(length);
    return std::string(text.begin(), text.end());
  }
  bool AtEnd() const { return position_ == reply_.size(); }
  [[noreturn]] void Broken() const { throw Error(kBadImportReply, fileName_.c_str()); }

 private:
  std::span<const std::uint8_t> reply_;
  std::size_t position_ = 0;
  const std::string& fileName_;
};

void WriteFrame(TGIFFrame& frame, ReplyWriter& out) {
  const TBitmap& bitmap = frame.Bitmap();
  out.Word(static_cast<std::uint32_t>(bitmap.Width()));
  out.Word(static_cast<std::uint32_t>(bitmap.Height()));
  out.Word(frame.AnimateInterval());
  out.Word(frame.TransparentColor());
  out.Byte(frame.DisposalMethod());
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      out.Byte(GetRValue(row[x]));
      out.Byte(GetGValue(row[x]));
      out.Byte(GetBValue(row[x]));
    }
  }
  out.Flush();
}

void ReadFrame(ReplyReader& in, ImportedDocument& document) {
  const std::uint32_t width = in.Word();
  const std::uint32_t height = in.Word();
  const std::uint32_t delay = in.Word();
  const TColor transparent = in.Word();
  const std::uint8_t disposal = in.Byte();
  if (width == 0 || height == 0 || (transparent != clNone && transparent > kColorRgbMask) || disposal > dmReserved7) {
    in.Broken();
  }
  document.ReserveFrame(width, height);
  TBitmap picture;
  picture.SetSizeForOverwrite(static_cast<int>(width), static_cast<int>(height));
  for (int y = 0; y < picture.Height(); ++y) {
    const std::span<const std::uint8_t> row = in.Take(std::size_t{width} * 3);
    TColor* out = picture.Row(y);
    for (std::size_t x = 0; x < width; ++x) out[x] = RGB(row[3 * x], row[3 * x + 1], row[3 * x + 2]);
  }
  document.AddFrame(picture, delay, transparent, static_cast<TDisposalMethod>(disposal));
}

}  // namespace

void WriteDocumentReply(TGIFImage& image, const std::string& format, const ReplySink& sink) {
  ReplyWriter out(sink);
  out.Start(kDocument);
  out.Text(format);
  out.Byte(image.Looping() ? 1 : 0);
  out.Word(static_cast<std::uint32_t>(image.RepeatCount()));
  out.Word(static_cast<std::uint32_t>(image.Count()));
  out.Flush();
  for (int i = 0; i < image.Count(); ++i) WriteFrame(image.Frames(i), out);
}

void WriteNotTakenReply(const ReplySink& sink) {
  ReplyWriter out(sink);
  out.Start(kNotTaken);
  out.Flush();
}

void WriteErrorReply(const std::string& message, const ReplySink& sink) {
  ReplyWriter out(sink);
  out.Start(kFailure);
  out.Text(message);
  out.Flush();
}

std::int64_t LongestImportReply() {
  const CoreLimits& limits = Limits();
  return static_cast<std::int64_t>(kMagic.size()) + 1 + 4 + kLongestText + 1 + 4 + 4 +
         std::int64_t{limits.maxGifFrames} * kFrameHeaderBytes + limits.maxImportedPixels * 3;
}

std::optional<std::string> ReadImportReply(std::span<const std::uint8_t> reply, const std::string& fileName,
                                           TGIFImage& image) {
  ReplyReader in(reply, fileName);
  const std::span<const std::uint8_t> magic = in.Take(kMagic.size());
  if (!std::equal(kMagic.begin(), kMagic.end(), magic.begin())) in.Broken();
  switch (in.Byte()) {
    case kNotTaken:
      if (!in.AtEnd()) in.Broken();
      return std::nullopt;
    case kFailure: {
      const std::string message = in.Text();
      if (!in.AtEnd()) in.Broken();
      throw Error(message);
    }
    case kDocument:
      break;
    default:
      in.Broken();
  }
  const std::string format = in.Text();
  const std::uint8_t looping = in.Byte();
  const std::uint32_t repeatCount = in.Word();
  const std::uint32_t frames = in.Word();
  if (format.empty() || looping > 1 || repeatCount > kMaxRepeatCount || frames == 0) in.Broken();
  ImportedDocument document(image, fileName);
  document.CheckFrameCount(frames);
  for (std::uint32_t i = 0; i < frames; ++i) ReadFrame(in, document);
  if (!in.AtEnd()) in.Broken();
  document.Finish(looping != 0, static_cast<int>(repeatCount));
  return format;
}

}  // namespace vestrin
