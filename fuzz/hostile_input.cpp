#include "fuzz/hostile_input.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_set>
#include <vector>

#include "compose/result_compositor.h"
#include "compose/result_pipeline.h"
#include "compose/unpack.h"
#include "export/export_command.h"
#include "export/export_settings.h"
#include "gif/gif_image.h"
#include "gif/gif_read_options.h"
#include "gif/lzw_decoder.h"
#include "imaging/error.h"
#include "imaging/limits.h"
#include "imaging/stream.h"
#include "import/import_reply.h"
#include "import/phone_header.h"
#include "import/phone_raster.h"
#include "import/phone_reader.h"
#include "import/picture_file.h"

namespace vestrin::fuzz {

namespace {

void Require(bool condition, const std::string& what) {
  if (!condition) throw HarnessFailure(what);
}

// --- load and decode ------------------------------------------------------

// A failed load leaves the frames read so far: FrameIndex -1 when the walk
// failed, 0 when frame 0 could not be decoded (and was removed).
void CheckLoadState(const TGIFImage& image, bool loaded) {
  if (loaded) {
    Require(image.FrameIndex() == (image.Count() > 0 ? 0 : -1), "a load leaves FrameIndex 0, or -1 without frames");
  } else {
    Require(image.FrameIndex() == -1 || image.FrameIndex() == 0, "a failed load leaves FrameIndex -1 or 0");
  }
}

// A decoded frame is a bitmap of its descriptor's size whose every pixel is
// a colour of its BMP palette, with the transparency mark exactly where the
// pixel is of the frame's transparent index (so of that entry's colour).
void CheckDecodedFrame(TGIFFrame& frame, const TBitmap& bitmap) {
  const TGIFItem& item = *frame.Item();
  Require(bitmap.Width() == std::max(item.ImageWidth, 0) && bitmap.Height() == std::max(item.ImageHeight, 0),
          "a decoded frame has its descriptor's size");
  const std::vector<TColor>& palette = bitmap.Palette();
  const std::unordered_set<TColor> colours(palette.begin(), palette.end());
  const int transparent = frame.TransparentIndex();
  const bool anyTransparent = transparent >= 0 && static_cast<std::size_t>(transparent) < palette.size();
  const TColor transparentPixel =
      anyTransparent ? TransparentPixelOf(palette[static_cast<std::size_t>(transparent)]) : clNone;
  TColor checked = clNone;  // never a pixel: bits 25-31 of a pixel are clear
  for (int y = 0; y < bitmap.Height() && bitmap.Width() > 0; ++y) {
    const TColor* row = bitmap.Row(y);
    for (int x = 0; x < bitmap.Width(); ++x) {
      if (row[x] == checked) continue;
      if (IsTransparentPixel(row[x])) {
        Require(row[x] == transparentPixel, "a transparent pixel is of the frame's transparent index");
      } else {
        Require(colours.count(row[x]) == 1, "every decoded pixel is a palette colour");
      }
      checked = row[x];
    }
  }
}

// Read options with the harness's limits (those the process has, lowered by
// LowerLimitsForFuzzing), tolerant as the program reads or strict.
GifReadOptions FuzzReading(bool tolerant) {
  GifReadOptions options;
  options.keepDamagedImages = tolerant;
  options.limits = Limits();
  return options;
}

// Loads the bytes and asks every frame for its bitmap, each request on its
// own (a frame that fails leaves the others decodable).
void LoadAndDecodeOnce(const std::uint8_t* data, std::size_t size, bool tolerant) {
  TGIFImage image;
  image.SetReadOptions(FuzzReading(tolerant));
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  bool loaded = true;
  try {
    image.LoadFromStream(stream);
  } catch (const Error&) {
    loaded = false;
  }
  CheckLoadState(image, loaded);
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    try {
      const TBitmap& bitmap = frame.Bitmap();
      if (frame.HasEncodedData()) CheckDecodedFrame(frame, bitmap);
      // A second request finds the cached picture.
      Require(&frame.Bitmap() == &bitmap || bitmap.Empty(), "a decoded bitmap stays cached");
    } catch (const Error&) {
      Require(frame.CachedBitmap() == nullptr || frame.CachedBitmap()->Empty(),
              "a failed decoding leaves an empty bitmap");
    }
  }
  // The document's own queries decode the current frame too.
  try {
    (void)image.Corrupted();
    (void)image.Width();
    (void)image.Height();
    (void)image.Palette();
  } catch (const Error&) {
  }
}

// --- compose, unpack, export ----------------------------------------------

// Settings of one compose and export run, from the last bytes of the input:
// the reader ignores whatever follows the trailer, so a fuzzer can change the
// settings of a GIF without touching its blocks.
struct RunSettings {
  ExportSettings exportSettings;
  bool answerYes = true;     // to the width question
  bool unpackFirst = false;  // unpack before the export instead of after
  std::uint8_t regionPlacement = 0;
};

constexpr std::size_t kSettingsBytes = 19;

// The settings bytes taken one after the other.
class SettingsBytes {
 public:
  SettingsBytes(const std::uint8_t* data, std::size_t size) {
    const std::size_t n = std::min(size, bytes_.size());
    std::copy_n(data + size - n, n, bytes_.begin() + static_cast<std::ptrdiff_t>(bytes_.size() - n));
  }
  std::uint8_t Next() { return next_ < bytes_.size() ? bytes_[next_++] : 0; }
  // One of the choices, by the next byte.
  template <typename T, std::size_t N>
  T Pick(const std::array<T, N>& choices) {
    return choices[Next() % N];
  }

