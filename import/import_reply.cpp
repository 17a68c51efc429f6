/*
 * Turns a picture document into a stream of bytes and back. The writing functions collect bytes in
 * a ReplyWriter and hand them to the sink at each flush, so a large frame leaves in pieces.
 * ReadImportReply pulls the same fields in the same order through a ReplyReader, checks them
 * before they are used, and builds the image through an ImportedDocument, which empties it again
 * if anything throws. Writer and reader share no description of the layout but their order of
 * calls: a field changed in one has to change in the other, and in LongestImportReply.
 */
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
// These values are the kind byte of the reply itself, so both ends must agree on them.
enum ReplyKind : std::uint8_t { kDocument = 0, kNotTaken = 1, kFailure = 2 };

// Longest format name and message a reply carries.
constexpr std::uint32_t kLongestText = 1 << 16;
// Bytes of a frame besides its pixels.
constexpr std::int64_t kFrameHeaderBytes = 4 * 5 + 1;

// Collects bytes until Flush hands them to the sink; nothing is sent on destruction, so each use
// ends with a Flush. It holds the sink by reference, so the sink must outlive it.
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
    // Cut to the longest text that ReplyReader::Text accepts; the length word is that of the cut
    // text, so the fields after it stay in step.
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
  std::size_t Held() const { return bytes_.size(); }

 private:
  const ReplySink& sink_;
  std::vector<std::uint8_t> bytes_;
};

// Reads a reply front to back from its source; any step past its end or
// outside the layout is a broken reply.
class ReplyReader {
 public:
  ReplyReader(ReplySource& source, const std::string& fileName) : source_(source), fileName_(fileName) {}

  // Fills `out` with the next bytes of the reply.
  void Fill(std::uint8_t* out, std::size_t count) {
    // A source may give fewer bytes than asked, so it is asked again; 0 means that the reply ended
    // in the middle of a field.
    while (count > 0) {
      const std::size_t n = source_.Read(out, count);
      if (n == 0) Broken();
      out += n;
      count -= n;
    }
  }
  std::uint8_t Byte() {
    std::uint8_t byte = 0;
    Fill(&byte, 1);
    return byte;
  }
  std::uint32_t Word() {
    std::array<std::uint8_t, 4> word{};
    Fill(word.data(), word.size());
    return GetLE32(word.data());
  }
  std::string Text() {
    const std::uint32_t length = Word();
    // Checked before the string is made, so a broken length cannot ask for up to 4 GiB.
    if (length > kLongestText) Broken();
    std::string text(length, '\0');
    Fill(reinterpret_cast<std::uint8_t*>(text.data()), length);
    return text;
  }
  // `count` pixels, each red, green and blue, into `out`, read a piece at a
  // time.
  void Pixels(TColor* out, std::size_t count) {
    while (count > 0) {
      // The piece holds 4096 pixels: a row of 10000 is read as 4096, 4096 and 1808.
      const std::size_t now = std::min(count, piece_.size() / 3);
      Fill(piece_.data(), now * 3);
      for (std::size_t x = 0; x < now; ++x) out[x] = RGB(piece_[3 * x], piece_[3 * x + 1], piece_[3 * x + 2]);
      out += now;
      count -= now;
    }
  }
  bool AtEnd() { return source_.AtEnd(); }
  // Being noreturn, it lets the checks stand as plain statements: nothing after a failed one runs.
  [[noreturn]] void Broken() const { throw Error(kBadImportReply, fileName_.c_str()); }

 private:
  ReplySource& source_;
  const std::string& fileName_;
  std::array<std::uint8_t, 3 * 4096> piece_{};
};

