#include "gif/frame_decoder.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "gif/bmp_stream.h"
#include "imaging/error.h"
#include "imaging/messages.h"

namespace vestrin {

int NextInterlacedRow(int row, int height, int& pass) {
  row += pass <= 1 ? 8 : (pass == 2 ? 4 : 2);
  if (row < height) return row;
  switch (pass) {
    case 0:
      pass = 1;
      if (4 < height) return 4;
      [[fallthrough]];
    case 1:
      pass = 2;
      if (2 < height) return 2;
      [[fallthrough]];
    case 2:
      pass = 3;
      return 1;
    default:
      return row;
  }
}

FrameDecoder::FrameDecoder() : lzw_(std::make_unique<LzwDecoder>()) {}

FrameDecoder::~FrameDecoder() = default;

FrameDecoder& TGIFImage::Decoder() {
  if (!decoder_) decoder_ = std::make_unique<FrameDecoder>();
  return *decoder_;
}

FrameDecoder& FrameDecoder::Of(TGIFImage& image) { return image.Decoder(); }

namespace {

// Values the decoding window holds before its rows are handed on, about:
// small enough to stay in the processor's cache, large enough that handing
// over costs nothing. The window always holds at least one row.
constexpr std::size_t kWindowValues = 16 * 1024;

// The minimum code size of the data's first byte. One outside the range a
// GIF file may give fails, or, when tolerant, is brought into it and marks
// the frame corrupt.
int ReadMinCodeSize(std::uint8_t first, bool tolerant, bool& corrupt) {
  const int minCodeSize = first;
  if (kGifCodeSizes.Contains(minCodeSize)) return minCodeSize;
  if (!tolerant) throw Error(kBadCodeSize);
  corrupt = true;
  return kGifCodeSizes.Clamp(minCodeSize);
}

// Whether the way the decoding stopped marks the frame corrupt; fails
// instead when not tolerant.
bool StopMarksCorrupt(LzwDecoder::Stop stop, bool tolerant) {
  switch (stop) {
    case LzwDecoder::Stop::kEndCode:
    case LzwDecoder::Stop::kOutputFull:
    case LzwDecoder::Stop::kOrdinaryCodeRefused:
      return false;
    case LzwDecoder::Stop::kExpansionTooLong:
      if (!tolerant) throw Error(kBadGifData);
      return true;
    case LzwDecoder::Stop::kDataExhausted:
      if (!tolerant) throw Error(kStreamReadError);
      return true;
  }
  return false;
}

}  // namespace

namespace {

// The code bytes of a frame's encoded data, sub-block after sub-block: the
// codes run on across sub-blocks; zero-length blocks add nothing. A block
// cut short (the reader never keeps one) ends the codes before it.
class SubBlockCodes {
 public:
  SubBlockCodes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  // Copies up to `room` of the next code bytes into `buffer`; returns how
  // many, 0 at the end.
  std::size_t Take(std::uint8_t* buffer, std::size_t room) {
    std::size_t taken = 0;
    while (taken < room) {
      if (left_ == 0 && !NextBlock()) break;
      const std::size_t n = std::min(left_, room - taken);
      std::memcpy(buffer + taken, data_ + pos_, n);
      taken += n;
      pos_ += n;
      left_ -= n;
    }
    return taken;
  }

  // All the code bytes, counted without taking them.
  std::size_t Count() const {
    SubBlockCodes walk(data_, size_);
    std::size_t count = 0;
    while (walk.NextBlock()) {
      count += walk.left_;
      walk.pos_ += walk.left_;
      walk.left_ = 0;
    }
    return count;
  }