 private:
  std::array<std::uint8_t, kSettingsBytes> bytes_{};
  std::size_t next_ = 0;
};

// Every choice of the settings that are one of a few; a new mode is one more
// entry.
constexpr std::array kColorModes = {ColorMode::kAsIs, ColorMode::k64, ColorMode::k4, ColorMode::k2};
constexpr std::array kScaleModes = {ScaleMode::kNone, ScaleMode::kFit, ScaleMode::kExact};
constexpr std::array kExportFormats = {ExportFormat::kEmsM, ExportFormat::kEmaM, ExportFormat::kBmp,
                                      ExportFormat::kWbmp, ExportFormat::kEmsSe, ExportFormat::kGif};
constexpr std::array kDitherModes = {DitherMode::kNone, DitherMode::kOrdered, DitherMode::kFloydSteinberg,
                                     DitherMode::kAtkinson, DitherMode::kBlueNoise};

// A side of the scale box: small sides of every parity for most bytes, the
// limits of the setting and beyond them for the last few (sides the result
// limits then refuse early).
int ScaleSide(std::uint8_t byte) {
  constexpr std::array kEdges = {0, -1, kMaxScaleSide, kMaxScaleSide + 1, 1000, 511};
  if (byte >= 256 - kEdges.size()) return kEdges[byte - (256 - kEdges.size())];
  return 1 + byte % 97;
}

RunSettings SettingsFrom(const std::uint8_t* data, std::size_t size) {
  SettingsBytes t(data, size);
  const auto margin = [](std::uint8_t byte) { return 2 * static_cast<int>(static_cast<std::int8_t>(byte)); };

  RunSettings run;
  ComposeSettings& c = run.exportSettings.compose;
  const std::uint8_t flags = t.Next();
  c.optimization = (flags & 0x01) != 0;
  run.exportSettings.allFrames = (flags & 0x02) != 0;
  run.exportSettings.smoothWidth = (flags & 0x04) != 0;
  run.answerYes = (flags & 0x08) != 0;
  run.unpackFirst = (flags & 0x10) != 0;
  c.tone.autoLevels = (flags & 0x20) != 0;
  c.tone.invert = (flags & 0x40) != 0;
  const bool brightnessAndContrast = (flags & 0x80) != 0;
  c.colorMode = t.Pick(kColorModes);
  c.left = margin(t.Next());
  c.right = margin(t.Next());
  c.top = margin(t.Next());
  c.bottom = margin(t.Next());
  const std::uint8_t red = t.Next();
  const std::uint8_t green = t.Next();
  const std::uint8_t blue = t.Next();
  c.background = RGB(red, green, blue);
  // Signed: a negative frame must fail with the document's index error.
  run.exportSettings.currentFrame = static_cast<std::int8_t>(t.Next());
  const std::uint8_t timing = t.Next();
  run.exportSettings.cycles = timing & 0x0F;
  run.exportSettings.pause = timing;
  run.regionPlacement = t.Next();
  c.scale.mode = t.Pick(kScaleModes);
  c.scale.width = ScaleSide(t.Next());
  c.scale.height = ScaleSide(t.Next());
  c.dither = t.Pick(kDitherModes);
  // -100..100, the bounds included; zero when the flag is clear.
  const auto toneStep = [brightnessAndContrast](std::uint8_t byte) {
    return brightnessAndContrast ? byte % 201 - 100 : 0;
  };
  c.tone.brightness = toneStep(t.Next());
  c.tone.contrast = toneStep(t.Next());
  run.exportSettings.format = t.Pick(kExportFormats);
  // Further result settings take the next bytes, one line each (and
  // kSettingsBytes one more).
  return run;
}

// A rectangle of the result of width × height, somewhere around it: partly
// or wholly inside, or beside it.
TRect RegionOf(std::uint8_t placement, int width, int height) {
  const int left = (placement & 0x0F) * width / 12 - 8;
  const int top = ((placement >> 4) & 0x03) * height / 3 - 8;
  const int size = (placement >> 6) + 1;
  return {left, top, left + size * width / 3 + 16, top + size * height / 3 + 16};
}

bool SamePixels(const TBitmap& a, int ax, int ay, const TBitmap& b) {
  for (int y = 0; y < b.Height(); ++y) {
    if (!std::equal(b.Row(y), b.Row(y) + b.Width(), a.Row(ay + y) + ax)) return false;
  }
  return true;
}

bool SameBitmaps(const TBitmap& a, const TBitmap& b) {
  return a.Width() == b.Width() && a.Height() == b.Height() && a.Pixels() == b.Pixels();
}

// Every frame (and one past the last) composed the way the export does (at
// the final size, reduced or dithered), into the bitmap of the frame before,
// and for the first, the middle and the last frame the same result composed
// as a region, which must agree with it. (Without optimization support the
// reference is a pipeline of its own for the frame, which makes every frame
// before it with error diffusion: checking every frame would make a run
// quadratic in the frames. With it, the region pipeline replays the frames
// skipped since its last call.)
void ComposeEveryFrame(TGIFImage& image, const RunSettings& run) {
  const ComposeSettings& settings = run.exportSettings.compose;
  // The regions have a pipeline of their own, so that each keeps its replay
  // from frame to frame (a replay is kept for one region).
  ResultPipeline compositor(image);
  ResultPipeline regions(image);
  std::unique_ptr<TBitmap> work;
  std::string line;
  for (int i = 0; i <= image.Count(); ++i) {
    try {
      work = compositor.ComposeResultFrame(i, std::move(work), settings, &line);
      if (i != 0 && i != image.Count() / 2 && i != image.Count() - 1) continue;
      // With optimization support the result does not depend on the bitmap
      // handed in; without it, the frame is drawn over the previous result
      // (a pipeline keeps that from call to call), so the reference is the
      // frame composed by a pipeline of its own, and so is the region.
      std::unique_ptr<TBitmap> fresh =
          settings.optimization ? nullptr : ResultPipeline(image).ComposeResultFrame(i, nullptr, settings, &line);
      const TBitmap* reference = settings.optimization ? work.get() : fresh.get();
      if (reference == nullptr) continue;
      const TRect visible = RegionOf(run.regionPlacement, reference->Width(), reference->Height());
      ResultPipeline alone(image);
      const std::unique_ptr<TBitmap> region =
          (settings.optimization ? regions : alone).ComposeResultRegion(i, settings, visible, &line);
      if (region) {
        Require(SamePixels(*reference, std::max(visible.Left, 0), std::max(visible.Top, 0), *region),
                "a result region shows the pixels of the whole result");
      }
    } catch (const Error&) {
      // A frame that cannot be decoded; the next one may be.
    }
  }
  // The kept replay gives what a replay from the key frame gives.
  if (settings.optimization && image.Count() > 1) {
    for (const int i : {image.Count() - 1, image.Count() / 2}) {
      try {
        const std::unique_ptr<TBitmap> kept = compositor.ComposeResultFrame(i, nullptr, settings, &line);
        const std::unique_ptr<TBitmap> once = ResultPipeline(image).ComposeResultFrame(i, nullptr, settings, &line);
        Require((kept == nullptr) == (once == nullptr) && (kept == nullptr || SameBitmaps(*kept, *once)),
                "the kept replay gives the result of a fresh replay");
      } catch (const Error&) {
      }
    }
  }
}

// The unpack command, and what the window does after it.
void Unpack(TGIFImage& image, RunSettings& run) {
  const int width = image.ScreenWidth();
  const int height = image.ScreenHeight();
  try {
    UnpackAnimation(image);
  } catch (const Error&) {
    return;  // the check box keeps its state
  }
  run.exportSettings.compose.optimization = false;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    Require(frame.TopLeft().X == 0 && frame.TopLeft().Y == 0 && frame.DisposalMethod() == dmRestoreBackground,
            "an unpacked frame lies at (0, 0) and restores the background");
    if (std::int64_t{width} * height > 0) {
      Require(frame.Width() == width && frame.Height() == height, "an unpacked frame covers the screen");
    }
  }
}