// A reply already in memory.
class SpanSource final : public ReplySource {
 public:
  explicit SpanSource(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  std::size_t Read(std::uint8_t* buffer, std::size_t count) override {
    // position_ never passes the size, so the difference cannot wrap; at the end it is 0, which is
    // how a ReplySource reports its end.
    const std::size_t n = std::min(count, bytes_.size() - position_);
    std::copy_n(bytes_.begin() + static_cast<std::ptrdiff_t>(position_), n, buffer);
    position_ += n;
    return n;
  }
  // Compares positions where the default would take a byte out of the source.
  bool AtEnd() override { return position_ == bytes_.size(); }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

void FrameStart(ReplyWriter& out, int width, int height, int delayMs, TColor transparent, TDisposalMethod disposal) {
  out.Word(static_cast<std::uint32_t>(width));
  out.Word(static_cast<std::uint32_t>(height));
  out.Word(static_cast<std::uint32_t>(delayMs));
  out.Word(transparent);
  out.Byte(static_cast<std::uint8_t>(disposal));
}

// The frame count has to match the frames sent afterwards: the reader takes exactly that many and
// refuses bytes left over.
void DocumentStart(ReplyWriter& out, const std::string& format, bool looping, int repeatCount, int frameCount) {
  out.Start(kDocument);
  out.Text(format);
  out.Byte(looping ? 1 : 0);
  out.Word(static_cast<std::uint32_t>(repeatCount));
  out.Word(static_cast<std::uint32_t>(frameCount));
}

void WriteFrame(TGIFFrame& frame, ReplyWriter& out) {
  const TBitmap& bitmap = frame.Bitmap();
  FrameStart(out, bitmap.Width(), bitmap.Height(), frame.AnimateInterval(), frame.TransparentColor(),
             frame.DisposalMethod());
  // The pixels go out a piece at a time: no second copy of the frame.
  constexpr std::size_t kPieceBytes = std::size_t{1} << 16;
  for (int y = 0; y < bitmap.Height(); ++y) {
    const TColor* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      // Only the three colour bytes travel, no transparency mark; the reading side marks the
      // pixels equal to the frame's transparent colour again.
      out.Byte(GetRValue(row[x]));
      out.Byte(GetGValue(row[x]));
      out.Byte(GetBValue(row[x]));
    }
    // Checked after whole rows, so a piece may exceed 64 KiB by part of a row. At 1000 pixels a
    // row takes 3000 bytes, and a piece goes out after 22 rows.
    if (out.Held() >= kPieceBytes) out.Flush();
  }
  // When the last row has just filled a piece, this hands the sink an empty span.
  out.Flush();
}

void ReadFrame(ReplyReader& in, ImportedDocument& document) {
  const std::uint32_t width = in.Word();
  const std::uint32_t height = in.Word();
  const std::uint32_t delay = in.Word();
  const TColor transparent = in.Word();
  const std::uint8_t disposal = in.Byte();
  // Zero sides are refused here because CheckFrame lets them pass; the disposal byte is checked
  // before it is cast to the enum below.
  if (width == 0 || height == 0 || (transparent != clNone && transparent > kColorRgbMask) || disposal > dmReserved7) {
    in.Broken();
  }
  // The sides are within the document's limits from here: they fit an int.
  document.ReserveFrame(width, height);
  TBitmap picture;
  picture.SetSizeForOverwrite(static_cast<int>(width), static_cast<int>(height));
  // The bitmap's memory is not preset, so each row must be filled; a reply that ends early throws
  // before the frame joins the document.
  for (int y = 0; y < picture.Height(); ++y) in.Pixels(picture.Row(y), width);
  document.TakeFrame(picture, delay, transparent, static_cast<TDisposalMethod>(disposal));
}

}  // namespace

void WriteDocumentReply(TGIFImage& image, const std::string& format, const ReplySink& sink) {
  ReplyWriter out(sink);
  DocumentStart(out, format, image.Looping(), image.RepeatCount(), image.Count());
  out.Flush();
  for (int i = 0; i < image.Count(); ++i) WriteFrame(image.Frames(i), out);
}

void WriteDocumentReplyStart(const std::string& format, bool looping, int repeatCount, int frameCount,
                             const ReplySink& sink) {
  ReplyWriter out(sink);
  DocumentStart(out, format, looping, repeatCount, frameCount);
  // The caller sends the pixels to the sink itself, so nothing may stay behind in this writer.
  out.Flush();
}

void WriteFrameReplyStart(int width, int height, int delayMs, TColor transparent, TDisposalMethod disposal,
                          const ReplySink& sink) {
  ReplyWriter out(sink);
  FrameStart(out, width, height, delayMs, transparent, disposal);
  out.Flush();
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
  // A document with the longest format name, the most frames and the most pixels. The fixed part
  // is 8 + 1 + 4 + 65536 + 1 + 4 + 4 = 65558 bytes, then 21 for each frame and 3 for each pixel.
  // An error reply is shorter, as its text has the same bound.
  return static_cast<std::int64_t>(kMagic.size()) + 1 + 4 + kLongestText + 1 + 4 + 4 +
         std::int64_t{limits.maxGifFrames} * kFrameHeaderBytes + limits.maxImportedPixels * 3;
}

std::optional<std::string> ReadImportReply(std::span<const std::uint8_t> reply, const std::string& fileName,
                                           TGIFImage& image) {
  SpanSource source(reply);
  return ReadImportReply(source, fileName, image);
}

std::optional<std::string> ReadImportReply(ReplySource& source, const std::string& fileName, TGIFImage& image) {
  ReplyReader in(source, fileName);
  std::array<std::uint8_t, kMagic.size()> magic{};
  in.Fill(magic.data(), magic.size());
  if (!std::equal(kMagic.begin(), kMagic.end(), magic.begin())) in.Broken();
  switch (in.Byte()) {
    case kNotTaken:
      // AtEnd may consume a byte, so it is asked only where nothing more is to be read.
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
  // The repeat count is bounded while still unsigned, so the cast to int in Finish cannot change
  // it.
  if (format.empty() || looping > 1 || repeatCount > kMaxRepeatCount || frames == 0) in.Broken();
  // Empties the image; any throw from here on empties it once more as `document` is destroyed.
  ImportedDocument document(image, fileName);
  document.CheckFrameCount(frames);
  for (std::uint32_t i = 0; i < frames; ++i) ReadFrame(in, document);
  // Before Finish, so that a reply with bytes left over is refused and its frames are dropped.
  if (!in.AtEnd()) in.Broken();
  document.Finish(looping != 0, static_cast<int>(repeatCount));
  return format;
}

}  // namespace vestrin
