#include "gif/frame_decoder.h"

#include <algorithm>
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

std::size_t FrameDecoder::JoinSubBlocks(const std::uint8_t* data, std::size_t size) {
  // The codes run on across sub-blocks; zero-length blocks add nothing. A
  // block cut short (the reader never keeps one) ends the codes before it.
  if (codes_.size() < size + LzwDecoder::kInputPadding) codes_.resize(size + LzwDecoder::kInputPadding);
  std::size_t codeBytes = 0;
  for (std::size_t pos = 1; pos < size;) {
    const std::size_t n = data[pos++];
    if (n > size - pos) break;
    std::memcpy(codes_.data() + codeBytes, data + pos, n);
    codeBytes += n;
    pos += n;
  }
  std::memset(codes_.data() + codeBytes, 0, LzwDecoder::kInputPadding);
  return codeBytes;
}

std::size_t FrameDecoder::PrepareWindow(std::size_t rowValues) {
  const std::size_t windowValues = std::max<std::size_t>(1, kWindowValues / rowValues) * rowValues;
  if (window_.size() < windowValues + LzwDecoder::kOutputSlack) {
    window_.resize(windowValues + LzwDecoder::kOutputSlack);
  }
  return windowValues;
}

void FrameDecoder::FinishRowsAfterStop(std::size_t written, int rowsDone, std::size_t rowValues, int height,
                                       const RowSink& sink) {
  // The row where the data stopped keeps its values at the front of the
  // window; it and every row after it end in index 0.
  const std::size_t cut = written - static_cast<std::size_t>(rowsDone) * rowValues;
  std::memset(window_.data() + cut, 0, rowValues - cut);
  sink(window_.data());
  std::memset(window_.data(), 0, cut);
  for (++rowsDone; rowsDone < height; ++rowsDone) sink(window_.data());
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
    const std::size_t codeBytes = JoinSubBlocks(data, size);

    // With width 0 every value still moves on to the next row.
    const std::size_t rowValues = width > 0 ? static_cast<std::size_t>(width) : 1;
    const std::size_t count = rowValues * static_cast<std::size_t>(std::max(height, 0));
    const std::size_t windowValues = PrepareWindow(rowValues);

    LzwDecoder::Progress progress;
    if (progressTarget != nullptr && progressTarget->OnProgress && codeBytes > 0) {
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
    const LzwDecoder::Result result = lzw_->DecodeThroughWindow(options, codes_.data(), codeBytes, window_.data(),
                                                                windowValues, count, takeRows, progress);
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

  const std::array<std::uint8_t, kBmpPaletteBytes> bmpPalette = BuildBmpPalette(item.ColorTable);
  std::vector<TColor> palette(std::size_t{1} << bitCount);
  for (std::size_t i = 0; i < palette.size(); ++i) {
    palette[i] = RGB(bmpPalette[4 * i + 2], bmpPalette[4 * i + 1], bmpPalette[4 * i]);
  }

  // Every pixel is written below, rows the data does not reach included.
  bitmap.SetSizeForOverwrite(width, height);
  PictureRows rows(height, frame.interlaced_);
  const TColor* colours = palette.data();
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