// The export in the format of the settings: one format an input, as each
// export composes every frame again.
void Export(TGIFImage& image, const RunSettings& run, const std::string& folder) {
  FixedAnswerDialogs dialogs((std::filesystem::path(folder) / "out").string(), run.answerYes);
  std::string line;
  try {
    ExportFrames(image, run.exportSettings, dialogs, &line);
  } catch (const Error&) {
  }
}

void EmptyFolder(const std::string& folder) {
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
}

// --- pictures that are not GIFs -------------------------------------------

std::optional<PhoneFormat> PhoneFormatOfKey(const std::string& key) {
  for (PhoneFormat format : {PhoneFormat::kEmsM, PhoneFormat::kEmaM, PhoneFormat::kEmsSe, PhoneFormat::kWbmp}) {
    if (key == PhoneFormatKey(format)) return format;
  }
  return std::nullopt;
}

// A phone file that was read against its own header, read apart: as many
// frames as it announces, each of its size, its timing, and only colours of
// its packing mode.
void CheckPhoneDocument(TGIFImage& image, PhoneFormat format, std::span<const std::uint8_t> bytes) {
  PhoneFault fault;
  const PhoneLayout layout = ReadPhoneHeader(format, bytes, &fault);
  Require(fault.kind == PhoneFault::Kind::kNone, "a phone file read without fault has a sound header");
  Require(image.Count() == layout.frameCount, "a phone file gives the frames its header announces");
  Require(image.Looping() == layout.animation, "only the animation formats loop");
  const int codes = layout.packingMode == PackingMode::k64Colors ? 64 : layout.packingMode == PackingMode::k4Colors ? 4 : 2;
  std::unordered_set<TColor> palette;
  for (int code = 0; code < codes; ++code) palette.insert(ColorOfCode(static_cast<unsigned>(code), layout.packingMode));
  const int delay = layout.animation ? layout.pause * kPhonePauseMilliseconds : 0;
  for (int i = 0; i < image.Count(); ++i) {
    TGIFFrame& frame = image.Frames(i);
    Require(frame.AnimateInterval() == delay, "every frame of a phone file has its pause as delay");
    const TBitmap& bitmap = frame.Bitmap();
    Require(bitmap.Width() == layout.width && bitmap.Height() == layout.height,
            "a phone file's frames have the header's size");
    for (int y = 0; y < bitmap.Height(); ++y) {
      const TColor* row = bitmap.Row(y);
      Require(std::all_of(row, row + bitmap.Width(), [&palette](TColor c) { return palette.contains(c); }),
              "a phone file's pixels are colours of its packing mode");
    }
  }
}