 private:
  // Moves on to the next block with bytes in it; false at the end.
  bool NextBlock() {
    while (pos_ < size_) {
      const std::size_t n = data_[pos_++];
      if (n > size_ - pos_) {
        pos_ = size_;
        return false;
      }
      if (n > 0) {
        left_ = n;
        return true;
      }
    }
    return false;
  }

  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t pos_ = 1;  // after the code size byte
  std::size_t left_ = 0;  // bytes of the current block not taken
};

}  // namespace

std::size_t FrameDecoder::PrepareWindow(std::size_t rowValues, std::size_t rows) {
  const std::size_t windowRows = std::clamp<std::size_t>(kWindowValues / rowValues, 1, std::max<std::size_t>(rows, 1));
  const std::size_t windowValues = windowRows * rowValues;
  if (windowBytes_ < windowValues + LzwDecoder::kOutputSlack) {
    windowBytes_ = windowValues + LzwDecoder::kOutputSlack;
    window_ = std::make_unique_for_overwrite<std::uint8_t[]>(windowBytes_);
  }
  return windowValues;
}

void FrameDecoder::FinishRowsAfterStop(std::size_t written, int rowsDone, std::size_t rowValues, int height,
                                       const RowSink& sink) {
  // The row where the data stopped keeps its values at the front of the
  // window; it and every row after it end in index 0.
  const std::size_t cut = written - static_cast<std::size_t>(rowsDone) * rowValues;
  std::uint8_t* const row = window_.get();
  std::memset(row + cut, 0, rowValues - cut);
  sink(row);
  std::memset(row, 0, cut);
  for (++rowsDone; rowsDone < height; ++rowsDone) sink(row);
}

bool FrameDecoder::DecodeRows(const TMemoryStream& encoded, int width, int height, int colorBits, bool tolerant,
                              TGIFImage* progressTarget, const RowSink& sink) {
  const auto report = [progressTarget](TProgressStage stage, int percent, const std::string& message) {
    if (progressTarget != nullptr) progressTarget->Progress(stage, percent, message);
  };
  report(TProgressStage::psStarting, 0, {});
  try {
    const std::uint8_t* data = encoded.Memory();
    const auto size = static_cast<std::size_t>(encoded.Size());
    if (size == 0) throw Error(kStreamReadError);

    bool corrupt = false;
    LzwDecoder::Options options;
    options.minCodeSize = ReadMinCodeSize(data[0], tolerant, corrupt);
    options.valueMask = static_cast<std::uint8_t>((1u << colorBits) - 1);
    // A damaged code size leaves only the values right after clear codes.
    options.refuseOrdinaryCodes = corrupt;
    SubBlockCodes codes(data, size);

    // With width 0 every value still moves on to the next row.
    const std::size_t rowValues = width > 0 ? static_cast<std::size_t>(width) : 1;
    const auto rowCount = static_cast<std::size_t>(std::max(height, 0));
    const std::size_t count = rowValues * rowCount;
    const std::size_t windowValues = PrepareWindow(rowValues, rowCount);

    LzwDecoder::Progress progress;
    const std::size_t codeBytes =
        progressTarget != nullptr && progressTarget->OnProgress ? codes.Count() : std::size_t{0};
    if (codeBytes > 0) {
      progress = [&report, codeBytes](std::size_t bytesRead) {
        report(TProgressStage::psRunning, static_cast<int>(100.0 * static_cast<double>(bytesRead) /
                                                           static_cast<double>(codeBytes)),
               {});
      };
    }
    int rowsDone = 0;
    const auto takeRows = [&](const std::uint8_t* values, std::size_t available) {
      const std::size_t rows = available / rowValues;
      for (std::size_t r = 0; r < rows && width > 0; ++r) sink(values + r * rowValues);
      rowsDone += static_cast<int>(rows);
      return rows * rowValues;
    };
    const LzwDecoder::CodeSource source = [&codes](std::uint8_t* buffer, std::size_t room) {
      return codes.Take(buffer, room);
    };
    const LzwDecoder::Result result =
        lzw_->DecodeThroughWindow(options, source, window_.get(), windowValues, count, takeRows, progress);
    corrupt = StopMarksCorrupt(result.stop, tolerant) || corrupt;
    if (rowsDone < height && width > 0) FinishRowsAfterStop(result.written, rowsDone, rowValues, height, sink);
    report(TProgressStage::psEnding, 100, {});
    return corrupt;
  } catch (const Error& error) {
    report(TProgressStage::psEnding, 0, error.what());
    throw;
  }
}

void FrameDecoder::DecodeBitmap(TGIFFrame& frame, TBitmap& bitmap) {
  const TGIFItem& item = *frame.item_;
  const int bitCount = DibBitCount(item.BitsPerPixel);
  const int width = item.ImageWidth;
  const int height = item.ImageHeight;
  const GifReadOptions options = frame.owner_ != nullptr ? frame.owner_->ReadOptions() : DefaultGifReadOptions();
  CheckBitmapSize(width, height, options.limits.maxBitmapPixels);

  const std::array<std::uint8_t, kBmpPaletteBytes> bmpPalette = BuildBmpPalette(item.ColorTable());
  std::vector<TColor> palette(std::size_t{1} << bitCount);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = RGB(bmpPalette[4 * i + 2], bmpPalette[4 * i + 1], bmpPalette[4 * i]);
  }

  // What each index decodes to: its colour, and for the frame's transparent
  // index the colour with the transparency mark (on the stack: no
  // allocation per frame).
  std::array<TColor, 256> pixelOf{};
  std::copy(palette.begin(), palette.end(), pixelOf.begin());
  if (frame.transparentIndex_ >= 0 && static_cast<std::size_t>(frame.transparentIndex_) < palette.size()) {
    TColor& transparent = pixelOf[static_cast<std::size_t>(frame.transparentIndex_)];
    transparent = TransparentPixelOf(transparent);
  }

  // Every pixel is written below, rows the data does not reach included.
  bitmap.SetSizeForOverwrite(width, height);
  PictureRows rows(height, frame.interlaced_);
  const TColor* colours = pixelOf.data();
  const auto rowLength = static_cast<std::size_t>(width);
  const auto writeRow = [&](const std::uint8_t* indices) {
    TColor* dst = bitmap.Row(rows.Next());
    // Four pixels a step: the loop's own counting and branching cost as much
    // as a pixel's lookup.
    std::size_t x = 0;
    for (; x + 4 <= rowLength; x += 4) {
      dst[x] = colours[indices[x]];
      dst[x + 1] = colours[indices[x + 1]];
      dst[x + 2] = colours[indices[x + 2]];
      dst[x + 3] = colours[indices[x + 3]];
    }
    for (; x < rowLength; ++x) dst[x] = colours[indices[x]];
  };
  try {
    const bool corrupt = DecodeRows(*item.EncodedData, width, height, item.BitsPerPixel, options.keepDamagedImages,
                                    frame.owner_, writeRow);
    frame.corrupted_ = frame.corrupted_ || corrupt;
  } catch (...) {
    bitmap.SetSize(0, 0);
    throw;
  }
  bitmap.SetMonochrome(bitCount == 1);
  bitmap.SetPalette(std::move(palette));
}

}  // namespace vestrin