// --- LZW ------------------------------------------------------------------

bool SameResult(const LzwDecoder::Result& a, const LzwDecoder::Result& b) {
  return a.written == b.written && a.stop == b.stop && a.bytesRead == b.bytesRead;
}

// Output values of one decoding of a stream.
constexpr std::size_t kLzwOutput = std::size_t{1} << 20;

}  // namespace

void ReadPictureInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  // A GIF goes the GIF reader's road, which the GIF targets fuzz.
  const auto upper = [](std::uint8_t c) { return c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c; };
  const bool gif = size >= 3 && upper(data[0]) == 'G' && upper(data[1]) == 'I' && upper(data[2]) == 'F';
  if (!gif) {
    TGIFImage image;
    image.SetReadOptions(FuzzReading(true));
    std::string format;
    try {
      format = ReadPictureBytes(image, bytes, "input.ems");
    } catch (const Error&) {
      Require(image.Count() == 0, "a file that fails to open loads nothing");
    }
    if (const std::optional<PhoneFormat> phone = PhoneFormatOfKey(format)) CheckPhoneDocument(image, *phone, bytes);
  }
  TGIFImage replied;
  replied.SetReadOptions(FuzzReading(true));
  try {
    if (ReadImportReply(bytes, "input", replied)) {
      for (int i = 0; i < replied.Count(); ++i) {
        const TBitmap& bitmap = replied.Frames(i).Bitmap();
        Require(!bitmap.Empty(), "a document replied holds its frames' pictures");
      }
    } else {
      Require(replied.Count() == 0, "a file not taken loads nothing");
    }
  } catch (const Error&) {
    Require(replied.Count() == 0, "a broken reply loads nothing");
  }
}

void LowerLimitsForFuzzing() {
  // For measuring what inputs cost the program itself.
  if (std::getenv("VESTRIN_FUZZ_PROGRAM_LIMITS") != nullptr) return;
  CoreLimits& limits = Limits();
  limits.maxBitmapPixels = std::int64_t{1} << 16;
  limits.maxGifStreamBytes = std::int64_t{1} << 20;
  limits.maxGifFrames = 32;
  limits.maxGifTotalPixels = std::int64_t{1} << 18;
  limits.maxGifMetadataBytes = std::int64_t{1} << 18;
  limits.maxUnpackPixels = std::int64_t{1} << 18;
  limits.maxDecodedPixels = std::int64_t{1} << 17;
  limits.maxImportedPixels = std::int64_t{1} << 18;
}

void LoadAndDecode(const std::uint8_t* data, std::size_t size) {
  LoadAndDecodeOnce(data, size, true);
  LoadAndDecodeOnce(data, size, false);
}

void ComposeAndExport(const std::uint8_t* data, std::size_t size, const std::string& folder) {
  RunSettings run = SettingsFrom(data, size);
  TGIFImage image;
  image.SetReadOptions(FuzzReading(true));
  TMemoryStream stream(std::vector<std::uint8_t>(data, data + size));
  try {
    image.LoadFromStream(stream);
  } catch (const Error&) {
    // The frames read before the failure stay and can be composed.
  }
  ComposeEveryFrame(image, run);
  if (run.unpackFirst) Unpack(image, run);
  Export(image, run, folder);
  if (!run.unpackFirst) {
    Unpack(image, run);
    ComposeEveryFrame(image, run);
  }
  EmptyFolder(folder);
}

void DecodeLzwStream(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return;
  static LzwDecoder decoder;

  // Exactly the padding the decoder may read past the codes, so that the
  // address sanitizer sees any read beyond it.
  const std::size_t codeBytes = size - 1;
  std::vector<std::uint8_t> codes(codeBytes + LzwDecoder::kInputPadding, 0xA5);
  std::copy_n(data + 1, codeBytes, codes.begin());

  LzwDecoder::Options options;
  options.minCodeSize = std::clamp(data[0] & 0x0F, 2, 11);
  // Masks of 1..8 bits, as the colour tables give them.
  options.valueMask = static_cast<std::uint8_t>((1u << (((data[0] >> 4) & 7) + 1)) - 1);
  options.refuseOrdinaryCodes = (data[0] & 0x80) != 0;

  // Room for the whole stream when it is well formed, bounded for streams
  // that expand a lot.
  const std::size_t outCount = std::min(kLzwOutput, codeBytes * 64 + 64);
  // Exactly the room the decoder may write, too.
  std::vector<std::uint8_t> fast(outCount + LzwDecoder::kOutputSlack);
  std::vector<std::uint8_t> plain(outCount + LzwDecoder::kOutputSlack);
  const LzwDecoder::Result a = decoder.Decode(options, codes.data(), codeBytes, fast.data(), outCount);
  options.stepByStep = true;
  const LzwDecoder::Result b = decoder.Decode(options, codes.data(), codeBytes, plain.data(), outCount);
  Require(a.written <= outCount && a.bytesRead <= codeBytes, "the decoder stays within its input and output");
  Require(SameResult(a, b), "the fast path stops where the plain algorithm stops");
  Require(std::equal(fast.begin(), fast.begin() + static_cast<std::ptrdiff_t>(a.written), plain.begin()),
          "the fast path writes the values of the plain algorithm");

  // A short output is the start of the full one.
  const std::size_t shortCount = (codeBytes * 7) % 4099 % (outCount + 1);
  std::vector<std::uint8_t> prefix(shortCount + LzwDecoder::kOutputSlack);
  options.stepByStep = false;
  const LzwDecoder::Result c = decoder.Decode(options, codes.data(), codeBytes, prefix.data(), shortCount);
  Require(c.written == std::min(a.written, shortCount), "a short output takes as many values as fit");
  Require(std::equal(prefix.begin(), prefix.begin() + static_cast<std::ptrdiff_t>(c.written), fast.begin()),
          "a short output is the start of the full one");
}

}  // namespace vestrin::fuzz
